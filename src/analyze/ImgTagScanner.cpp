#include "ImgTagScanner.h"

#include <QHash>

#include <array>
#include <vector>

namespace sorvane {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool endsTagName(QChar c)
{
    return isHtmlSpace(c) || c == u'/' || c == u'>';
}

struct TagScan {
    qsizetype end = -1; // the closing '>'
    bool openQuote = false;
};

bool isImgOpener(QStringView t, qsizetype at)
{
    if (at + 4 >= t.size())
        return false;
    const QStringView name = t.sliced(at + 1, 3);
    if (name != u"IMG" && name != u"img" && name != u"Img")
        return false;
    return endsTagName(t[at + 4]);
}

bool isBaseOpener(QStringView t, qsizetype at)
{
    return at + 5 < t.size() && t.sliced(at + 1, 4).compare(u"base", Qt::CaseInsensitive) == 0
        && endsTagName(t[at + 5]);
}

} // namespace

// Searches that reach the end of the page without a find, remembered so that a page full of
// unclosed quotes or scripts costs one pass, not one pass per tag.
class ImgTagScanner::Lookahead
{
public:
    explicit Lookahead(QStringView page)
        : m_page(page)
    {
    }

    qsizetype quote(QChar quote, qsizetype from)
    {
        return find(quote == u'"' ? m_noDoubleQuote : m_noSingleQuote, from,
                    [&] { return m_page.indexOf(quote, from); });
    }

    qsizetype endTag(const QString &tag, qsizetype from)
    {
        auto known = m_noEndTag.find(tag);
        if (known == m_noEndTag.end())
            known = m_noEndTag.insert(tag, -1);
        return find(*known, from, [&] { return m_page.indexOf(tag, from, Qt::CaseInsensitive); });
    }

    // The attribute names a scan came to on its way to the end of the page without finding the
    // tag's '>' (quotes that all close, but around every '>' after them). The scan goes on from a
    // name the same way whichever tag it began in, so a later tag's scan that comes to one of
    // them ends the same way at once.
    std::vector<qsizetype> &scanPath() { return m_scanPath; }
    bool leadsNowhere(qsizetype at) const { return !m_nowhere.empty() && m_nowhere[size_t(at)]; }
    void markScanPathNowhere()
    {
        if (m_nowhere.empty())
            m_nowhere.resize(size_t(m_page.size()) + 1);
        for (const qsizetype at : m_scanPath)
            m_nowhere[size_t(at)] = true;
    }

    // The attributes from `i` up to the tag's '>', which is looked for before `limit` only.
    TagScan readAttributes(qsizetype i, qsizetype limit, QList<TagAttribute> &attributes)
    {
        const QStringView t = m_page;
        attributes.clear();
        const bool wholePage = limit == t.size();
        m_scanPath.clear();
        const auto endOfPage = [&](TagScan scan) {
            if (wholePage)
                markScanPathNowhere();
            return scan;
        };
        while (true) {
            while (i < limit && (isHtmlSpace(t[i]) || t[i] == u'/'))
                ++i;
            if (i >= limit)
                return endOfPage({});
            if (wholePage) {
                if (leadsNowhere(i))
                    return endOfPage({});
                m_scanPath.push_back(i);
            }
            if (t[i] == u'>')
                return {i, false};
            TagAttribute a;
            a.nameStart = i++; // a leading '=' belongs to the name
            while (i < limit && !isHtmlSpace(t[i]) && t[i] != u'/' && t[i] != u'>' && t[i] != u'=')
                ++i;
            a.nameEnd = a.valueStart = a.valueEnd = a.end = i;
            qsizetype j = i;
            while (j < limit && isHtmlSpace(t[j]))
                ++j;
            if (j < limit && t[j] == u'=') {
                ++j;
                while (j < limit && isHtmlSpace(t[j]))
                    ++j;
                if (j < limit && (t[j] == u'"' || t[j] == u'\'')) {
                    a.quote = t[j];
                    const qsizetype close = wholePage ? quote(a.quote, j + 1) : t.first(limit).indexOf(a.quote, j + 1);
                    if (close < 0) {
                        attributes.append(a);
                        return endOfPage({-1, true});
                    }
                    a.valueStart = j + 1;
                    a.valueEnd = close;
                    a.end = close + 1;
                } else {
                    a.valueStart = j;
                    while (j < limit && !isHtmlSpace(t[j]) && t[j] != u'>')
                        ++j;
                    a.valueEnd = a.end = j;
                }
                i = a.end;
            }
            attributes.append(a);
        }
    }

    // Past the end tag of an element whose content is not markup; -1 when `at` opens no such
    // element or it is never closed.
    qsizetype rawTextEnd(qsizetype at)
    {
        static constexpr std::array<QLatin1StringView, 5> Names = {
            QLatin1StringView("script"), QLatin1StringView("style"), QLatin1StringView("textarea"),
            QLatin1StringView("title"), QLatin1StringView("xmp")};
        const QStringView t = m_page;
        for (const QLatin1StringView name : Names) {
            const qsizetype after = at + 1 + name.size();
            if (after >= t.size() || t.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!endsTagName(t[after]))
                continue;
            const QString endTag = u"</" + name;
            const qsizetype close = this->endTag(endTag, after);
            return close < 0 ? -1 : close + 2 + name.size();
        }
        return -1;
    }

private:
    template <typename Search>
    static qsizetype find(qsizetype &missingFrom, qsizetype from, Search &&search)
    {
        if (missingFrom >= 0 && from >= missingFrom)
            return -1;
        const qsizetype at = search();
        if (at < 0)
            missingFrom = from;
        return at;
    }

    QStringView m_page;
    qsizetype m_noDoubleQuote = -1;
    qsizetype m_noSingleQuote = -1;
    QHash<QString, qsizetype> m_noEndTag;
    std::vector<qsizetype> m_scanPath;
    std::vector<bool> m_nowhere;
};

const TagAttribute *ScannedTag::exact(QStringView page, QStringView name) const
{
    for (const TagAttribute &a : attributes) {
        if (a.name(page) == name)
            return &a;
    }
    return nullptr;
}

const TagAttribute *ScannedTag::anyCase(QStringView page, QStringView name) const
{
    for (const TagAttribute &a : attributes) {
        if (a.name(page).compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

ImgTagScanner::ImgTagScanner(QStringView page, Report report)
    : m_page(page)
    , m_report(report)
    , m_lookahead(std::make_unique<Lookahead>(page))
{
}

ImgTagScanner::~ImgTagScanner() = default;

bool ImgTagScanner::readTag(qsizetype at, ScannedTag::Kind kind, ScannedTag &tag)
{
    const qsizetype from = at + (kind == ScannedTag::Kind::Img ? 4 : 5);
    TagScan scan = m_lookahead->readAttributes(from, m_page.size(), tag.attributes);
    if (scan.end < 0) {
        // A quote never closed: the tag ends at the first '>'.
        const qsizetype gt = m_page.indexOf(u'>', from);
        if (gt < 0) {
            m_at = -1;
            return false;
        }
        m_lookahead->readAttributes(from, gt, tag.attributes);
        scan = {gt, true};
    }
    const bool inComment = at < m_commentEnd;
    // A tag in a comment that would run past the comment's end is no tag: rebuilt, it would
    // carry the markup after the comment into its attributes. Its quote is as good as open, so
    // the comment's later tags are left as they are, as they were when that quote found no end.
    if (inComment && scan.end >= m_commentClose) {
        m_openQuoteCommentEnd = m_commentEnd;
        m_at = at + 4;
        return false;
    }
    tag.kind = kind;
    tag.start = at;
    tag.end = scan.end;
    tag.openQuote = scan.openQuote;
    // Outside a comment, a browser reads the rest of the page as the open value. Within one, the
    // later tags of that comment are left as well: new quotes in them would pair with the open one.
    tag.afterOpenQuote = m_openQuoteSeen || (inComment && m_openQuoteCommentEnd == m_commentEnd);
    if (scan.openQuote && !inComment)
        m_openQuoteSeen = true;
    else if (scan.openQuote)
        m_openQuoteCommentEnd = m_commentEnd;
    m_at = scan.end + 1;
    return true;
}

bool ImgTagScanner::next(ScannedTag &tag)
{
    while (m_at >= 0 && (m_at = m_page.indexOf(u'<', m_at)) >= 0) {
        const qsizetype at = m_at;
        if (isImgOpener(m_page, at)) {
            if (readTag(at, ScannedTag::Kind::Img, tag))
                return true;
            continue;
        }
        if (at >= m_commentEnd && m_page.sliced(at).startsWith(u"<!--")) {
            const qsizetype close = m_page.indexOf(u"-->", at + 4);
            m_commentEnd = close < 0 ? m_page.size() : close + 3;
            m_commentClose = close < 0 ? m_page.size() : close;
            m_at = at + 4;
            continue;
        }
        if (at >= m_commentEnd) {
            if (m_report == Report::ImgAndBase && isBaseOpener(m_page, at)) {
                if (readTag(at, ScannedTag::Kind::Base, tag))
                    return true;
                continue;
            }
            if (const qsizetype end = m_lookahead->rawTextEnd(at); end > 0) {
                m_at = end;
                continue;
            }
        }
        m_at = at + 1;
    }
    return false;
}

void forEachImgTag(QStringView page, const std::function<void(const ScannedTag &)> &visit)
{
    ImgTagScanner scanner(page);
    ScannedTag tag;
    while (scanner.next(tag))
        visit(tag);
}

} // namespace sorvane
