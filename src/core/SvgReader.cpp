// SVG and SVGZ (SVG 2, 8.2 the outer svg element's width and height; CSS Values 4 for the
// absolute units; CSS Images 3, 4.3 the default sizing algorithm). The root start tag is read as
// text: the internal subset's general entities and character references are expanded in the
// values read, nothing outside the file is fetched, and only the first bytes are read (the
// bounds below). UTF-8 and UTF-16 with its byte-order mark are read. A gzip file is inflated as
// far as the root tag.
//
// Sizes are what a browser shows the image at in a tag without WIDTH and HEIGHT: a side written
// in px, without a unit, or in in/cm/mm/Q/pt/pc counts, rounded to the nearest whole px. An image
// is a document of its own whose font size is the initial 16 px, whatever the page's, so an em
// and a rem are 16 px there (Chromium shows height="1em" as 16 px); ex depends on the font's
// x-height and %, like other relative units, has nothing to be relative to: those count as a
// missing side. A negative side is shown as 0. A missing side comes from the other and the
// viewBox's aspect ratio; with no ratio, from the default object size 300 x 150, and with no side
// at all, 300 x 150. A viewBox without any side gives no intrinsic size: the image is drawn as
// wide as its container (1000 x 500 in a 1000 px block, 200 x 100 in a 200 px one, whatever
// naturalWidth says), so no size written into the tag would keep it as it shows. A side of 0
// with a ratio shows nothing (0 x 0). A root element outside the SVG namespace is no SVG to a
// browser and is Unknown.
#include "ImageReaders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

namespace sorvane {

namespace {

// The root tag follows the XML declaration, comments and a doctype; editors put a few KB of
// those at most. A root tag that has not ended within 64 KB is not looked for further.
constexpr std::int64_t MaxTextBytes = 64 << 10;
// Compressed text inflates three or more times over, so 64 KB in gives the 64 KB out; a gzip
// header may hold a file name, a comment or extra fields of any length before it, for which
// another 64 KB is read at most.
constexpr std::int64_t MaxGzipBytes = 128 << 10;
constexpr std::int64_t GzipChunk = 4096;
// Entities may refer to entities; a value that grows past this, or nests deeper, is no length.
constexpr qsizetype MaxExpandedBytes = 1024;
constexpr int MaxEntityDepth = 8;

using Entities = std::map<QByteArray, QByteArray>;

struct RootTag {
    enum class State { Svg, NotSvg, Incomplete } state = State::NotSvg;
    QByteArray width;
    QByteArray height;
    QByteArray viewBox;
    bool svgNamespace = false;
    Entities entities; // the internal subset's general entities, the first declaration of each
};

using bytes::isSpace;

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

    // Past a doctype's closing '>', stepping over its internal subset and quoted strings, and
    // keeping the general entities the subset declares.
    bool skipDoctype(Entities &entities)
    {
        char quote = 0;
        int bracket = 0;
        for (; !atEnd(); ++m_pos) {
            const char c = m_text[m_pos];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (bracket > 0 && startsWith("<!ENTITY")) {
                declareEntity(entities);
                --m_pos; // the loop steps past the '>' or on to what stopped the declaration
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

    // <!ENTITY name "value"> or with single quotes; a parameter entity or an external one
    // declares nothing a value can use. Leaves the cursor on the declaration's '>', or where it
    // stopped being one, for the doctype's own scan to go on from.
    void declareEntity(Entities &entities)
    {
        advance(8);
        skipSpace();
        if (peek() == '%')
            return;
        const QByteArray entity = name().toByteArray();
        skipSpace();
        const std::optional<QByteArrayView> value = quoted();
        if (!value)
            return;
        skipSpace();
        if (peek() == '>' && !entity.isEmpty())
            entities.try_emplace(entity, value->toByteArray());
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
RootTag::State toRootElement(TextCursor &in, Entities &entities)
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
        const bool closed = in.startsWith("<?") ? in.skipPast("?>") : in.startsWith("<!--") ? in.skipPast("-->") : in.skipDoctype(entities);
        if (!closed)
            return RootTag::State::Incomplete;
    }
}

RootTag rootTag(QByteArrayView text)
{
    TextCursor in(text);
    RootTag tag;
    tag.state = toRootElement(in, tag.entities);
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

// An attribute value with its references replaced: the five predefined entities, character
// references and the internal subset's entities. Nothing for a reference to no known entity, or
// one that nests too deep or grows too long.
std::optional<QByteArray> expanded(QByteArrayView value, const Entities &entities, int depth = 0)
{
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '&') {
            out.append(value[i]);
            continue;
        }
        const qsizetype end = value.indexOf(';', i);
        if (end < 0 || depth >= MaxEntityDepth)
            return std::nullopt;
        const QByteArrayView name = value.sliced(i + 1, end - i - 1);
        i = end;
        if (name.startsWith('#')) {
            const bool hex = name.size() > 1 && (name[1] == 'x');
            bool ok = false;
            const uint code = name.sliced(hex ? 2 : 1).toByteArray().toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                return std::nullopt;
            const char32_t c = code;
            out.append(QString::fromUcs4(&c, 1).toUtf8());
            continue;
        }
        static const struct { const char *name; char c; } Predefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        const auto predefined = std::find_if(std::begin(Predefined), std::end(Predefined),
                                             [&](const auto &p) { return name == p.name; });
        if (predefined != std::end(Predefined)) {
            out.append(predefined->c);
            continue;
        }
        const auto e = entities.find(name.toByteArray());
        if (e == entities.end())
            return std::nullopt;
        const std::optional<QByteArray> inner = expanded(e->second, entities, depth + 1);
        if (!inner)
            return std::nullopt;
        out.append(*inner);
        if (out.size() > MaxExpandedBytes)
            return std::nullopt;
    }
    return out;
}

struct Length {
    enum class Kind { Absolute, NoSize } kind = Kind::NoSize;
    double px = 0;
};

// A length in CSS px, 0 for a negative one; NoSize for a missing side, a relative unit or a bad
// number.
Length length(const QByteArray &text, const Entities &entities)
{
    const std::optional<QByteArray> value_ = expanded(text, entities);
    if (!value_)
        return {};
    const QByteArray value = value_->trimmed().toLower();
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
        {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"q", 96 / 25.4 / 4},
        {"pt", 96.0 / 72}, {"pc", 16}, {"em", 16}, {"rem", 16},
    };
    for (const auto &u : Units) {
        if (unit == u.unit)
            return {Length::Kind::Absolute, std::max(number, 0.0) * u.px};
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
    const Length wide = length(tag.width, tag.entities);
    const Length high = length(tag.height, tag.entities);
    const bool hasWidth = wide.kind == Length::Kind::Absolute;
    const bool hasHeight = high.kind == Length::Kind::Absolute;
    const std::optional<double> ratio = aspectRatio(tag.viewBox);
    double w = DefaultWidth;
    double h = DefaultHeight;
    if (ratio && ((hasWidth && wide.px == 0) || (hasHeight && high.px == 0))) {
        w = h = 0;
    } else if (hasWidth && hasHeight) {
        w = wide.px, h = high.px;
    } else if (hasWidth) {
        w = wide.px, h = ratio ? wide.px / *ratio : DefaultHeight;
    } else if (hasHeight) {
        h = high.px, w = ratio ? high.px * *ratio : DefaultWidth;
    } else if (ratio) {
        return FoundSize{0, 0, false};
    }
    if (w >= 0x7FFFFFFF || h >= 0x7FFFFFFF)
        return std::nullopt;
    return FoundSize{int(std::lround(w)), int(std::lround(h))};
}

// UTF-16 with its byte-order mark as UTF-8, a last odd byte left out; other text as it is.
QByteArray asUtf8(const QByteArray &raw)
{
    const bool little = raw.startsWith("\xFF\xFE");
    if (!little && !raw.startsWith("\xFE\xFF"))
        return raw;
    QString text((raw.size() - 2) / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar a = uchar(raw[2 + 2 * i]);
        const uchar b = uchar(raw[3 + 2 * i]);
        text[i] = little ? QChar(ushort(b << 8 | a)) : QChar(ushort(a << 8 | b));
    }
    return text.toUtf8();
}

MaybeSize fromText(QByteArrayView text)
{
    const RootTag tag = rootTag(text);
    if (tag.state != RootTag::State::Svg)
        return std::nullopt;
    return naturalSize(tag);
}

// The first `count` bytes of a gzip stream inflated, fewer when it ends first or when its first
// MaxGzipBytes give no more. Input is read a chunk at a time, so that a long header (a comment,
// a file name) is read past rather than taken for the end.
QByteArray inflateStart(ByteSource &src, std::int64_t count)
{
    QByteArray text(count, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    z.next_out = reinterpret_cast<Bytef *>(text.data());
    z.avail_out = uInt(text.size());
    int status = Z_OK;
    std::string packed;
    for (std::int64_t at = 0; at < MaxGzipBytes && z.avail_out > 0 && status == Z_OK; at += std::int64_t(packed.size())) {
        packed = src.read(at, GzipChunk);
        if (packed.empty())
            break;
        z.next_in = reinterpret_cast<Bytef *>(packed.data());
        z.avail_in = uInt(packed.size());
        status = inflate(&z, Z_SYNC_FLUSH);
        if (status == Z_BUF_ERROR)
            status = Z_OK; // no progress possible with this chunk alone: read on
    }
    const qsizetype produced = text.size() - qsizetype(z.avail_out);
    inflateEnd(&z);
    if (status != Z_OK && status != Z_STREAM_END)
        return {};
    text.truncate(produced);
    return text;
}

// The root tag from the first KB of text (what the probe's first read holds), then from the
// first window, then from the first MaxTextBytes, each only while the tag has not ended.
template <typename Read>
MaybeSize fromStart(Read &&read)
{
    for (const std::int64_t count : {std::int64_t(1024), ByteSource::WindowSize}) {
        const QByteArray start = read(count);
        const QByteArray text = asUtf8(start);
        if (start.size() < count || rootTag(text).state != RootTag::State::Incomplete)
            return fromText(text);
    }
    return fromText(asUtf8(read(MaxTextBytes)));
}

} // namespace

MaybeSize readSvg(ByteSource &src)
{
    const uint8_t *b = src.at(0, 2);
    if (b && b[0] == 0x1F && b[1] == 0x8B)
        return fromStart([&](std::int64_t count) { return inflateStart(src, count); });
    return fromStart([&](std::int64_t count) { return QByteArray::fromStdString(src.read(0, count)); });
}

} // namespace sorvane
