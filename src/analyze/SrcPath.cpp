#include "SrcPath.h"


#include <algorithm>
#include <iterator>

namespace sorvane {

namespace {

struct NamedReference {
    const char *name;
    char32_t first;
    char32_t second; // 0 for a reference of one character
};

constexpr NamedReference NamedReferences[] = {
#include "HtmlEntityTable.inc"
};

constexpr qsizetype LongestName = 32;

bool isAsciiAlnum(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

const NamedReference *namedReference(QLatin1StringView name)
{
    const auto found = std::lower_bound(std::begin(NamedReferences), std::end(NamedReferences), name,
                                        [](const NamedReference &r, QLatin1StringView key) {
                                            return QLatin1StringView(r.name) < key;
                                        });
    return found != std::end(NamedReferences) && QLatin1StringView(found->name) == name ? found : nullptr;
}

// What the tokenizer puts in place of a numeric reference's number (HTML, "numeric character
// reference end state"): the C1 codes as windows-1252 reads them, nothing out of range.
char32_t numericReferenceCode(quint64 code)
{
    static constexpr char16_t C1[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
        0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    if (code >= 0x80 && code <= 0x9F)
        return C1[code - 0x80];
    return char32_t(code);
}

void appendCode(QString &out, char32_t c)
{
    out += QString::fromUcs4(&c, 1);
}

} // namespace

QString decodeCharacterReferences(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        const QStringView rest = value.sliced(i + 1);
        if (rest.startsWith(u'#')) {
            const bool hex = rest.size() > 1 && (rest[1] == u'x' || rest[1] == u'X');
            qsizetype at = hex ? 2 : 1;
            quint64 code = 0;
            const qsizetype digitsFrom = at;
            for (; at < rest.size(); ++at) {
                const char16_t c = rest[at].unicode();
                int digit = -1;
                if (c >= u'0' && c <= u'9')
                    digit = c - u'0';
                else if (hex && c >= u'a' && c <= u'f')
                    digit = c - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F')
                    digit = c - u'A' + 10;
                if (digit < 0)
                    break;
                // Past the last code point the value only has to stay out of range.
                code = std::min<quint64>(code * (hex ? 16 : 10) + quint64(digit), 0x110000);
            }
            // "&#" or "&#x" without a digit is text.
            if (at == digitsFrom) {
                out += value[i];
                continue;
            }
            appendCode(out, numericReferenceCode(code));
            if (at < rest.size() && rest[at] == u';')
                ++at;
            i += at;
            continue;
        }
        // The longest name in the table that the text starts with (HTML, "named character
        // reference state"). In an attribute, one without its ";" followed by "=" or a letter or
        // digit is text, as pages wrote "?a=1&copy=2" long before there were references.
        qsizetype run = 0;
        while (run < rest.size() && run < LongestName && isAsciiAlnum(rest[run]))
            ++run;
        bool decoded = false;
        for (qsizetype length = run; length > 0 && !decoded; --length) {
            const QByteArray name = rest.first(length).toLatin1();
            const bool semicolon = length < rest.size() && rest[length] == u';';
            if (semicolon) {
                if (const NamedReference *r = namedReference(QLatin1StringView(name + ';'))) {
                    appendCode(out, r->first);
                    if (r->second)
                        appendCode(out, r->second);
                    i += length + 1;
                    decoded = true;
                    break;
                }
            }
            if (const NamedReference *r = namedReference(QLatin1StringView(name))) {
                const QChar next = length < rest.size() ? rest[length] : QChar();
                if (next == u'=' || isAsciiAlnum(next))
                    break;
                appendCode(out, r->first);
                if (r->second)
                    appendCode(out, r->second);
                i += length;
                decoded = true;
            }
        }
        if (!decoded)
            out += value[i];
    }
    return out;
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

QString controlsEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (isControl(c))
            out += u'%' + QString::number(c.unicode() >> 4, 16).toUpper() + QString::number(c.unicode() & 15, 16).toUpper();
        else
            out += c;
    }
    return out;
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// A URL's scheme: a letter, then letters, digits, "+", "-" or ".", then a colon (WHATWG URL,
// scheme state). Read before any %XX is decoded, as a browser reads it.
QString schemeOf(const QString &value)
{
    if (value.isEmpty() || !isAsciiLetter(value[0]))
        return {};
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u':')
            return value.left(i);
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return {};
    }
    return {};
}

// A URL's blanks as a browser drops them: the attribute's ASCII whitespace and the URL's C0
// controls and spaces at either end, and every tab and line break within.
QString withoutUrlBlanks(const QString &value)
{
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && value[from].unicode() <= 0x20)
        ++from;
    while (to > from && value[to - 1].unicode() <= 0x20)
        --to;
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        if (value[i] != u'\t' && value[i] != u'\n' && value[i] != u'\r')
            out += value[i];
    }
    return out;
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// %XX escapes decoded as UTF-8 bytes; a "%" without two hex digits after it is itself.
QString percentDecoded(const QString &path)
{
    if (!path.contains(u'%'))
        return path;
    QByteArray bytes;
    const QByteArray utf8 = path.toUtf8();
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const int high = i + 2 < utf8.size() ? hexValue(QLatin1Char(utf8[i + 1])) : -1;
        const int low = high >= 0 ? hexValue(QLatin1Char(utf8[i + 2])) : -1;
        if (utf8[i] == '%' && low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
            continue;
        }
        bytes += utf8[i];
    }
    return QString::fromUtf8(bytes);
}

} // namespace

std::variant<SrcPath, SrcPath::Problem> SrcPath::fromSrc(QStringView src, RootPaths rootPaths)
{
    QString path = withoutUrlBlanks(decodeCharacterReferences(src));
    Reach reach = Reach::Relative;
    QString scheme = schemeOf(path);
    if (!scheme.isEmpty())
        reach = Reach::Scheme;
    else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        reach = Reach::OtherHost;
    for (const QChar mark : {u'?', u'#'}) {
        if (const qsizetype cut = path.indexOf(mark); cut >= 0)
            path.truncate(cut);
    }
    path = percentDecoded(path);
    if (path.startsWith(u"./") || path.startsWith(u".\\"))
        path.remove(0, 2);
    if (reach == Reach::Relative && !path.isEmpty() && isSeparator(path[0])) {
        if (rootPaths == RootPaths::Absolute)
            return Problem::Absolute;
        reach = Reach::FromRoot;
    }
    if (reach != Reach::Relative) {
        while (!path.isEmpty() && isSeparator(path[0]))
            path.remove(0, 1);
    }
    if ((path.isEmpty() && reach == Reach::Relative) || path == u"NULL")
        return Problem::Unusable;
    path.replace(u'\\', u'/');
    const bool findable = std::none_of(path.cbegin(), path.cend(), isControl);
    if (!findable)
        path = controlsEscaped(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return SrcPath{QString(), path, findable, reach, scheme};
    return SrcPath{path.left(slash), path.mid(slash + 1), findable, reach, scheme};
}

bool SrcPath::namesFolder() const
{
    return fileName.isEmpty() || fileName == u"." || fileName == u"..";
}

} // namespace sorvane
