/*
 * Runs OutputRun against a RecordingJobHost, which supplies a folder, a file list and scripted
 * answers, and records the log, the page, the progress and the prompts. For each test and data
 * row, init makes a new folder with a.gif (320x240) and b.jpg (640x480). A test applies its
 * options as "Name=Value" texts, sets the selection and queues its answers before calling run(),
 * then compares what the host recorded and what is on disk. Pages and logs are compared with CRLF
 * line ends, built by crlfLines from separate lines.
 */
#include "common/RecordingJobHost.h"
#include "common/Lines.h"

#include "generate/LinkViewer.h"
#include "generate/OutputMessages.h"
#include "generate/OutputRun.h"

#include <QtTest>

#include <unistd.h>
#include "common/FormatFixtures.h"
#include "common/ImageFixtures.h"
#include "common/WriteFile.h"

using namespace sorvane;

// earlyEnds_data has a column of this type, and QTest carries column values through QVariant.
Q_DECLARE_METATYPE(sorvane::Answer)

namespace {

using fixtures::gif;

using fixtures::jpeg;

// "Name=Value" as the command line takes it, through the setters so the fragments follow.
void apply(OptionSet &options, const QStringList &sets)
{
    for (const QString &set : sets) {
        // The first equals sign splits name from value, so a value may contain further ones.
        const qsizetype eq = set.indexOf(u'=');
        const std::optional<Option> option = optionByName(set.left(eq));
        // A failing check returns from this helper alone. The calling test is marked as failed but
        // carries on with the options set so far.
        QVERIFY2(option, qPrintable(set));
        // Text options take the value as typed, while the others go through toInt, which gives 0
        // for text that isn't a number.
        const auto result = isTextOption(*option) ? options.setText(*option, set.mid(eq + 1))
                                                  : options.setValue(*option, set.mid(eq + 1).toInt());
        // A value the option refuses fails here with the full setting in the message, instead of
        // showing up later as an odd page.
        QVERIFY2(result != OptionSet::SetResult::Rejected, qPrintable(set));
    }
}

// One file of each kind the option for all formats adds, with names that say otherwise or
// nothing where that is the point.
void writeFormatFiles(const QString &folder)
{
    using namespace fixtures;
    // shot.jpg holds a PNG and text.png holds plain text, so reading by name and reading by
    // content give different results. h.HEIC carries a rotation, b.bmp a negative height and i.ico
    // a 0x0 entry. wide.svg has a viewBox but no size, and nosize.svg has neither. allFormats_data
    // lists the size expected for each of these.
    const QList<std::pair<const char *, QByteArray>> files{
        {"p.png", png(16, 8)},
        {"shot.jpg", png(33, 22)},
        {"w.WebP", webpLossless(20, 10)},
        {"a.avif", heif(ftyp("avif", {"mif1", "avif"}), 1, {{1, {1}}}, {ispe(40, 30)})},
        {"h.HEIC", heif(ftyp("heic", {"mif1", "heic"}), 1, {{1, {1, 2}}}, {ispe(64, 48), irot(1)})},
        {"x.jxl", jxlCodestream(64, 32)},
        {"s.svg", svg("width=\"120\" height=\"60\"")},
        {"nosize.svg", svg("")},
        {"wide.svg", svg("viewBox=\"0 0 40 10\"")},
        {"b.bmp", bmp(40, 24, -12)},
        {"i.ico", ico({{16, 16}, {0, 0}})},
        {"text.png", "not an image, only text\r\n"},
        {"empty.webp", {}},
    };
    for (const auto &[name, bytes] : files)
        writeFile(folder + u'/' + QString::fromLatin1(name), bytes);
}

// Returns the page from the BODY tag on, so that a test can compare it without repeating the head.
// The head must end in an empty line, as the search text includes it.
QString body(const QString &page)
{
    const QString headEnd = QStringLiteral("</HEAD>\r\n\r\n");
    return page.mid(page.indexOf(headEnd) + headEnd.size());
}

} // namespace

class TestOutputRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultPage();
    void imageBlocks_data();
    void imageBlocks();
    void unsafeNames();
    void logAndProgress();
    void skippedFilesTakeNoCell();
    void earlyEnds_data();
    void earlyEnds();
    void questionsAnsweredYes();
    void outputOverAnInput_data();
    void outputOverAnInput();
    void failedWrite_data();
    void failedWrite();
    void moreThanAThousandImages();
    void allFormats_data();
    void allFormats();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives a full path inside the current test folder, so it can be called only after init has
    // made m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestOutputRun::init()
{
    // The old folder is removed as the pointer is replaced. A page left by an earlier row would
    // otherwise bring up the overwrite question in the next one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Both images have a 4:3 shape, so scaling them to the same width gives the same height.
    writeFile(path(QStringLiteral("a.gif")), gif(320, 240));
    writeFile(path(QStringLiteral("b.jpg")), jpeg(640, 480));
}

void TestOutputRun::defaultPage()
{
    OptionSet options;
    apply(options, {QStringLiteral("TextTagTitle=旅の写真"), QStringLiteral("TxtOutHTML=index.html")});
    RecordingJobHost host(m_dir->path(), {QStringLiteral("a.gif"), QStringLiteral("b.jpg")});

    QVERIFY(OutputRun(options, host).run().finished());

    const QString expected = crlfLines({
        u"<HTML>", u"<HEAD>", u"<TITLE>", u"旅の写真", u"</TITLE>", u"", u"</HEAD>", u"", u"<BODY>", u"", u"", u"",
        uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
        uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
        u"", u"", u"", u"</BODY>", u"</HTML>",
    });
    QCOMPARE(host.resultText(), expected);
    // The page reaches the host in one piece, not image by image.
    QCOMPARE(host.resultSets(), 1);
    // index.html doesn't exist yet, so there is nothing to ask about.
    QVERIFY(host.scripted().asked().isEmpty());

    QFile file(path(QStringLiteral("index.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The page text itself stops at </HTML>, and the file gets a final line end on top, in UTF-8.
    QCOMPARE(file.readAll(), (expected + u"\r\n").toUtf8());

    // The file-name ALT stays as the last image left it.
    QCOMPARE(options.altAttr(), QStringLiteral(" ALT=\"b.jpg\""));
}

void TestOutputRun::imageBlocks_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain link to the image itself")
        << textList({u"ChkLink=1"}) << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<A HREF="./a.gif">)",
                      uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      u"</A>",
                      uR"(<A HREF="./b.jpg">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
                      u"</A>",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
    // TextLinkDir goes in front of the link target alone, while the image source keeps its own
    // "./". The BR stays on the image's line and the file name follows on the next, both inside
    // the link.
    QTest::newRow("link to a page of the same name, file name after the tag")
        << textList({u"ChkLink=1", u"OptLinkFile=3", u"TextLinkExt=html", u"TextLinkDir=pages/", u"ChkAftTagName=1",
                       u"OptAfterImgTag=1"})
        << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<A HREF="pages/a.html">)",
                      uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0"><BR>)",
                      u"a.gif",
                      u"</A>",
                      uR"(<A HREF="pages/b.html">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0"><BR>)",
                      u"b.jpg",
                      u"</A>",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
    // Two images per row put both in one TR, with a cell change between them. Mode 1 changes a.gif
    // to a.jpg in the link and leaves b.jpg as it was. After the table come two empty lines, where
    // a page without one has three.
    QTest::newRow("links in a table")
        << textList({u"ChkTable=1", u"TextRowImages=2", u"ChkLink=1", u"OptLinkFile=1", u"OptTblAlign=2"}) << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<TABLE BORDER="5" CELLPADDING="0" CELLSPACING="5">)",
                      uR"(    <TR ALIGN="RIGHT"><TD>)",
                      uR"(        <A HREF="./a.jpg">)",
                      uR"(        <IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      u"        </A>",
                      u"        </TD><TD>",
                      uR"(        <A HREF="./b.jpg">)",
                      uR"(        <IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
                      u"        </A>",
                      u"        </TD>",
                      u"    </TR>",
                      u"</TABLE>",
                      u"", u"", u"</BODY>", u"</HTML>"});
    // The button takes the place of the anchor but still uses the link's extension, so b.jpg opens
    // b.gif. The raw strings need the ~ delimiter because the text contains a parenthesis followed
    // by a quote, which would end a plain one.
    QTest::newRow("viewer with a caption")
        << textList({u"ChkLink=1", u"ChkJavaView=1", u"TxtJavaButton=拡大", u"OptLinkFile=2"}) << true
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      uR"~(<FORM METHOD="post"><INPUT TYPE="button" VALUE="拡大" onClick="ImgView('a.gif')"></FORM>)~",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
                      uR"~(<FORM METHOD="post"><INPUT TYPE="button" VALUE="拡大" onClick="ImgView('b.gif')"></FORM>)~",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
    // One image per row closes and opens a TR around each image. ChkTblAlign=0 drops the ALIGN
    // attribute from the row instead of leaving it empty.
    QTest::newRow("viewer without a caption, in a table, no row align")
        << textList({u"ChkLink=1", u"ChkJavaView=1", u"ChkTable=1", u"TextRowImages=1", u"ChkTblAlign=0"}) << true
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<TABLE BORDER="5" CELLPADDING="0" CELLSPACING="5">)",
                      u"    <TR><TD>",
                      uR"(        <IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      uR"~(        <FORM METHOD="post"><INPUT TYPE="button" VALUE="a.gif" onClick="ImgView(this.value)"></FORM>)~",
                      u"        </TD>",
                      u"    </TR>",
                      u"    <TR><TD>",
                      uR"(        <IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
                      uR"~(        <FORM METHOD="post"><INPUT TYPE="button" VALUE="b.jpg" onClick="ImgView(this.value)"></FORM>)~",
                      u"        </TD>",
                      u"    </TR>",
                      u"</TABLE>",
                      u"", u"", u"</BODY>", u"</HTML>"});
    // The viewer depends on ChkLink and table splitting on ChkTable. With neither of those set,
    // both options are ignored and the page is the plain one.
    QTest::newRow("viewer ticked without links: no script, no buttons")
        << textList({u"ChkJavaView=1", u"ChkTblApart=1"}) << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
    // Header and footer take the place of the middle one of the three empty lines, and like the
    // text after the tag they go in as typed, without escaping. ChkDQwh=0 removes the quotes
    // around WIDTH and HEIGHT but not those of the other attributes.
    QTest::newRow("other attributes, background, header and footer")
        << textList({u"OptAlign=2", u"OptAfterImgTag=4", u"TextAfterImgTag=&nbsp;", u"ChkDQwh=0", u"OptAlt=2",
                       u"OptBorder=0", u"TextImgDir=", u"TxtBGImage=bg.jpg", u"TxtHeader=<H1>Top</H1>",
                       u"TxtFooter=<HR>"})
        << false
        << crlfLines({uR"(<BODY BACKGROUND="bg.jpg">)", u"", u"<H1>Top</H1>", u"",
                      uR"(<IMG SRC="a.gif" WIDTH=320 HEIGHT=240 ALT="Image" ALIGN="MIDDLE">&nbsp;)",
                      uR"(<IMG SRC="b.jpg" WIDTH=640 HEIGHT=480 ALT="Image" ALIGN="MIDDLE">&nbsp;)",
                      u"", u"<HR>", u"", u"</BODY>", u"</HTML>"});
    // These texts end up inside attributes, so unlike the header and footer their quotes are
    // escaped.
    QTest::newRow("quotes typed into the ALT and BORDER texts")
        << textList({u"OptAlt=3", u"TxtAlt=a\"b", u"OptBorder=1", u"TxtBorder=1\""}) << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a&quot;b" BORDER="1&quot;">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="a&quot;b" BORDER="1&quot;">)",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
    // The width sets the scale for these landscape images: 100 * 240 / 320 = 75, and likewise 100
    // * 480 / 640 = 75. OptAlt=0 leaves out the ALT attribute altogether.
    QTest::newRow("absolute size within a box")
        << textList({u"ChkAbsSize=1", u"TxtAbsWidth=100", u"TxtAbsHeight=50.5", u"OptAlt=0"}) << false
        << crlfLines({u"<BODY>", u"", u"", u"",
                      uR"(<IMG SRC="./a.gif" WIDTH="100" HEIGHT="75" BORDER="0">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="100" HEIGHT="75" BORDER="0">)",
                      u"", u"", u"", u"</BODY>", u"</HTML>"});
}

void TestOutputRun::imageBlocks()
{
    QFETCH(QStringList, sets);
    QFETCH(bool, script);
    QFETCH(QString, expected);

    OptionSet options;
    apply(options, sets);
    RecordingJobHost host(m_dir->path(), {QStringLiteral("a.gif"), QStringLiteral("b.jpg")});
    QVERIFY(OutputRun(options, host).run().finished());

    QCOMPARE(body(host.resultText()), expected);
    // The title is the default one, since none of the rows sets TextTagTitle.
    const QString head = crlfLines({u"<HTML>", u"<HEAD>", u"<TITLE>", u"Image Collection", u"</TITLE>", u"", u""});
    // The arguments are the default background, border, padding, spacing and image folder. A row
    // that turns the script on must therefore leave those options alone.
    const QString viewerScript = script
        ? ViewerScript(QString(), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("./"))
        : QString();
    // The script belongs between the title and the end of the head. The text stops at "<BODY"
    // without the bracket because one row adds a BACKGROUND attribute.
    QVERIFY(host.resultText().startsWith(head + viewerScript + u"</HEAD>\r\n\r\n<BODY"));
}

void TestOutputRun::unsafeNames()
{
    // The name holds the characters that matter to HTML and to a script string in single quotes,
    // so one file covers both kinds of escaping.
    const QString name = QStringLiteral("it's \"x\" & <y>.gif");
    writeFile(path(name), gif(10, 20));
    OptionSet options;
    apply(options, {QStringLiteral("ChkLink=1"), QStringLiteral("OptLinkFile=1")});
    RecordingJobHost host(m_dir->path(), {name});
    QVERIFY(OutputRun(options, host).run().finished());
    // In attributes with double quotes the apostrophe can stay, while the quote, ampersand and
    // angle brackets become references in HREF, SRC and ALT alike.
    QVERIFY(host.resultText().contains(crlfLines({
        uR"(<A HREF="./it's &quot;x&quot; &amp; &lt;y&gt;.jpg">)",
        uR"(<IMG SRC="./it's &quot;x&quot; &amp; &lt;y&gt;.gif" WIDTH="10" HEIGHT="20" ALT="it's &quot;x&quot; &amp; &lt;y&gt;.gif" BORDER="0">)",
        u"</A>",
    })));

    // The link options from above are still set, so this adds the viewer to them. The second run
    // uses the same host, and the log checked below holds one line for the file, not two, because
    // a run starts its log afresh.
    apply(options, {QStringLiteral("ChkJavaView=1"), QStringLiteral("TxtJavaButton=見る")});
    QVERIFY(OutputRun(options, host).run().finished());
    QVERIFY(host.resultText().contains(
        uR"~(<INPUT TYPE="button" VALUE="見る" onClick="ImgView('it\'s &quot;x&quot; &amp; &lt;y&gt;.jpg')">)~"));
    // The log shows the name as it is on disk.
    QCOMPARE(host.log(), QString(name + u": GIF file :(10X20)\r\n"));
}

void TestOutputRun::logAndProgress()
{
    writeFile(path(QStringLiteral("b.JPG")), jpeg(30, 40));
    writeFile(path(QStringLiteral("c.jpeg")), jpeg(50, 60));
    // d.png holds a valid GIF, yet its name rules it out before the content is read.
    writeFile(path(QStringLiteral("d.png")), gif(1, 1));
    // The mixed-case .Jpg is not accepted while all formats are off, although .jpg and .JPG are.
    writeFile(path(QStringLiteral("e.Jpg")), jpeg(1, 1));
    // An extension in the middle of the name is enough for a candidate.
    writeFile(path(QStringLiteral("x.gif.txt")), gif(7, 8));
    // The name promises a GIF, so JPEG content makes it an unknown file.
    writeFile(path(QStringLiteral("y.gif")), jpeg(9, 9));
    writeFile(path(QStringLiteral("z.gif")), QByteArray());
    writeFile(path(QStringLiteral("photo.gif")), gif(300, 200));

    OptionSet options;
    apply(options, {QStringLiteral("ChkAbsSize=1"), QStringLiteral("TxtAbsWidth=120"), QStringLiteral("TxtAbsHeight=120")});
    RecordingJobHost host;
    const QStringList entries = textList({u"a.gif", u"b.JPG", u"c.jpeg", u"d.png", u"e.Jpg", u"x.gif.txt", u"y.gif", u"z.gif",
                              u"gone.jpg", u"not-selected.gif", u"photo.gif"});
    // The flags run parallel to entries. Index 9 is not-selected.gif, which doesn't exist on disk
    // and must leave no line in the log.
    QList<bool> selected(entries.size(), true);
    selected[9] = false;
    host.setSelection(m_dir->path(), entries, selected);
    host.setLog(QStringLiteral("old log\r\n"));

    QVERIFY(OutputRun(options, host).run().finished());

    // Names without a usable extension are reported first, before the images are read in list
    // order. Sizes scale up as well as down to 120: 30x40 becomes 90x120, since 30 * 120 / 40 =
    // 90, and 300x200 becomes 120x80. A missing file gets the same message as an empty one.
    QCOMPARE(host.log(), crlfLines({
        u"d.png: Unknown format. Skipped...",
        u"e.Jpg: Unknown format. Skipped...",
        u"a.gif: GIF file :(120X90)",
        u"b.JPG: JPG file :(90X120)",
        u"c.jpeg: JPG file :(100X120)",
        u"x.gif.txt: GIF file :(105X120)",
        u"y.gif: Unknown file. Skipped...",
        u"z.gif: Enpty file. Skipped...",
        u"gone.jpg: Enpty file. Skipped...",
        u"photo.gif: GIF file :(120X80)",
        u"",
    }));
    // Of the eleven entries, d.png and e.Jpg fail by name and one is not selected, which leaves
    // eight. Files skipped later, such as y.gif, still count.
    const int candidates = 8;
    QCOMPARE(host.progressMaximum(), 2 * candidates);
    QList<int> steps;
    for (int i = 0; i <= 2 * candidates; ++i)
        steps.append(i);
    // Progress goes from 0 to 16 one step at a time, so a skipped file has to advance it by its
    // two steps too, or the bar would stop short.
    QCOMPARE(host.progressHistory(), steps);
    QCOMPARE(host.progressCaption(), OutputMessages::processingDone());
    // Eight candidates less y.gif, z.gif and gone.jpg leave five images.
    QCOMPARE(host.resultText().count(QStringLiteral("<IMG ")), 5);
}

void TestOutputRun::skippedFilesTakeNoCell()
{
    writeFile(path(QStringLiteral("c.gif")), gif(1, 2));
    writeFile(path(QStringLiteral("empty.gif")), QByteArray());
    writeFile(path(QStringLiteral("bad.jpg")), QByteArray("not an image"));
    OptionSet options;
    apply(options, {QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=2"), QStringLiteral("OptAlt=0"),
                    QStringLiteral("OptBorder=0"), QStringLiteral("ChkDQwh=0")});
    // One unreadable file comes before the first image and one between the first two. a.gif and
    // b.jpg must still share a row, and c.gif begins the next.
    RecordingJobHost host(m_dir->path(), textList({u"empty.gif", u"a.gif", u"bad.jpg", u"b.jpg", u"c.gif"}));
    QVERIFY(OutputRun(options, host).run().finished());
    QCOMPARE(body(host.resultText()),
             crlfLines({u"<BODY>", u"", u"", u"",
                        uR"(<TABLE BORDER="5" CELLPADDING="0" CELLSPACING="5">)",
                        uR"(    <TR ALIGN="CENTER"><TD>)",
                        u"        <IMG SRC=\"./a.gif\" WIDTH=320 HEIGHT=240>",
                        u"        </TD><TD>",
                        u"        <IMG SRC=\"./b.jpg\" WIDTH=640 HEIGHT=480>",
                        u"        </TD>",
                        u"    </TR>",
                        uR"(    <TR ALIGN="CENTER"><TD>)",
                        u"        <IMG SRC=\"./c.gif\" WIDTH=1 HEIGHT=2>",
                        u"        </TD>",
                        u"    </TR>",
                        u"</TABLE>",
                        u"", u"", u"</BODY>", u"</HTML>"}));

    // Every file skipped: the table start is closed straight away, split or not.
    apply(options, {QStringLiteral("ChkTblApart=1"), QStringLiteral("TextTblApart=2")});
    // The split interval equals the two images per row, so it is a multiple and no question comes
    // up.
    host.setSelection(m_dir->path(), textList({u"empty.gif", u"bad.jpg"}), {true, true});
    QVERIFY(OutputRun(options, host).run().finished());
    QCOMPARE(body(host.resultText()),
             crlfLines({u"<BODY>", u"", u"", u"",
                        uR"(<TABLE BORDER="5" CELLPADDING="0" CELLSPACING="5">)",
                        u"</TABLE>",
                        u"", u"", u"</BODY>", u"</HTML>"}));
}

void TestOutputRun::earlyEnds_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("message");
    // Buttons and icon travel as plain numbers, since of these enums Answer is the one declared as
    // a metatype here.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("log");

    const QStringList images = textList({u"a.gif", u"b.jpg"});
    const int ok = int(Buttons::Ok);
    const int none = int(Icon::None);
    const int question = int(Icon::Question);
    // An empty log means that the run had already cleared the old one when it stopped.
    const QString cleared;
    const QString table = QStringLiteral("ChkTable=1");
    const QString split = QStringLiteral("ChkTblApart=1");

    QTest::newRow("no candidates") << QStringList{} << textList({u"d.png", u"e.Jpg"}) << Answer::Ok
                                   << OutputMessages::noCandidates() << ok << none
                                   << QStringLiteral("d.png: Unknown format. Skipped...\r\n"
                                                     "e.Jpg: Unknown format. Skipped...\r\n");
    QTest::newRow("nothing selected") << QStringList{} << QStringList{} << Answer::Ok
                                      << OutputMessages::noCandidates() << ok << none << cleared;
    // Each message says what is wrong with the text: zero, not a number, below one, too large.
    const QString again = QStringLiteral("\r\n有効な値に設定しなおしてください");
    const QString rowZero = OutputMessages::rowImagesInvalid();
    const QString rowNotANumber = u"横に並べる画像数が数値ではありません。" + again;
    const QString rowNotPositive = u"横に並べる画像数が１以上の整数ではありません。" + again;
    const QString rowTooLarge = u"横に並べる画像数が大きすぎます。" + again;
    // 0.5 gets the same message as 0, while a negative number has one of its own. 3x is not a
    // number because the whole text must parse, and 1e12 does parse but is out of range.
    const std::pair<const char *, QString> rowTexts[] = {{"", rowZero},           {"0", rowZero},
                                                         {"0.5", rowZero},        {"-3", rowNotPositive},
                                                         {"abc", rowNotANumber},  {"3x", rowNotANumber},
                                                         {"1e12", rowTooLarge}};
    for (const auto &[rows, message] : rowTexts) {
        // The d.png line in the expected log shows that the file names are sorted before the row
        // count is checked.
        QTest::addRow("images per row \"%s\"", rows)
            << QStringList{table, u"TextRowImages=" + QString::fromUtf8(rows)} << textList({u"a.gif", u"d.png"})
            << Answer::Ok << message << ok << none << QStringLiteral("d.png: Unknown format. Skipped...\r\n");
    }
    const QString intervalBelowOne = OutputMessages::splitIntervalInvalid();
    const QString intervalNotANumber = u"Tableを分離する個数間隔が数値ではありません。" + again;
    const QString intervalTooLarge = u"Tableを分離する個数間隔が大きすぎます。" + again;
    // Unlike the row count, the interval has one message for empty, zero and negative texts.
    const std::pair<const char *, QString> intervalTexts[] = {{"", intervalBelowOne},
                                                              {"0", intervalBelowOne},
                                                              {"-6", intervalBelowOne},
                                                              {"x", intervalNotANumber},
                                                              {"9999999999", intervalTooLarge}};
    for (const auto &[interval, message] : intervalTexts) {
        QTest::addRow("split interval \"%s\"", interval)
            << QStringList{table, split, u"TextTblApart=" + QString::fromUtf8(interval)} << images << Answer::Ok
            << message << ok << none << cleared;
    }
    // Four is no multiple of the default number of images per row. That is a question and not an
    // error, so the run ends because of the No.
    QTest::newRow("split not a multiple of the row, answered No")
        << QStringList{table, split, QStringLiteral("TextTblApart=4")} << images << Answer::No << OutputMessages::splitNotMultipleOfRow()
        << int(Buttons::YesNo) << question << cleared;
    QTest::newRow("absolute width not a number")
        << textList({u"ChkAbsSize=1", u"TxtAbsWidth=abc"}) << images << Answer::Ok
        << OutputMessages::absoluteWidthInvalid() << ok << none << cleared;
    QTest::newRow("absolute height empty")
        << textList({u"ChkAbsSize=1", u"TxtAbsHeight="}) << images << Answer::Ok
        << OutputMessages::absoluteHeightInvalid() << ok << none << cleared;
    // Here 1e12 is also read as a number and turned down for its size, with a message other than
    // the one for abc.
    QTest::newRow("absolute width too large")
        << textList({u"ChkAbsSize=1", u"TxtAbsWidth=1e12"}) << images << Answer::Ok
        << u"絶対指定の Width の値が大きすぎます。" + again << ok << none << cleared;
    // The old log is still there, so this question comes before the run clears anything. No and
    // Cancel have the same effect on the run.
    QTest::newRow("existing output file, answered No")
        << textList({u"TxtOutHTML=old.html"}) << images << Answer::No << OutputMessages::overwriteQuestion()
        << int(Buttons::YesNoCancel) << question << QStringLiteral("old log\r\n");
    QTest::newRow("existing output file, answered Cancel")
        << textList({u"TxtOutHTML=old.html"}) << images << Answer::Cancel << OutputMessages::overwriteQuestion()
        << int(Buttons::YesNoCancel) << question << QStringLiteral("old log\r\n");
}

void TestOutputRun::earlyEnds()
{
    QFETCH(QStringList, sets);
    QFETCH(QStringList, entries);
    QFETCH(Answer, answer);
    QFETCH(QString, message);
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(QString, log);

    // The file is written for all rows, but it stands in the way only where TxtOutHTML names it.
    writeFile(path(QStringLiteral("old.html")), "old page\r\n");
    OptionSet options;
    apply(options, sets);
    RecordingJobHost host(m_dir->path(), entries);
    host.setLog(QStringLiteral("old log\r\n"));
    // This call already counts as one setting of the result, which is why resultSets() must still
    // be 1 after a run that ends early.
    host.setResultText(QStringLiteral("old page"));
    // One answer is queued because each row expects exactly one prompt.
    host.scripted().queue(answer);

    QVERIFY(!OutputRun(options, host).run().finished());

    QCOMPARE(host.scripted().asked().size(), 1);
    const Prompt &prompt = host.scripted().asked().first();
    QCOMPARE(prompt.text, message);
    QCOMPARE(int(prompt.buttons), buttons);
    QCOMPARE(int(prompt.icon), icon);
    QCOMPARE(host.log(), log);
    QCOMPARE(host.resultText(), QStringLiteral("old page"));
    QCOMPARE(host.resultSets(), 1);
    // The checks come before the progress display starts, so neither a step nor a caption may have
    // been recorded.
    QVERIFY(host.progressHistory().isEmpty());
    QVERIFY(host.progressCaption().isEmpty());
    QFile file(path(QStringLiteral("old.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old page\r\n"));
}

void TestOutputRun::questionsAnsweredYes()
{
    writeFile(path(QStringLiteral("old.html")), "old page\r\n");
    writeFile(path(QStringLiteral("c.gif")), gif(5, 5));
    OptionSet options;
    // An interval of 3 with 2 images per row is not a multiple, so this run has two questions to
    // ask.
    apply(options, {QStringLiteral("TxtOutHTML=old.html"), QStringLiteral("ChkTable=1"), QStringLiteral("TextRowImages=2"),
                    QStringLiteral("ChkTblApart=1"), QStringLiteral("TextTblApart=3")});
    RecordingJobHost host(m_dir->path(), textList({u"a.gif", u"b.jpg", u"c.gif"}));
    // One Yes is for the overwrite question and one for the split.
    host.scripted().queue(Answer::Yes);
    host.scripted().queue(Answer::Yes);

    QVERIFY(OutputRun(options, host).run().finished());

    // The overwrite question comes first, so refusing it ends the run before the table settings
    // are looked at.
    QCOMPARE(host.scripted().askedTexts(),
             QStringList({OutputMessages::overwriteQuestion(), OutputMessages::splitNotMultipleOfRow()}));
    QCOMPARE(host.scripted().asked().first().caption, OutputMessages::overwriteCaption());
    // The defaults differ: Yes for replacing the file, No for an uneven split.
    QCOMPARE(host.scripted().asked().first().defaultButton, Answer::Yes);
    QCOMPARE(host.scripted().asked().last().defaultButton, Answer::No);
    // c.gif is the first cell of the second row, so the split after three images falls inside a
    // row and the table closes right behind that cell.
    QVERIFY(host.resultText().contains(QStringLiteral("        </TD></TABLE>\r\n")));
    QFile file(path(QStringLiteral("old.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (host.resultText() + u"\r\n").toUtf8());
}

void TestOutputRun::outputOverAnInput_data()
{
    QTest::addColumn<QString>("outputName");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<bool>("allFormats");
    QTest::addColumn<bool>("refused");

    const QStringList entries = textList({u"a.gif", u"b.jpg", u"notes.txt", u"c.gif", u"old.html", u"logo.SVG"});
    // The flags run parallel to entries: the first three are selected, while c.gif, old.html and
    // logo.SVG are merely in the list.
    const QList<bool> selected{true, true, true, false, false, false};
    QTest::newRow("a selected image") << "b.jpg" << entries << selected << false << true;
    // The output name must be resolved before it is compared, because as text it matches no entry.
    QTest::newRow("a selected image spelt another way") << "./sub/../b.jpg" << entries << selected << false << true;
    QTest::newRow("a selected file without an image extension") << "notes.txt" << entries << selected << false << true;
    // An image in the folder's list is protected even when it isn't part of this page.
    QTest::newRow("an image in the list, not selected") << "c.gif" << entries << selected << false << true;
    QTest::newRow("a symlink to a selected image") << "link.html" << entries << selected << false << true;
    // A hard link is a second name for the same file and resolves to itself, so comparing resolved
    // paths would not find the match.
    QTest::newRow("a hard link to a selected image") << "hard.html" << entries << selected << false << true;
    // Replacing a page from an earlier run is the normal case, so being in the list is not enough
    // for a refusal.
    QTest::newRow("a page in the list, not selected, may be replaced") << "old.html" << entries << selected << false << false;
    // The same file counts as an image or not depending on ChkAllFormats, as this row and the next
    // show.
    QTest::newRow("an SVG in the list is no image to the GIF/JPEG job") << "logo.SVG" << entries << selected << false << false;
    QTest::newRow("an SVG in the list, with the option for all formats") << "logo.SVG" << entries << selected << true << true;
}

// Whatever the answer to the overwrite question, an input is never replaced by the page.
void TestOutputRun::outputOverAnInput()
{
    QFETCH(QString, outputName);
    QFETCH(QStringList, entries);
    QFETCH(QList<bool>, selected);
    QFETCH(bool, allFormats);
    QFETCH(bool, refused);

    // The folder has to exist for "./sub/../b.jpg" to lead to a file on disk.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    // Each file holds its own name as content, so a page written over it is easy to tell.
    for (const char *name : {"notes.txt", "c.gif", "old.html", "logo.SVG"})
        writeFile(path(QString::fromUtf8(name)), QByteArray(name));
    QVERIFY(QFile::link(path(QStringLiteral("b.jpg")), path(QStringLiteral("link.html"))));
    // The system call wants the path in the file system's encoding and returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("b.jpg"))).constData(),
                    QFile::encodeName(path(QStringLiteral("hard.html"))).constData()),
             0);
    // The bytes are kept from before the run, to be compared with all three names of the file
    // afterwards.
    QFile original(path(QStringLiteral("b.jpg")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray image = original.readAll();
    original.close();

    OptionSet options;
    apply(options, {u"TxtOutHTML=" + outputName, u"ChkAllFormats="_qs + (allFormats ? u'1' : u'0')});
    RecordingJobHost host;
    host.setSelection(m_dir->path(), entries, selected);
    host.setLog(QStringLiteral("old log\r\n"));
    // The answers are Yes, so a run that merely asked would go ahead and the damage would show in
    // the comparisons below.
    host.scripted().queue(Answer::Yes);
    host.scripted().queue(Answer::Yes);

    QCOMPARE(OutputRun(options, host).run().finished(), !refused);

    const Prompt &prompt = host.scripted().asked().first();
    // The refused outputs exist on disk as well, so the refusal has to come in place of the
    // overwrite question, not after it.
    QCOMPARE(prompt.text, refused ? OutputMessages::outputIsAnInput(path(outputName)) : OutputMessages::overwriteQuestion());
    // The rest checks that a refusal left everything untouched, which doesn't apply to a run that
    // may replace its target.
    if (!refused)
        return;
    QCOMPARE(host.scripted().asked().size(), 1);
    QCOMPARE(prompt.icon, Icon::Exclamation);
    QCOMPARE(prompt.buttons, Buttons::Ok);
    // The refusal comes before the log is cleared and before a page is built, so the host keeps
    // what it had.
    QCOMPARE(host.log(), QStringLiteral("old log\r\n"));
    QCOMPARE(host.resultSets(), 0);
    // These are three names of one image, so writing through the symlink or the hard link would
    // have changed b.jpg too.
    for (const char *name : {"b.jpg", "link.html", "hard.html"}) {
        QFile file(path(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), image);
    }
    QFile notes(path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("notes.txt"));
}

void TestOutputRun::failedWrite_data()
{
    QTest::addColumn<QString>("outputName");
    // The missing folder is not created for the page, so the write fails.
    QTest::newRow("folder missing") << QStringLiteral("missing/out.html");
    QTest::newRow("name of a folder") << QStringLiteral("sub");
}

void TestOutputRun::failedWrite()
{
    QFETCH(QString, outputName);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    OptionSet options;
    apply(options, {u"TxtOutHTML=" + outputName});
    RecordingJobHost host(m_dir->path(), {QStringLiteral("a.gif")});
    // The row naming a folder finds something already there, while the row with the missing folder
    // may leave this answer unused.
    host.scripted().queue(Answer::Yes); // replace what is there, if asked

    QVERIFY(!OutputRun(options, host).run().finished());

    // The failure message is the last prompt, because another question may come before it.
    const Prompt &prompt = host.scripted().asked().last();
    // The text continues after the path, so only its beginning is compared.
    QVERIFY2(prompt.text.startsWith(QStringLiteral("出力HTMLファイルを書き込めませんでした。\r\n") + path(outputName)),
             qPrintable(prompt.text));
    QCOMPARE(prompt.icon, Icon::Exclamation);
    QCOMPARE(prompt.buttons, Buttons::Ok);
    // The page is handed to the host even though the file couldn't be written, and the progress
    // reaches its final caption. The run still counts as not finished.
    QVERIFY(host.resultText().contains(QStringLiteral("<IMG SRC=\"./a.gif\"")));
    QCOMPARE(host.progressCaption(), OutputMessages::processingDone());
    // The folder must not have been removed to make room for the page.
    QVERIFY(QFileInfo(path(QStringLiteral("sub"))).isDir());
}

void TestOutputRun::moreThanAThousandImages()
{
    QStringList names;
    for (int i = 0; i < 1100; ++i) {
        // The number is padded to four digits, giving img0000.gif to img1099.gif.
        names.append(QStringLiteral("img%1.gif").arg(i, 4, 10, QLatin1Char('0')));
        // The width is one more than the index, so each image has a size of its own and the last
        // log line must read 1100X10.
        writeFile(path(names.last()), gif(i + 1, 10));
    }
    OptionSet options;
    RecordingJobHost host(m_dir->path(), names);
    QVERIFY(OutputRun(options, host).run().finished());
    QCOMPARE(host.resultText().count(QStringLiteral("<IMG ")), 1100);
    QVERIFY(host.log().endsWith(QStringLiteral("img1099.gif: GIF file :(1100X10)\r\n")));
    // Two progress steps for each of the 1100 images.
    QCOMPARE(host.progressMaximum(), 2200);
}

QTEST_GUILESS_MAIN(TestOutputRun)
#include "TestOutputRun.moc"

void TestOutputRun::allFormats_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("log");
    // The lines are looked for as one connected piece of the page. An empty last entry stands for
    // the line end that must follow.
    QTest::addColumn<QString>("lines");

    const QStringList every = textList({u"a.gif", u"b.jpg", u"p.png", u"shot.jpg", u"w.WebP", u"a.avif", u"h.HEIC",
                                       u"x.jxl", u"s.svg", u"nosize.svg", u"b.bmp", u"i.ico", u"text.png",
                                       u"empty.webp"});
    // With the option off, the names decide first, so the eleven others are reported ahead of the
    // images. shot.jpg passes by name and then fails because its content is a PNG. The two tags
    // must follow each other directly.
    QTest::newRow("off: GIF and JPEG names only, read by name")
        << QStringList() << every
        << crlfLines({u"p.png: Unknown format. Skipped...", u"w.WebP: Unknown format. Skipped...",
                      u"a.avif: Unknown format. Skipped...", u"h.HEIC: Unknown format. Skipped...",
                      u"x.jxl: Unknown format. Skipped...", u"s.svg: Unknown format. Skipped...",
                      u"nosize.svg: Unknown format. Skipped...", u"b.bmp: Unknown format. Skipped...",
                      u"i.ico: Unknown format. Skipped...", u"text.png: Unknown format. Skipped...",
                      u"empty.webp: Unknown format. Skipped...", u"a.gif: GIF file :(320X240)",
                      u"b.jpg: JPG file :(640X480)", u"shot.jpg: Unknown file. Skipped...", u""})
        << crlfLines({uR"(<IMG SRC="./a.gif" WIDTH="320" HEIGHT="240" ALT="a.gif" BORDER="0">)",
                      uR"(<IMG SRC="./b.jpg" WIDTH="640" HEIGHT="480" ALT="b.jpg" BORDER="0">)", u""});
    // The sizes are those a browser shows. The rotation turns 64x48 into 48x64, the negative BMP
    // height counts as 12, and the 0x0 icon entry stands for 256x256 and wins over 16x16. The SVG
    // without size or viewBox gets the 300x150 that browsers fall back on. text.png and empty.webp
    // now pass by name and fail by content.
    QTest::newRow("on: every kind by its content, whatever the name says")
        << textList({u"ChkAllFormats=1"}) << every
        << crlfLines({u"a.gif: GIF file :(320X240)", u"b.jpg: JPG file :(640X480)", u"p.png: PNG file :(16X8)",
                      u"shot.jpg: PNG file :(33X22)", u"w.WebP: WEBP file :(20X10)", u"a.avif: AVIF file :(40X30)",
                      u"h.HEIC: HEIC file :(48X64)", u"x.jxl: JXL file :(64X32)", u"s.svg: SVG file :(120X60)",
                      u"nosize.svg: SVG file :(300X150)", u"b.bmp: BMP file :(24X12)", u"i.ico: ICO file :(256X256)",
                      u"text.png: Unknown file. Skipped...", u"empty.webp: Enpty file. Skipped...", u""})
        << crlfLines({uR"(<IMG SRC="./shot.jpg" WIDTH="33" HEIGHT="22" ALT="shot.jpg" BORDER="0">)",
                      uR"(<IMG SRC="./w.WebP" WIDTH="20" HEIGHT="10" ALT="w.WebP" BORDER="0">)", u""});
    // Each kind's own extension gives way to the link's; a name of another kind's extension
    // loses the one it ends with; a mixed-case JPEG extension qualifies once the option is on.
    QTest::newRow("on: links to pages of the same name")
        << textList({u"ChkAllFormats=1", u"ChkLink=1", u"OptLinkFile=3", u"TextLinkExt=html", u"OptAlt=0"})
        << textList({u"shot.jpg", u"nosize.svg", u"h.HEIC", u"e.Jpg"})
        << crlfLines({u"shot.jpg: PNG file :(33X22)", u"nosize.svg: SVG file :(300X150)", u"h.HEIC: HEIC file :(48X64)",
                      u"e.Jpg: JPG file :(1X2)", u""})
        << crlfLines({uR"(<A HREF="./shot.html">)", uR"(<IMG SRC="./shot.jpg" WIDTH="33" HEIGHT="22" BORDER="0">)",
                      u"</A>", uR"(<A HREF="./nosize.html">)",
                      uR"(<IMG SRC="./nosize.svg" WIDTH="300" HEIGHT="150" BORDER="0">)", u"</A>",
                      uR"(<A HREF="./h.html">)", uR"(<IMG SRC="./h.HEIC" WIDTH="48" HEIGHT="64" BORDER="0">)", u"</A>",
                      uR"(<A HREF="./e.html">)", uR"(<IMG SRC="./e.Jpg" WIDTH="1" HEIGHT="2" BORDER="0">)", u"</A>",
                      u""});
    // A browser draws it as wide as its container: a size would pin it, except the box every
    // image gets whatever its shape; the ratio modes have no size of its own to scale.
    const char16_t *noSize = u"SVG に固有のサイズがないため、サイズは書き込みませんでした。";
    // A viewBox of 40x10 gives a shape but no size, so the log line ends without numbers and a
    // note follows. The second SVG shows that the next image gets its own size again.
    QTest::newRow("on: an SVG without an intrinsic size gets no size")
        << textList({u"ChkAllFormats=1", u"OptAlt=0"}) << textList({u"wide.svg", u"s.svg"})
        << crlfLines({u"wide.svg: SVG file", noSize, u"s.svg: SVG file :(120X60)", u""})
        << crlfLines({uR"(<IMG SRC="./wide.svg" BORDER="0">)", uR"(<IMG SRC="./s.svg" WIDTH="120" HEIGHT="60" BORDER="0">)",
                      u""});
    // OptAspect=0 writes the typed width and height as they stand, so no size of the image is
    // needed.
    QTest::newRow("on: without an intrinsic size, the fixed box")
        << textList({u"ChkAllFormats=1", u"OptAlt=0", u"ChkAbsSize=1", u"TxtAbsWidth=100", u"TxtAbsHeight=80",
                     u"OptAspect=0"})
        << textList({u"wide.svg"}) << crlfLines({u"wide.svg: SVG file :(100X80)", u""})
        << crlfLines({uR"(<IMG SRC="./wide.svg" WIDTH="100" HEIGHT="80" BORDER="0">)", u""});
    // The same box with OptAspect=1 would have to scale the image's own size, and there is none.
    // The size is left out and the note appears again.
    QTest::newRow("on: without an intrinsic size, no ratio to keep")
        << textList({u"ChkAllFormats=1", u"OptAlt=0", u"ChkAbsSize=1", u"TxtAbsWidth=100", u"TxtAbsHeight=80",
                     u"OptAspect=1"})
        << textList({u"wide.svg"}) << crlfLines({u"wide.svg: SVG file", noSize, u""})
        << crlfLines({uR"(<IMG SRC="./wide.svg" BORDER="0">)", u""});
    // The button's target swaps .png and .ico for .jpg through the link mode, while the image
    // source keeps its real name.
    QTest::newRow("on: the viewer shows a new kind like the others")
        << textList({u"ChkAllFormats=1", u"ChkLink=1", u"ChkJavaView=1", u"OptLinkFile=1", u"OptAlt=0"})
        << textList({u"p.png", u"i.ico"})
        << crlfLines({u"p.png: PNG file :(16X8)", u"i.ico: ICO file :(256X256)", u""})
        << crlfLines({uR"(<IMG SRC="./p.png" WIDTH="16" HEIGHT="8" BORDER="0">)",
                      uR"~(<FORM METHOD="post"><INPUT TYPE="button" VALUE="p.jpg" onClick="ImgView(this.value)"></FORM>)~",
                      uR"(<IMG SRC="./i.ico" WIDTH="256" HEIGHT="256" BORDER="0">)",
                      uR"~(<FORM METHOD="post"><INPUT TYPE="button" VALUE="i.jpg" onClick="ImgView(this.value)"></FORM>)~",
                      u""});
}

// The option widens the candidates to every image a browser shows and reads each by content;
// off, the run is the one it has always been.
void TestOutputRun::allFormats()
{
    QFETCH(QStringList, sets);
    QFETCH(QStringList, selected);
    // The whole set is written for each row, and the selected names decide which files the run
    // sees.
    writeFormatFiles(m_dir->path());
    // This file is small and 1x2, to check the mixed-case extension that is accepted once the
    // option is on.
    writeFile(path(QStringLiteral("e.Jpg")), jpeg(1, 2));
    OptionSet options;
    apply(options, sets);
    RecordingJobHost host(m_dir->path(), selected);
    QVERIFY(OutputRun(options, host).run().finished());
    // QTEST compares with the column of that name directly, so the log needs no QFETCH.
    QTEST(host.log(), "log");
    QFETCH(QString, lines);
    // The full page is printed on failure, since a failed search alone wouldn't say what differs.
    QVERIFY2(host.resultText().contains(lines), qPrintable(host.resultText()));
}
