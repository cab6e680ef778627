#pragma once

#include <QByteArrayView>
#include <QHash>

#include <array>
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

// Which tags a scanner hands over: the IMG tags, the BASE tags too, or, for the srcsets of a
// <picture>, the <source> tags (in any letter case) as well.
enum class ScanReport { ImgOnly, ImgAndBase, ImgBaseAndSource };

struct PageText;

// The bytes that an EUC-JP or Shift_JIS page worked on as its bytes must read as themselves
// (decodePage() makes sure): white space, the letters, digits and markup characters. Some
// encoders swap control characters, or read 0x5C as another sign.
constexpr bool readsAsItself(uchar b)
{
    return b == 0 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || (b >= 0x20 && b < 0x7F && b != 0x5C);
}

// The bytes of a UTF-8, EUC-JP or Shift_JIS page read the way the scanner reads a text, a byte
// for a character: every character a tag's markup is made of is ASCII, one byte, and no byte of
// another character reads as ASCII, so tags begin and end at the same characters, their
// positions counted in bytes. A later byte of a Shift_JIS character can be an ASCII letter: the
// page's later bytes are marked, and such a byte reads as a character past ASCII.
class Utf8Bytes
{
public:
    Utf8Bytes() = default;
    explicit Utf8Bytes(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    // The bytes of a page decodePage() left inBytes, the first `bytes.size()` of the file.
    Utf8Bytes(QByteArrayView bytes, const PageText &page);

    qsizetype size() const { return m_bytes.size(); }
    QChar operator[](qsizetype i) const
    {
        const uchar b = uchar(m_bytes[i]);
        return QChar(char16_t(m_later && (b >= 0x80 || later(i)) ? 0xE000 + b : b));
    }
    Utf8Bytes sliced(qsizetype from) const { return Utf8Bytes(*this, from, size() - from); }
    Utf8Bytes sliced(qsizetype from, qsizetype length) const { return Utf8Bytes(*this, from, length); }
    Utf8Bytes first(qsizetype length) const { return Utf8Bytes(*this, 0, length); }
    qsizetype indexOf(QChar c, qsizetype from = 0) const;
    // The texts looked for are ASCII: in any case, no byte past ASCII matches one of their
    // characters, as no character past ASCII but U+017F and U+212A does (scansAsUtf8Bytes()).
    qsizetype indexOf(QStringView s, qsizetype from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    bool startsWith(QStringView s) const { return s.size() <= size() && first(s.size()).compare(s) == 0; }
    bool startsWith(QChar c) const { return !m_bytes.isEmpty() && (*this)[0] == c; }
    // 0 when equal, else the sign of the first difference.
    int compare(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    int compare(QLatin1StringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return compare(QStringView(QString(s)), cs);
    }
    bool operator==(QStringView s) const { return compare(s) == 0; }
    // The characters, decoded in the page's encoding; the bytes must begin and end at characters.
    QString toString() const;
    QByteArrayView bytes() const { return m_bytes; }
    // Whether the byte is not the first of its character.
    bool later(qsizetype i) const
    {
        if (!m_later)
            return (uchar(m_bytes[i]) & 0xC0) == 0x80;
        const qsizetype at = m_offset + i;
        return (*m_later)[size_t(at / 64)] >> (at % 64) & 1;
    }
    // The page's encoding: null for UTF-8.
    const char *encoding() const { return m_encoding; }

private:
    Utf8Bytes(const Utf8Bytes &whole, qsizetype from, qsizetype length)
        : m_bytes(whole.m_bytes.sliced(from, length))
        , m_later(whole.m_later)
        , m_offset(whole.m_offset + from)
        , m_encoding(whole.m_encoding)
    {
    }

    QByteArrayView m_bytes;
    const std::vector<quint64> *m_later = nullptr; // a bit for each later byte of the page
    qsizetype m_offset = 0;                        // where m_bytes starts in the page
    const char *m_encoding = nullptr;
};

// Whether a scan of a UTF-8 page's bytes finds what a scan of its text finds: the page holds no
// character that a comparison in any case takes for an ASCII letter (U+017F LONG S, U+212A KELVIN
// SIGN). The bytes must be valid UTF-8.
bool scansAsUtf8Bytes(QByteArrayView bytes);

// The one reader of tags in a page. Finds the IMG tags (openers "<IMG", "<img" and "<Img", as
// pages have always been read) with the spans of their attributes, and, when asked, the BASE
// tags too, all in page order. What a browser's tokenizer reads as text holds no tag: comments
// (bogus ones too), and the content of the elements read as text (a script writing IMG tags, a
// textarea showing one); other tags are read whole, so a value of theirs spells none either.
// Keeps the open elements that carry data-sorvane-ignore, so that a tag inside one is marked as
// the author's own. Holds no rule about what a tag should become. Reads a text (QStringView)
// or the bytes of a UTF-8 page (Utf8Bytes), whose positions are then bytes.
template <typename Text>
class BasicImgTagScanner
{
public:
    using Report = ScanReport;

    explicit BasicImgTagScanner(Text page, Report report = Report::ImgOnly);
    ~BasicImgTagScanner();
    BasicImgTagScanner(const BasicImgTagScanner &) = delete;
    BasicImgTagScanner &operator=(const BasicImgTagScanner &) = delete;

    // The next tag after the last one found; false at the end of the page.
    bool next(ScannedTag &tag);

private:
    class Lookahead;

    bool readTag(qsizetype at, ScannedTag::Kind kind, ScannedTag &tag);
    qsizetype commentEnd(qsizetype at) const;
    qsizetype skipOtherTag(qsizetype at);
    void followElement(qsizetype at, qsizetype nameEnd, const QList<TagAttribute> &attributes);

    Text m_page;
    Report m_report;
    std::unique_ptr<Lookahead> m_lookahead;
    qsizetype m_at = 0;
    bool m_openQuoteSeen = false;
    // The open elements, innermost last, each with whether it or one around it is ignored; and
    // how many of each name are open, so that an end tag with no open element costs no search.
    // Names are numbered as the page first uses them: a page has a few dozen, in thousands of tags.
    struct OpenElement {
        int name = 0;
        bool ignored = false;
        int picture = 0;
    };
    struct ElementName {
        quint64 key = 0; // a short ASCII name packed, 0 for any other
        QString name;    // lowered, for the others
        int next = -1;   // the next name in its bucket
        int open = 0;  // how many are open
        bool isVoid = false;
        bool closesSibling = false;
        bool picture = false;
    };
    static constexpr size_t NameBuckets = 64;
    int findName(QStringView lowered) const;
    int nameNumber(QStringView lowered);
    std::vector<OpenElement> m_open;
    std::vector<ElementName> m_names;
    std::array<int, NameBuckets> m_nameBuckets;
    QList<TagAttribute> m_otherAttributes; // those of the tag passed over, kept for the next
    int m_pictures = 0;
};

using ImgTagScanner = BasicImgTagScanner<QStringView>;

// The tags of a page held as its text or as its UTF-8 bytes, in page order, each with a text its
// positions index: the page's text itself, or, for bytes, the tag's own characters. What the
// rules read of a tag lies within it, so they read both alike.
class PageTags
{
public:
    PageTags(QStringView text, ScanReport report);
    PageTags(Utf8Bytes bytes, ScanReport report);
    ~PageTags();
    PageTags(const PageTags &) = delete;
    PageTags &operator=(const PageTags &) = delete;

    bool next();
    // What the last tag's positions index, and the tag.
    QStringView text() const { return m_local.isNull() ? m_text : QStringView(m_local); }
    const ScannedTag &tag() const { return m_tag; }
    // The tag's place in the page, in the page's own units (characters, or bytes).
    qsizetype start() const { return m_start; }
    qsizetype length() const { return m_length; }
    // Whether text() is the tag's own, made from the page's bytes.
    bool inBytes() const { return !m_textScanner; }
    // A position in text() as a position in the page.
    qsizetype inPage(qsizetype position) const;

private:
    QStringView m_text;
    std::unique_ptr<ImgTagScanner> m_textScanner;
    Utf8Bytes m_bytes;
    std::unique_ptr<BasicImgTagScanner<Utf8Bytes>> m_byteScanner;
    QString m_local;
    std::vector<qsizetype> m_units;
    ScannedTag m_tag;
    qsizetype m_start = 0;
    qsizetype m_length = 0;
};

// Calls `visit` with each IMG tag of the page, in page order.
void forEachImgTag(QStringView page, const std::function<void(const ScannedTag &)> &visit);

} // namespace sorvane
