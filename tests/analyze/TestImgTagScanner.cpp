/*
 * Feeds short pages to the tag scan and compares a summary of each tag found, its place,
 * attributes and quote state, with the expected reading. Most tests step through the page with
 * ImgTagScanner or have forEachImgTag visit its IMG tags. bytesAsText runs two scans side by side,
 * one over a page's text and one over its encoded bytes, and requires the same tags from both. The
 * test class has no fields, so the tests depend neither on each other nor on their order.
 */
#include "analyze/ImgTagScanner.h"
#include "analyze/PageEncoding.h"

#include <QtTest>

using namespace sorvane;

namespace {

// A tag as "start-end:" and its attributes as written, rebuilt from their spans (an attribute
// without a value is its name alone); "open" marks a quote that never closes, "after" a tag that
// follows such a quote, "BASE" a base tag.
QString describe(QStringView page, const ScannedTag &tag)
{
    // The end is the index of the closing bracket, not the place after it: in "<img src=a><Img
    // src=b>" the first tag is 0-10 and the next starts at 11.
    QString out = (tag.kind == ScannedTag::Kind::Base ? u"BASE "_qs : QString()) + QString::number(tag.start) + u'-'
        + QString::number(tag.end) + u':';
    if (tag.openQuote)
        out += u" open";
    if (tag.afterOpenQuote)
        out += u" after";
    for (const TagAttribute &a : tag.attributes) {
        // Names and values are kept as positions only, so the page passed in has to be the text
        // that was scanned.
        out += u' ' + a.name(page);
        // This stretch keeps the blanks around an equals sign, which the summary leaves out. The
        // check below therefore compares only its end: src = "a.gif" is printed as src="a.gif" and
        // still passes.
        const QStringView written = page.sliced(a.nameStart, a.end - a.nameStart);
        // An attribute that ends with its name has no value at all. An empty one such as alt=""
        // ends after its quotes and is printed with them.
        if (a.valueStart == a.nameEnd && a.end == a.nameEnd)
            continue;
        // An unquoted value has a null quote character, which must not get into the text.
        const QString quote = a.quote.isNull() ? QString() : QString(a.quote);
        out += u'=' + quote + a.value(page) + quote;
        // The whole attribute as written ends with its value and quote.
        if (!written.endsWith(QString(quote + a.value(page) + quote)))
            out += u" (bad end)";
    }
    return out;
}

} // namespace

class TestImgTagScanner : public QObject
{
    Q_OBJECT

private slots:
    void bytesAsText_data();
    void bytesAsText();
    void scansAsBytes_data();
    void scansAsBytes();
    void tags_data();
    void tags();
    void ignoreMarks_data();
    void ignoreMarks();
    void sourcesAndPictures_data();
    void sourcesAndPictures();
};

void TestImgTagScanner::tags_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<QStringList>("tags");

    // Few rows ask for base tags, so that argument comes last here although its column is the
    // second.
    const auto row = [](const char *name, const QString &page, const QStringList &tags, bool withBase = false) {
        QTest::newRow(name) << page << withBase << tags;
    };

    // Openers
    row("page without an opener", u"<p>no images</p>\r\n<imgs>\r\n"_qs, {});
    row("three spellings open a tag", u"<img src=a><Img Src=b><IMG SRC=c>"_qs,
        {u"0-10: src=a"_qs, u"11-21: Src=b"_qs, u"22-32: SRC=c"_qs});
    // Besides img, Img and IMG no spelling opens a tag, although HTML itself ignores the case of
    // tag names.
    row("other mixed case is text", u"<iMg src=\"a.gif\"><IMg src=\"a.gif\">"_qs, {});
    row("longer tag names are text", u"<imgx src=\"a.gif\"><Image src=\"a.gif\">"_qs, {});
    // A slash ends the tag name just as a blank does, and is not part of the first attribute.
    row("opener closed by a slash", u"<img/src=\"a.gif\">"_qs, {u"0-16: src=\"a.gif\""_qs});
    row("tag over several lines", u"<img\nsrc=\"a.gif\"\r\nclass=\"c\">"_qs, {u"0-27: src=\"a.gif\" class=\"c\""_qs});
    // The blank keeps the slash out of the value. An unquoted value may contain slashes, as x/y
    // does further down.
    row("self-closing tag", u"<img src=a.gif />"_qs, {u"0-16: src=a.gif"_qs});
    // The quotes are closed, but with no bracket up to the end of the page there is no tag to
    // report.
    row("opener without a closing bracket", u"text <img src=\"a.gif\" and no end"_qs, {});

    // Tags read as a browser reads them
    row("srcset is not src", u"<img srcset=\"b.gif 2x\" src=\"a.gif\">"_qs,
        {u"0-34: srcset=\"b.gif 2x\" src=\"a.gif\""_qs});
    row("width inside a style is no attribute", u"<img style=\"width:10px\" src=a>"_qs,
        {u"0-29: style=\"width:10px\" src=a"_qs});
    row("names inside an ALT text are not attributes", u"<img alt=\"width src=none height\" src=a>"_qs,
        {u"0-38: alt=\"width src=none height\" src=a"_qs});
    row("bracket inside a value does not end the tag", u"<img alt=\"a > b\" src='a.gif'>"_qs,
        {u"0-28: alt=\"a > b\" src='a.gif'"_qs});
    row("attributes without a blank between them", u"<img alt=\"x\"src=\"a.gif\"border=1>"_qs,
        {u"0-31: alt=\"x\" src=\"a.gif\" border=1"_qs});
    // The blanks belong to neither name nor value, so each of these is still one attribute.
    row("blanks around the equals sign", u"<img src = \"a.gif\" alt =x>"_qs, {u"0-25: src=\"a.gif\" alt=x"_qs});
    // After a complete attribute an equals sign begins a new name, so "=z" is a name without a
    // value. The slash then parts it from alt.
    row("names without values, a leading equals sign", u"<img ismap =x/y =z/alt>"_qs, {u"0-22: ismap=x/y =z alt"_qs});
    // The bracket at 11 is inside the quotes; the tag ends at the one at 13, and the letter right
    // after the quote begins a new attribute.
    row("glued to a closing quote", u"<IMG SRC=\">\"a>"_qs, {u"0-13: SRC=\">\" a"_qs});
    // The quote finds no partner, so the tag is cut at its first bracket, 21, and src is kept as a
    // name without a value. The text alt=x before that bracket is not taken for an attribute.
    row("quote never closed ends at the first bracket", u"<img src=\"a.gif alt=x> rest"_qs,
        {u"0-21: open src"_qs});
    // Read strictly, the first ALT value would run to the opening quote of the second tag's SRC,
    // and the rest would never end either. Both tags are therefore cut at their own first bracket,
    // with the closed SRC kept, and the second is also marked as following an open quote.
    row("quotes pairing up across tags leave each tag open",
        u"<img src=\"a.gif\" alt=\"x> t <img src=\"a.gif\" alt=\"y> u"_qs,
        {u"0-23: open src=\"a.gif\" alt"_qs, u"27-50: open after src=\"a.gif\" alt"_qs});
    // The second tag is complete in itself and so not open, but it stands in what a browser takes
    // for the first one's value.
    row("tags after a quote never closed are read as its value", u"<img src=\"a.gif> <img src=b>"_qs,
        {u"0-15: open src"_qs, u"17-27: after src=b"_qs});
    row("tags after another tag's quote never closed are read as its value", u"<p title=\"x> <img src=b>"_qs,
        {u"13-23: after src=b"_qs});
    // The quotes of w do close, but no bracket follows, so the tag never ends and its content is
    // scanned after all. The inner tag's value runs from one single quote to the next, across a
    // bracket.
    row("tags inside the values of a tag that never ends are read as part of it", u"<w c=\"<img src='><img src='>\""_qs,
        {u"6-27: after src='><img src='"_qs});
    // The tag after the comment is not marked, so a quote inside a comment has no effect beyond
    // it.
    row("a quote never closed in a comment ends with it", u"<!-- <img alt='x> --> <img src=b>"_qs,
        {u"22-32: src=b"_qs});
    row("tags written by a script are left to it",
        u"<script>document.write(\"<img src='a.gif'>\");</script><img src=b>"_qs, {u"53-63: src=b"_qs});
    // If the comment were ignored, the quote after alt= would pair with the one after class= and
    // hide the real tag.
    row("a tag in a comment that runs past its end is text",
        u"<!-- <img src=\"a.gif\" alt=\"x> -->\n<p class=\"c\"><img src=y>"_qs, {u"47-57: src=y"_qs});

    // Comments as the tokenizer ends them: their content is no markup.
    row("a tag in a comment", u"<!-- <img src=\"logo.gif\"> --><img src=b>"_qs, {u"29-39: src=b"_qs});
    row("a comment never closed runs to the end", u"<!-- <img src=a>"_qs, {});
    row("elements in a comment do not count either", u"<!-- <img src=a> <script> --><img src=b>"_qs,
        {u"29-39: src=b"_qs});
    // The opener's own dashes already serve for the end, so the comment is over at the bracket and
    // the image is markup.
    row("empty comment <!-->", u"<!--><img src=a>"_qs, {u"5-15: src=a"_qs});
    row("empty comment <!--->", u"<!---><img src=a>"_qs, {u"6-16: src=a"_qs});
    row("comment closed by --!>", u"<!-- x --!><img src=a>"_qs, {u"11-21: src=a"_qs});
    row("-- inside a comment does not close it", u"<!-- a -- <img src=x> -- b --><img src=a>"_qs,
        {u"30-40: src=a"_qs});
    row("comment closed by --->", u"<!-- <img src=x> ---><img src=a>"_qs, {u"21-31: src=a"_qs});
    // Such a comment ends at the first bracket, here the one of the x image at 14, so that image
    // is swallowed.
    row("bogus comment <!x>", u"<!x <img src=x><img src=a>"_qs, {u"15-25: src=a"_qs});
    // The comment is over after src=x; the rest, ' ?>, is text.
    row("bogus comment <?x> ends at the first bracket", u"<?php echo '<img src=x>' ?><img src=a>"_qs, {u"27-37: src=a"_qs});
    // The bracket of the x image ends this comment too.
    row("bogus comment </ and no letter", u"</ <img src=x><img src=a>"_qs, {u"14-24: src=a"_qs});
    row("doctype", u"<!DOCTYPE html><img src=a>"_qs, {u"15-25: src=a"_qs});
    row("a comment opener in another tag's value is no comment", u"<p title=\"<!--\"><img src=a> -->"_qs,
        {u"16-26: src=a"_qs});
    row("an IMG in another tag's value is no tag", u"<a title='<img src=x>'><img src=a>"_qs, {u"23-33: src=a"_qs});
    row("template and noscript content stays in", u"<template><img src=a></template><noscript><img src=b></noscript>"_qs,
        {u"10-20: src=a"_qs, u"42-52: src=b"_qs});

    // Elements whose content is text, up to their own end tag or the page's end.
    row("textarea/ is not self-closing", u"<textarea/><img src=x></textarea><img src=a>"_qs, {u"33-43: src=a"_qs});
    row("textarea never closed runs to the end", u"<textarea><img src=x>"_qs, {});
    row("title", u"<title><img src=x></title><img src=a>"_qs, {u"26-36: src=a"_qs});
    row("script", u"<SCRIPT>'<img src=x>'</script ><img src=a>"_qs, {u"31-41: src=a"_qs});
    row("style", u"<style><img src=x></style><img src=a>"_qs, {u"26-36: src=a"_qs});
    row("xmp", u"<xmp><img src=x></xmp><img src=a>"_qs, {u"22-32: src=a"_qs});
    row("iframe", u"<iframe><img src=x></iframe><img src=a>"_qs, {u"28-38: src=a"_qs});
    row("noembed", u"<noembed><img src=x></noembed><img src=a>"_qs, {u"30-40: src=a"_qs});
    row("noframes", u"<noframes><img src=x></noframes><img src=a>"_qs, {u"32-42: src=a"_qs});
    // Not even its own end tag counts, so the image after it is text as well.
    row("plaintext is never closed", u"<plaintext><img src=x></plaintext><img src=a>"_qs, {});
    // The name in the end tag has to match as a whole; </textareax> leaves the element open and
    // the y image stays text.
    row("a longer end tag does not close", u"<textarea><img src=x></textareax><img src=y></textarea><img src=a>"_qs,
        {u"55-65: src=a"_qs});

    // Base tags, when asked for, in page order with the IMG tags
    row("base tags are not reported unless asked", u"<base href=\"x/\"><img src=a>"_qs, {u"16-26: src=a"_qs});
    row("base tag before and after images", u"<img src=a><BASE href=\"x/\"><base\thref=y>"_qs,
        {u"0-10: src=a"_qs, u"BASE 11-26: href=\"x/\""_qs, u"BASE 27-39: href=y"_qs}, true);
    row("base tags in comments and scripts are text", u"<!-- <base href=a> --><script><base href=b></script>"_qs,
        {}, true);
    row("longer names are no base tag", u"<basefont size=3><bases href=a>"_qs, {}, true);
}

void TestImgTagScanner::tags()
{
    QFETCH(QString, page);
    QFETCH(bool, withBase);
    QFETCH(QStringList, tags);

    QStringList found;
    ImgTagScanner scanner(page, withBase ? ImgTagScanner::Report::ImgAndBase : ImgTagScanner::Report::ImgOnly);
    ScannedTag tag;
    // The same ScannedTag is refilled in each round, so it is described before the next call.
    while (scanner.next(tag))
        found.append(describe(page, tag));
    QCOMPARE(found, tags);

    // forEachImgTag visits IMG tags alone, so it can be held to the same list only where no base
    // tag is expected.
    if (!withBase) {
        QStringList visited;
        forEachImgTag(page, [&](const ScannedTag &each) { visited.append(describe(page, each)); });
        QCOMPARE(visited, tags);
    }
}

void TestImgTagScanner::sourcesAndPictures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("tags"); // kind, start and the picture it stands in

    const auto row = [](const char *name, const QString &page, const QStringList &tags) {
        QTest::newRow(name) << page << tags;
    };
    // Pictures are numbered from 1 in page order, whatever their case; 0 means outside any
    // picture.
    row("sources and IMG of two pictures", u"<picture><source srcset=a><img src=b></picture><PICTURE><SOURCE SRCSET=c><IMG SRC=d></PICTURE>"_qs,
        {u"source 9 in 1"_qs, u"img 26 in 1"_qs, u"source 56 in 2"_qs, u"img 73 in 2"_qs});
    row("outside a picture", u"<video><source src=v></video><img src=a>"_qs, {u"source 7 in 0"_qs, u"img 29 in 0"_qs});
    row("after a picture closed", u"<picture><img src=a></picture><img src=b>"_qs, {u"img 9 in 1"_qs, u"img 30 in 0"_qs});
    // The end tag of the div does not close the picture around it, so both images belong to
    // picture 1 and so would whatever follows.
    row("a picture never closed", u"<picture><div><img src=a></div><img src=b>"_qs, {u"img 14 in 1"_qs, u"img 31 in 1"_qs});
    row("sources in comments and scripts are text",
        u"<picture><!-- <source srcset=a> --><script><source srcset=b></script><img src=c></picture>"_qs,
        {u"img 69 in 1"_qs});
    row("longer names are no source", u"<sources srcset=a><source-x srcset=b>"_qs, {});
    // An IMG with an open quote is still reported, but a source is left out, and the images behind
    // it are found.
    row("a source whose quote never closes is passed over", u"<source srcset=\"a <img src=b> <img src=c>"_qs,
        {u"img 18 in 0"_qs, u"img 30 in 0"_qs});
}

void TestImgTagScanner::sourcesAndPictures()
{
    QFETCH(QString, page);
    QFETCH(QStringList, tags);
    QStringList found;
    ImgTagScanner scanner(page, ImgTagScanner::Report::ImgBaseAndSource);
    ScannedTag tag;
    while (scanner.next(tag)) {
        // Whatever is not a source is printed as "img". A base tag would be too, so the rows
        // contain none.
        found.append((tag.kind == ScannedTag::Kind::Source ? u"source "_qs : u"img "_qs) + QString::number(tag.start)
                     + u" in " + QString::number(tag.picture));
    }
    QCOMPARE(found, tags);
}

// The main function needs only the class declaration, so more test methods can be defined below
// it.
QTEST_APPLESS_MAIN(TestImgTagScanner)

void TestImgTagScanner::bytesAsText_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("page");
    const QList<std::pair<const char *, QString>> pages = {
        {"plain tags", u"<p><img src=\"a.gif\"> <IMG SRC='b.gif' WIDTH=3><Img src=c.gif/></p>"_qs},
        {"prose before and in the tag", u"表の文 😀 <img alt=\"説明 😀\" src=\"画像.gif\" title=日本>\r\n<img\tsrc=\"a.gif\">"_qs},
        {"prose before and in the tag, no emoji", u"表の文 ｱｲ <img alt=\"説明\" src=\"画像.gif\" title=日本>\r\n<img\tsrc=\"a.gif\">"_qs},
        {"a BOM", u"\uFEFF<img src=\"a.gif\">"_qs},
        {"comments and text elements",
         u"<!-- <img src=\"x\"> -->表<script>\"<img src=a>\"</script><textarea><img src=b></textarea><img src=c>"_qs},
        {"an unclosed comment", u"<img src=a><!-- 表 <img src=b>"_qs},
        {"a quote that never closes", u"<img src=\"a.gif\"><img alt=\"表 src=b> 表 <img src=c>"_qs},
        {"base tags", u"<base href=\"表/\"><img src=a><BASE HREF='x/'><img src=b>"_qs},
        {"ignore marks on elements named past ASCII",
         u"<Ä data-sorvane-ignore><img src=a></ä><img src=b><é><img src=c></É>"_qs},
        {"ignore mark in any case", u"<img DATA-Sorvane-Ignore src=a><img src=b>"_qs},
        {"a tag never ended", u"<img src=a> 表 <img src=\"b\" "_qs},
        // In Shift_JIS the second bytes of these are the letters i, m, g, s, r and c.
        {"characters whose second byte is a letter",
         u"品確拡<img alt=\"品確拡都途田\" src=\"都途田.gif\" title=品確>都途田 <p品><img src=a></p品>"
         u"<script>品 </scr品pt> <img src=b></script><img src=c>"_qs},
        {"ignore marks on elements named with such characters",
         u"<q品 data-sorvane-ignore><img src=a></q確><img src=b></q品><img src=c><x田 data-品=確><img src=d>"_qs},
        {"a text element named with such a character", u"<textarea品><img src=a></textarea品><img src=b>"_qs},
        // Shift_JIS, as the encoder here has it, writes these control characters as one another.
        {"control characters", u"<img src=a title=\u001Cx\u001Ay\u007F alt=\"\u001A\"><p\u001C><img src=b>"_qs},
    };
    // One list of pages serves all three encodings; the encoding becomes part of the row's name
    // and is passed on to the test.
    for (const char *encoding : {"UTF-8", "Shift_JIS", "EUC-JP"}) {
        for (const auto &[name, page] : pages) {
            // An encoder keeps its error state, so each page gets a new one; otherwise one
            // unwritable page would rule out those after it.
            QStringEncoder encoder(encoding);
            // The bytes themselves are not used. The conversion has to run before hasError can
            // tell whether the page could be written.
            const QByteArray bytes = encoder.encode(page);
            // Pages that Shift_JIS or EUC-JP cannot write, such as the ones with an emoji, are
            // left out there, and so is the page with a byte order mark. UTF-8 gets every page.
            if ((!encoder.hasError() && !page.startsWith(QChar(0xFEFF))) || QByteArrayView(encoding) == "UTF-8")
                QTest::addRow("%s, %s", encoding, name) << QByteArray(encoding) << page;
        }
    }
}

// The scan of a page's bytes finds the tags the scan of its text finds: each as a text of its
// own, its attributes where they are in the page's text, its place counted in bytes.
void TestImgTagScanner::bytesAsText()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, page);
    // The page has to name its encoding for decodePage to recognise it. The prefix goes into the
    // text before encoding, so both scans see it and their places stay comparable.
    if (encoding != "UTF-8")
        page = u"<meta charset=\""_qs + QString::fromLatin1(encoding) + u"\">"_qs + page;
    // Each call has a new encoder, so measuring one piece of text cannot influence the next.
    const auto encoded = [&](QStringView text) { return QByteArray(QStringEncoder(encoding.constData()).encode(text)); };
    const QByteArray bytes = encoded(page);
    const PageText decoded = decodePage(bytes, 0);
    // If the page were not scanned as bytes, the comparison below would not test what it is meant
    // to.
    QVERIFY(decoded.inBytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.bytesOfText, bytes.size());
    // Base tags are asked for from both scans, so their order among the IMG tags is compared too.
    PageTags fromText(page, ScanReport::ImgAndBase);
    PageTags fromBytes(Utf8Bytes(bytes, decoded), ScanReport::ImgAndBase);
    int count = 0;
    while (fromText.next()) {
        // A tag missed in the bytes fails here, and one found too many fails after the loop.
        QVERIFY(fromBytes.next());
        ++count;
        const ScannedTag &t = fromText.tag();
        const ScannedTag &b = fromBytes.tag();
        QCOMPARE(b.kind, t.kind);
        QCOMPARE(b.ignored, t.ignored);
        QCOMPARE(b.openQuote, t.openQuote);
        QCOMPARE(b.afterOpenQuote, t.afterOpenQuote);
        QCOMPARE(b.text(fromBytes.text()), t.text(page));
        // The part before the first colon holds the positions. They count in different texts and
        // are cut off; the attributes behind it must be equal.
        QCOMPARE(describe(fromBytes.text(), b).section(u':', 1), describe(page, t).section(u':', 1));
        // The place in bytes is the encoded length of all the text before the tag. With 表 and a
        // blank in front, a tag at character 2 starts at byte 4 in UTF-8, where 表 takes three
        // bytes.
        QCOMPARE(fromBytes.start(), encoded(QStringView(page).first(t.start)).size());
        QCOMPARE(fromBytes.length(), encoded(t.text(page)).size());
        // inPage takes a position within the tag and gives the byte in the whole page, so the
        // tag's start is subtracted first. Characters of several bytes in an earlier attribute,
        // such as a Japanese ALT, make the two counts drift apart inside the tag.
        for (const TagAttribute &a : t.attributes)
            QCOMPARE(fromBytes.inPage(a.valueStart - t.start), encoded(QStringView(page).first(a.valueStart)).size());
    }
    QVERIFY(!fromBytes.next());
    // Two scans that both found nothing would agree as well, so at least one tag is required.
    QVERIFY(count > 0);
}

void TestImgTagScanner::scansAsBytes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("asBytes");
    QTest::newRow("prose and tags") << u"表 <img src=a>"_qs << true;
    // A comparison in any case takes these for "s" and "k": only the text is read as a browser would not.
    QTest::newRow("long s") << u"<img \u017Frc=a>"_qs << false;
    // The sign stands in the prose, not in a tag name or attribute, and still rules out the scan
    // as bytes.
    QTest::newRow("Kelvin sign") << u"<p>\u212A</p>"_qs << false;
}

void TestImgTagScanner::scansAsBytes()
{
    QFETCH(QString, page);
    QFETCH(bool, asBytes);
    QCOMPARE(scansAsUtf8Bytes(page.toUtf8()), asBytes);
}

#include "TestImgTagScanner.moc"

void TestImgTagScanner::ignoreMarks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("ignored"); // one letter per IMG tag: i ignored, - not

    const auto row = [](const char *name, const QString &page, const QString &ignored) {
        QTest::newRow(name) << page << ignored;
    };
    row("no marks", u"<div><img src=a><img src=b></div>"_qs, u"--"_qs);
    row("on the tag", u"<img src=a data-sorvane-ignore><img src=b>"_qs, u"i-"_qs);
    row("on the tag in any case, with a value", u"<IMG SRC=a DATA-Sorvane-Ignore=\"yes\"><img src=b>"_qs, u"i-"_qs);
    row("on the parent", u"<div data-sorvane-ignore><img src=a></div><img src=b>"_qs, u"i-"_qs);
    // The first </div> closes the inner div together with the open p, not the marked one, so the b
    // image is still ignored.
    row("on an ancestor, nested alike", u"<div data-sorvane-ignore><div><p><img src=a></div><img src=b></div><img src=c>"_qs,
        u"ii-"_qs);
    row("end tag in upper case", u"<section data-sorvane-ignore><img src=a></SECTION><img src=b>"_qs, u"i-"_qs);
    // The span is never closed itself, but it cannot outlive the body around it, so its mark ends
    // with </body>.
    row("end tag of an outer element closes the marked one",
        u"<body><span data-sorvane-ignore><img src=a></body><img src=b>"_qs, u"i-"_qs);
    // No span is open, so this end tag closes nothing and the div stays marked.
    row("stray end tag leaves the mark", u"<div data-sorvane-ignore></span><img src=a></div><img src=b>"_qs, u"i-"_qs);
    // A br has no content, so its mark covers nothing after it.
    row("void elements never stay open", u"<br data-sorvane-ignore><img src=a>"_qs, u"-"_qs);
    // The second li ends the first without an end tag; otherwise the mark would reach the b image.
    row("a list item closes its marked sibling", u"<ul><li data-sorvane-ignore><img src=a><li><img src=b></ul>"_qs,
        u"i-"_qs);
    // Without an end tag the mark holds up to the end of the page.
    row("never closed, to the end", u"<div data-sorvane-ignore><img src=a><img src=b>"_qs, u"ii"_qs);
    row("a mark in a comment is text", u"<!-- <div data-sorvane-ignore> --><img src=a>"_qs, u"-"_qs);
    row("a mark in a value is text", u"<a title=\"<div data-sorvane-ignore>\"><img src=a></a>"_qs, u"-"_qs);
    row("a mark in a script is text", u"<script>x='<div data-sorvane-ignore>'</script><img src=a>"_qs, u"-"_qs);
    // The attribute name has to match as a whole: neither a longer nor a shorter one marks
    // anything.
    row("a similar name is no mark", u"<div data-sorvane-ignored><img src=a data-sorvane></div>"_qs, u"-"_qs);
}

void TestImgTagScanner::ignoreMarks()
{
    QFETCH(QString, page);
    QFETCH(QString, ignored);
    QString found;
    // Marked elements such as a div are not reported themselves; they show only in the flag of the
    // images they contain.
    forEachImgTag(page, [&](const ScannedTag &tag) { found += tag.ignored ? u'i' : u'-'; });
    QCOMPARE(found, ignored);
}
