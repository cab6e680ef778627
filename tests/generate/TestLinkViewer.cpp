/*
 * Checks the text that makes an image on the page clickable: the file name a link leads to, the
 * anchor lines around the image, the form button that calls ImgView, and the script that defines
 * that function. Data functions fill tables that the test of the same name without _data reads
 * back with QFETCH, so column names and types must agree on both sides. The class holds no state,
 * so the tests don't depend on their order. Expected values are mostly whole strings, so a changed
 * quote, space or line end fails.
 */
#include "common/Lines.h"

#include "generate/LinkViewer.h"

#include <QtTest>

using namespace sorvane;

// QTest passes column values through QVariant, so ImageKind must be a known metatype before
// addColumn and QFETCH use it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(sorvane::ImageKind)

class TestLinkViewer : public QObject
{
    Q_OBJECT

private slots:
    void linkTarget_data();
    void linkTarget();
    void selectedMode();
    void linkLines();
    void viewerButton_data();
    void viewerButton();
    void viewerScript();
};

void TestLinkViewer::linkTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ImageKind>("kind");
    // The mode picks the new extension: 0 keeps the name, 1 gives jpg, 2 gives gif and 3 takes
    // extText. Rows with modes 0 to 2 still carry an extText, which must not show up in the
    // result.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("extText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the image itself") << "photo.gif" << ImageKind::Gif << 0 << "htm" << "photo.gif";
    QTest::newRow("gif to jpg") << "photo.gif" << ImageKind::Gif << 1 << "htm" << "photo.jpg";
    QTest::newRow("jpg to gif") << "photo.jpg" << ImageKind::Jpg << 2 << "htm" << "photo.gif";
    QTest::newRow("gif to own extension") << "photo.gif" << ImageKind::Gif << 3 << "html" << "photo.html";
    QTest::newRow("jpg to own extension") << "photo.jpg" << ImageKind::Jpg << 3 << "htm" << "photo.htm";
    // The dot stays when the typed extension is empty, so an empty text is not the same as mode 0,
    // which leaves the name alone.
    QTest::newRow("empty own extension") << "photo.jpg" << ImageKind::Jpg << 3 << "" << "photo.";
    // The extension is replaced where it first occurs, not just at the end, so .bak survives
    // behind the new one.
    QTest::newRow("first occurrence, in the middle") << "photo.gif.bak" << ImageKind::Gif << 1 << "htm" << "photo.jpg.bak";
    // A search that ignored case from the start would hit .JPG first and give A.gif.jpg. The
    // exact-case .jpg at the end wins instead.
    QTest::newRow("exact case is found before another case") << "A.JPG.jpg" << ImageKind::Jpg << 2 << "htm" << "A.JPG.gif";
    QTest::newRow("upper-case GIF") << "LOGO.GIF" << ImageKind::Gif << 1 << "htm" << "LOGO.jpg";
    QTest::newRow("upper-case JPG") << "IMG_01.JPG" << ImageKind::Jpg << 3 << "html" << "IMG_01.html";
    QTest::newRow("jpeg") << "a.jpeg" << ImageKind::Jpg << 2 << "htm" << "a.gif";
    QTest::newRow("JPEG") << "a.JPEG" << ImageKind::Jpg << 3 << "htm" << "a.htm";
    // With nothing to replace, the new extension is added behind the name.
    QTest::newRow("no extension of its kind: appended") << "scan" << ImageKind::Jpg << 1 << "htm" << "scan.jpg";
    // The kinds the option for all formats adds follow the same rule with their own extensions.
    QTest::newRow("png to jpg") << "photo.png" << ImageKind::Png << 1 << "htm" << "photo.jpg";
    QTest::newRow("apng") << "anim.apng" << ImageKind::Png << 3 << "html" << "anim.html";
    QTest::newRow("upper-case WEBP") << "A.WEBP" << ImageKind::Webp << 2 << "htm" << "A.gif";
    QTest::newRow("heif is HEIC's too") << "c.heif" << ImageKind::Heic << 3 << "htm" << "c.htm";
    // .svg is also the start of .svgz, so replacing the shorter match would leave map.htmz.
    QTest::newRow("svgz replaced whole") << "map.svgz" << ImageKind::Svg << 3 << "htm" << "map.htm";
    QTest::newRow("svg in the middle") << "map.svg.bak" << ImageKind::Svg << 1 << "htm" << "map.jpg.bak";
    // The name holds no extension of the PNG kind, but it does end in another image extension.
    // That one is replaced, giving shot.htm instead of shot.jpg.htm.
    QTest::newRow("content of another kind: the ending extension") << "shot.jpg" << ImageKind::Png << 3 << "htm" << "shot.htm";
    QTest::newRow("a JPEG named .bmp") << "old.BMP" << ImageKind::Jpg << 2 << "htm" << "old.gif";
    QTest::newRow("no image extension at all: appended") << "icon" << ImageKind::Ico << 3 << "htm" << "icon.htm";
}

void TestLinkViewer::linkTarget()
{
    QFETCH(QString, name);
    QFETCH(ImageKind, kind);
    QFETCH(int, mode);
    QFETCH(QString, extText);
    QFETCH(QString, expected);
    // LinkExtension's result goes straight into LinkTarget. In mode 0 it holds no extension, which
    // is how the name comes through unchanged.
    QCOMPARE(LinkTarget(name, kind, LinkExtension(mode, extText)), expected);
}

void TestLinkViewer::selectedMode()
{
    OptionSet options;
    QCOMPARE(SelectedLinkFileMode(options), 0);
    options.setValue(Option::OptLinkFile, 3);
    QCOMPARE(SelectedLinkFileMode(options), 3);
    // Mode 0 yields no extension even though a text is passed along with it.
    QVERIFY(!LinkExtension(0, QStringLiteral("htm")));
}

void TestLinkViewer::linkLines()
{
    QCOMPARE(LinkOpenLine(QStringLiteral("./"), QStringLiteral("photo.jpg")),
             QStringLiteral("<A HREF=\"./photo.jpg\">\r\n"));
    // Markup characters become references, so a quote in the name can't end the HREF value early.
    QCOMPARE(LinkOpenLine(QStringLiteral("big/"), QStringLiteral("Tom & \"Jerry\" <1>.jpg")),
             QStringLiteral("<A HREF=\"big/Tom &amp; &quot;Jerry&quot; &lt;1&gt;.jpg\">\r\n"));
    // Characters with a meaning in URLs are percent-encoded before the HTML escaping. Without %25
    // for the percent sign, a browser would decode %41 to the letter A and ask for another file.
    QCOMPARE(LinkOpenLine(QStringLiteral("./"), QStringLiteral("a#1 %41?&.jpg")),
             QStringLiteral("<A HREF=\"./a%231 %2541%3F&amp;.jpg\">\r\n"));
    QCOMPARE(LinkCloseLine(), QStringLiteral("</A>\r\n"));
}

void TestLinkViewer::viewerButton_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    QTest::newRow("with a caption")
        << "photo.jpg" << "拡大"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"拡大\" onClick=\"ImgView('photo.jpg')\"></FORM>\r\n";
    // An empty caption makes the target itself the button's value, and the script reads it back
    // through this.value instead of a second copy of the name.
    QTest::newRow("without a caption the button shows its target")
        << "photo.jpg" << ""
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"photo.jpg\" onClick=\"ImgView(this.value)\"></FORM>\r\n";
    // The script string is in single quotes, so an apostrophe in the name gets a backslash. The
    // doubled backslash here is C++ spelling for one.
    QTest::newRow("apostrophe in the script string")
        << "John's photo.jpg" << "見る"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"見る\" onClick=\"ImgView('John\\'s photo.jpg')\"></FORM>\r\n";
    QTest::newRow("backslash in the script string")
        << "a\\b.jpg" << "見る"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"見る\" onClick=\"ImgView('a\\\\b.jpg')\"></FORM>\r\n";
    // The browser decodes the attribute before it runs the script, so ImgView receives a plain
    // quote and ampersand.
    QTest::newRow("quote and ampersand in the attribute")
        << "a\"b&c.jpg" << "見る"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"見る\" onClick=\"ImgView('a&quot;b&amp;c.jpg')\"></FORM>\r\n";
    // No script string is involved here, so the apostrophe stays as it is and only the double
    // quotes need a reference.
    QTest::newRow("quote and apostrophe as the button's value")
        << "John's \"best\".jpg" << ""
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"John's &quot;best&quot;.jpg\" onClick=\"ImgView(this.value)\"></FORM>\r\n";
    QTest::newRow("markup in the name stays text")
        << "x\"><img src=y onerror=\"top.__pwned=1\">.gif" << "見る"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"見る\" onClick=\"ImgView('x&quot;&gt;&lt;img src=y "
           "onerror=&quot;top.__pwned=1&quot;&gt;.gif')\"></FORM>\r\n";
    // A raw line break would end the script string in the middle. U+2028 and U+2029 count as line
    // ends there too in older JavaScript, so they are escaped alike.
    QTest::newRow("line breaks escaped in the script string")
        << QStringLiteral("a\nb\rc\u2028d\u2029.jpg") << "見る"
        << "<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"見る\" onClick=\"ImgView('a\\u000ab\\u000dc\\u2028d\\u2029.jpg')\"></FORM>\r\n";
    // An HTML parser turns a raw carriage return into a line feed, so both are written as
    // references. The &amp; already in the name becomes &amp;amp; and decodes back to what was
    // typed.
    QTest::newRow("line breaks as character references in the button's value")
        << QStringLiteral("a\nb\rc\u2028&amp;.jpg") << ""
        << QStringLiteral("<FORM METHOD=\"post\"><INPUT TYPE=\"button\" VALUE=\"a&#10;b&#13;c\u2028&amp;amp;.jpg\" onClick=\"ImgView(this.value)\"></FORM>\r\n");
}

void TestLinkViewer::viewerButton()
{
    QFETCH(QString, target);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(ViewerButton(target, caption), expected);
}

void TestLinkViewer::viewerScript()
{
    // Border, padding and spacing get three different values, 5, 0 and 7, so swapped arguments
    // would show.
    const QString script = ViewerScript(QStringLiteral("back.gif"), QStringLiteral("5"), QStringLiteral("0"),
                                        QStringLiteral("7"), QStringLiteral("./JPG/"));
    // In the raw strings \n is a backslash and an n, which the script itself turns into a line
    // break when it writes the new page.
    const QString expected = crlfLines({
        u"",
        uR"(<SCRIPT LANGUAGE="JavaScript">)",
        u"",
        u"",
        u"<!--",
        u"function ImgView(filename) {",
        uR"(    var viewName = String(filename).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");)",
        uR"(    var viewSrc = String(filename).replace(/[%#?\\\x00-\x1f\x7f-\x9f]/g, encodeURIComponent).replace(/&/g, "&amp;").replace(/"/g, "&quot;");)",
        u"    with(document){",
        u"        open();",
        uR"(        write("\n<HTML>\n\n");)",
        uR"(        write("<HEAD>\n<TITLE>" + viewName + "</TITLE>\n</HEAD>\n\n");)",
        uR"(        write("<BODY BACKGROUND=\"back.gif\">\n\n");)",
        uR"(        write("<CENTER>\n");)",
        uR"(        write("<TABLE BORDER=\"5\" CELLPADDING=\"0\" CELLSPACING=\"7\">\n");)",
        uR"(        write("<TR ALIGN=\"CENTER\"><TD>\n");)",
        uR"(        write("<IMG SRC=\"./JPG/" + viewSrc + "\" BORDER=\"0\"><BR>\n");)",
        uR"(        write("</TD></TR>\n");)",
        uR"(        write("</TABLE>\n<P>\n");)",
        uR"(        write("<FORM METHOD=\"get\" ACTION=" + location + ">\n");)",
        uR"(        write("<INPUT TYPE =\"submit\" VALUE=\"    O K    \">\n");)",
        uR"(        write("</FORM>\n</CENTER>\n</BODY>\n</HTML>\n");)",
        u"        close();",
        u"    }",
        u"}",
        u"//-->",
        u"",
        u"</SCRIPT>",
        u"",
        u"",
    });
    // Comparing line by line first makes a failure point at one line. The sizes must agree before
    // the loop, since at() must not be given an index past the end.
    const QStringList got = script.split(QStringLiteral("\r\n"));
    const QStringList want = expected.split(QStringLiteral("\r\n"));
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(script, expected);

    // An empty background still writes the attribute.
    QVERIFY(ViewerScript({}, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("./"))
                .contains(QStringLiteral("        write(\"<BODY BACKGROUND=\\\"\\\">\\n\\n\");\r\n")));

    // Option texts keep the script whole: what it writes is the text as typed.
    const QString typed = ViewerScript(QStringLiteral("a\"b\\c.gif"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("</script>/x\n"));
    QVERIFY(typed.contains(uR"(        write("<BODY BACKGROUND=\"a\"b\\c.gif\">\n\n");)"));
    // An HTML parser ends the script at </script even inside a string. The form <\/ means the same
    // to JavaScript but doesn't match that end tag, which is why the count below finds one.
    QVERIFY(typed.contains(uR"(        write("<IMG SRC=\"<\/script>/x\u000a" + viewSrc + ")"));
    QCOMPARE(typed.count(QStringLiteral("</script"), Qt::CaseInsensitive), 1); // its own end tag only
}

QTEST_APPLESS_MAIN(TestLinkViewer)
#include "TestLinkViewer.moc"
