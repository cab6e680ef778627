/*
 * Builds small GIF and JPEG files byte by byte, writes them to a temporary folder and checks the
 * kind and size that ProbeImage() reports. The name decides which reader is used, and the content
 * must then fit it. For a JPEG there are two ways to the size: a walk along the marker segments
 * and, where that chain is broken, a plain scan for a frame marker. Many rows set traps between
 * the two, such as a thumbnail of 160 by 120 whose size must not be reported for the picture.
 */
#include "core/ImageProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// Takes ints so that values above 7F can be listed without a cast each.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// JPEG stores its numbers with the high byte first: 640 becomes 02 80.
QByteArray be16(int v)
{
    return bytes({(v >> 8) & 0xFF, v & 0xFF});
}

// A marker segment: FF, code, length, body.
QByteArray segment(int code, const QByteArray &body)
{
    // The stored length counts its own two bytes but not the marker: the 14 bytes of the JFIF body
    // give 16. The body may have 65533 bytes at most, or the length would overflow.
    return bytes({0xFF, code}) + be16(int(body.size()) + 2) + body;
}

QByteArray frame(int code, int width, int height)
{
    // The fields are the precision, then height ahead of width, then three components of three
    // bytes each. That makes 15 bytes and a length of 17, the 00 11 which scanPrefix() writes out
    // by hand.
    return segment(code, bytes({8}) + be16(height) + be16(width) + bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
}

const QByteArray Soi = bytes({0xFF, 0xD8});
// A scan header for one component, with no picture data behind it.
const QByteArray Sos = segment(0xDA, bytes({1, 1, 0, 0, 0x3F, 0}));

QByteArray jfif()
{
    // The size is given because the text contains a zero byte, at which the constructor would
    // otherwise stop.
    return segment(0xE0, QByteArray("JFIF\0", 5) + bytes({1, 1, 0, 0, 1, 0, 1, 0, 0}));
}

// APP1 "Exif" with IFD0 holding an orientation tag (0 for none) and, after it, an embedded
// thumbnail JPEG that has a frame header of its own.
QByteArray exif(int orientation, bool littleEndian, const QByteArray &thumbnail = {})
{
    const auto u16 = [&](int v) -> QByteArray { return littleEndian ? bytes({v & 0xFF, v >> 8}) : be16(v); };
    // Covers values below 65536 only, as the upper half is written as zero.
    const auto u32 = [&](int v) -> QByteArray { return littleEndian ? u16(v) + u16(0) : u16(0) + u16(v); };
    QByteArray tiff = littleEndian ? QByteArray("II") : QByteArray("MM");
    // 42 is the TIFF mark and 8 the offset of the first directory, which comes right after this
    // 8-byte header.
    tiff += u16(42) + u32(8);
    const int entries = orientation ? 2 : 1;
    tiff += u16(entries);
    // This entry stands before the orientation, so a reader must step over 12 bytes to reach the
    // second entry rather than look just at the first.
    tiff += u16(0x011A) + u16(5) + u32(1) + u32(0); // XResolution, value elsewhere
    // A 16-bit value lies in the first two bytes of the four-byte value field, in both byte
    // orders; the zeros after it are padding.
    if (orientation)
        tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    // The offset of the next directory is zero, so nothing in the directory points to the
    // thumbnail that follows.
    tiff += u32(0);
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff + thumbnail);
}

// Writes the start of a frame header of 480 (01 E0) by 640 (02 80) behind the junk. The 16 zero
// bytes keep the marker away from the end of the file, which has a row of its own.
QByteArray scanPrefix(const QByteArray &junk, int code)
{
    return junk + bytes({0xFF, code, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80}) + QByteArray(16, '\0');
}

// GIF stores the low byte first: 40 01 is 320 and F0 00 is 240.
const QByteArray Gif320x240 = bytes({0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x40, 0x01, 0xF0, 0x00}) + QByteArray(20, '\0');

} // namespace

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
    void missingAndEmpty();

private:
    QTemporaryDir m_dir;
};

void TestProbe::probe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const QString jpg = QStringLiteral("x.jpg");
    const QString gif = QStringLiteral("x.gif");
    const QByteArray thumbnail = Soi + frame(0xC0, 160, 120) + Sos;

    QTest::newRow("gif logical screen") << gif << Gif320x240 << ImageKind::Gif << 320 << 240;
    QTest::newRow("gif signature in lower case") << gif << QByteArray("gif89a").append(24, '\1') << ImageKind::Unknown << 0 << 0;
    // The height ends with the tenth byte, so nine bytes are one too few.
    QTest::newRow("gif shorter than its header") << gif << Gif320x240.left(9) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("gif name with jpeg data") << gif << Soi + jfif() + frame(0xC0, 640, 480) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("jpg name with gif data") << jpg << Gif320x240 << ImageKind::Unknown << 0 << 0;
    QTest::newRow("upper-case GIF picks the gif reader") << QStringLiteral("x.GIF") << Gif320x240 << ImageKind::Gif << 320 << 240;
    // Just "gif" and "GIF" are looked for, so "Gif" counts as a JPEG name and the GIF data then
    // fails there.
    QTest::newRow("mixed-case Gif goes to the jpeg reader") << QStringLiteral("x.Gif") << Gif320x240 << ImageKind::Unknown << 0 << 0;
    QTest::newRow("gif anywhere in the name") << QStringLiteral("x.gif.jpg") << Gif320x240 << ImageKind::Gif << 320 << 240;

    QTest::newRow("baseline after JFIF") << jpg << Soi + jfif() + frame(0xC0, 640, 480) + Sos << ImageKind::Jpg << 640 << 480;
    QTest::newRow("progressive") << jpg << Soi + jfif() + segment(0xDB, QByteArray(65, '\1')) + frame(0xC2, 1024, 768) + Sos
                                 << ImageKind::Jpg << 1024 << 768;
    QTest::newRow("extended sequential SOF1") << jpg << Soi + frame(0xC1, 300, 200) << ImageKind::Jpg << 300 << 200;
    QTest::newRow("arithmetic SOF9") << jpg << Soi + frame(0xC9, 30, 20) << ImageKind::Jpg << 30 << 20;
    // C4 lies among the frame codes from C0 to CF but marks a Huffman table, so the walk must pass
    // on to the real frame.
    QTest::newRow("huffman table is not a frame") << jpg << Soi + segment(0xC4, QByteArray(20, '\0')) + frame(0xC0, 64, 48)
                                                  << ImageKind::Jpg << 64 << 48;
    QTest::newRow("EXIF thumbnail ahead of the frame") << jpg << Soi + exif(0, true, thumbnail) + frame(0xC0, 4000, 3000) + Sos
                                                       << ImageKind::Jpg << 4000 << 3000;
    // The FF C0 within the metadata would read as 640 by 480. The walk jumps over the segment by
    // its length and does not see it.
    QTest::newRow("stray FF C0 inside metadata")
        << jpg << Soi + segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + scanPrefix("<x>", 0xC0))
               + frame(0xC0, 800, 600)
        << ImageKind::Jpg << 800 << 600;
    // The plain scan gives up after 13000 steps, so this size can be found only by following the
    // segments.
    QTest::newRow("frame header beyond 13000 bytes") << jpg << Soi + segment(0xE2, QByteArray(30000, '\x11')) + frame(0xC0, 1920, 1080)
                                                     << ImageKind::Jpg << 1920 << 1080;
    // Orientation 6 turns the picture by a quarter, so the sides are exchanged: 4000 by 3000 is
    // reported as 3000 by 4000. Orientation 3 below is a half turn and leaves them.
    QTest::newRow("orientation 6 little-endian") << jpg << Soi + exif(6, true) + frame(0xC0, 4000, 3000) << ImageKind::Jpg << 3000 << 4000;
    QTest::newRow("orientation 8 big-endian") << jpg << Soi + exif(8, false, thumbnail) + frame(0xC0, 4000, 3000) << ImageKind::Jpg << 3000 << 4000;
    QTest::newRow("orientation 3 keeps the size") << jpg << Soi + exif(3, false) + frame(0xC0, 4000, 3000) << ImageKind::Jpg << 4000 << 3000;
    QTest::newRow("fill bytes before a marker") << jpg << Soi + bytes({0xFF, 0xFF}) + frame(0xC0, 10, 20) << ImageKind::Jpg << 10 << 20;
    QTest::newRow("endless fill bytes end the walk") << jpg << Soi + QByteArray(30000, '\xFF') + frame(0xC0, 10, 20)
                                                    << ImageKind::Unknown << 0 << 0;
    // The seven bytes end after the height, so the width is missing and no half-read size may be
    // reported.
    QTest::newRow("truncated frame header") << jpg << Soi + frame(0xC0, 640, 480).left(7) << ImageKind::Unknown << 0 << 0;

    // Files that are not a well-formed JPEG: the plain scan.
    QTest::newRow("scan finds baseline marker") << jpg << scanPrefix("abc", 0xC0) << ImageKind::Jpg << 640 << 480;
    QTest::newRow("scan finds progressive marker") << jpg << scanPrefix("abc", 0xC2) << ImageKind::Jpg << 640 << 480;
    QTest::newRow("scan ignores other frame types") << jpg << scanPrefix("abc", 0xC5) << ImageKind::Unknown << 0 << 0;
    // The scan takes FF and the byte after it as one step. The first FF uses up the second, and C0
    // is then met without an FF before it.
    QTest::newRow("scan: FF FF C0 is no marker") << jpg << scanPrefix("ab\xFF", 0xC0).mid(0, 3) + bytes({0xFF, 0xC0, 0, 0x11, 8, 1, 0xE0, 2, 0x80})
                                                << ImageKind::Unknown << 0 << 0;
    // 12999 single steps lead to the marker, which is read on step 13000, the last one allowed.
    // One more byte of junk in the next row puts it out of reach.
    QTest::newRow("scan: marker on the last step") << jpg << scanPrefix(QByteArray(12999, 'a'), 0xC0) << ImageKind::Jpg << 640 << 480;
    QTest::newRow("scan: marker past the step limit") << jpg << scanPrefix(QByteArray(13000, 'a'), 0xC0) << ImageKind::Unknown << 0 << 0;
    // The junk is 14000 bytes long but takes 7000 steps, so the marker is within the limit, which
    // counts steps and not bytes.
    QTest::newRow("scan: a two-byte step counts once")
        << jpg << scanPrefix(QByteArray("\xFF\x01").repeated(7000), 0xC0) << ImageKind::Jpg << 640 << 480;
    QTest::newRow("scan: marker too close to the end") << jpg << QByteArray("ab") + bytes({0xFF, 0xC0, 0, 0x11, 8, 1}) << ImageKind::Unknown << 0 << 0;
    // "zz" stands where a marker should begin, which breaks the chain. The scan that takes over
    // accepts the frame code C1 as well.
    QTest::newRow("broken chain falls back to the scan")
        << jpg << Soi + segment(0xE0, QByteArray(4, '\0')) + QByteArray("zz") + scanPrefix({}, 0xC1) << ImageKind::Jpg << 640 << 480;
    // The only frame header in the file belongs to the thumbnail, so the answer is Unknown and not
    // 160 by 120.
    QTest::newRow("EXIF stub: thumbnail but no frame of its own") << jpg << Soi + exif(0, true, thumbnail) + bytes({0xFF, 0xD9})
                                                                  << ImageKind::Unknown << 0 << 0;
    QTest::newRow("EXIF stub ending after its last segment") << jpg << Soi + jfif() + exif(6, false, thumbnail)
                                                             << ImageKind::Unknown << 0 << 0;
    // 38 bytes come before the thumbnail, so the cut at 60 plus its size keeps it whole with 22 of
    // the 40 zeros. The segment claims 18 bytes more than the file has, and the thumbnail must
    // still not be taken.
    QTest::newRow("chain broken inside an EXIF segment")
        << jpg << Soi + exif(0, true, thumbnail + QByteArray(40, '\0')).left(60 + int(thumbnail.size())) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("thumbnail in an APP segment before a break is passed over")
        << jpg << Soi + exif(0, true, thumbnail) + QByteArray("zz") + scanPrefix({}, 0xC0) << ImageKind::Jpg << 640 << 480;
    // The walk is bounded: with 5000 segments of 8 bytes each it ends before it gets to the frame.
    QTest::newRow("many small segments end the walk")
        << jpg << Soi + segment(0xFE, QByteArray(4, 'c')).repeated(5000) + frame(0xC0, 64, 48) << ImageKind::Unknown << 0 << 0;
    QTest::newRow("thumbnail past the walk's bound is passed over")
        << jpg << Soi + segment(0xFE, {}).repeated(256) + exif(0, true, thumbnail) + frame(0xC0, 640, 480) + bytes({0xFF, 0xD9})
        << ImageKind::Jpg << 640 << 480;
    // About 2.6 million bytes lie before the frame, but in 40 segments, so distance alone does not
    // end the walk.
    QTest::newRow("frame behind a few large segments")
        << jpg << Soi + segment(0xE1, QByteArray(65000, '\x11')).repeated(40) + frame(0xC0, 64, 48) << ImageKind::Jpg << 64 << 48;
    QTest::newRow("scan data before any frame falls back") << jpg << Soi + Sos + QByteArray(10, '\0') << ImageKind::Unknown << 0 << 0;
}

void TestProbe::probe()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    // Rows share names such as x.jpg, so each gets a folder named after its tag, with spaces
    // replaced and colons removed.
    const QString folder = m_dir.path() + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u':');
    QVERIFY(QDir().mkpath(folder));
    QFile file(JoinPath(name, folder));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out what QFile still buffers, so that the probe finds the whole content on
    // disk.
    file.close();

    const ProbeResult result = ProbeImage(name, folder);
    QFETCH(ImageKind, kind);
    // Compared as words, so a failure prints the kinds in readable form.
    QCOMPARE(kindWord(result.kind), kindWord(kind));
    QTEST(result.width, "width");
    QTEST(result.height, "height");
}

void TestProbe::missingAndEmpty()
{
    const QString folder = m_dir.path();
    // A missing file and an empty one have the same kind; fileExists is what tells them apart.
    QCOMPARE(ProbeImage(QStringLiteral("none.jpg"), folder).kind, ImageKind::EmptyFile);
    QVERIFY(!ProbeImage(QStringLiteral("none.jpg"), folder).fileExists);
    QFile empty(JoinPath(QStringLiteral("empty.gif"), folder));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QCOMPARE(ProbeImage(QStringLiteral("empty.gif"), folder).kind, ImageKind::EmptyFile);
    QVERIFY(ProbeImage(QStringLiteral("empty.gif"), folder).fileExists);
    // A folder with an image's name exists but has no content to read, and it is reported like an
    // empty file with no size.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("dir.jpg")));
    const ProbeResult dir = ProbeImage(QStringLiteral("dir.jpg"), folder);
    QCOMPARE(dir.kind, ImageKind::EmptyFile);
    QCOMPARE(dir.width, 0);
}

QTEST_APPLESS_MAIN(TestProbe)
#include "TestProbe.moc"
