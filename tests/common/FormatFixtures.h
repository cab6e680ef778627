#pragma once

// Small files of every format the probe reads by content, built field by field so that a test
// can put each field at its edge. Only the header bytes a reader looks at are real; pixel data
// is left out or is a few filler bytes.

#include <QByteArray>
#include <QList>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace fixtures {

inline QByteArray be32(uint32_t v)
{
    QByteArray b;
    for (int shift : {24, 16, 8, 0})
        b.append(char((v >> shift) & 0xFF));
    return b;
}

inline QByteArray be16(uint32_t v)
{
    return be32(v).right(2);
}

inline QByteArray le32(uint32_t v)
{
    QByteArray b = be32(v);
    std::reverse(b.begin(), b.end());
    return b;
}

inline QByteArray le16(uint32_t v)
{
    return le32(v).left(2);
}

inline QByteArray le24(uint32_t v)
{
    return le32(v).left(3);
}

// PNG: signature, IHDR (CRCs left 0: the probe does not check them), IEND.
inline QByteArray png(uint32_t width, uint32_t height, int bitDepth = 8, int colourType = 6)
{
    QByteArray ihdr = be32(width) + be32(height);
    ihdr.append(char(bitDepth)).append(char(colourType)).append(3, '\0');
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + ihdr + be32(0) + be32(0) + "IEND" + be32(0);
}

inline QByteArray riffWebp(const char *chunk, const QByteArray &body)
{
    const QByteArray data = QByteArray(chunk, 4) + le32(uint32_t(body.size())) + body;
    return "RIFF" + le32(uint32_t(data.size() + 4)) + "WEBP" + data;
}

// Lossy: a key frame tag, the start code, 14-bit sides with the two scale bits above them.
inline QByteArray webpLossy(int width, int height, int horizontalScale = 0, int verticalScale = 0)
{
    const QByteArray frame = QByteArray("\x50\x01\x00\x9D\x01\x2A", 6) + le16(uint32_t(width | horizontalScale << 14))
        + le16(uint32_t(height | verticalScale << 14)) + QByteArray(4, '\0');
    return riffWebp("VP8 ", frame);
}

// Lossless: 2F, then width - 1 and height - 1 in 14 bits each, the alpha bit, a 3-bit version.
inline QByteArray webpLossless(int width, int height, bool alpha = false)
{
    const uint32_t bits = uint32_t(width - 1) | uint32_t(height - 1) << 14 | uint32_t(alpha) << 28;
    return riffWebp("VP8L", "\x2F" + le32(bits) + QByteArray(3, '\0'));
}

// Extended: flags, 3 reserved bytes, canvas width - 1 and height - 1 in 24 bits each.
inline QByteArray webpExtended(uint32_t width, uint32_t height)
{
    return riffWebp("VP8X", QByteArray(4, '\0') + le24(width - 1) + le24(height - 1));
}

// ISO-BMFF boxes for AVIF and HEIF.
inline QByteArray box(const char *type, const QByteArray &body)
{
    return be32(uint32_t(body.size() + 8)) + QByteArray(type, 4) + body;
}

// A box whose 32-bit size is 1 and whose size follows the type in 64 bits.
inline QByteArray largeBox(const char *type, const QByteArray &body)
{
    const uint64_t size = uint64_t(body.size()) + 16;
    return be32(1) + QByteArray(type, 4) + be32(uint32_t(size >> 32)) + be32(uint32_t(size)) + body;
}

inline QByteArray fullBox(const char *type, int version, uint32_t flags, const QByteArray &body)
{
    return box(type, be32(uint32_t(version) << 24 | flags) + body);
}

inline QByteArray ftyp(const char *major, std::initializer_list<const char *> compatible)
{
    QByteArray body = QByteArray(major, 4) + be32(0);
    for (const char *brand : compatible)
        body += QByteArray(brand, 4);
    return box("ftyp", body);
}

inline QByteArray ispe(uint32_t width, uint32_t height)
{
    return fullBox("ispe", 0, 0, be32(width) + be32(height));
}

inline QByteArray irot(int quarterTurns)
{
    return box("irot", QByteArray(1, char(quarterTurns)));
}

// A clean aperture of width x height whose centre is offset by the given halves of a pixel from
// the image's centre (0, 0: a centred crop).
inline QByteArray clap(uint32_t width, uint32_t height, int32_t horizontalHalves = 0, int32_t verticalHalves = 0)
{
    return box("clap", be32(width) + be32(1) + be32(height) + be32(1) + be32(uint32_t(horizontalHalves)) + be32(2)
                           + be32(uint32_t(verticalHalves)) + be32(2));
}

struct HeifItem {
    uint32_t id;
    QList<int> properties; // 1-based indices into the property list
};

// ftyp, then meta with hdlr, pitm, iinf and iprp (ipco with the properties, ipma with the
// items' associations). Version 1 of pitm and ipma has 32-bit item ids; ipma flag 1, 16-bit
// property indices.
inline QByteArray heif(const QByteArray &fileType, uint32_t primary, const QList<HeifItem> &items, const QList<QByteArray> &properties,
                       int version = 0, bool wideIndices = false)
{
    const auto id = [&](uint32_t v) { return version == 0 ? be16(v) : be32(v); };
    QByteArray infos;
    for (const HeifItem &item : items)
        infos += fullBox("infe", 2, 0, be16(item.id) + be16(0) + "av01" + QByteArray(1, '\0'));
    QByteArray associations = be32(uint32_t(items.size()));
    for (const HeifItem &item : items) {
        associations += id(item.id) + QByteArray(1, char(item.properties.size()));
        for (int index : item.properties)
            associations += wideIndices ? be16(uint32_t(0x8000 | index)) : QByteArray(1, char(0x80 | index));
    }
    QByteArray ipco;
    for (const QByteArray &property : properties)
        ipco += property;
    const QByteArray meta = fullBox("hdlr", 0, 0, be32(0) + "pict" + QByteArray(13, '\0')) + fullBox("pitm", version, 0, id(primary))
        + fullBox("iinf", 0, 0, be16(uint32_t(items.size())) + infos)
        + box("iprp", box("ipco", ipco) + fullBox("ipma", version, wideIndices ? 1 : 0, associations));
    return fileType + fullBox("meta", 0, 0, meta);
}

// JPEG XL codestream: FF 0A, the size header and the start of the image metadata, bit-packed
// from the least significant bit, exactly as many bytes as those bits need.
class BitWriter
{
public:
    void write(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i, ++m_bits) {
            if (m_bits % 8 == 0)
                m_bytes.append('\0');
            m_bytes[m_bytes.size() - 1] = char(uchar(m_bytes.back()) | ((value >> i) & 1) << (m_bits % 8));
        }
    }

    // U32(1 + u(9), 1 + u(13), 1 + u(18), 1 + u(30))
    void side(uint32_t value)
    {
        const uint32_t v = value - 1;
        const int selector = v < (1u << 9) ? 0 : v < (1u << 13) ? 1 : v < (1u << 18) ? 2 : 3;
        static constexpr int Widths[] = {9, 13, 18, 30};
        write(uint32_t(selector), 2);
        write(v, Widths[selector]);
    }

    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_bits = 0;
};

// ratio 0 writes the width; 1 to 7 derive it from the height.
inline QByteArray jxlCodestream(uint32_t width, uint32_t height, int orientation = 1, int ratio = 0)
{
    BitWriter out;
    const bool small = height % 8 == 0 && height <= 256 && (ratio != 0 || (width % 8 == 0 && width <= 256));
    out.write(small, 1);
    if (small)
        out.write(height / 8 - 1, 5);
    else
        out.side(height);
    out.write(uint32_t(ratio), 3);
    if (ratio == 0) {
        if (small)
            out.write(width / 8 - 1, 5);
        else
            out.side(width);
    }
    out.write(orientation == 1, 1); // all_default
    if (orientation != 1) {
        out.write(1, 1); // extra_fields
        out.write(uint32_t(orientation - 1), 3);
    }
    return QByteArray("\xFF\x0A", 2) + out.bytes();
}

// The box container: signature box, ftyp "jxl ", then the codestream whole (jxlc) or as the
// first of its parts (jxlp with its 4-byte index).
inline QByteArray jxlContainer(const QByteArray &codestream, bool partial)
{
    const QByteArray signature = box("JXL ", QByteArray("\r\n\x87\n", 4));
    const QByteArray stream = partial ? box("jxlp", be32(0) + codestream) : box("jxlc", codestream);
    return signature + box("ftyp", QByteArray("jxl ") + be32(0) + "jxl ") + box("Exif", QByteArray(10, '\0')) + stream;
}

inline QByteArray svg(const QByteArray &rootAttributes, const QByteArray &prolog = {})
{
    return prolog + "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + "><rect width=\"10\" height=\"10\"/></svg>\n";
}

// A gzip stream, its header holding a file name, a comment and an extra field of the given
// lengths when any is not 0.
inline QByteArray gzip(const QByteArray &data, int nameLength = 0, int commentLength = 0, int extraLength = 0)
{
    QByteArray out(int(compressBound(uLong(data.size()))) + 64 + nameLength + commentLength + extraLength, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray name(nameLength, 'n');
    QByteArray comment(commentLength, 'c');
    QByteArray extra(extraLength, 'x');
    gz_header header{};
    header.name = nameLength ? reinterpret_cast<Bytef *>(name.data()) : Z_NULL;
    header.comment = commentLength ? reinterpret_cast<Bytef *>(comment.data()) : Z_NULL;
    header.extra = extraLength ? reinterpret_cast<Bytef *>(extra.data()) : Z_NULL;
    header.extra_len = uInt(extraLength);
    if (nameLength || commentLength || extraLength)
        deflateSetHeader(&z, &header);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Text as UTF-16 with its byte-order mark.
inline QByteArray utf16(const QByteArray &latin1, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (char c : latin1)
        out += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
    return out;
}

// BMP: file header, then a DIB header of headerSize bytes (12 is the OS/2 core header with
// 16-bit sides).
inline QByteArray bmp(int headerSize, int32_t width, int32_t height)
{
    QByteArray dib = le32(uint32_t(headerSize));
    dib += headerSize == 12 ? le16(uint32_t(width)) + le16(uint32_t(height)) : le32(uint32_t(width)) + le32(uint32_t(height));
    dib += le16(1) + le16(24);
    dib.append(headerSize - dib.size(), '\0');
    return "BM" + le32(uint32_t(14 + dib.size() + 4)) + le32(0) + le32(uint32_t(14 + dib.size())) + dib + QByteArray(4, '\0');
}

struct IcoEntry {
    int width; // 0 means 256
    int height;
};

// ICO (type 1) or CUR (type 2): the directory, each entry's data after it.
inline QByteArray ico(const QList<IcoEntry> &entries, int type = 1)
{
    QByteArray out = le16(0) + le16(uint32_t(type)) + le16(uint32_t(entries.size()));
    uint32_t offset = 6 + 16 * uint32_t(entries.size());
    for (const IcoEntry &e : entries) {
        out.append(char(e.width)).append(char(e.height)).append(2, '\0');
        out += le16(1) + le16(32) + le32(40) + le32(offset);
        offset += 40;
    }
    return out + QByteArray(40 * entries.size(), '\0');
}

} // namespace fixtures
