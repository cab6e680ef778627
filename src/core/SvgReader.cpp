// SVG and SVGZ (SVG 2, 8.2 the outer svg element's width and height; CSS Values 4 for the
// absolute units; CSS Images 3, 4.3 the default sizing algorithm). The root start tag is read as
// text: no entities are expanded, nothing outside the file is fetched, and only the first bytes
// are read (the bounds below). A gzip file is inflated as far as the root tag.
//
// Sizes are what a browser reports as the image's natural size: a side written in px, without
// a unit, or in in/cm/mm/pt/pc counts, rounded to the nearest whole px. An image is a document
// of its own whose font size is the initial 16 px, whatever the page's, so an em is 16 px there
// (Chromium shows height="1em" as 16 px); ex depends on the font's x-height and %, like other
// relative units, has nothing to be relative to: those give no size. A missing side comes from
// the other and the viewBox's aspect ratio; with no ratio, from the default object size
// 300 x 150; with neither side, the viewBox shape fitted inside 300 x 150. (An untagged image
// with only a viewBox is drawn as wide as its container; once these sizes are written into the
// tag it shows at 300 x 150 or fitted inside it, as naturalWidth and naturalHeight report.) A
// side of 0 or less shows nothing and gives no size, and a root element outside the SVG
// namespace is no SVG to a browser: both are Unknown.
#include "ImageReaders.h"

#include <QByteArray>
#include <QByteArrayView>

#include <zlib.h>

#include <cctype>
#include <cmath>

namespace sorvane {

namespace {

// The root tag follows the XML declaration, comments and a doctype; editors put a few KB of
// those at most. A root tag that has not ended within 64 KB is not looked for further.
constexpr qint64 MaxTextBytes = 64 << 10;
// Compressed text inflates three or more times over; this bounds the input read for 64 KB out.
constexpr qint64 MaxGzipBytes = 64 << 10;

struct RootTag {
    enum class State { Svg, NotSvg, Incomplete } state = State::NotSvg;
    QByteArray width;
    QByteArray height;
    QByteArray viewBox;
    bool svgNamespace = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class TextCursor
{
public:
    explicit TextCursor(QByteArrayView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool startsWith(QByteArrayView s) const { return m_text.sliced(m_pos).startsWith(s); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    void advance(qsizetype n) { m_pos += n; }

    void skipSpace()
    {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // Past the next `end`; false when the text ends first.
    bool skipPast(QByteArrayView end)
    {
        const qsizetype at = m_text.indexOf(end, m_pos);
        if (at < 0)
            return false;
        m_pos = at + end.size();
        return true;
    }

    // Past a doctype's closing '>', stepping over its internal subset and quoted strings.
    bool skipDoctype()
    {
        char quote = 0;
        int bracket = 0;
        for (; !atEnd(); ++m_pos) {
            const char c = m_text[m_pos];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
                --m_pos; // the loop steps past the '>'
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++bracket;
            } else if (c == ']') {
                --bracket;
            } else if (c == '>' && bracket <= 0) {
                ++m_pos;
                return true;
            }
        }
        return false;
    }

    QByteArrayView name()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !isSpace(m_text[m_pos]) && m_text[m_pos] != '/' && m_text[m_pos] != '>' && m_text[m_pos] != '=')
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    // A quoted attribute value; nothing when unquoted or unterminated.
    std::optional<QByteArrayView> quoted()
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return std::nullopt;
        const qsizetype end = m_text.indexOf(quote, m_pos + 1);
        if (end < 0)
            return std::nullopt;
        const QByteArrayView value = m_text.sliced(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        return value;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// Steps over the prolog to the root element's name; Incomplete when the text ends first.
RootTag::State toRootElement(TextCursor &in)
{
    if (in.startsWith("\xEF\xBB\xBF"))
        in.advance(3);
    while (true) {
        in.skipSpace();
        if (in.atEnd())
            return RootTag::State::Incomplete;
        if (in.peek() != '<')
            return RootTag::State::NotSvg;
        if (!in.startsWith("<?") && !in.startsWith("<!")) {
            in.advance(1);
            return RootTag::State::Svg; // an element: the caller checks its name
        }
        if (!in.startsWith("<?") && !in.startsWith("<!--") && !in.startsWith("<!DOCTYPE"))
            return RootTag::State::NotSvg;
        const bool closed = in.startsWith("<?") ? in.skipPast("?>") : in.startsWith("<!--") ? in.skipPast("-->") : in.skipDoctype();
        if (!closed)
            return RootTag::State::Incomplete;
    }
}

RootTag rootTag(QByteArrayView text)
{
    TextCursor in(text);
    RootTag tag;
    tag.state = toRootElement(in);
    if (tag.state != RootTag::State::Svg)
        return tag;
    const QByteArrayView element = in.name();
    const qsizetype colon = element.lastIndexOf(':');
    // The namespace of the element's prefix: a root element can only have it declared on itself.
    const QByteArray namespaceAttribute = colon < 0 ? QByteArray("xmlns") : "xmlns:" + element.first(colon).toByteArray();
    if (element.sliced(colon + 1) != "svg") {
        tag.state = in.atEnd() ? RootTag::State::Incomplete : RootTag::State::NotSvg;
        return tag;
    }
    while (true) {
        in.skipSpace();
        if (in.atEnd()) {
            tag.state = RootTag::State::Incomplete;
            return tag;
        }
        if (in.peek() == '>' || in.startsWith("/>")) {
            // Without it the root is an element of no known language, and a browser shows nothing.
            tag.state = tag.svgNamespace ? RootTag::State::Svg : RootTag::State::NotSvg;
            return tag;
        }
        const QByteArrayView attribute = in.name();
        in.skipSpace();
        if (in.peek() != '=') {
            tag.state = in.atEnd() ? RootTag::State::Incomplete : RootTag::State::NotSvg;
            return tag;
        }
        in.advance(1);
        in.skipSpace();
        const bool quote = in.peek() == '"' || in.peek() == '\'';
        const std::optional<QByteArrayView> value = in.quoted();
        if (!value) {
            // A quote that does not close within the text read so far may close further on.
            tag.state = in.atEnd() || quote ? RootTag::State::Incomplete : RootTag::State::NotSvg;
            return tag;
        }
        if (attribute == "width")
            tag.width = value->toByteArray();
        else if (attribute == "height")
            tag.height = value->toByteArray();
        else if (attribute == "viewBox")
            tag.viewBox = value->toByteArray();
        else if (attribute == namespaceAttribute)
            tag.svgNamespace = *value == "http://www.w3.org/2000/svg";
    }
}

struct Length {
    enum class Kind { Absolute, NoSize, NotPositive } kind = Kind::NoSize;
    double px = 0;
};

// A length in CSS px; NoSize for a missing side, a relative unit or a bad number.
Length length(const QByteArray &text)
{
    const QByteArray value = text.trimmed().toLower();
    qsizetype end = 0;
    while (end < value.size() && (std::isdigit(uchar(value[end])) || QByteArrayView("+-.e").contains(value[end])))
        ++end;
    // "1em", "2ex": the e belongs to the unit.
    if (end > 0 && value[end - 1] == 'e')
        --end;
    bool ok = false;
    const double number = value.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return {};
    const QByteArray unit = value.mid(end);
    static const struct { const char *unit; double px; } Units[] = {
        {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96.0 / 72}, {"pc", 16}, {"em", 16},
    };
    for (const auto &u : Units) {
        if (unit == u.unit)
            return {number > 0 ? Length::Kind::Absolute : Length::Kind::NotPositive, number * u.px};
    }
    return {};
}

// The viewBox's width / height, nothing unless both are positive.
std::optional<double> aspectRatio(const QByteArray &viewBox)
{
    const QList<QByteArray> parts = viewBox.simplified().replace(',', ' ').split(' ');
    QList<double> numbers;
    for (const QByteArray &part : parts) {
        bool ok = false;
        if (!part.isEmpty())
            numbers.append(part.toDouble(&ok));
        if (!part.isEmpty() && !ok)
            return std::nullopt;
    }
    if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return numbers[2] / numbers[3];
}

MaybeSize naturalSize(const RootTag &tag)
{
    constexpr double DefaultWidth = 300;
    constexpr double DefaultHeight = 150;
    const Length wide = length(tag.width);
    const Length high = length(tag.height);
    if (wide.kind == Length::Kind::NotPositive || high.kind == Length::Kind::NotPositive)
        return std::nullopt;
    const bool hasWidth = wide.kind == Length::Kind::Absolute;
    const bool hasHeight = high.kind == Length::Kind::Absolute;
    const std::optional<double> ratio = aspectRatio(tag.viewBox);
    double w = DefaultWidth;
    double h = DefaultHeight;
    if (hasWidth && hasHeight) {
        w = wide.px, h = high.px;
    } else if (hasWidth) {
        w = wide.px, h = ratio ? wide.px / *ratio : DefaultHeight;
    } else if (hasHeight) {
        h = high.px, w = ratio ? high.px * *ratio : DefaultWidth;
    } else if (ratio) {
        const bool landscape = *ratio >= DefaultWidth / DefaultHeight;
        w = landscape ? DefaultWidth : DefaultHeight * *ratio;
        h = landscape ? DefaultWidth / *ratio : DefaultHeight;
    }
    if (w >= 0x7FFFFFFF || h >= 0x7FFFFFFF)
        return std::nullopt;
    return bytes::size(uint64_t(std::lround(w)), uint64_t(std::lround(h)));
}

MaybeSize fromText(QByteArrayView text)
{
    const RootTag tag = rootTag(text);
    if (tag.state != RootTag::State::Svg)
        return std::nullopt;
    return naturalSize(tag);
}

// The first `count` bytes of a gzip stream inflated (fewer when it ends first).
QByteArray inflateStart(ByteSource &src, qint64 count)
{
    const QByteArray packed = src.read(0, count == MaxTextBytes ? MaxGzipBytes : count);
    QByteArray text(count, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef *>(text.data());
    z.avail_out = uInt(text.size());
    const int status = inflate(&z, Z_SYNC_FLUSH);
    const qsizetype produced = text.size() - qsizetype(z.avail_out);
    inflateEnd(&z);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        return {};
    text.truncate(produced);
    return text;
}

// The root tag from the first KB of text (what the probe's first read holds), then from the
// first window, then from the first MaxTextBytes, each only while the tag has not ended.
template <typename Read>
MaybeSize fromStart(Read &&read)
{
    for (const qint64 count : {qint64(1024), ByteSource::WindowSize}) {
        const QByteArray start = read(count);
        if (start.size() < count || rootTag(start).state != RootTag::State::Incomplete)
            return fromText(start);
    }
    return fromText(read(MaxTextBytes));
}

} // namespace

bool looksLikeSvg(ByteSource &src)
{
    const uint8_t *b = src.at(0, 2);
    if (b && b[0] == 0x1F && b[1] == 0x8B)
        return true;
    for (qint64 i = 0; i < 64; ++i) {
        const uint8_t *c = src.at(i, 1);
        if (!c)
            return false;
        if (*c == '<')
            return true;
        if (!isSpace(char(*c)) && !(i < 3 && (*c == 0xEF || *c == 0xBB || *c == 0xBF)))
            return false;
    }
    return false;
}

MaybeSize readSvg(ByteSource &src)
{
    const uint8_t *b = src.at(0, 2);
    if (b && b[0] == 0x1F && b[1] == 0x8B)
        return fromStart([&](qint64 count) { return inflateStart(src, count); });
    return fromStart([&](qint64 count) { return src.read(0, count); });
}

} // namespace sorvane
