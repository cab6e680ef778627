#include "SrcPath.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace sorvane {

QString decodeCharacterReferences(QStringView value)
{
    if (!value.contains(u'&'))
        return value.toString();
    static constexpr std::array<std::pair<QLatin1StringView, char16_t>, 5> Named = {{
        {QLatin1StringView("&amp;"), u'&'},
        {QLatin1StringView("&lt;"), u'<'},
        {QLatin1StringView("&gt;"), u'>'},
        {QLatin1StringView("&quot;"), u'"'},
        {QLatin1StringView("&apos;"), u'\''},
    }};
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        const QStringView rest = value.sliced(i);
        const auto named = std::find_if(Named.begin(), Named.end(), [&](const auto &entry) {
            return rest.startsWith(entry.first, Qt::CaseInsensitive);
        });
        if (named != Named.end()) {
            out += QChar(named->second);
            i += named->first.size() - 1;
            continue;
        }
        const qsizetype semicolon = rest.indexOf(u';');
        if (rest.startsWith(u"&#") && semicolon > 2) {
            const bool hex = rest[2] == u'x' || rest[2] == u'X';
            const QStringView number = rest.sliced(hex ? 3 : 2, semicolon - (hex ? 3 : 2));
            // Digits only: the converter skips blanks and stops at a NUL, so "&#9 ;" or a NUL
            // before a later "&quot;" would pass for a reference.
            const bool digits = std::all_of(number.begin(), number.end(), [hex](QChar c) {
                return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
            });
            bool ok = false;
            const uint code = digits ? number.toUInt(&ok, hex ? 16 : 10) : 0;
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                i += semicolon;
                continue;
            }
        }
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

} // namespace

std::variant<SrcPath, SrcPath::Problem> SrcPath::fromSrc(QStringView src, RootPaths rootPaths)
{
    QString path = decodeCharacterReferences(src);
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
    path = QUrl::fromPercentEncoding(path.toUtf8());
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

} // namespace sorvane
