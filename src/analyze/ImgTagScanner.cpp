#include "ImgTagScanner.h"

#include "PageEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <QHash>

#include <algorithm>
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

template <typename Text>
bool isImgOpener(Text t, qsizetype at)
{
    if (at + 4 >= t.size() || (t[at + 1] != u'i' && t[at + 1] != u'I'))
        return false;
    const Text name = t.sliced(at + 1, 3);
    if (name != u"IMG" && name != u"img" && name != u"Img")
        return false;
    return endsTagName(t[at + 4]);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the character after '<' may begin a name spelled with `first`, in any case. A
// character outside ASCII is left to the comparison itself, whose case folding it may pass.
template <typename Text>
bool mayBegin(Text t, qsizetype at, char16_t first)
{
    if (at + 1 >= t.size())
        return false;
    const char16_t c = t[at + 1].unicode();
    return c >= 0x80 || (c | 0x20) == first;
}

template <typename Text>
bool isBaseOpener(Text t, qsizetype at)
{
    return mayBegin(t, at, u'b') && at + 5 < t.size() && t.sliced(at + 1, 4).compare(u"base", Qt::CaseInsensitive) == 0
        && endsTagName(t[at + 5]);
}

// The first attribute of that name in any case, as ScannedTag::anyCase finds it.
template <typename Text>
bool hasAttribute(Text page, const QList<TagAttribute> &attributes, QStringView name)
{
    for (const TagAttribute &a : attributes) {
        // Names of another length never match in any case: no comparison is made for them.
        if (a.nameEnd - a.nameStart == name.size()
            && page.sliced(a.nameStart, a.nameEnd - a.nameStart).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

template <typename Text>
bool isSourceOpener(Text t, qsizetype at)
{
    return mayBegin(t, at, u's') && at + 7 < t.size() && t.sliced(at + 1, 6).compare(u"source", Qt::CaseInsensitive) == 0
        && endsTagName(t[at + 7]);
}

qsizetype nameLength(ScannedTag::Kind kind)
{
    switch (kind) {
    case ScannedTag::Kind::Img:
        return 3;
    case ScannedTag::Kind::Base:
        return 4;
    case ScannedTag::Kind::Source:
        break;
    }
    return 6;
}

} // namespace

// Searches that reach the end of the page without a find, remembered so that a page full of
// unclosed quotes or scripts costs one pass, not one pass per tag.
template <typename Text>
class BasicImgTagScanner<Text>::Lookahead
{
public:
    explicit Lookahead(Text page)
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
        const Text t = m_page;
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

    // Past the end tag of an element whose content is text to the tokenizer (RCDATA, RAWTEXT,
    // script data: HTML, "parsing HTML fragments" lists them), the page's end when it has none;
    // -1 when `at` opens no such element. Only "</name" followed by a blank, "/" or ">" closes it,
    // and "<plaintext>" is never closed. "<noscript>" is not among them: a browser shows its
    // content when scripts do not run, as for a page read from disk they may not.
    qsizetype rawTextEnd(qsizetype at)
    {
        static constexpr std::array<QLatin1StringView, 9> Names = {
            QLatin1StringView("script"), QLatin1StringView("style"), QLatin1StringView("textarea"),
            QLatin1StringView("title"), QLatin1StringView("xmp"), QLatin1StringView("iframe"),
            QLatin1StringView("noembed"), QLatin1StringView("noframes"), QLatin1StringView("plaintext")};
        const Text t = m_page;
        if (at + 1 >= t.size())
            return -1;
        // Most tags begin with a letter none of these names does.
        if (const char16_t c = t[at + 1].unicode(); c < 0x80) {
            switch (c | 0x20) {
            case u's': case u't': case u'x': case u'i': case u'n': case u'p':
                break;
            default:
                return -1;
            }
        }
        const char16_t first = t[at + 1].unicode();
        for (const QLatin1StringView name : Names) {
            // A name that begins with another ASCII letter is passed over without a comparison.
            if (first < 0x80 && (first | 0x20) != name.front().unicode())
                continue;
            const qsizetype after = at + 1 + name.size();
            if (after >= t.size() || t.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!endsTagName(t[after]))
                continue;
            if (name == QLatin1StringView("plaintext"))
                return t.size();
            const QString endTag = u"</" + name;
            qsizetype close = this->endTag(endTag, after);
            while (close >= 0 && close + endTag.size() < t.size() && !endsTagName(t[close + endTag.size()]))
                close = this->endTag(endTag, close + 1);
            if (close < 0 || close + endTag.size() >= t.size())
                return t.size();
            return close + endTag.size();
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

    Text m_page;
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

template <typename Text>
BasicImgTagScanner<Text>::BasicImgTagScanner(Text page, Report report)
    : m_page(page)
    , m_report(report)
    , m_lookahead(std::make_unique<Lookahead>(page))
{
    m_nameBuckets.fill(-1);
    m_names.reserve(32);
}

template <typename Text>
BasicImgTagScanner<Text>::~BasicImgTagScanner() = default;

template <typename Text>
bool BasicImgTagScanner<Text>::readTag(qsizetype at, ScannedTag::Kind kind, ScannedTag &tag)
{
    const qsizetype from = at + 1 + nameLength(kind);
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
    tag.kind = kind;
    tag.start = at;
    tag.end = scan.end;
    tag.openQuote = scan.openQuote;
    // A browser reads the rest of the page as the open value.
    tag.afterOpenQuote = m_openQuoteSeen;
    tag.ignored = (!m_open.empty() && m_open.back().ignored)
        || (!scan.openQuote && hasAttribute(m_page, tag.attributes, u"data-sorvane-ignore"));
    tag.picture = m_open.empty() ? 0 : m_open.back().picture;
    if (scan.openQuote)
        m_openQuoteSeen = true;
    m_at = scan.end + 1;
    return true;
}

// Where the markup that `at` opens as a comment ends (HTML tokenizer, the comment states):
// "<!-->" and "<!--->" are whole comments, any other runs to "-->" or "--!>"; "<!" and "<?" not
// followed by "--", and "</" by no letter, open a bogus comment, which ends at the first ">"
// (a DOCTYPE ends there too). The page's end for one never closed; -1 when `at` opens none.
template <typename Text>
qsizetype BasicImgTagScanner<Text>::commentEnd(qsizetype at) const
{
    // Every such markup begins "<!", "<?" or "</".
    if (at + 1 >= m_page.size() || (m_page[at + 1] != u'!' && m_page[at + 1] != u'?' && m_page[at + 1] != u'/'))
        return -1;
    // An end tag, the commonest of the three, opens none: told by its letter, with no search.
    const QChar second = m_page[at + 1];
    if (second == u'/' && at + 2 < m_page.size() && isAsciiLetter(m_page[at + 2]))
        return -1;
    const Text rest = m_page.sliced(at);
    const auto endOrPage = [&](qsizetype found, qsizetype length) {
        return found < 0 ? m_page.size() : found + length;
    };
    if (second == u'!' && at + 3 < m_page.size() && m_page[at + 2] == u'-' && m_page[at + 3] == u'-') {
        if (rest.sliced(4).startsWith(u'>'))
            return at + 5;
        if (rest.sliced(4).startsWith(u"->"))
            return at + 6;
        const qsizetype dashes = m_page.indexOf(u"-->", at + 4);
        // Only a "--!>" before the "-->" ends the comment, so the search stops there: a page of
        // many comments is read once, not once per comment.
        const qsizetype bang = (dashes < 0 ? m_page : m_page.first(dashes + 3)).indexOf(u"--!>", at + 4);
        if (bang >= 0 && (dashes < 0 || bang < dashes))
            return bang + 4;
        return endOrPage(dashes, 3);
    }
    // What is left is a bogus comment: "<!" or "<?", or "</" and no letter.
    if (rest.startsWith(u"</>"))
        return at + 3;
    return endOrPage(m_page.indexOf(u'>', at + 2), 1);
}

template <typename Text>
bool BasicImgTagScanner<Text>::next(ScannedTag &tag)
{
    while (m_at >= 0 && (m_at = m_page.indexOf(u'<', m_at)) >= 0) {
        const qsizetype at = m_at;
        if (isImgOpener(m_page, at)) {
            if (readTag(at, ScannedTag::Kind::Img, tag))
                return true;
            continue;
        }
        // A comment's content is text, whatever tags it spells.
        if (const qsizetype end = commentEnd(at); end >= 0) {
            m_at = end;
            continue;
        }
        if (m_report != Report::ImgOnly && isBaseOpener(m_page, at)) {
            if (readTag(at, ScannedTag::Kind::Base, tag))
                return true;
            continue;
        }
        if (m_report == Report::ImgBaseAndSource && isSourceOpener(m_page, at)) {
            // A source whose quote never closes is passed over as any other such tag is, so that
            // asking for sources changes nothing in how the IMG tags after it are read.
            if (!readTag(at, ScannedTag::Kind::Source, tag))
                continue;
            if (!tag.openQuote)
                return true;
            m_at = at + 1;
            continue;
        }
        if (const qsizetype end = m_lookahead->rawTextEnd(at); end > 0) {
            m_at = end;
            continue;
        }
        m_at = skipOtherTag(at);
    }
    return false;
}

// Past any other start or end tag, read as the tokenizer reads it, so that a "<!--" or "<img"
// inside one of its quoted values is no markup. A tag whose quote never closes is passed over
// a character at a time, as before there was this rule: its value would swallow the rest of the
// page, and the tags after it are left to the check of their own.
template <typename Text>
qsizetype BasicImgTagScanner<Text>::skipOtherTag(qsizetype at)
{
    qsizetype i = at + 1;
    if (i < m_page.size() && m_page[i] == u'/')
        ++i;
    if (i >= m_page.size() || !isAsciiLetter(m_page[i]))
        return at + 1;
    while (i < m_page.size() && !endsTagName(m_page[i]))
        ++i;
    const qsizetype nameEnd = i;
    QList<TagAttribute> &attributes = m_otherAttributes;
    const TagScan scan = m_lookahead->readAttributes(i, m_page.size(), attributes);
    if (scan.end < 0) {
        // As for an IMG tag's: a browser reads the rest of the page as the open value, and a
        // quote a rebuilt tag writes after it would close that value. A tag whose quotes all
        // close but which never ends holds the rest of the page too: an IMG after it ends only
        // inside one of its values, which a rebuilt tag's quote would close.
        m_openQuoteSeen = true;
        return at + 1;
    }
    followElement(at, nameEnd, attributes);
    return scan.end + 1;
}

namespace {

// Elements that have no content and so never stay open.
bool isVoidElement(QStringView name)
{
    static constexpr std::array<QStringView, 15> Names = {u"area", u"base", u"br", u"col", u"embed", u"hr",
                                                          u"img", u"input", u"link", u"meta", u"param",
                                                          u"source", u"track", u"wbr", u"image"};
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

// Elements whose end tag may be left out: the next one of the same kind closes the open one.
bool closesItsSibling(QStringView name)
{
    static constexpr std::array<QStringView, 8> Names = {u"li", u"dt", u"dd", u"p", u"option", u"tr", u"td", u"th"};
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

} // namespace

// The open elements as far as the ignore marks need them: a start tag opens one (a void element
// none), an end tag closes the innermost open one of its name and all inside it, and an element
// whose end tag may be left out closes an open sibling of its own name.
template <typename Text>
void BasicImgTagScanner<Text>::followElement(qsizetype at, qsizetype nameEnd, const QList<TagAttribute> &attributes)
{
    const bool endTag = m_page[at + 1] == u'/';
    const Text spelled = m_page.sliced(at + (endTag ? 2 : 1), nameEnd - at - (endTag ? 2 : 1));
    // A short ASCII name is lowered here, with no string made for it; any other as a string is.
    std::array<char16_t, 16> lowered;
    QString longName;
    QStringView name;
    bool ascii = spelled.size() <= qsizetype(lowered.size());
    for (qsizetype k = 0; ascii && k < spelled.size(); ++k) {
        const char16_t c = spelled[k].unicode();
        ascii = c < 0x80;
        lowered[size_t(k)] = c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
    }
    if (ascii) {
        name = QStringView(lowered.data(), spelled.size());
    } else {
        longName = spelled.toString().toLower();
        name = longName;
    }
    const auto pop = [&] {
        --m_names[size_t(m_open.back().name)].open;
        m_open.pop_back();
    };
    if (endTag) {
        const int number = findName(name);
        if (number < 0 || m_names[size_t(number)].open == 0)
            return;
        while (m_open.back().name != number)
            pop();
        pop();
        return;
    }
    const int number = nameNumber(name);
    const ElementName &element = m_names[size_t(number)];
    if (element.isVoid)
        return;
    const bool ignoredHere = hasAttribute(m_page, attributes, u"data-sorvane-ignore");
    if (element.closesSibling && !m_open.empty() && m_open.back().name == number)
        pop();
    const bool ignored = ignoredHere || (!m_open.empty() && m_open.back().ignored);
    const int picture = element.picture ? ++m_pictures : m_open.empty() ? 0 : m_open.back().picture;
    m_open.push_back({number, ignored, picture});
    ++m_names[size_t(number)].open;
}

namespace {

// A name of up to eight ASCII characters as one number (seven bits a character, the length on
// top), so that finding it is a comparison of two numbers; 0 for any other name.
quint64 packedName(QStringView name)
{
    if (name.size() > 8)
        return 0;
    quint64 key = quint64(name.size()) << 56;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return 0;
        key |= quint64(c) << (7 * i);
    }
    return key;
}

size_t nameBucket(QStringView name, quint64 key, size_t buckets)
{
    if (key)
        return size_t((key * 0x9E3779B97F4A7C15ULL) >> 58) % buckets;
    return (size_t(name.size()) * 7 + size_t(name.front().unicode()) * 31 + size_t(name.back().unicode())) % buckets;
}

} // namespace

template <typename Text>
int BasicImgTagScanner<Text>::findName(QStringView lowered) const
{
    const quint64 key = packedName(lowered);
    for (int n = m_nameBuckets[nameBucket(lowered, key, NameBuckets)]; n >= 0; n = m_names[size_t(n)].next) {
        const ElementName &known = m_names[size_t(n)];
        if (key ? known.key == key : (!known.key && known.name == lowered))
            return n;
    }
    return -1;
}

template <typename Text>
int BasicImgTagScanner<Text>::nameNumber(QStringView lowered)
{
    if (const int found = findName(lowered); found >= 0)
        return found;
    const quint64 key = packedName(lowered);
    const size_t bucket = nameBucket(lowered, key, NameBuckets);
    const int number = int(m_names.size());
    m_names.push_back({key, key ? QString() : lowered.toString(), m_nameBuckets[bucket], 0, isVoidElement(lowered),
                       closesItsSibling(lowered), lowered == u"picture"});
    m_nameBuckets[bucket] = number;
    return number;
}

namespace {

char16_t foldAscii(char16_t c, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseInsensitive && c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

Utf8Bytes::Utf8Bytes(QByteArrayView bytes, const PageText &page)
    : m_bytes(bytes)
    , m_later(page.laterBytes.get())
    , m_encoding(page.laterBytes ? page.encoding.constData() : nullptr)
{
}

qsizetype Utf8Bytes::indexOf(QChar c, qsizetype from) const
{
    if (c.unicode() > 0x7F || from >= m_bytes.size())
        return -1;
    for (qsizetype at = std::max<qsizetype>(from, 0); (at = m_bytes.indexOf(char(c.unicode()), at)) >= 0; ++at) {
        if (!m_later || !later(at))
            return at;
    }
    return -1;
}

qsizetype Utf8Bytes::indexOf(QStringView s, qsizetype from, Qt::CaseSensitivity cs) const
{
    from = std::max<qsizetype>(from, 0);
    if (s.isEmpty())
        return from <= size() ? from : -1;
    QByteArray needle;
    for (const QChar c : s) {
        if (c.unicode() > 0x7F)
            return -1;
        needle += char(c.unicode());
    }
    // A match starts at a character: the bytes after an ASCII one are characters of their own.
    if (cs == Qt::CaseSensitive) {
        for (qsizetype at = from; (at = m_bytes.indexOf(needle, at)) >= 0; ++at) {
            if (!m_later || !later(at))
                return at;
        }
        return -1;
    }
    // The first character in either case, then the rest.
    const char lower = char(foldAscii(char16_t(uchar(needle[0])), cs));
    const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 32) : lower;
    const char *data = m_bytes.data();
    for (qsizetype i = from; i + needle.size() <= size(); ++i) {
        if (data[i] != lower && data[i] != upper)
            continue;
        if (m_later && later(i))
            continue;
        qsizetype k = 1;
        while (k < needle.size() && foldAscii(char16_t(uchar(data[i + k])), cs) == foldAscii(char16_t(uchar(needle[k])), cs))
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

int Utf8Bytes::compare(QStringView s, Qt::CaseSensitivity cs) const
{
    const qsizetype common = std::min(size(), s.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = foldAscii((*this)[i].unicode(), cs);
        const char16_t b = s[i].unicode() <= 0x7F ? foldAscii(s[i].unicode(), cs) : s[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    return size() == s.size() ? 0 : size() < s.size() ? -1 : 1;
}

QString Utf8Bytes::toString() const
{
    if (!m_encoding)
        return QString::fromUtf8(m_bytes);
    if (std::all_of(m_bytes.begin(), m_bytes.end(), [](char c) { return readsAsItself(uchar(c)); }))
        return QString::fromLatin1(m_bytes);
    return QStringDecoder(m_encoding).decode(m_bytes);
}

template class BasicImgTagScanner<QStringView>;
template class BasicImgTagScanner<Utf8Bytes>;

bool scansAsUtf8Bytes(QByteArrayView bytes)
{
    return !bytes.contains("\xC5\xBF") && !bytes.contains("\xE2\x84\xAA");
}

PageTags::PageTags(QStringView text, ScanReport report)
    : m_text(text)
    , m_textScanner(std::make_unique<ImgTagScanner>(text, report))
{
}

PageTags::PageTags(Utf8Bytes bytes, ScanReport report)
    : m_bytes(bytes)
    , m_byteScanner(std::make_unique<BasicImgTagScanner<Utf8Bytes>>(bytes, report))
{
}

PageTags::~PageTags() = default;

namespace {

// How many UTF-16 units the bytes before each byte of a tag make. A character of EUC-JP or
// Shift_JIS makes one (decodePage() makes sure).
void countUnits(const Utf8Bytes &bytes, std::vector<qsizetype> &units)
{
    units.resize(size_t(bytes.size()) + 1);
    qsizetype count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        units[size_t(i)] = count;
        if (!bytes.later(i))
            count += !bytes.encoding() && uchar(bytes.bytes()[i]) >= 0xF0 ? 2 : 1;
    }
    units[size_t(bytes.size())] = count;
}

} // namespace

bool PageTags::next()
{
    if (m_textScanner) {
        if (!m_textScanner->next(m_tag))
            return false;
        m_start = m_tag.start;
        m_length = m_tag.end + 1 - m_tag.start;
        return true;
    }
    ScannedTag found;
    if (!m_byteScanner->next(found))
        return false;
    // The tag becomes a text of its own, its positions moved from the page's bytes into it.
    m_start = found.start;
    m_length = found.end + 1 - found.start;
    const Utf8Bytes tagBytes = m_bytes.sliced(m_start, m_length);
    m_local = tagBytes.toString();
    countUnits(tagBytes, m_units);
    const auto local = [&](qsizetype at) { return m_units[size_t(at - m_start)]; };
    m_tag = std::move(found);
    for (TagAttribute &a : m_tag.attributes) {
        a.nameStart = local(a.nameStart);
        a.nameEnd = local(a.nameEnd);
        a.valueStart = local(a.valueStart);
        a.valueEnd = local(a.valueEnd);
        a.end = local(a.end);
    }
    m_tag.start = 0;
    m_tag.end = m_local.size() - 1;
    return true;
}

qsizetype PageTags::inPage(qsizetype position) const
{
    if (m_textScanner)
        return position;
    // The first byte of the character the position stands at.
    return m_start + qsizetype(std::upper_bound(m_units.begin(), m_units.end(), position) - m_units.begin()) - 1;
}

void forEachImgTag(QStringView page, const std::function<void(const ScannedTag &)> &visit)
{
    ImgTagScanner scanner(page);
    ScannedTag tag;
    while (scanner.next(tag))
        visit(tag);
}

} // namespace sorvane
