/*
 * Checks how paths are joined, split and resolved, and how file names made of arbitrary bytes are
 * carried in a QString without loss. Bytes that are valid UTF-8 are decoded as usual; any other
 * byte b from 80 to FF becomes the lone surrogate U+DC00 + b. nameFromNative() and nativeName()
 * are each other's inverse on such names, while shownName() gives a readable form. The folder test
 * then uses these names on a real file system.
 */
#include "core/Paths.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvane;

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void joinPath_data();
    void joinPath();
    void splitPath_data();
    void splitPath();
    void networkPath_data();
    void networkPath();
    void nativeNames_data();
    void nativeNames();
    void everyOddByte();
    void validUtf8AsQt_data();
    void validUtf8AsQt();
    void namesFromText_data();
    void namesFromText();
    void foldersByBytes();
};

void TestPaths::joinPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/a.gif");
    QTest::newRow("folder") << QStringLiteral("/img") << QStringLiteral("/img/a.gif");
    QTest::newRow("folder with separator") << QStringLiteral("/img/") << QStringLiteral("/img/a.gif");
    // An empty folder still gets the separator, so the result is a path at the root and not a
    // relative one.
    QTest::newRow("empty folder") << QString() << QStringLiteral("/a.gif");
}

void TestPaths::joinPath()
{
    QFETCH(QString, folder);
    // JoinPath() takes the name first and the folder second.
    QTEST(JoinPath(QStringLiteral("a.gif"), folder), "path");
}

void TestPaths::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // The folder is never empty: a bare name gives "." and a file at the root gives "/", so the
    // result can be used as a path in both cases.
    QTest::newRow("bare name") << QStringLiteral("a.gif") << QStringLiteral(".") << QStringLiteral("a.gif");
    QTest::newRow("at the root") << QStringLiteral("/a.gif") << QStringLiteral("/") << QStringLiteral("a.gif");
    QTest::newRow("relative folder") << QStringLiteral("img/a.gif") << QStringLiteral("img") << QStringLiteral("a.gif");
    QTest::newRow("absolute folder") << QStringLiteral("/srv/img/a.gif") << QStringLiteral("/srv/img")
                                     << QStringLiteral("a.gif");
}

void TestPaths::splitPath()
{
    QFETCH(QString, path);
    const auto [folder, name] = sorvane::splitPath(path);
    QTEST(folder, "folder");
    QTEST(name, "name");
}

void TestPaths::networkPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("network");
    QTest::newRow("share, backslashes") << QStringLiteral("\\\\server\\share") << true;
    QTest::newRow("share, slashes") << QStringLiteral("//server/share") << true;
    // Two leading separators of either kind make a network path, even when they differ; one alone
    // does not.
    QTest::newRow("mixed separators") << QStringLiteral("/\\server") << true;
    QTest::newRow("absolute path") << QStringLiteral("/srv/www") << false;
    QTest::newRow("one separator") << QStringLiteral("/") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPaths::networkPath()
{
    QFETCH(QString, path);
    QTEST(isNetworkPath(path), "network");
}

void TestPaths::nativeNames_data()
{
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<QString>("carried");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("a.html") << u"a.html"_qs << u"a.html"_qs;
    QTest::newRow("UTF-8") << QByteArray("\xe5\x86\x99.html") << u"写.html"_qs << u"写.html"_qs;
    // In UTF-16 this character is D83C DC80, and its second half equals the escape for a single
    // byte 80. It must be recognised as part of a pair and not turned into that byte.
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x82\x80") << u"\U0001F080"_qs << u"\U0001F080"_qs;
    // The byte FF is carried as U+DCFF, and for display it becomes the four characters \xFF.
    QTest::newRow("one odd byte") << QByteArray("bad\xff.html") << u"bad\xDCFF.html"_qs << u"bad\\xFF.html"_qs;
    QTest::newRow("Latin-1 among UTF-8") << QByteArray("caf\xe9-\xe5\x86\x99") << u"caf\xDCE9-写"_qs
                                         << u"caf\\xE9-写"_qs;
    // E5 opens a sequence of three bytes and just two are there, so each of them is escaped
    // singly.
    QTest::newRow("lead without its tail") << QByteArray("a\xe5\x86") << u"a\xDCE5\xDC86"_qs << u"a\\xE5\\x86"_qs;
    // The literals are split because a hex escape takes in all the hex digits that follow, and "a"
    // is one.
    QTest::newRow("tail without its lead") << QByteArray("\x86" "a") << u"\xDC86" "a"_qs << u"\\x86a"_qs;
    // C0 AF is a forbidden long form of the slash. Decoding it would put a separator inside a
    // name.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << u"\xDCC0\xDCAF"_qs << u"\\xC0\\xAF"_qs;
    // Decoded as it stands, this would give U+DCFF, the escape of the single byte FF, and three
    // bytes would come back as one.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbf") << u"\xDCED\xDCB3\xDCBF"_qs
                                       << u"\\xED\\xB3\\xBF"_qs;
    // The sequence would stand for U+110000, the first value past the end of Unicode.
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << u"\xDCF4\xDC90\xDC80\xDC80"_qs
                                   << u"\\xF4\\x90\\x80\\x80"_qs;
    QTest::newRow("odd byte after four bytes") << QByteArray("\xf0\x9f\x82\x80\xff") << u"\U0001F080\xDCFF"_qs
                                               << u"\U0001F080\\xFF"_qs;
}

// A name of any bytes comes back as the same bytes; it is shown with its odd bytes escaped.
void TestPaths::nativeNames()
{
    QFETCH(QByteArray, native);
    QFETCH(QString, carried);
    QCOMPARE(nameFromNative(native), carried);
    QCOMPARE(nativeName(carried), native);
    QTEST(shownName(carried), "shown");
}

void TestPaths::everyOddByte()
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QByteArray alone(1, char(b));
        // Puts the byte next to ASCII, on both sides of a valid sequence and beside itself, to
        // show that escaping it does not disturb its neighbours.
        const QByteArray among = "a" + alone + "\xe5\x86\x99" + alone + alone + "z";
        for (const QByteArray &name : {alone, among}) {
            const QString carried = nameFromNative(name);
            // A replacement character would mean that the byte was lost and could not be restored.
            QVERIFY2(!carried.contains(QChar::ReplacementCharacter), name.toHex().constData());
            QCOMPARE(nativeName(carried), name);
        }
        // From 80 up a byte always has two hex digits, so the number needs no padding.
        QCOMPARE(shownName(nameFromNative(alone)), u"\\x"_qs + QString::number(b, 16).toUpper());
    }
    // Every pair of odd bytes, whether or not the two make UTF-8 together.
    for (int a = 0x80; a <= 0xFF; ++a) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            // Some pairs are a valid character, such as C3 A9 for é, and others are two escapes.
            // Either way the same bytes must return.
            const QByteArray name = QByteArray(1, char(a)) + char(b);
            QCOMPARE(nativeName(nameFromNative(name)), name);
        }
    }
}

void TestPaths::validUtf8AsQt_data()
{
    QTest::addColumn<QByteArray>("native");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ASCII") << QByteArray("index.html");
    QTest::newRow("kana") << QByteArray("\xe3\x81\x82\xe3\x81\x84.htm");
    // The byte order mark has to be kept as part of the name, since dropping it would name another
    // file.
    QTest::newRow("BOM") << QByteArray("\xef\xbb\xbf" "a");
    // This is a real U+FFFD in the name, which must not be mistaken for the sign of a failed
    // decoding.
    QTest::newRow("U+FFFD itself") << QByteArray("\xef\xbf\xbd");
    QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbe");
    QTest::newRow("highest") << QByteArray("\xf4\x8f\xbf\xbf");
    QTest::newRow("U+DC80 as a pair's tail") << QByteArray("\xf0\x9f\x82\x80");
}

// Names that are UTF-8 read and write as Qt's own file names do: nothing changes for them.
void TestPaths::validUtf8AsQt()
{
    QFETCH(QByteArray, native);
    QCOMPARE(nameFromNative(native), QFile::decodeName(native));
    QCOMPARE(nativeName(QFile::decodeName(native)), QFile::encodeName(QFile::decodeName(native)));
    QCOMPARE(shownName(nameFromNative(native)), QFile::decodeName(native));
}

void TestPaths::namesFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("high surrogate alone") << u"a\xD800" "b"_qs;
    // DC7F lies just below DC80, the lowest escape, so it stands for no byte.
    QTest::newRow("low surrogate below the escapes") << u"a\xDC7F" "b"_qs;
    QTest::newRow("pair reversed") << u"\xDE00\xD83D"_qs;
}

// A surrogate of no pair that no name read from the system gives, as text might hold, is
// written as Qt writes it.
void TestPaths::namesFromText()
{
    QFETCH(QString, text);
    QCOMPARE(nativeName(text), QFile::encodeName(text));
    QCOMPARE(shownName(text), text);
}

// Folders named with odd bytes are made and resolved by those bytes.
void TestPaths::foldersByBytes()
{
    // The test needs a file system that accepts names which are not UTF-8. What it creates is
    // removed by hand at the end, file first and inner folder before outer, as rmdir() takes only
    // empty folders.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString deep = dir.path() + u"/dir\xDCFF/sub\xDCE9"_qs;
    // Neither level exists yet, so one call has to make both.
    QVERIFY(makeFolders(deep));
    QVERIFY(makeFolders(deep)); // there already
    struct stat st;
    // Asks the system with the raw bytes, so the check does not lean on the conversion under test.
    QVERIFY(::stat(QByteArray(QFile::encodeName(dir.path()) + "/dir\xff/sub\xe9").constData(), &st) == 0);
    QVERIFY(S_ISDIR(st.st_mode));
    // The temporary folder may itself be reached through a symbolic link, so the expected path
    // starts from its resolved form too.
    QCOMPARE(canonicalPath(deep + u"/../sub\xDCE9"_qs), canonicalPath(dir.path()) + u"/dir\xDCFF/sub\xDCE9"_qs);
    QCOMPARE(canonicalPath(dir.path() + u"/missing\xDCFF"_qs), QString());
    const QByteArray file = QFile::encodeName(dir.path()) + "/dir\xff/file";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    // A plain file stands where the folder should be. It must be refused, both as the last part of
    // the path and, in the next line, in the middle of it.
    QVERIFY(!makeFolders(nameFromNative(file)));
    QVERIFY(!makeFolders(nameFromNative(file + "/below")));
    ::unlink(file.constData());
    ::rmdir(QByteArray(QFile::encodeName(dir.path()) + "/dir\xff/sub\xe9").constData());
    ::rmdir(QByteArray(QFile::encodeName(dir.path()) + "/dir\xff").constData());
}

QTEST_APPLESS_MAIN(TestPaths)
#include "TestPaths.moc"
