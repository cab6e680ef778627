/*
 * Builds image files byte by byte in memory, saves each to a temporary folder and compares what
 * ProbeImageContent reports with the kind and sides known from those bytes. The _data functions
 * fill tables of bytes and expected values, and the test function of the matching name runs once
 * per row. The tests share one folder and one counter, so each saved file gets a new name, which
 * ends in .jpg whatever the bytes are. One table is for the rule on SVG files with no size of
 * their own, another cuts files short, and the last test covers missing, empty and folder paths.
 */
#include "common/FormatFixtures.h"
#include "core/ImageProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;
using namespace fixtures;

namespace {

// The sides are little-endian: 40 01 is 0x0140 = 320 and F0 00 is 240. The explicit length 10
// keeps the final zero byte, which a plain literal would lose. The 20 zero bytes after it are not
// needed for the size.
const QByteArray Gif320x240 = QByteArray("GIF89a\x40\x01\xF0\x00", 10) + QByteArray(20, '\0');

// Builds start marker, APP0, SOF0 and end marker, with no image data. The frame header comes after
// another segment, so a reader has to step over APP0 by its length to reach the sides. In SOF0 the
// height is stored before the width, both big-endian.
QByteArray jpegFile(int width, int height)
{
    // A segment length counts its own two bytes but not the marker: 2 + 14 = 16 here. The literal
    // contains zero bytes, so its length has to be given.
    const QByteArray app0 = QByteArray("\xFF\xE0", 2) + be16(16) + QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    // The length 17 is 2 for itself, 1 for the precision, 4 for the sides and 10 for the component
    // table. Change the table and this number must follow.
    const QByteArray sof = QByteArray("\xFF\xC0", 2) + be16(17) + "\x08" + be16(uint32_t(height)) + be16(uint32_t(width))
        + QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return QByteArray("\xFF\xD8", 2) + app0 + sof + QByteArray("\xFF\xD9", 2);
}

// Makes a file whose primary item is 1. The numbers in `primary` count from 1 into `properties`,
// so {1, 2} ties the item to the first and second property.
QByteArray avif(const QList<QByteArray> &properties, const QList<int> &primary)
{
    return heif(ftyp("avif", {"mif1", "miaf"}), 1, {{1, primary}}, properties);
}

// Full of places where a simple search ends too early: a ">" inside the first comment, and "]" and
// ">" inside a comment within the internal subset. The entity w is declared as 40 for the row that
// uses &w; as its width.
const QByteArray XmlProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand > -->\n"
                             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY w \"40\"> <!-- ] > --> ]>\n";

} // namespace

// Sizes as a browser shows them, the format told by content: each row puts one field at its
// edge. `complete` is how many bytes the reader needs: every shorter prefix must be Unknown (or
// EmptyFile when nothing is left), -1 for rows that are Unknown anyway.
class TestProbeContent : public QObject
{
    Q_OBJECT

private slots:
    void content_data();
    void content();
    void svgSizes_data();
    void svgSizes();
    void truncated_data();
    void truncated();
    void files();

private:
    // Saves the bytes under the next free number and returns the path. The QFile is destroyed on
    // return, which flushes and closes it before the probe opens the path.
    QString write(const QByteArray &bytes);

    QTemporaryDir m_dir;
    // Number of the file last written. files() builds that file's name from it again, so it must
    // not be advanced between the write and that use.
    int m_files = 0;
};

QString TestProbeContent::write(const QByteArray &bytes)
{
    // The fixed ending contradicts the content in nearly all rows, so a probe that went by the
    // name would fail them.
    const QString path = m_dir.filePath(QString::number(++m_files) + QStringLiteral(".jpg"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestProbeContent::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("gif") << Gif320x240 << ImageKind::Gif << 320 << 240;
    // Well formed apart from the version, so it is the signature check alone that turns it down.
    QTest::newRow("gif: only GIF87a and GIF89a") << QByteArray("GIF90a\x40\x01\xF0\x00", 10) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("jpeg") << jpegFile(640, 480) << ImageKind::Jpg << 640 << 480;
    // The bytes hold a complete frame header start, FF C0 with height 0x01E0 = 480 and width
    // 0x0280 = 640. A reader that searched for the marker without checking the file's start would
    // report 640 x 480.
    QTest::newRow("jpeg-like bytes without FF D8 FF are no image")
        << QByteArray("abc\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 13) + QByteArray(16, '\0') << ImageKind::Unknown << 0 << 0;

    QTest::newRow("png 16-bit RGBA") << png(1024, 768, 16, 6) << ImageKind::Png << 1024 << 768;
    QTest::newRow("png largest side") << png(0x7FFFFFFF, 1) << ImageKind::Png << 0x7FFFFFFF << 1;
    // 0x80000000 would turn negative in the int that holds a width, and PNG itself allows sides up
    // to 2^31 - 1.
    QTest::newRow("png side past 2^31 - 1") << png(0x80000000u, 1) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("png zero width") << png(0, 10) << ImageKind::Unknown << 0 << 0;
    // The sides are still at their usual offset, so reading them without checking the chunk name
    // would give 10 x 10.
    QTest::newRow("png whose first chunk is not IHDR") << QByteArray(png(10, 10)).replace("IHDR", "CgBI") << ImageKind::Unknown << 0 << 0;

    QTest::newRow("webp lossy") << webpLossy(550, 368) << ImageKind::Webp << 550 << 368;
    // Each 16-bit field has the side in its low 14 bits and a scale in the top two. Without the
    // mask, 16383 with scale 3 would read as 65535, and 1 with scale 2 as 32769.
    QTest::newRow("webp lossy: scale bits are not size") << webpLossy(16383, 1, 3, 2) << ImageKind::Webp << 16383 << 1;
    // Offset 20 is the first byte after the 12-byte RIFF header and the 8-byte chunk header. Its
    // lowest bit is 0 for a key frame; 0x51 has it set, and other frames carry no sides.
    QTest::newRow("webp lossy: not a key frame") << QByteArray(webpLossy(10, 10)).replace(20, 1, "\x51") << ImageKind::Unknown << 0 << 0;
    // Sides are stored minus one in 14 bits each, so 16384 is the largest and is written as
    // 0x3FFF, while 1 is written as 0. The two fields are packed without padding and share a byte.
    QTest::newRow("webp lossless 14-bit fields") << webpLossless(16384, 1, true) << ImageKind::Webp << 16384 << 1;
    QTest::newRow("webp lossless height above width") << webpLossless(1, 16384) << ImageKind::Webp << 1 << 16384;
    QTest::newRow("webp lossless odd sides") << webpLossless(4097, 3) << ImageKind::Webp << 4097 << 3;
    QTest::newRow("webp lossless without 2F") << QByteArray(webpLossless(8, 8)).replace(20, 1, "\x2E") << ImageKind::Unknown << 0 << 0;
    // The canvas sides are 24-bit and also stored minus one: 16777216 is written as 0xFFFFFF.
    // 70000 shows that the third byte of the height is read too.
    QTest::newRow("webp extended 24-bit canvas") << webpExtended(16777216, 70000) << ImageKind::Webp << 16777216 << 70000;
    QTest::newRow("webp extended smallest") << webpExtended(1, 1) << ImageKind::Webp << 1 << 1;
    QTest::newRow("webp unknown first chunk") << riffWebp("ALPH", QByteArray(20, '\0')) << ImageKind::Unknown << 0 << 0;

    const QByteArray image = ispe(1920, 1080);
    QTest::newRow("avif ispe") << avif({image}, {1}) << ImageKind::Avif << 1920 << 1080;
    // irot counts in quarter turns, so 1 and 3 exchange the sides and 2 leaves them.
    QTest::newRow("avif irot 90 swaps") << avif({image, irot(1)}, {1, 2}) << ImageKind::Avif << 1080 << 1920;
    // The rotation is listed before ispe here, so the swap must not depend on the size having been
    // met first.
    QTest::newRow("avif irot 270 swaps") << avif({irot(3), image}, {1, 2}) << ImageKind::Avif << 1080 << 1920;
    QTest::newRow("avif irot 180 keeps") << avif({image, irot(2)}, {1, 2}) << ImageKind::Avif << 1920 << 1080;
    // The offsets are the crop size minus the image size, 1000 - 1920 = -920 and 800 - 1080 =
    // -280. That is twice the distance the centre moves, -460 and -140, which puts the crop at the
    // corner.
    QTest::newRow("avif clap at the top-left corner crops") << avif({image, clap(1000, 800, -920, -280)}, {1, 2}) << ImageKind::Avif << 1000
                                                           << 800;
    // The order matters: 1920 x 1080 is first cropped to 1000 x 800 and the turn then gives 800 x
    // 1000.
    QTest::newRow("avif crop, then irot") << avif({image, clap(1000, 800, -920, -280), irot(1)}, {1, 2, 3}) << ImageKind::Avif << 800
                                          << 1000;
    // Without offsets the crop lies in the middle of the image, and the expected size is then the
    // full ispe size.
    QTest::newRow("avif centred clap is not applied") << avif({image, clap(1000, 800)}, {1, 2}) << ImageKind::Avif << 1920 << 1080;
    // 2000 - 1920 = 80 keeps this crop at the corner as well, so its width is what rules it out.
    QTest::newRow("avif clap wider than the image is not applied") << avif({image, clap(2000, 800, 80, -280)}, {1, 2}) << ImageKind::Avif
                                                                   << 1920 << 1080;
    // Item 1 is a smaller 160 x 120 picture. Taking the first item or the first ispe would report
    // that instead of item 2, which is 4032 x 3024 turned by a quarter.
    QTest::newRow("avif primary is not the first item")
        << heif(ftyp("avif", {"mif1"}), 2, {{1, {1}}, {2, {2, 3}}}, {ispe(160, 120), ispe(4032, 3024), irot(1)}) << ImageKind::Avif << 3024
        << 4032;
    QTest::newRow("avis brand among the compatible")
        << heif(ftyp("msf1", {"avis"}), 1, {{1, {1}}}, {ispe(300, 200)}) << ImageKind::Avif << 300 << 200;
    // 70000 does not fit in 16 bits, so a reader that took item ids as 16-bit would not find the
    // primary item.
    QTest::newRow("heic with 32-bit ids and 16-bit indices")
        << heif(ftyp("heic", {"mif1", "heic"}), 70000, {{70000, {1, 2}}}, {irot(1), ispe(4032, 3024)}, 1, true) << ImageKind::Heic << 3024
        << 4032;
    QTest::newRow("heif mif1 only") << heif(ftyp("mif1", {}), 1, {{1, {1}}}, {ispe(64, 64)}) << ImageKind::Heic << 64 << 64;
    // Without ispe there is no size to report, and the kind becomes Unknown as well instead of
    // Heic with zero sides.
    QTest::newRow("heif primary without ispe") << heif(ftyp("heic", {}), 1, {{1, {1}}}, {irot(1)}) << ImageKind::Unknown << 0 << 0;
    // Index 1 is a usable ispe, yet the one index that leads nowhere makes the whole file Unknown.
    QTest::newRow("heif property index past ipco") << heif(ftyp("heic", {}), 1, {{1, {1, 5}}}, {ispe(10, 10)}) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("heif primary not associated") << heif(ftyp("heic", {}), 9, {{1, {1}}}, {ispe(10, 10)}) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("iso file of another brand") << heif(ftyp("mp42", {"isom"}), 1, {{1, {1}}}, {image}) << ImageKind::Unknown << 0 << 0;
    QByteArray overlong = avif({image}, {1});
    // A box size sits in the four bytes before its name. 0x1000 = 4096 is far more than the
    // enclosing box holds, so the child would run past its parent's end.
    overlong.replace(overlong.indexOf("ispe") - 4, 4, be32(0x1000));
    QTest::newRow("heif child box past its parent") << overlong << ImageKind::Unknown << 0 << 0;
    // The box claims almost 2 GB while 64 bytes follow, so the claimed size cannot be taken as the
    // amount to read.
    QTest::newRow("heif meta of 2 GB") << ftyp("avif", {}) + be32(0x7FFFFFF0) + "meta" + QByteArray(64, '\0') << ImageKind::Unknown << 0 << 0;

    // Both sides are multiples of 8 and at most 256, which is what the short form of the size
    // header can hold: it stores side / 8 - 1 in 5 bits, here 31 and 0.
    QTest::newRow("jxl small size header") << jxlCodestream(256, 8) << ImageKind::Jxl << 256 << 8;
    // 512 is the largest side for the 9-bit form, which stores the side minus one: 511.
    QTest::newRow("jxl 9-bit sides") << jxlCodestream(512, 1) << ImageKind::Jxl << 512 << 1;
    QTest::newRow("jxl 30-bit side") << jxlCodestream(3, 1 << 28) << ImageKind::Jxl << 3 << (1 << 28);
    // A width of 0 means that the width comes from the ratio code: 1080 * 16 / 9 = 1920.
    QTest::newRow("jxl ratio 16:9 from the height") << jxlCodestream(0, 1080, 1, 5) << ImageKind::Jxl << 1920 << 1080;
    // 333 * 12 / 10 is 399.6, and the fraction is dropped, unlike SVG sides, which are rounded.
    QTest::newRow("jxl ratio 12:10 rounds down") << jxlCodestream(0, 333, 1, 2) << ImageKind::Jxl << 399 << 333;
    // Orientations 5 to 8 exchange the sides and 1 to 4 keep them. The rows around this one take
    // both neighbours of that border, 4 and 5.
    QTest::newRow("jxl orientation 6 swaps") << jxlCodestream(4000, 3000, 6) << ImageKind::Jxl << 3000 << 4000;
    QTest::newRow("jxl orientation 5 swaps") << jxlCodestream(40, 16, 5) << ImageKind::Jxl << 16 << 40;
    QTest::newRow("jxl orientation 4 keeps") << jxlCodestream(4000, 3000, 4) << ImageKind::Jxl << 4000 << 3000;
    QTest::newRow("jxl container jxlc") << jxlContainer(jxlCodestream(1000, 700, 8), false) << ImageKind::Jxl << 700 << 1000;
    QTest::newRow("jxl container jxlp") << jxlContainer(jxlCodestream(1000, 700), true) << ImageKind::Jxl << 1000 << 700;
    // Signature box and file type box, 12 + 20 = 32 bytes, to which the following rows append
    // 64-bit boxes by hand.
    const QByteArray jxlHead = box("JXL ", QByteArray("\r\n\x87\n", 4)) + box("ftyp", QByteArray("jxl ") + be32(0) + "jxl ");
    QTest::newRow("jxl 64-bit jxlc") << jxlHead + largeBox("jxlc", jxlCodestream(1000, 700)) << ImageKind::Jxl << 1000 << 700;
    QTest::newRow("jxl 64-bit jxlp") << jxlHead + largeBox("jxlp", be32(0) + jxlCodestream(640, 480)) << ImageKind::Jxl << 640
                                     << 480;
    // The Exif box takes 16 + 1000 bytes after the 32-byte head, so the codestream box starts at
    // byte 1048, just past the first 1024.
    QTest::newRow("jxl 64-bit box across the first KB")
        << jxlHead + largeBox("Exif", QByteArray(1000, '\0')) + largeBox("jxlc", jxlCodestream(30, 20)) << ImageKind::Jxl << 30 << 20;
    QTest::newRow("jxl 64-bit box past the first window")
        << jxlHead + largeBox("Exif", QByteArray(70000, '\0')) + box("jxlc", jxlCodestream(30, 20)) << ImageKind::Jxl << 30 << 20;
    // Offset 8 holds the 64-bit size. A box with such a size has a 16-byte header, so 15 cannot be
    // right, and a walk that stepped by it would land inside the header.
    QTest::newRow("jxl 64-bit size smaller than its header")
        << jxlHead + QByteArray(largeBox("jxlc", jxlCodestream(30, 20))).replace(8, 8, QByteArray(be32(0) + be32(15))) << ImageKind::Unknown
        << 0 << 0;

    QTest::newRow("svg px and unitless") << svg("width=\"120px\" height=\"80\"") << ImageKind::Svg << 120 << 80;
    QTest::newRow("svg fractions round as a browser's natural size") << svg("width=\"100.6\" height=\"50.4\"") << ImageKind::Svg << 101 << 50;
    // Both halves go up. Rounding halves to the even number would give 100 and 50 instead.
    QTest::newRow("svg halves round up") << svg("width='100.5' height='50.5'") << ImageKind::Svg << 101 << 51;
    // At 96 px to the inch, 2 cm is 2 * 96 / 2.54 = 75.59, which rounds to 76.
    QTest::newRow("svg in and cm") << svg("width=\"1in\" height=\"2cm\"") << ImageKind::Svg << 96 << 76;
    QTest::newRow("svg mm and pt") << svg("width=\"10mm\" height=\"3pt\"") << ImageKind::Svg << 38 << 4;
    QTest::newRow("svg pc, spaces and upper-case units") << svg("width=\" 2pc \" height=\"20PX\"") << ImageKind::Svg << 32 << 20;
    QTest::newRow("svg exponent") << svg("width=\"1e2\" height=\"2.5E1px\"") << ImageKind::Svg << 100 << 25;
    QTest::newRow("svg width only: default height") << svg("width=\"100\"") << ImageKind::Svg << 100 << 150;
    // A missing side comes from the viewBox ratio: 100 * 100 / 200 = 50. Without a viewBox it is
    // the default, 300 for the width or 150 for the height.
    QTest::newRow("svg width and viewBox") << svg("width=\"100\" viewBox=\"0 0 200 100\"") << ImageKind::Svg << 100 << 50;
    QTest::newRow("svg height and viewBox with commas") << svg("height=\"40\" viewBox=\"0,0,100,50\"") << ImageKind::Svg << 80 << 40;
    // A percentage counts as no width, so the ratio decides: 40 * 100 / 50 = 80.
    QTest::newRow("svg percent width takes the ratio") << svg("width=\"50%\" height=\"40\" viewBox=\"0 0 100 50\"") << ImageKind::Svg << 80 << 40;
    QTest::newRow("svg no sizes") << svg({}) << ImageKind::Svg << 300 << 150;
    QTest::newRow("svg em is 16 px, ex gives no size") << svg("width=\"10em\" height=\"4ex\"") << ImageKind::Svg << 160 << 150;
    QTest::newRow("svg height in em with viewBox") << svg("height=\"1em\" viewBox=\"0 0 16 16\"") << ImageKind::Svg << 16 << 16;
    QTest::newRow("svg entity of the internal subset") << svg("width=\"&w;\" height=\"20\"", XmlProlog) << ImageKind::Svg << 40 << 20;
    QTest::newRow("svg after declaration, comment and doctype") << svg("width=\"64\" height=\"32\"", "\xEF\xBB\xBF" + XmlProlog) << ImageKind::Svg
                                                                << 64 << 32;
    QTest::newRow("svg prefixed root") << QByteArray("<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"9\"/>")
                                       << ImageKind::Svg << 7 << 9;
    // Both foreign names end in a real one and come first, so a search for "width" or "height"
    // alone would stop at 5 and 9 there.
    QTest::newRow("svg attribute of another name") << svg("stroke-width=\"5\" data-height=\"9\" width=\"5\" height=\"6\"") << ImageKind::Svg << 5 << 6;
    QTest::newRow("svg root tag after 4 KB") << svg("width=\"10\" height=\"20\"", "<!--" + QByteArray(6000, '-') + "-->") << ImageKind::Svg << 10
                                             << 20;
    // The probe reads the first KB, then 4 KB: a value cut at either still has its end further on.
    for (const int cut : {1024, 4096}) {
        // The seven bytes of an empty comment plus the bytes up to and including "http". Filling
        // the comment with cut - beforeValue dashes puts byte `cut` right behind "http". The
        // position is taken from svg({}), so it holds while the namespace stands before the
        // attributes passed in.
        const int beforeValue = int(QByteArray("<!---->").size() + svg({}).indexOf("http") + 4); // "http" read, "://..." not
        QTest::addRow("svg attribute value across byte %d", cut)
            << svg("width=\"10\" height=\"20\"", "<!--" + QByteArray(cut - beforeValue, '-') + "-->") << ImageKind::Svg << 10 << 20;
    }
    // The search for the root tag has a limit: 6000 bytes of comment before it are accepted, 70000
    // are not.
    QTest::newRow("svg root tag past 64 KB") << svg("width=\"10\" height=\"20\"", "<!--" + QByteArray(70000, '-') + "-->") << ImageKind::Unknown
                                             << 0 << 0;
    QTest::newRow("svgz") << gzip(svg("width=\"48\" height=\"24\"", XmlProlog)) << ImageKind::Svg << 48 << 24;
    // The first compressed KB is all header: the text comes after it.
    const QByteArray small = svg("width=\"48\" height=\"24\"");
    QTest::newRow("svgz with a 3 KB comment") << gzip(small, 0, 3000) << ImageKind::Svg << 48 << 24;
    QTest::newRow("svgz with a 2 KB file name") << gzip(small, 2000) << ImageKind::Svg << 48 << 24;
    // The extra field has a 16-bit length, so 60000 is close to the most that a gzip header can
    // declare for it.
    QTest::newRow("svgz with a 60 KB extra field") << gzip(small, 0, 0, 60000) << ImageKind::Svg << 48 << 24;
    QTest::newRow("svgz with name, comment and extra") << gzip(small, 900, 900, 900) << ImageKind::Svg << 48 << 24;
    // The name and comment have no length field and end at a zero byte, so the reader needs a
    // bound of its own. It lies above the 60000 bytes accepted before and below these 140000.
    QTest::newRow("svgz, header past the bound") << gzip(small, 0, 140000) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("svgz root tag past 4 KB of text")
        << gzip(svg("width=\"10\" height=\"20\"", "<!--" + QByteArray(6000, '-') + "-->"), 0, 2000) << ImageKind::Svg << 10 << 20;
    QTest::newRow("html is no svg") << QByteArray("<!DOCTYPE html><html><body></body></html>") << ImageKind::Unknown << 0 << 0;
    QTest::newRow("gzip of something else") << gzip("hello, world") << ImageKind::Unknown << 0 << 0;
    QTest::newRow("unquoted attribute") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width=10 height=20>") << ImageKind::Unknown
                                        << 0 << 0;
    QTest::newRow("svg without its namespace") << QByteArray("<svg width=\"10\" height=\"20\"></svg>") << ImageKind::Unknown << 0 << 0;
    // The default namespace does not apply to a prefixed name, and s is bound to nothing here.
    QTest::newRow("svg prefix bound elsewhere") << QByteArray("<s:svg xmlns='http://www.w3.org/2000/svg' width=\"10\" height=\"20\"/>")
                                                << ImageKind::Unknown << 0 << 0;

    QTest::newRow("bmp info header") << bmp(40, 640, 480) << ImageKind::Bmp << 640 << 480;
    QTest::newRow("bmp top-down") << bmp(40, 640, -480) << ImageKind::Bmp << 640 << 480;
    // The lowest height that still has a positive counterpart in 32 bits. One less, -2^31, cannot
    // be negated in an int and is Unknown in a later row.
    QTest::newRow("bmp v5 header, top-down") << bmp(124, 3, -2147483647) << ImageKind::Bmp << 3 << 2147483647;
    // The core header has 16-bit sides; read as signed, 65535 would be -1.
    QTest::newRow("bmp OS/2 core header") << bmp(12, 65535, 2) << ImageKind::Bmp << 65535 << 2;
    QTest::newRow("bmp OS/2 2.x header") << bmp(64, 17, 9) << ImageKind::Bmp << 17 << 9;
    QTest::newRow("bmp height of -2^31") << bmp(40, 10, INT32_MIN) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("bmp negative width") << bmp(40, -10, 10) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("bmp unknown header size") << bmp(41, 10, 10) << ImageKind::Unknown << 0 << 0;

    // An entry stores each side in one byte, so 0 stands for 256. Compared by the raw byte, 48 x
    // 48 would win over it.
    QTest::newRow("ico largest entry, 0 = 256") << ico({{16, 16}, {0, 0}, {48, 48}}) << ImageKind::Ico << 256 << 256;
    QTest::newRow("ico 0 width only") << ico({{0, 128}, {64, 64}}) << ImageKind::Ico << 256 << 128;
    QTest::newRow("cur") << ico({{32, 32}}, 2) << ImageKind::Ico << 32 << 32;
    QTest::newRow("ico without entries") << ico({}) << ImageKind::Unknown << 0 << 0;
    // The directory header is 6 bytes and the reserved byte is the fourth of the entry: 6 + 3 = 9.
    QTest::newRow("ico reserved byte set") << QByteArray(ico({{16, 16}})).replace(9, 1, "\1") << ImageKind::Unknown << 0 << 0;
    // Offset 18 is the entry's pointer to its image data. 4 points into the 6-byte directory
    // header, where no image can be.
    QTest::newRow("ico data inside the directory") << QByteArray(ico({{16, 16}})).replace(18, 4, le32(4)) << ImageKind::Unknown << 0 << 0;

    QTest::newRow("text") << QByteArray("just some words\n") << ImageKind::Unknown << 0 << 0;
}

// Runs one row. Unknown rows expect 0 x 0, so a rejected file must not leave a half-read size in
// the result either. The kinds are compared as words, so a mismatch is printed readably.
void TestProbeContent::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ImageKind, kind);
    const ProbeResult result = ProbeImageContent(write(bytes));
    QCOMPARE(kindWord(result.kind), kindWord(kind));
    QTEST(result.width, "width");
    QTEST(result.height, "height");
    QVERIFY(result.fileExists);
}

void TestProbeContent::svgSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // False where the file has a viewBox but no usable side. Both sides are then 0, and this flag
    // is what tells such a file from one that asks for a width of 0.
    QTest::addColumn<bool>("intrinsic");

    // What Chromium shows each at in a 1000 px and a 200 px block (the same for every row with
    // a size; the rows without one are drawn as wide as the block).
    QTest::newRow("viewBox only, wide") << svg("viewBox=\"0 0 100 20\"") << 0 << 0 << false;
    QTest::newRow("viewBox only, tall") << svg("viewBox=\"0 0 50 100\"") << 0 << 0 << false;
    QTest::newRow("viewBox, sides in %") << svg("width=\"100%\" height=\"100%\" viewBox=\"0 0 100 50\"") << 0 << 0 << false;
    QTest::newRow("viewBox, sides in ex and %") << svg("width=\"4ex\" viewBox=\"0 0 100 50\"") << 0 << 0 << false;
    QTest::newRow("neither side nor viewBox: 300 x 150") << svg({}) << 300 << 150 << true;
    // Three numbers instead of four: the attribute is ignored, and the file is treated like one
    // without a viewBox, with a size of its own.
    QTest::newRow("a bad viewBox is none") << svg("viewBox=\"0 0 100\"") << 300 << 150 << true;
    QTest::newRow("width only, no viewBox: default height") << svg("width=\"100\"") << 100 << 150 << true;
    QTest::newRow("height only, no viewBox: default width") << svg("height=\"40\"") << 300 << 40 << true;
    QTest::newRow("width and viewBox") << svg("width=\"100\" viewBox=\"0 0 200 100\"") << 100 << 50 << true;
    QTest::newRow("height and viewBox") << svg("height=\"30\" viewBox=\"0 0 200 100\"") << 60 << 30 << true;

    // 40Q is 10 mm = 37.8 px and 400q is 100 mm = 377.95 px. The unit is accepted in either case.
    QTest::newRow("Q is a quarter mm") << svg("width=\"40Q\" height=\"400q\"") << 38 << 378 << true;
    QTest::newRow("rem is 16 px") << svg("width=\"2rem\" height=\"0.5REM\"") << 32 << 8 << true;
    QTest::newRow("em and rem with a viewBox") << svg("height=\"1rem\" viewBox=\"0 0 32 16\"") << 32 << 16 << true;

    // Of the two declarations of w the first counts, so it is 100 and not 7. In h, &#51; is the
    // character "3", which makes 30. wu holds another entity and becomes 12px, and p is a
    // parameter entity, which cannot be used in an attribute.
    const QByteArray subset = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n  <!ENTITY w \"100\">\n  <!ENTITY h '&#51;0'>\n"
                              "  <!ENTITY % p \"9\">\n  <!ENTITY w \"7\">\n  <!ENTITY unit \"px\">\n  <!ENTITY wu \"12&unit;\">\n]>\n";
    QTest::newRow("entities and a character reference") << svg("width=\"&w;\" height=\"&h;\"", subset) << 100 << 30 << true;
    QTest::newRow("an entity within an entity") << svg("width=\"&wu;\" height=\"&#x31;&#48;\"", subset) << 12 << 10 << true;
    QTest::newRow("an undeclared entity is no side") << svg("width=\"&nope;\" height=\"10\"", subset) << 300 << 10 << true;
    QTest::newRow("a parameter entity is no side") << svg("width=\"&p;\" height=\"10\"", subset) << 300 << 10 << true;
    // Expansion has to end by itself here; the width then counts as missing and takes the default
    // 300.
    QTest::newRow("an entity that refers to itself") << svg("width=\"&a;\" height=\"10\"", "<!DOCTYPE svg [<!ENTITY a \"&a;\">]>")
                                                     << 300 << 10 << true;
    // The expected height is the default 150. Had the entity's 2:1 ratio been applied, it would be
    // 5.
    QTest::newRow("an entity as the viewBox") << svg("viewBox=\"&v;\" width=\"10\"", "<!DOCTYPE svg [<!ENTITY v \"0 0 2 1\">]>")
                                              << 10 << 150 << true;

    const QByteArray plain = svg("width=\"70\" height=\"30\"", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
    QTest::newRow("UTF-16 LE") << utf16(plain, false) << 70 << 30 << true;
    QTest::newRow("UTF-16 BE") << utf16(plain, true) << 70 << 30 << true;
    // Each character takes two bytes, so the comment alone is over 6000 bytes long. There is no
    // XML declaration, so the byte form has to be told from the bytes themselves.
    QTest::newRow("UTF-16 LE, the root tag past the first KB")
        << utf16(svg("width=\"5\" height=\"6\"", "<!--" + QByteArray(3000, '-') + "-->"), false) << 5 << 6 << true;
    QTest::newRow("UTF-16 svgz") << gzip(utf16(plain, true)) << 70 << 30 << true;

    QTest::newRow("width 0") << svg("width=\"0\" height=\"0\"") << 0 << 0 << true;
    QTest::newRow("width 0 alone: default height") << svg("width=\"0\"") << 0 << 150 << true;
    QTest::newRow("width 0 beside a height") << svg("width=\"0\" height=\"20\"") << 0 << 20 << true;
    QTest::newRow("width 0 with a viewBox") << svg("width=\"0\" viewBox=\"0 0 100 50\"") << 0 << 0 << true;
    // With a viewBox a zero side makes both 0, although the height is given. Without one, as two
    // rows above, the height of 20 stays.
    QTest::newRow("width 0, height and viewBox") << svg("width=\"0\" height=\"20\" viewBox=\"0 0 100 50\"") << 0 << 0 << true;
    QTest::newRow("a negative side is 0") << svg("width=\"-10\" height=\"20\"") << 0 << 20 << true;
    QTest::newRow("a negative side with a viewBox") << svg("height=\"-5\" viewBox=\"0 0 100 50\"") << 0 << 0 << true;
}

// Each row must be recognised as SVG, including those reported as 0 x 0, so a zero size is not a
// sign of failure here. noIntrinsicSize is the opposite of the row's flag.
void TestProbeContent::svgSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, intrinsic);
    const ProbeResult result = ProbeImageContent(write(bytes));
    QCOMPARE(kindWord(result.kind), kindWord(ImageKind::Svg));
    QTEST(result.width, "width");
    QTEST(result.height, "height");
    QCOMPARE(result.noIntrinsicSize, !intrinsic);
}

void TestProbeContent::truncated_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Counts bytes up to the last one needed for kind and size, not the file's length. Formats
    // whose size can still change later, by a rotation or a larger icon entry, need everything up
    // to that point.
    QTest::addColumn<int>("complete");

    QTest::newRow("gif") << Gif320x240 << 10;
    // 2 bytes of start marker and 18 of APP0, then 9 of the frame header: marker, length,
    // precision and both sides.
    QTest::newRow("jpeg") << jpegFile(640, 480) << 20 + 9;
    // 8 bytes of signature, 8 of chunk length and name, then two 4-byte sides.
    QTest::newRow("png") << png(10, 10) << 24;
    // 20 bytes of RIFF and chunk headers, a 3-byte frame tag, a 3-byte start code and two 2-byte
    // sides. The lossless form needs the signature byte and 4 packed bytes instead: 25.
    QTest::newRow("webp lossy") << webpLossy(10, 10) << 30;
    QTest::newRow("webp lossless") << webpLossless(10, 10) << 25;
    QTest::newRow("webp extended") << webpExtended(10, 10) << 30;
    const QByteArray file = avif({ispe(10, 20), irot(1)}, {1, 2});
    QTest::newRow("avif") << file << int(file.size());
    QTest::newRow("jxl codestream") << jxlCodestream(1000, 700, 6) << int(jxlCodestream(1000, 700, 6).size());
    const QByteArray container = jxlContainer(jxlCodestream(1000, 700), false);
    QTest::newRow("jxl container") << container << int(container.size());
    const QByteArray text = svg("width=\"10\" height=\"20\"", XmlProlog);
    // Ends with the ">" that closes the root's start tag; the drawing after it is not needed.
    QTest::newRow("svg") << text << int(text.indexOf("><rect") + 1);
    // 14 bytes of file header, then the header size and two sides of 4 bytes each. The core header
    // has 2-byte sides, hence 22.
    QTest::newRow("bmp") << bmp(40, 10, 10) << 26;
    QTest::newRow("bmp core") << bmp(12, 10, 10) << 22;
    // The header and both 16-byte entries: the largest entry is known once the whole directory has
    // been read.
    QTest::newRow("ico") << ico({{16, 16}, {32, 32}}) << 6 + 32;
}

// Checks the limit from both sides: exactly `complete` bytes give a size, and each shorter prefix
// gives none. The loop starts at 1 because an empty file is reported as EmptyFile, which files()
// checks. On failure the message is the prefix length.
void TestProbeContent::truncated()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, complete);
    QVERIFY(ProbeImageContent(write(bytes.left(complete))).width > 0);
    for (int length = 1; length < complete; ++length) {
        const ProbeResult cut = ProbeImageContent(write(bytes.left(length)));
        QVERIFY2(cut.kind == ImageKind::Unknown && cut.width == 0, qPrintable(QString::number(length)));
    }
}

// Paths that give no image, then content against name. A missing path and a folder both report
// fileExists as false, while an empty file does exist. The local variable png hides the fixture of
// that name, so the fixture is called with its namespace.
void TestProbeContent::files()
{
    const ProbeResult missing = ProbeImageContent(m_dir.filePath(QStringLiteral("none.png")));
    QCOMPARE(kindWord(missing.kind), QStringLiteral("EnptyFile"));
    QVERIFY(!missing.fileExists);
    const ProbeResult empty = ProbeImageContent(write({}));
    QCOMPARE(empty.kind, ImageKind::EmptyFile);
    QVERIFY(empty.fileExists);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.png")));
    const ProbeResult folder = ProbeImageContent(m_dir.filePath(QStringLiteral("folder.png")));
    QCOMPARE(folder.kind, ImageKind::EmptyFile);
    QVERIFY(!folder.fileExists);
    // The name does not matter: a PNG named .jpg is a PNG, a GIF named .png a GIF.
    const ProbeResult png = ProbeImageContent(write(fixtures::png(33, 44)));
    QCOMPARE(png.kind, ImageKind::Png);
    QCOMPARE(png.width, 33);
    // With the option off the name still chooses: the same file is the JPEG reader's Unknown.
    QCOMPARE(ProbeImage(QStringLiteral("%1.jpg").arg(m_files), m_dir.path()).kind, ImageKind::Unknown);
}

// The tests need no application object, so this main creates none. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestProbeContent)
#include "TestProbeContent.moc"
