/*
 * Checks the steps that turn an image file into its IMG line in a page: fitting its size to a box,
 * reading a box number from text, escaping the name for a URL and joining it all into the tag.
 * Each test slot gets its rows from the slot of the same name ending in _data. The expected texts
 * are compared exactly, including the CRLF at the end of each line.
 */
#include "core/HtmlText.h"
#include "generate/TagLine.h"

#include <QtTest>

using namespace sorvane;

class TestTagLine : public QObject
{
    Q_OBJECT

private slots:
    void adjust_data();
    void adjust();
    void tagLine_data();
    void tagLine();
    void boxNumbers_data();
    void boxNumbers();
    void urlEscaping_data();
    void urlEscaping();
};

void TestTagLine::adjust_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("outW");
    QTest::addColumn<int>("outH");

    // With absolute size off the box is ignored and 300 x 200 comes back unchanged.
    QTest::newRow("absolute off") << false << 0 << 120 << 120 << 300 << 200 << 300 << 200;
    QTest::newRow("mode 0 both values") << true << 0 << 120 << 90 << 300 << 200 << 120 << 90;
    // The box width is taken and the height follows: 200 * 120 / 300 = 80. The box height plays no
    // part.
    QTest::newRow("mode 1 width kept in proportion") << true << 1 << 120 << 120 << 300 << 200 << 120 << 80;
    // The box height is taken and the width follows: 300 * 120 / 200 = 180, which is wider than
    // the box.
    QTest::newRow("mode 2 height kept in proportion") << true << 2 << 120 << 120 << 300 << 200 << 180 << 120;
    // Mode 3 goes by the longer side: a landscape image is handled as in mode 1, a portrait one as
    // in mode 2.
    QTest::newRow("mode 3 landscape") << true << 3 << 120 << 120 << 300 << 200 << 120 << 80;
    QTest::newRow("mode 3 portrait") << true << 3 << 120 << 120 << 200 << 300 << 80 << 120;
    QTest::newRow("mode 3 square") << true << 3 << 120 << 120 << 250 << 250 << 120 << 120;
    // Only the longer side is matched to the box: the width becomes 200 and the height 200 * 200 /
    // 300 = 133, above the box height of 100.
    QTest::newRow("mode 3 box not square may exceed it") << true << 3 << 200 << 100 << 300 << 200 << 200 << 133;
    QTest::newRow("rounding is always down") << true << 1 << 10 << 10 << 7 << 3 << 10 << 4;
    // 65535 * 65535 is 4294836225, more than an int can hold, so the product must be formed in a
    // wider type before the division brings it back to 65535.
    QTest::newRow("product beyond 32 bits") << true << 1 << 65535 << 1 << 65535 << 65535 << 65535 << 65535;
    // 60000 * 100000 / 1 is 6000000000, which no int can hold, so the height stops at the largest
    // int instead of wrapping round.
    QTest::newRow("result beyond 32 bits is held at the largest size")
        << true << 1 << 100000 << 1 << 1 << 60000 << 100000 << std::numeric_limits<int>::max();
    // A zero side gives no proportion to work from. Both sides are then returned as they came,
    // even in mode 0, which needs no proportion.
    QTest::newRow("zero width keeps the probed size") << true << 0 << 120 << 120 << 0 << 50 << 0 << 50;
    QTest::newRow("zero height keeps the probed size") << true << 3 << 120 << 120 << 50 << 0 << 50 << 0;
}

void TestTagLine::adjust()
{
    QFETCH(bool, absolute);
    QFETCH(int, mode);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    QFETCH(int, w);
    QFETCH(int, h);
    TagSettings settings;
    settings.absoluteSize = absolute;
    settings.aspectMode = mode;
    settings.boxWidth = boxW;
    settings.boxHeight = boxH;
    const ImageSize size = AdjustImageSize(w, h, settings);
    // QTEST fetches the expected value from the named column itself, which is why outW and outH
    // have no QFETCH.
    QTEST(size.width, "outW");
    QTEST(size.height, "outH");
}

void TestTagLine::tagLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("nameAfter");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("line");

    // The ALT text is passed as a complete attribute with its leading space, so the tag builder
    // only has to insert it.
    QTest::newRow("defaults") << "a.gif" << "./" << true << false << fileNameAltAttr(QStringLiteral("a.gif")) << QString()
                              << QString()
                              << "<IMG SRC=\"./a.gif\" WIDTH=\"320\" HEIGHT=\"240\" ALT=\"a.gif\" BORDER=\"0\">\r\n";
    // Turning quotes off affects WIDTH and HEIGHT only. An empty ALT text leaves the attribute
    // out.
    QTest::newRow("bare sizes") << "a.gif" << "./" << false << false << QString() << QString() << QString()
                                << "<IMG SRC=\"./a.gif\" WIDTH=320 HEIGHT=240 BORDER=\"0\">\r\n";
    // No slash is put between prefix and name, so the prefix must bring its own: "img" and "a.gif"
    // become "imga.gif".
    QTest::newRow("prefix joined directly") << "a.gif" << "img" << false << false << QString() << QString() << QString()
                                            << "<IMG SRC=\"imga.gif\" WIDTH=320 HEIGHT=240 BORDER=\"0\">\r\n";
    QTest::newRow("empty prefix") << "a.gif" << "" << false << false << QString() << QString() << QString()
                                  << "<IMG SRC=\"a.gif\" WIDTH=320 HEIGHT=240 BORDER=\"0\">\r\n";
    // The text after the tag stays on the tag's line, before the CRLF; the file name then follows
    // on a line with its own CRLF.
    QTest::newRow("align and text after the tag, name on its own line")
        << "a.gif" << "./" << true << true << QStringLiteral(" ALT=\"Image\"") << QStringLiteral(" ALIGN=\"TOP\"")
        << QStringLiteral("<BR>")
        << "<IMG SRC=\"./a.gif\" WIDTH=\"320\" HEIGHT=\"240\" ALT=\"Image\" BORDER=\"0\" ALIGN=\"TOP\"><BR>\r\na.gif\r\n";
    QTest::newRow("file name escaped wherever it enters the page")
        << "a&\"b\".gif" << "./" << true << true << fileNameAltAttr(QStringLiteral("a&\"b\".gif")) << QString() << QString()
        << "<IMG SRC=\"./a&amp;&quot;b&quot;.gif\" WIDTH=\"320\" HEIGHT=\"240\" ALT=\"a&amp;&quot;b&quot;.gif\" "
           "BORDER=\"0\">\r\na&amp;&quot;b&quot;.gif\r\n";
    QTest::newRow("characters a URL gives a meaning to are percent-encoded in SRC only")
        << "a#b?c%41\\d&.gif" << "./" << true << true << fileNameAltAttr(QStringLiteral("a#b?c%41\\d&.gif")) << QString()
        << QString()
        << "<IMG SRC=\"./a%23b%3Fc%2541%5Cd&amp;.gif\" WIDTH=\"320\" HEIGHT=\"240\" ALT=\"a#b?c%41\\d&amp;.gif\" "
           "BORDER=\"0\">\r\na#b?c%41\\d&amp;.gif\r\n";
}

void TestTagLine::tagLine()
{
    QFETCH(QString, name);
    QFETCH(QString, alt);
    QFETCH(QString, after);
    TagSettings settings;
    QFETCH(QString, prefix);
    settings.imageDirPrefix = prefix;
    QFETCH(bool, quoted);
    settings.quotedSizes = quoted;
    QFETCH(bool, nameAfter);
    settings.nameAfterTag = nameAfter;
    QFETCH(QString, align);
    settings.alignAttr = align;
    // The size and the border text are the same for every row, which is why all expected lines
    // contain 320, 240 and BORDER.
    QTEST(ImgTagLine(name, 320, 240, settings, alt, QStringLiteral(" BORDER=\"0\""), after), "line");
}

void TestTagLine::boxNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("number");
    QTest::newRow("whole") << "120" << std::optional<int>(120);
    // A half goes to the even neighbour: 120.5 gives 120 and 121.5 gives 122, where plain rounding
    // up would give 121 for the first.
    QTest::newRow("half to even, down") << "120.5" << std::optional<int>(120);
    QTest::newRow("half to even, up") << "121.5" << std::optional<int>(122);
    QTest::newRow("fraction") << "99.7" << std::optional<int>(100);
    QTest::newRow("empty") << "" << std::optional<int>();
    QTest::newRow("not a number") << "abc" << std::optional<int>();
    // The text is a valid number but exceeds the largest int, so the result is empty, just as for
    // text that is no number.
    QTest::newRow("too large") << "1e12" << std::optional<int>();
}

void TestTagLine::boxNumbers()
{
    QFETCH(QString, text);
    QTEST(roundedWholeNumber(text), "number");
}

void TestTagLine::urlEscaping_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "photo.gif" << "photo.gif";
    QTest::newRow("spaces and letters stay") << QStringLiteral("写真 の 1.gif") << QStringLiteral("写真 の 1.gif");
    QTest::newRow("fragment") << "a#b.gif" << "a%23b.gif";
    QTest::newRow("query") << "a?b.gif" << "a%3Fb.gif";
    // An existing %41 is not taken for a finished escape. Its percent sign becomes %25, so a
    // browser decodes the result back to the real file name instead of "aA.gif".
    QTest::newRow("percent") << "a%41.gif" << "a%2541.gif";
    QTest::newRow("backslash") << "a\\b.gif" << "a%5Cb.gif";
    QTest::newRow("control characters") << "a\nb\tc\x7f.gif" << "a%0Ab%09c%7F.gif";
    // One character can need several codes: U+0085 is the two bytes C2 85 in UTF-8, and each is
    // encoded.
    QTest::newRow("C1 control as UTF-8") << QStringLiteral("a\u0085.gif") << "a%C2%85.gif";
    // These stay as they are because the tag builder escapes them for HTML.
    QTest::newRow("HTML characters are left to the HTML escaping") << "a&\"<>'.gif" << "a&\"<>'.gif";
}

void TestTagLine::urlEscaping()
{
    QFETCH(QString, name);
    QTEST(urlPathEscaped(name), "escaped");
}

QTEST_APPLESS_MAIN(TestTagLine)
#include "TestTagLine.moc"
