/*
 * Escapes text for HTML, for double-quoted attribute values and for URL paths, and reads typed
 * numbers. The escapers do not detect text that is already escaped: a second htmlEscaped turns
 * &amp; into &amp;amp;, so each belongs at one point on the way to the page.
 */
#include "HtmlText.h"

#include <cmath>
#include <limits>

namespace sorvane {

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString fileNameAltAttr(const QString &fileName)
{
    return u" ALT=\"" + htmlEscaped(fileName) + u'"';
}

QString quoteEscaped(QStringView value)
{
    QString quoted = value.toString();
    quoted.replace(QChar(u'"'), QStringLiteral("&quot;"));
    return quoted;
}

QString quotedAttrForTag(const QString &fragment)
{
    const qsizetype open = fragment.indexOf(u"=\"");
    // The length check keeps the opening quote from also passing as the closing one: in ` A="` the
    // value would have length -1.
    if (open < 0 || fragment.size() < open + 3 || !fragment.endsWith(u'"'))
        return fragment;
    const qsizetype valueStart = open + 2;
    const qsizetype valueEnd = fragment.size() - 1;
    // The value runs from the first =" to the last character, so a fragment must hold one
    // attribute. ` ALT="5" disk"` has the value `5" disk` and becomes ` ALT="5&quot; disk"`.
    const QStringView value = QStringView(fragment).sliced(valueStart, valueEnd - valueStart);
    if (!value.contains(u'"'))
        return fragment;
    return fragment.left(valueStart) + quoteEscaped(value) + u'"';
}

namespace {

bool needsPercentEncoding(char32_t c)
{
    // The percent sign is included so that a file really named a%20b is written a%2520b and does
    // not decode to a space.
    return c == U'%' || c == U'#' || c == U'?' || c == U'\\' || c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString urlPathEscaped(const QString &text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!needsPercentEncoding(c.unicode())) {
            out += c;
            continue;
        }
        // One character can give several bytes: # becomes %23, while U+0085 becomes %C2%85.
        for (const char byte : QString(c).toUtf8()) {
            const auto b = static_cast<unsigned char>(byte);
            out += u'%';
            out += QChar::fromLatin1(Hex[b >> 4]);
            out += QChar::fromLatin1(Hex[b & 0xf]);
        }
    }
    return out;
}

std::optional<int> roundedWholeNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // So 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding and before the cast,
    // which is undefined for a double outside int.
    const double rounded = std::nearbyint(number); // the default rounding mode: halves to even
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace sorvane
