/*
 * Checks that a page's bytes are read in the right encoding, and that text changed by a job will
 * still be read the way it was written. Qt Test runs the slot ending in _data first and hands its
 * rows one by one to the slot of the same name, which fetches them with QFETCH. The byte constants
 * are shared by the tables: a row can put a label on them that names another encoding, to show
 * which clue wins. The slots go from naming the encoding, through decodePage and its line breaks,
 * to readBackProblem, which takes the PageText that decodePage returned.
 */
#include "analyze/PageEncoding.h"

#include <QtTest>

using namespace sorvane;

namespace {

// 日本語 and ひらがな in the legacy encodings, written out byte by byte.
const QByteArray SjisNihongo("\x93\xfa\x96\x7b\x8c\xea");
const QByteArray SjisHiragana("\x82\xd0\x82\xe7\x82\xaa\x82\xc8");
const QByteArray SjisHyou("\x95\x5c"); // 表: its second byte is a backslash
const QByteArray EucNihongo("\xc6\xfc\xcb\xdc\xb8\xec");
const QByteArray EucHiragana("\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca");
// ESC $ B switches to two-byte characters and ESC ( B back to ASCII. The six bytes between are
// plain ASCII values, so the escapes alone tell this text from ASCII.
const QByteArray JisNihongo("\x1b$BF|K\\8l\x1b(B");

} // namespace

class TestPageEncoding : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void roundTrip_data();
    void roundTrip();
    void lineBreaks_data();
    void lineBreaks();
    void readBack_data();
    void readBack();
    void readBackInPieces_data();
    void readBackInPieces();
    void fitToEncoding_data();
    void fitToEncoding();
};

void TestPageEncoding::detect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");

    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<p>") << QByteArray("UTF-8");
    // The length is given because the text holds zero bytes; without it the array would end at the
    // first one. Six bytes here: the mark and two characters of two bytes.
    QTest::newRow("UTF-16LE byte-order mark") << QByteArray("\xFF\xFE<\0p\0", 6) << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16BE byte-order mark") << QByteArray("\xFE\xFF\0<\0p", 6) << QByteArray("UTF-16BE");
    // The prose after the label is EUC-JP, so the expected Shift_JIS can come from the label
    // alone: a declaration goes before a guess.
    QTest::newRow("meta charset") << "<meta charset=\"Shift_JIS\"><p>" + EucHiragana << QByteArray("Shift_JIS");
    QTest::newRow("http-equiv content") << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-euc-jp\">"
            + SjisHiragana << QByteArray("EUC-JP");
    // A <meta> that can be read byte by byte shows the page is not in UTF-16, so the label counts
    // as UTF-8.
    QTest::newRow("meta names UTF-16 but reads as ASCII") << QByteArray("<meta charset=utf-16>") << QByteArray("UTF-8");
    // 1100 blanks put the label past the part that is searched. What is left is pure ASCII, which
    // gives UTF-8.
    QTest::newRow("meta beyond the first 1024 bytes") << QByteArray(1100, ' ') + "<meta charset=\"EUC-JP\">"
            << QByteArray("UTF-8");
    // 0xE9 by itself is not valid UTF-8 and lies outside ASCII; ISO-8859-1 has a character for
    // each byte value, so such a page can still be decoded and written back.
    QTest::newRow("ASCII label reads every byte") << QByteArray("<meta charset=US-ASCII>\xE9") << QByteArray("ISO-8859-1");
    QTest::newRow("unknown label is passed over") << "<meta charset=\"no-such\">" + EucHiragana << QByteArray("EUC-JP");
    // Labels a browser does not know are ignored, as if the <meta> said nothing.
    QTest::newRow("EBCDIC label unknown to browsers") << "<meta charset=\"ibm037\"><p>" + EucHiragana
            << QByteArray("EUC-JP");
    QTest::newRow("cp933 unknown to browsers") << QByteArray("<meta charset=cp933><img src=a.gif>") << QByteArray("UTF-8");
    QTest::newRow("cp932 unknown to browsers") << "<meta charset=cp932><p>" + EucHiragana << QByteArray("EUC-JP");
    QTest::newRow("unknown label, then a known one") << "<meta charset=ibm037><meta charset=euc-jp><p>" + SjisHiragana
            << QByteArray("EUC-JP");
    QTest::newRow("label with blanks around it") << "<meta charset=\" Shift_JIS \"><p>" + EucHiragana
            << QByteArray("Shift_JIS");
    QTest::newRow("windows-1252 label") << QByteArray("<meta charset=windows-1252>\xE9") << QByteArray("ISO-8859-1");
    QTest::newRow("Encoding-standard label in another spelling") << QByteArray("<meta charset=csisolatin2>\xE9")
            << QByteArray("ISO-8859-2");
    // Browsers map this label to a decoder that yields no text, so it is no help in reading the
    // page and the bytes after it are weighed instead.
    QTest::newRow("replacement label") << "<meta charset=iso-2022-kr><p>" + EucHiragana << QByteArray("EUC-JP");
    QTest::newRow("ISO-2022-JP escapes") << "<p>" + JisNihongo + "</p>" << QByteArray("ISO-2022-JP");
    QTest::newRow("plain ASCII") << QByteArray("<p>abc</p>") << QByteArray("UTF-8");
    QTest::newRow("valid UTF-8") << QString(u"<p>日本語</p>"_qs).toUtf8() << QByteArray("UTF-8");
    QTest::newRow("Shift_JIS prose") << "<p>" + SjisNihongo + SjisHiragana + SjisHyou + "</p>" << QByteArray("Shift_JIS");
    QTest::newRow("EUC-JP prose") << "<p>" + EucNihongo + EucHiragana + "</p>" << QByteArray("EUC-JP");
}

void TestPageEncoding::detect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QCOMPARE(detectPageEncoding(bytes), encoding);
}

void TestPageEncoding::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    // The bytes hold two backslashes in a row, 95 5C 5C: the first is the second half of 表, the
    // other a character of its own. The text must show just one, and the last CR LF is not part of
    // it.
    QTest::newRow("Shift_JIS with a backslash trail byte") << SjisHyou + "\\a.gif\r\n" << u"表\\a.gif"_qs << true;
    QTest::newRow("EUC-JP") << EucNihongo + "\n" << u"日本語"_qs << true;
    QTest::newRow("ISO-2022-JP ending in ASCII") << "a" + JisNihongo + "b" << u"a日本語b"_qs << true;
    QTest::newRow("UTF-8 mark stays a character") << QByteArray("\xEF\xBB\xBFx") << u"\uFEFFx"_qs << true;
    // The closing line break is taken off as characters, not bytes: in UTF-16LE it fills four
    // bytes, 0D 00 0A 00.
    QTest::newRow("UTF-16LE with mark") << QByteArray("\xFF\xFEx\0\r\0\n\0", 8) << u"\uFEFFx"_qs << true;
    QTest::newRow("empty page") << QByteArray() << QString() << true;
    // The declaration settles the encoding even though the bytes do not fit it, so the page is
    // refused rather than guessed anew. The text column is not compared in the refused rows.
    QTest::newRow("declared UTF-8 with a stray byte") << QByteArray("<meta charset=utf-8>\xE9t\xE9") << QString() << false;
    QTest::newRow("Shift_JIS lead byte cut off at the end") << "<meta charset=Shift_JIS>" + SjisNihongo + "\x82"
            << QString() << false;
    // NEC's row-13 ≒ has a twin in JIS X 0208, and encoding back picks the twin.
    QTest::newRow("Shift_JIS character with two codes") << QByteArray("<meta charset=Shift_JIS>\x87\x90") << QString() << false;
}

void TestPageEncoding::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const PageText page = decodePage(bytes);
    QCOMPARE(page.ok(), ok);
    // A refused page has no text to compare; its error has to name the encoding that was tried.
    if (ok)
        QCOMPARE(page.text, text);
    else
        QVERIFY(page.rewritable.error().contains(QString::fromLatin1(page.encoding)));
}

void TestPageEncoding::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lineBreak");

    QTest::newRow("CR LF page") << QByteArray("a\r\nb\r\n") << u"a\r\nb"_qs << u"\r\n"_qs;
    QTest::newRow("LF page") << QByteArray("a\nb\n") << u"a\nb"_qs << u"\n"_qs;
    QTest::newRow("CR page") << QByteArray("a\rb\r") << u"a\rb"_qs << u"\r"_qs;
    QTest::newRow("LF page without a last break") << QByteArray("a\nb") << u"a\nb"_qs << u"\n"_qs;
    QTest::newRow("only the last break goes") << QByteArray("a\n\n") << u"a\n"_qs << u"\n"_qs;
    // With no break in the page to copy, lineBreak falls back to CR LF, and so it does for the
    // empty page below.
    QTest::newRow("one line without a break") << QByteArray("a") << u"a"_qs << u"\r\n"_qs;
    QTest::newRow("empty page") << QByteArray() << QString() << u"\r\n"_qs;
}

void TestPageEncoding::lineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, lineBreak);
    const PageText page = decodePage(bytes);
    QVERIFY(page.ok());
    QCOMPARE(page.text, text);
    QCOMPARE(page.lineBreak, lineBreak);
}

void TestPageEncoding::readBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("problem"); // a word the reason holds; empty when the page reads back

    const QByteArray meta = "<meta charset=\"EUC-JP\">";
    const QString longTag = u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">"_qs;
    QTest::newRow("meta stays in the first 1024 bytes") << "<img src=a.gif>" + meta + EucHiragana << u"<img src=a.gif>"_qs
                                                       << longTag << QString();
    // The short tag has 15 characters and the long one 63. Before the change the label ends at 15
    // + 980 + 23 = 1018, within 1024; afterwards it begins at 63 + 980 = 1043, too late to be
    // found.
    QTest::newRow("meta pushed out of the first 1024 bytes")
        << "<img src=a.gif>" + QByteArray(980, ' ') + meta + EucHiragana << u"<img src=a.gif>"_qs << longTag << u"1024"_qs;
    // ｶﾒﾗ in EUC-JP reads as kanji in Shift_JIS: the ALT repeats it once more.
    QTest::newRow("guess tipped by a repeated name")
        << "<p>" + QByteArray("\xa4\xc7\xa4\xb9") + "</p><img src=\"" + QByteArray("\x8e\xb6\x8e\xd2\x8e\xd7") + ".gif\">"
        << u"\">"_qs << u"\" ALT=\"ｶﾒﾗ.gif\">"_qs << u"Shift_JIS"_qs;
    QTest::newRow("guess that holds") << "<p>" + EucNihongo + EucHiragana + "</p><img src=a.gif>" << u"<img src=a.gif>"_qs
                                      << longTag << QString();
    QTest::newRow("UTF-8 page") << QString(u"<p>日本語</p><img src=a.gif>"_qs).toUtf8() << u"<img src=a.gif>"_qs
                                << longTag << QString();
    // The mark decides the encoding whatever text follows, so adding Japanese to a page that had
    // none changes nothing.
    QTest::newRow("byte-order mark") << QByteArray("\xFF\xFE<\0p\0>\0", 8) << u"p"_qs << u"P ALT=\"日本\""_qs << QString();
}

void TestPageEncoding::readBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, problem);

    const PageText page = decodePage(bytes);
    QVERIFY(page.ok());
    // Were the text to be replaced not there, the page would stay as it was and a row that expects
    // no problem would pass without testing anything.
    QVERIFY(page.text.contains(from));
    const QString rewritten = QString(page.text).replace(from, to);
    // The unchanged text has to read back without a problem first, so that what is found below
    // comes from the replacement.
    QCOMPARE(readBackProblem(page.text, page), QString());
    const QString found = readBackProblem(rewritten, page);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem) && found.contains(QString::fromLatin1(page.encoding)), qPrintable(found));
}

void TestPageEncoding::readBackInPieces_data()
{
    // The rows of detect are used again for their bytes; readBackInPieces does not fetch the
    // encoding column, as it compares two ways of checking with each other.
    detect_data();
    // Long enough that a <meta> and a guess are decided past the first pieces.
    QTest::newRow("Shift_JIS prose, long") << "<p>" + QByteArray(SjisNihongo + SjisHiragana + SjisHyou).repeated(300) + "</p>"
                                          << QByteArray("Shift_JIS");
    QTest::newRow("EUC-JP prose, long") << "<p>" + QByteArray(EucNihongo + EucHiragana).repeated(300) << QByteArray("EUC-JP");
    // Without its last byte 語 is left with two of three, so the input ends inside a character.
    QTest::newRow("UTF-8 cut off") << QString(u"<p>日本語"_qs).toUtf8().chopped(1) << QByteArray("Shift_JIS");
    QTest::newRow("escapes past the first piece") << QByteArray(2000, 'a') + JisNihongo << QByteArray("ISO-2022-JP");
    // A whole head with a mark or a <meta> decides alone, whatever comes after it.
    QTest::newRow("<meta> in the head, Shift_JIS after")
        << "<meta charset=\"utf-8\">" + QByteArray(1100, 'a') + QByteArray(SjisNihongo).repeated(50) << QByteArray("UTF-8");
    // The head of 1024 bytes ends 14 bytes into the tag, right after "charset=", so the label's
    // value lies wholly beyond it.
    QTest::newRow("<meta> cut by the end of the head")
        << QByteArray(1010, 'a') + "<meta charset=\"euc-jp\">" + QByteArray(EucNihongo).repeated(50) << QByteArray("EUC-JP");
    QTest::newRow("byte-order mark, EUC-JP after")
        << "\xEF\xBB\xBF" + QByteArray(1100, 'a') + QByteArray(EucNihongo).repeated(50) << QByteArray("UTF-8");
    // ASCII first, for more than a piece: the Japanese after it is still weighed.
    QTest::newRow("ASCII, then EUC-JP prose")
        << QByteArray(3000, 'a') + QByteArray(EucNihongo + EucHiragana).repeated(100) << QByteArray("EUC-JP");
    QTest::newRow("ASCII, then Shift_JIS prose")
        << QByteArray(3000, 'a') + QByteArray(SjisNihongo + SjisHiragana + SjisHyou).repeated(100) << QByteArray("Shift_JIS");
}

// Handed over piece by piece as a page is written, the read-back check finds what it finds in
// the whole page at once.
void TestPageEncoding::readBackInPieces()
{
    QFETCH(QByteArray, bytes);
    // The same bytes are held against one declared and two guessed encodings, so the wording of a
    // mismatch is compared as well as a pass.
    const QList<PageText> pages = {
        {{}, "UTF-8", EncodingSource::Meta, {}, {}},
        {{}, "Shift_JIS", EncodingSource::Guess, {}, {}},
        {{}, "EUC-JP", EncodingSource::Guess, {}, {}},
    };
    for (const PageText &page : pages) {
        const QString whole = readBackProblem(bytes, page);
        // The small sizes cut through multi-byte characters, escapes and tags; 1 << 20 is longer
        // than the longest row and hands it over in one piece.
        for (const qsizetype piece : {1, 2, 3, 5, 1000, 1 << 20}) {
            // The check gathers what it has been given, so each piece size starts with a new one.
            ReadBackCheck check;
            // The last piece is cut to what is left: 12 bytes in pieces of 5 go in as 5, 5 and 2.
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                check.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            QCOMPARE(check.problem(page), whole);
        }
    }
}

void TestPageEncoding::fitToEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fitted");

    QTest::newRow("Shift_JIS holds kanji") << QByteArray("Shift_JIS") << u" ALT=\"日本.gif\""_qs << u" ALT=\"日本.gif\""_qs;
    // A character the encoding lacks becomes a decimal reference: é is U+00E9, which is 233.
    QTest::newRow("Shift_JIS lacks é") << QByteArray("Shift_JIS") << u"café"_qs << u"caf&#233;"_qs;
    // The emoji is two UTF-16 units in a QString but one character, so it must give one reference,
    // 128512 for U+1F600, and not one for each half.
    QTest::newRow("ISO-2022-JP lacks an emoji") << QByteArray("ISO-2022-JP") << u"a😀b"_qs << u"a&#128512;b"_qs;
    QTest::newRow("UTF-8 holds all") << QByteArray("UTF-8") << u"a😀b"_qs << u"a😀b"_qs;
}

void TestPageEncoding::fitToEncoding()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(QString, fitted);
    // The slot has the same name as the function under test and hides it inside the class, hence
    // the namespace in front.
    QCOMPARE(sorvane::fitToEncoding(text, encoding), fitted);
}

// Makes a main without an application object. The generated moc file has to be included after the
// class, as the class is declared in this source and not in a header.
QTEST_APPLESS_MAIN(TestPageEncoding)
#include "TestPageEncoding.moc"
