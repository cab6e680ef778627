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
};

void TestTagLine::adjust_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");

    QTest::newRow("both values") << 0 << 120 << 90 << 300 << 200 << 120 << 90;
    QTest::newRow("width kept, in proportion") << 1 << 120 << 120 << 300 << 200 << 120 << 80;
    QTest::newRow("height kept, in proportion") << 2 << 120 << 120 << 300 << 200 << 180 << 120;
    QTest::newRow("within the box, landscape") << 3 << 120 << 120 << 300 << 200 << 120 << 80;
    QTest::newRow("within the box, portrait") << 3 << 120 << 120 << 200 << 300 << 80 << 120;
    QTest::newRow("within the box, square") << 3 << 120 << 120 << 250 << 250 << 120 << 120;
    QTest::newRow("box not square: orientation decides") << 3 << 200 << 100 << 300 << 200 << 200 << 133;
    QTest::newRow("always rounded down") << 1 << 10 << 10 << 7 << 3 << 10 << 4;
    QTest::newRow("product beyond 32 bits") << 1 << 70000 << 1 << 65535 << 65535 << 70000 << 70000;
    QTest::newRow("zero width keeps the probed size") << 0 << 120 << 120 << 0 << 50 << 0 << 50;
    QTest::newRow("zero height keeps the probed size") << 3 << 120 << 120 << 50 << 0 << 50 << 0;
}

void TestTagLine::adjust()
{
    QFETCH(int, mode);
    QFETCH(int, boxWidth);
    QFETCH(int, boxHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);

    TagSettings settings;
    settings.absoluteSize = true;
    settings.aspectMode = mode;
    settings.boxWidth = boxWidth;
    settings.boxHeight = boxHeight;
    const ImageSize size = AdjustImageSize(width, height, settings);
    QCOMPARE(size.width, expectedWidth);
    QCOMPARE(size.height, expectedHeight);

    settings.absoluteSize = false;
    QCOMPARE(AdjustImageSize(width, height, settings).width, width);
}

void TestTagLine::tagLine_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("nameAfter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults") << "./" << true << QString() << "" << "" << false
                              << "<IMG SRC=\"./a.gif\" WIDTH=\"320\" HEIGHT=\"240\" ALT=\"a.gif\" BORDER=\"0\">\r\n";
    QTest::newRow("bare sizes, prefix joined as typed")
        << "img" << false << " ALT=\"Image\"" << " ALIGN=\"TOP\"" << "" << false
        << "<IMG SRC=\"imga.gif\" WIDTH=320 HEIGHT=240 ALT=\"Image\" BORDER=\"0\" ALIGN=\"TOP\">\r\n";
    QTest::newRow("text after the tag, then the name on its own line")
        << "" << true << "" << "" << "<BR>" << true
        << "<IMG SRC=\"a.gif\" WIDTH=\"320\" HEIGHT=\"240\" BORDER=\"0\"><BR>\r\na.gif\r\n";
}

void TestTagLine::tagLine()
{
    QFETCH(QString, prefix);
    QFETCH(bool, quoted);
    QFETCH(QString, alt);
    QFETCH(QString, align);
    QFETCH(QString, after);
    QFETCH(bool, nameAfter);
    QFETCH(QString, expected);

    const QString name = QStringLiteral("a.gif");
    TagSettings settings;
    settings.imageDirPrefix = prefix;
    settings.quotedSizes = quoted;
    settings.alignAttr = align;
    settings.nameAfterTag = nameAfter;
    const QString altAttr = alt.isNull() ? fileNameAltAttr(name) : alt;
    QCOMPARE(ImgTagLine(name, 320, 240, settings, altAttr, QStringLiteral(" BORDER=\"0\""), after), expected);
}

QTEST_APPLESS_MAIN(TestTagLine)
#include "TestTagLine.moc"
