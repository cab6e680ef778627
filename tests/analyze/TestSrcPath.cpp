/*
 * Checks how the text of a SRC attribute becomes a folder and a file name to look up, and how its
 * character references are decoded. SrcPath::fromSrc returns a variant of a path or a Problem.
 * lookupPath covers both outcomes in the default mode, while reach passes RootPaths::Kept and
 * expects a path in each row. The decoder is also tested by itself, since its result decides where
 * fromSrc sees separators, queries and schemes.
 */
#include "analyze/SrcPath.h"

#include <QtTest>

using namespace sorvane;

class TestSrcPath : public QObject
{
    Q_OBJECT

private slots:
    void lookupPath_data();
    void lookupPath();
    void characterReferences_data();
    void characterReferences();
    void reach_data();
    void reach();
};

void TestSrcPath::lookupPath_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("findable");

    // An empty problem column tells lookupPath to expect a path.
    const auto path = [](const char *name, const QString &src, const QString &folder, const QString &fileName) {
        QTest::newRow(name) << src << folder << fileName << QString() << true;
    };
    // These sources still give a path and no Problem; just the findable flag is false.
    const auto unfindable = [](const char *name, const QString &src, const QString &folder, const QString &fileName) {
        QTest::newRow(name) << src << folder << fileName << QString() << false;
    };
    // The empty folder and name and the false flag are fillers: lookupPath returns before it
    // compares them.
    const auto problem = [](const char *name, const QString &src, const QString &which) {
        QTest::newRow(name) << src << QString() << QString() << which << false;
    };

    path("plain name", u"a.gif"_qs, {}, u"a.gif"_qs);
    path("folder part", u"pics/sub/b.gif"_qs, u"pics/sub"_qs, u"b.gif"_qs);
    path("dot slash is dropped", u"./pics/b.gif"_qs, u"pics"_qs, u"b.gif"_qs);
    path("dot backslash is dropped", u".\\b.gif"_qs, {}, u"b.gif"_qs);
    path("backslash separates folders", u"pics\\b.gif"_qs, u"pics"_qs, u"b.gif"_qs);
    // The parent step stays in the folder as written and is not resolved here.
    path("parent folder", u"../up.gif"_qs, u".."_qs, u"up.gif"_qs);
    path("query and fragment are cut", u"my%20pic.gif?v=2#top"_qs, {}, u"my pic.gif"_qs);
    // The first mark ends the path, so the question mark inside the fragment has no effect.
    path("fragment before a query", u"a.gif#x?y"_qs, {}, u"a.gif"_qs);
    // The query and fragment must be cut before escapes are decoded, or the decoded # would
    // shorten the name to "a".
    path("escaped marks are part of the name", u"a%23b%3F.gif"_qs, {}, u"a#b?.gif"_qs);
    path("escapes are UTF-8", u"%E6%97%A5.gif"_qs, {}, u"日.gif"_qs);
    path("character references come first", u"R&amp;D.gif?x&#61;1"_qs, {}, u"R&D.gif"_qs);
    // References are decoded before the cut: "a&#37;41.gif" becomes "a%41.gif" and then "aA.gif".
    // Cutting first would take the # of the reference for a fragment and leave "a&".
    path("a reference may spell an escape", u"a&#37;41.gif"_qs, {}, u"aA.gif"_qs);
    // As a browser reads the URL in the attribute.
    path("blanks at either end", u" \t\n img/a.gif \r\f"_qs, u"img"_qs, u"a.gif"_qs);
    // Tabs and line breaks are removed even inside a name, unlike the space in "my pic.gif" below.
    path("tabs and line breaks within", u"im\tg/a.\r\ngif"_qs, u"img"_qs, u"a.gif"_qs);
    // Trimming has to follow the decoding of references, as these blanks don't exist before it.
    path("blank by reference at the end", u"a.gif&#32;&Tab;"_qs, {}, u"a.gif"_qs);
    path("a blank within stays", u"my pic.gif"_qs, {}, u"my pic.gif"_qs);
    path("percent without two hex digits", u"img/p%.gif"_qs, u"img"_qs, u"p%.gif"_qs);
    path("percent before one hex digit", u"p%4.gif%"_qs, {}, u"p%4.gif%"_qs);
    // "%4" is followed by a percent sign, so it stays as text, and "%41" becomes "A". The
    // resulting "%4A" must not be decoded a second time.
    path("percent before a hex digit and an escape", u"a%4%41.gif"_qs, {}, u"a%4A.gif"_qs);
    path("named reference", u"caf&eacute;.gif"_qs, {}, u"café.gif"_qs);
    path("numeric reference without semicolon", u"a&#46gif"_qs, {}, u"a.gif"_qs);
    // With nothing after the last slash, the whole path is the folder and the file name is empty.
    path("trailing slash names a folder", u"img/a.gif/"_qs, u"img/a.gif"_qs, QString());
    // The escape stays visible in the name, so the NUL neither ends the string nor gets lost.
    unfindable("escaped NUL", u"a.gif%00.jpg"_qs, {}, u"a.gif%00.jpg"_qs);
    // A control character that came in raw by reference is written as an escape too, and the hex
    // digits come out in capitals: %0a becomes %0A.
    unfindable("control by reference, in the folder", u"p&#1;/a%0a.gif"_qs, u"p%01"_qs, u"a%0A.gif"_qs);
    // The bytes C2 85 decode to the one character U+0085, which is shown by its code as %85 and
    // not by its two bytes.
    unfindable("C1 control and DEL", u"%C2%85a%7F.gif"_qs, {}, u"%85a%7F.gif"_qs);
    problem("slash is absolute", u"/a.gif"_qs, u"Absolute"_qs);
    problem("backslash is absolute", u"\\a.gif"_qs, u"Absolute"_qs);
    // Dropping "./" leaves "/a.gif", so the test for an absolute path must come after it.
    problem("dot then slash then slash is absolute", u".//a.gif"_qs, u"Absolute"_qs);
    problem("only a query", u"?v=1"_qs, u"Unusable"_qs);
    problem("NULL", u"./NULL"_qs, u"Unusable"_qs);
}

void TestSrcPath::lookupPath()
{
    QFETCH(QString, src);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QString, problem);
    QFETCH(bool, findable);

    const auto path = SrcPath::fromSrc(src);
    if (const SrcPath::Problem *found = std::get_if<SrcPath::Problem>(&path)) {
        // A row that expects a path has an empty problem, so an unexpected Problem fails here as
        // well.
        QCOMPARE(*found == SrcPath::Problem::Absolute ? u"Absolute"_qs : u"Unusable"_qs, problem);
        return;
    }
    // Reached only with a path in hand; if the row wanted a Problem, the failure message names it.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(std::get<SrcPath>(path).folder, folder);
    QCOMPARE(std::get<SrcPath>(path).fileName, fileName);
    QCOMPARE(std::get<SrcPath>(path).findable, findable);
    // The expectation is derived from the file name, so the rows need no column for it.
    QCOMPARE(std::get<SrcPath>(path).namesFolder(), fileName.isEmpty() || fileName == u"." || fileName == u"..");
}

void TestSrcPath::characterReferences_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("no reference") << u"a.gif"_qs << u"a.gif"_qs;
    // Names are case-sensitive: "&Quot;" is no reference, "&QUOT;" and "&LT;" are.
    QTest::newRow("the five named ones") << u"&amp;&LT;&gt;&QUOT;&apos;&Quot;"_qs << u"&<>\"'&Quot;"_qs;
    QTest::newRow("decimal and hex") << u"&#26085;&#x672c;&#X41;"_qs << u"日本A"_qs;
    QTest::newRow("beyond the plane") << u"&#128512;"_qs << u"😀"_qs;
    // One name may give two characters: the long one yields U+2AA2 with the combining U+0338, and
    // "&fjlig;" yields "fj".
    QTest::newRow("every name of the table") << u"caf&eacute;&nbsp;&hellip;&NotNestedGreaterGreater;&fjlig;"_qs
                                             << u"café\u00A0…⪢\u0338fj"_qs;
    QTest::newRow("legacy name without its semicolon") << u"&copy 2&eacute"_qs << u"© 2é"_qs;
    // In an attribute a legacy name followed by "=" or a letter or digit is text: "?a=1&copy=2".
    QTest::newRow("legacy name before = or alnum stays") << u"?a&copy=2&copyx&amp1"_qs << u"?a&copy=2&copyx&amp1"_qs;
    // "&notin;" must not stop at the shorter "&not". In "&notit;" no full name matches, and "&not"
    // before a letter is text.
    QTest::newRow("longest name wins") << u"&notin;&notit;&not;"_qs << u"∉&notit;¬"_qs;
    QTest::newRow("name not in the table") << u"&foo;&eacutex;&Eacute"_qs << u"&foo;&eacutex;É"_qs;
    QTest::newRow("numeric without semicolon") << u"a&#46gif&#x2Ez"_qs << u"a.gif.z"_qs;
    // The last number does not fit in 32 bits; it must not wrap round to some ordinary character.
    QTest::newRow("zero, surrogate, too large give U+FFFD") << u"&#0;&#xD800;&#x110000;&#99999999999;"_qs
                                                            << u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs;
    // 0x80 is the euro sign and 150 (0x96) the en dash in windows-1252. 0x81 has no character
    // there, so the code stays as it is.
    QTest::newRow("C1 codes as windows-1252") << u"&#x80;&#150;&#x81;"_qs << u"€–\u0081"_qs;
    QTest::newRow("no digits") << u"&#;&#x;&#xg"_qs << u"&#;&#x;&#xg"_qs;
    QTest::newRow("lone ampersand") << u"a & b&"_qs << u"a & b&"_qs;
    // A number ends at the first character that is no digit; a semicolon after it is optional.
    QTest::newRow("a number ends at its last digit")
        << QString(u"&#9\0&quot; &#65 ; &#x41\t;"_qs) << QString(u"\t\0\" A ; A\t;"_qs);
}

void TestSrcPath::characterReferences()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(decodeCharacterReferences(value), text);
}

void TestSrcPath::reach_data()
{
    // Reach is stored as an int, which spares it a meta type declaration.
    QTest::addColumn<QString>("src");
    QTest::addColumn<int>("reach");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    using R = SrcPath::Reach;
    const auto row = [](const char *name, const QString &src, R reach, const QString &scheme, const QString &folder,
                        const QString &fileName) {
        QTest::newRow(name) << src << int(reach) << scheme << folder << fileName;
    };
    row("relative", u"pics/a.gif"_qs, R::Relative, {}, u"pics"_qs, u"a.gif"_qs);
    // The leading slash is not part of the folder; FromRoot alone records it.
    row("from the root, below it", u"/pics/a.gif?v=1"_qs, R::FromRoot, {}, u"pics"_qs, u"a.gif"_qs);
    row("from the root after dot slash", u".//a.gif"_qs, R::FromRoot, {}, {}, u"a.gif"_qs);
    row("the root itself", u"/"_qs, R::FromRoot, {}, {}, {});
    // For a URL with a scheme, the folder holds all before the last slash, scheme and host
    // included.
    row("http", u"http://example.com/p/a.gif"_qs, R::Scheme, u"http"_qs, u"http://example.com/p"_qs, u"a.gif"_qs);
    row("scheme in capitals", u"HTTPS://example.com/a.gif"_qs, R::Scheme, u"HTTPS"_qs, u"HTTPS://example.com"_qs,
        u"a.gif"_qs);
    // A data URL is split at its slash like a path, so its two halves name no real folder or file.
    row("data", u"data:image/gif;base64,R0lG"_qs, R::Scheme, u"data"_qs, u"data:image"_qs, u"gif;base64,R0lG"_qs);
    row("file", u"file:///tmp/a.gif"_qs, R::Scheme, u"file"_qs, u"file:///tmp"_qs, u"a.gif"_qs);
    row("a scheme spelt by a reference", u"http&#58;//x/a.gif"_qs, R::Scheme, u"http"_qs, u"http://x"_qs, u"a.gif"_qs);
    row("an escaped colon is no scheme", u"http%3A//x/a.gif"_qs, R::Relative, {}, u"http://x"_qs, u"a.gif"_qs);
    row("a colon after a slash is no scheme", u"p/a:b.gif"_qs, R::Relative, {}, u"p"_qs, u"a:b.gif"_qs);
    // Both leading slashes are dropped and the host becomes the first part of the folder.
    row("another host", u"//example.com/a.gif"_qs, R::OtherHost, {}, u"example.com"_qs, u"a.gif"_qs);
    row("another host, backslashes", u"\\\\host\\a.gif"_qs, R::OtherHost, {}, u"host"_qs, u"a.gif"_qs);
}

// With a site root, paths from the root are kept, and every path says where it leads.
void TestSrcPath::reach()
{
    QFETCH(QString, src);
    const auto path = SrcPath::fromSrc(src, SrcPath::RootPaths::Kept);
    // A Problem must stop the test here, because std::get would throw on it.
    QVERIFY(std::holds_alternative<SrcPath>(path));
    const SrcPath &found = std::get<SrcPath>(path);
    // QTEST fetches the expected value by column name and needs the same type, hence the cast to
    // int.
    QTEST(int(found.reach), "reach");
    QTEST(found.scheme, "scheme");
    QTEST(found.folder, "folder");
    QTEST(found.fileName, "fileName");
}

QTEST_APPLESS_MAIN(TestSrcPath)
#include "TestSrcPath.moc"
