/*
 * Runs the page generator with OptPageStyle=1 on a temporary folder of small images and checks the
 * HTML text it returns. A test hands run() its options as "Name=value" strings together with the
 * image names. run() applies them, drives OutputRun through a recording host and gives back the
 * page, or the messages asked if the run did not finish. init() makes a new folder before each
 * test and each data row, so a file written by one is not there for the next.
 */
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "common/WriteFile.h"

#include "generate/OutputRun.h"

#include <QRegularExpression>
#include <QtTest>

using namespace sorvane;

namespace {

// Splits each string at its first '=', so a value may itself contain one. A failed QVERIFY2 leaves
// only this function: the test is marked as failed, but run() still goes on with the options set
// so far.
void apply(OptionSet &options, const QStringList &sets)
{
    for (const QString &set : sets) {
        const qsizetype eq = set.indexOf(u'=');
        const std::optional<Option> option = optionByName(set.left(eq));
        QVERIFY2(option, qPrintable(set));
        // Text options take the value as typed, which lets a test enter "x" where a number
        // belongs. For the others toInt() turns anything that is not a number into 0.
        const auto result = isTextOption(*option) ? options.setText(*option, set.mid(eq + 1))
                                                  : options.setValue(*option, set.mid(eq + 1).toInt());
        QVERIFY2(result != OptionSet::SetResult::Rejected, qPrintable(set));
    }
}

// The cast to int lets QCOMPARE take plain literals, as it wants both sides of one type.
int count(const QString &text, const QString &what)
{
    return int(text.count(what));
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pageShape();
    void lazyAfterTheFirstRow_data();
    void lazyAfterTheFirstRow();
    void namesEscaped();
    void linksAndViewer();
    void splitGrids();
    void typedNumbersNeverReachTheStyle();
    void sameChecksAsThePage();

private:
    QString run(const QStringList &sets, const QStringList &names);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaced by init(); letting go of the old object deletes its folder with the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestGallery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Widths run from 100 to 106, all 50 high. The expected column width of 106px and the 40 by 20
    // boxed size rest on these numbers.
    for (int i = 0; i < 7; ++i)
        writeFile(path(QStringLiteral("p%1.gif").arg(i)), fixtures::gif(100 + i, 50));
}

// An unfinished run comes back as text instead of failing here, so a test can compare the
// messages. That text also passes any check that something is absent, so a test needs at least one
// check for something present.
QString TestGallery::run(const QStringList &sets, const QStringList &names)
{
    OptionSet options;
    apply(options, QStringList{QStringLiteral("OptPageStyle=1")} + sets);
    RecordingJobHost host(m_dir->path(), names);
    if (!OutputRun(options, host).run().finished())
        return QStringLiteral("(run ended: %1)").arg(host.scripted().askedTexts().join(u'|'));
    return host.resultText();
}

void TestGallery::pageShape()
{
    const QString page = run({QStringLiteral("TextTagTitle=旅の写真"), QStringLiteral("ChkAftTagName=1")},
                             {QStringLiteral("p0.gif"), QStringLiteral("p1.gif")});
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                                           "<title>旅の写真</title>\r\n")));
    QVERIFY(page.endsWith(QStringLiteral("</body>\r\n</html>")));
    QVERIFY(!page.contains(u"<table", Qt::CaseInsensitive));
    QCOMPARE(count(page, QStringLiteral("<figure>")), 2);
    QVERIFY(page.contains(QStringLiteral("<figure>\r\n<img src=\"./p0.gif\" width=\"100\" height=\"50\" alt=\"p0.gif\">\r\n"
                                         "<figcaption>p0.gif</figcaption>\r\n</figure>\r\n")));
    QVERIFY(page.contains(QStringLiteral("display: grid")));
    // No links, no viewer.
    QVERIFY(!page.contains(u"<a "));
    QVERIFY(!page.contains(u"<dialog"));
}

void TestGallery::lazyAfterTheFirstRow_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("eager");
    QTest::addColumn<QString>("columns");
    // With a table the column count is the typed one, so the images loaded at once are exactly the
    // first row.
    QTest::newRow("table of three per row")
        << QStringList{QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=3")} << 3
        << QStringLiteral("repeat(3, max-content)");
    QTest::newRow("one per row") << QStringList{QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=1")} << 1
                                 << QStringLiteral("repeat(1, max-content)");
    // As wide as the window: the widest image (106) and the gap (10) make 11 of a 1280-pixel row.
    QTest::newRow("no table") << QStringList{} << 7 << QStringLiteral("repeat(auto-fill, 106px)");
    // Four columns of 300 with their gaps of 10 take 1240 of the 1280 pixels and a fifth does not
    // fit, so p4 to p6 are lazy.
    QTest::newRow("boxed to 300 wide")
        << QStringList{QStringLiteral("ChkAbsSize=1"), QStringLiteral("TxtAbsWidth=300"), QStringLiteral("OptAspect=1")}
        << 4 << QStringLiteral("repeat(auto-fill, 300px)");
}

void TestGallery::lazyAfterTheFirstRow()
{
    QFETCH(QStringList, sets);
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << QStringLiteral("p%1.gif").arg(i);
    const QString page = run(sets, names);
    QFETCH(QString, columns);
    QVERIFY2(page.contains(u"grid-template-columns: " + columns + u';'), qPrintable(page.left(900)));
    const QStringList imgs = [&] {
        QStringList out;
        const QRegularExpression tag(QStringLiteral("<img [^>]*>"));
        for (auto it = tag.globalMatch(page); it.hasNext();)
            out << it.next().captured();
        return out;
    }();
    QCOMPARE(imgs.size(), 7);
    QFETCH(int, eager);
    for (int i = 0; i < 7; ++i) {
        // Compares both ways: an image of the first row must not be lazy, and a later one must be.
        QCOMPARE(imgs.at(i).contains(u"loading=\"lazy\""), i >= eager);
        QVERIFY(imgs.at(i).contains(QRegularExpression(QStringLiteral(" width=\"\\d+\" height=\"\\d+\""))));
    }
}

void TestGallery::namesEscaped()
{
    const QString name = QStringLiteral("it's \"x\" & <y>.gif");
    writeFile(path(name), fixtures::gif(10, 20));
    const QString page = run({QStringLiteral("ChkLink=1"), QStringLiteral("OptLinkFile=1"), QStringLiteral("ChkAftTagName=1")},
                             {name});
    // The apostrophe stays as it is because the attributes are in double quotes. The extension is
    // left off since the link ends in .jpg and the image in .gif.
    const QString escaped = QStringLiteral("it's &quot;x&quot; &amp; &lt;y&gt;");
    QVERIFY2(page.contains(u"<a href=\"./" + escaped + u".jpg\"><img src=\"./" + escaped
                           + u".gif\" width=\"10\" height=\"20\" alt=\"" + escaped + u".gif\"></a>"),
             qPrintable(page));
    QVERIFY(page.contains(u"<figcaption>" + escaped + u".gif</figcaption>"));
    QVERIFY(!page.contains(u"<y>"));
}

void TestGallery::linksAndViewer()
{
    const QStringList names{QStringLiteral("p0.gif"), QStringLiteral("p1.gif")};
    const QString plain = run({QStringLiteral("ChkLink=1"), QStringLiteral("TextLinkDir=./big/")}, names);
    QCOMPARE(count(plain, QStringLiteral("<a href=\"./big/p")), 2);
    QVERIFY(!plain.contains(u"<dialog"));
    QVERIFY(!plain.contains(u"<script"));

    const QString viewer = run({QStringLiteral("ChkLink=1"), QStringLiteral("ChkJavaView=1"),
                                QStringLiteral("TxtJVBGImage=bg \"1\".gif")},
                               names);
    // The links stay links; the script only takes them over.
    QCOMPARE(count(viewer, QStringLiteral("<a href=\"./p")), 2);
    QCOMPARE(count(viewer, QStringLiteral("<dialog id=\"viewer\"")), 1);
    QVERIFY(viewer.contains(u"showModal()"));
    QVERIFY(viewer.contains(u"'ArrowRight'"));
    QVERIFY(viewer.contains(u"'ArrowLeft'"));
    // In CSS a quote inside a string is written as \22, and the space after it ends the hex
    // digits. Without that space, \22 followed by 1 would be read as the single escape \221.
    QVERIFY(viewer.contains(u"url(\"bg \\22 1\\22 .gif\")"));
    QVERIFY(viewer.indexOf(u"<dialog") > viewer.lastIndexOf(u"</figure>"));
}

void TestGallery::splitGrids()
{
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << QStringLiteral("p%1.gif").arg(i);
    const QString page = run({QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=2"), QStringLiteral("ChkTblApart=1"),
                              QStringLiteral("TextTblApart=4")},
                             names);
    QCOMPARE(count(page, QStringLiteral("<div class=\"gallery\">")), 2);
    QCOMPARE(count(page, QStringLiteral("</div>")), 2);
    // Seven images split after four give grids of four and three, so four figures stand before the
    // second grid opens.
    const qsizetype second = page.lastIndexOf(u"<div class=\"gallery\">");
    QCOMPARE(count(page.left(second), QStringLiteral("<figure>")), 4);
}

// A table number is a text box: what is typed there goes into the style only as a number.
void TestGallery::typedNumbersNeverReachTheStyle()
{
    const QString page = run({QStringLiteral("ChkTable=1"), QStringLiteral("TextBorder=3;}</style><script>"),
                              QStringLiteral("TextCellPad=4"), QStringLiteral("TextCellSpace=x"),
                              QStringLiteral("TxtBGImage=a</style>.gif")},
                             {QStringLiteral("p0.gif")});
    // The one match is the page's own closing tag; neither the border text nor the background file
    // name may add another.
    QCOMPARE(count(page, QStringLiteral("</style>")), 1);
    QVERIFY(!page.contains(u"<script"));
    // "4" is kept as a number, while the border text and the "x" for the spacing both come out as
    // 0.
    QVERIFY(page.contains(u"padding: 4px; border: 0px outset"));
    QVERIFY(page.contains(u"gap: 0px;"));
}

// The options are checked as for the other page, before any image is read.
void TestGallery::sameChecksAsThePage()
{
    // Messages are joined with '|', so an exact match also shows that this was the only one asked.
    QCOMPARE(run({QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=x")}, {QStringLiteral("p0.gif")}),
             QStringLiteral("(run ended: 横に並べる画像数が数値ではありません。\r\n有効な値に設定しなおしてください)"));
    // p0.gif is 100 by 50, so fitting it into 40 by 40 scales by 0.4 and gives 40 by 20, with its
    // proportions kept.
    const QString boxed = run({QStringLiteral("ChkAbsSize=1"), QStringLiteral("TxtAbsWidth=40"), QStringLiteral("TxtAbsHeight=40")},
                              {QStringLiteral("p0.gif")});
    QVERIFY(boxed.contains(u"width=\"40\" height=\"20\""));
}

QTEST_GUILESS_MAIN(TestGallery)
#include "TestGallery.moc"
