#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace sorvane {

// One attribute as a browser's tokenizer reads it; positions index the page text.
struct TagAttribute {
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0; // the value without its quotes
    qsizetype valueEnd = 0;
    qsizetype end = 0; // after the value as written, closing quote included
    QChar quote;       // '"' or '\'', null for an unquoted value or none

    QStringView name(QStringView page) const { return page.sliced(nameStart, nameEnd - nameStart); }
    QStringView value(QStringView page) const { return page.sliced(valueStart, valueEnd - valueStart); }
};

// One tag found in a page: where its '<' and '>' stand and its attributes in the order written.
struct ScannedTag {
    enum class Kind { Img, Base, Source };

    Kind kind = Kind::Img;
    qsizetype start = 0; // the '<'
    qsizetype end = 0;   // the '>'
    QList<TagAttribute> attributes;
    // A quote of its own never closes: the tag is taken to end at the first '>' after it.
    bool openQuote = false;
    // An earlier tag's quote never closes, or the tag never ends, so a browser reads this one as
    // part of that tag.
    bool afterOpenQuote = false;
    // The tag, or an element it stands in, carries data-sorvane-ignore: the author's own.
    bool ignored = false;
    // The innermost <picture> the tag stands in, counted from 1 in page order; 0 for none.
    int picture = 0;

    QStringView text(QStringView page) const { return page.sliced(start, end + 1 - start); }
    // The first attribute of that name: spelled exactly so, or in any case.
    const TagAttribute *exact(QStringView page, QStringView name) const;
    const TagAttribute *anyCase(QStringView page, QStringView name) const;
};

// The one reader of tags in a page. Finds the IMG tags (openers "<IMG", "<img" and "<Img", as
// pages have always been read) with the spans of their attributes, and, when asked, the BASE
// tags too, all in page order. What a browser's tokenizer reads as text holds no tag: comments
// (bogus ones too), and the content of the elements read as text (a script writing IMG tags, a
// textarea showing one); other tags are read whole, so a value of theirs spells none either.
// Keeps the open elements that carry data-sorvane-ignore, so that a tag inside one is marked as
// the author's own. Holds no rule about what a tag should become.
class ImgTagScanner
{
public:
    // With sources, the <source> tags too (in any letter case), for the srcsets of a <picture>.
    enum class Report { ImgOnly, ImgAndBase, ImgBaseAndSource };

    explicit ImgTagScanner(QStringView page, Report report = Report::ImgOnly);
    ~ImgTagScanner();
    ImgTagScanner(const ImgTagScanner &) = delete;
    ImgTagScanner &operator=(const ImgTagScanner &) = delete;

    // The next tag after the last one found; false at the end of the page.
    bool next(ScannedTag &tag);

private:
    class Lookahead;

    bool readTag(qsizetype at, ScannedTag::Kind kind, ScannedTag &tag);
    qsizetype commentEnd(qsizetype at) const;
    qsizetype skipOtherTag(qsizetype at);
    void followElement(qsizetype at, qsizetype nameEnd, const QList<TagAttribute> &attributes);

    QStringView m_page;
    Report m_report;
    std::unique_ptr<Lookahead> m_lookahead;
    qsizetype m_at = 0;
    bool m_openQuoteSeen = false;
    // The open elements, innermost last, each with whether it or one around it is ignored; and
    // how many of each name are open, so that an end tag with no open element costs no search.
    struct OpenElement {
        QString name;
        bool ignored = false;
        int picture = 0;
    };
    std::vector<OpenElement> m_open;
    QHash<QString, int> m_openCount;
    QList<TagAttribute> m_otherAttributes; // those of the tag passed over, kept for the next
    int m_pictures = 0;
};

// Calls `visit` with each IMG tag of the page, in page order.
void forEachImgTag(QStringView page, const std::function<void(const ScannedTag &)> &visit);

} // namespace sorvane
