/*
 * Runs SizeCheck over small HTML pages and compares the findings it returns, by kind, line, column
 * and message, with the ones written in the data rows. Qt Test calls initTestCase first, which
 * fills a temporary site folder with generated images of known sizes. The tests then resolve their
 * pages' image paths against that folder, so the expected results depend on the sizes written
 * there. Two tests go further than fixed rows: one holds the stale-size findings to what
 * RewriteImgTags changes when its refresh option is on, the other holds a page checked as bytes to
 * the same page checked as text. A test with a _data partner runs once for each row of it.
 */
#include "common/FormatFixtures.h"
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/PageEncoding.h"
#include "analyze/RewriteImgTags.h"
#include "analyze/SizeCheck.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// line:column kind, the short form a row states its findings in.
QStringList brief(const QList<SizeFinding> &findings)
{
    QStringList out;
    // The findings keep the order they came in, so comparing two brief lists also compares the
    // order of the findings.
    for (const SizeFinding &f : findings)
        out.append(QString::number(f.line) + u':' + QString::number(f.column) + u' ' + kindName(f.kind));
    return out;
}

} // namespace

class TestSizeCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the tests, not as a test of its own. The others rely on
    // the files it writes.
    void initTestCase();
    void findings_data();
    void findings();
    void legacyEncodings_data();
    void legacyEncodings();
    void findingCarriesSizesAndTag();
    void forceModeMakesScalingStale();
    void notLookedUp_data();
    void notLookedUp();
    void allFormats_data();
    void allFormats();
    void staleIsWhatTheRefreshRewrites_data();
    void staleIsWhatTheRefreshRewrites();
    void unreadablePageIsSkipped();
    void srcsetFindings_data();
    void srcsetFindings();
    void srcsetMessages();
    void srcsetWithoutSrc_data();
    void srcsetWithoutSrc();
    void threadsGiveWhatOneGives_data();
    void threadsGiveWhatOneGives();
    void largePageAsItsText_data();
    void largePageAsItsText();

private:
    // Owns the folder on disk and removes it when the test object is destroyed, so the paths built
    // from m_site are good only while this member lives.
    QTemporaryDir m_dir;
    // Set in initTestCase. Tests that need page files add them below this folder too, so new
    // fixtures must not reuse a name whose absence a row counts on, such as none.gif.
    QString m_site;
};

void TestSizeCheck::initTestCase()
{
    // A failed QVERIFY returns from the function, so nothing is written when the temporary folder
    // could not be made.
    QVERIFY(m_dir.isValid());
    m_site = m_dir.filePath(QStringLiteral("site"));
    fixtures::write(m_site + u"/a.gif", fixtures::gif(32, 16));
    // 1000 by 333 has no round ratio: half of it is 500 by 166.5, which lets rows try heights on
    // both sides of the rounding.
    fixtures::write(m_site + u"/wide.gif", fixtures::gif(1000, 333));
    fixtures::write(m_site + u"/pics/c.jpg", fixtures::jpeg(640, 480));
    fixtures::write(m_site + u"/x.png", fixtures::pngWithStrayMarker());
    fixtures::write(m_site + u"/empty.gif", {});
    fixtures::write(m_site + u"/real.png", fixtures::png(200, 100));
    // Only a viewBox gives this SVG its proportions. It has no width or height of its own, unlike
    // zero.svg below, which states both as 0.
    fixtures::write(m_site + u"/wide.svg", fixtures::svg("viewBox=\"0 0 200 100\""));
    fixtures::write(m_site + u"/zero.svg", fixtures::svg("width=\"0\" height=\"0\""));
    fixtures::write(m_site + u"/photo.jpg", fixtures::png(40, 30)); // a PNG named as a JPEG
    // The p files are all 8:5, giving 400×250, 800×500 and 1200×750, so they can stand as sizes of
    // one picture. The sq files are square and serve as candidates whose ratio cannot fit the
    // others.
    for (const int width : {400, 800, 1200}) {
        fixtures::write(m_site + u"/gen/p" + QString::number(width) + u".jpg", fixtures::jpeg(width, width * 5 / 8));
        fixtures::write(m_site + u"/gen/p" + QString::number(width) + u".webp", fixtures::webpExtended(width, width * 5 / 8));
        fixtures::write(m_site + u"/gen/sq" + QString::number(width) + u".webp", fixtures::webpExtended(width, width));
    }
    // 801 × 5/8 is 500.6, so at 500 high this file is slightly off the 8:5 of its neighbours, as a
    // resizing tool's rounding leaves it.
    fixtures::write(m_site + u"/gen/p801.jpg", fixtures::jpeg(801, 500)); // rounded by a pixel
}

void TestSizeCheck::findings_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char *name, const QString &page, const QStringList &expected) {
        QTest::newRow(name) << page << expected;
    };
    // Kinds
    row("no size", u"<img src=\"a.gif\">"_qs, {u"1:1 missing-size"_qs});
    // WIDTH alone counts as no size, even where it equals the image's own width. The finding
    // points at the start of the tag, not at the attribute.
    row("one side only", u"<img src=\"a.gif\" width=\"32\">"_qs, {u"1:1 missing-size"_qs});
    // Four tags that must give nothing: the exact size, an exact half, a half whose height of
    // 166.5 is written as 167, and percentages, which are not held to the pixels of the file.
    row("own size, scaled and percent sizes fit",
        u"<img src=\"a.gif\" width=32 height=16><img src=\"a.gif\" width=\"16\" height=\"8\">"
        "<img src=\"wide.gif\" width=\"500\" height=\"167\"><img src=\"a.gif\" width=\"100%\" height=\"50%\">"_qs,
        {});
    // The position is that of whichever size attribute comes first in the tag. Here HEIGHT stands
    // before WIDTH, so column 18 is the h of height.
    row("stale size points at the size", u"<img src=\"a.gif\" height=\"20\" width=\"20\">"_qs, {u"1:18 stale-size"_qs});
    // Half of 1000×333 is 500×166.5. 167 passed in the row above, 168 is more than rounding can
    // explain.
    row("scaling a pixel past rounding is stale", u"<img src=\"wide.gif\" width=\"500\" height=\"168\">"_qs,
        {u"1:21 stale-size"_qs});
    // Column 21 is the first character of the value, after the quote. Findings about the image
    // point there, while a missing size points at the tag.
    row("missing image points at the SRC", u"<p><img alt=\"\" src=\"none.gif\">"_qs, {u"1:21 missing-image"_qs});
    // The file exists but holds no bytes, so it must be told apart from a missing image.
    row("empty file is no image", u"<img src=\"empty.gif\">"_qs, {u"1:11 unknown-image"_qs});
    row("a file the probe does not read", u"<img src=\"x.png\">"_qs, {u"1:11 unknown-image"_qs});
    row("path from the root without a site root", u"<img src=\"/a.gif\">"_qs, {u"1:11 skipped"_qs});
    // The value is empty, so the position is where its first character would be, here the closing
    // quote at column 11.
    row("empty SRC", u"<img src=\"\">"_qs, {u"1:11 skipped"_qs});
    row("no SRC is no image tag", u"<img alt=\"x\">"_qs, {});
    // The unquoted value starts right after the equals sign, so the column is 12. The tag is
    // reported as skipped rather than passed over in silence.
    row("a tag the analysis leaves as it is", u"<img x src=a.gif =\"y\">"_qs, {u"1:12 skipped"_qs});
    row("image in a subfolder", u"<img src=\"./pics/c.jpg\" width=\"640\" height=\"480\">"_qs, {});

    // Lines and columns
    row("LF lines", u"<p>\n\n  <img src=\"a.gif\">\n"_qs, {u"3:3 missing-size"_qs});
    row("CR LF lines", u"<p>\r\n\r\n  <img src=\"a.gif\">\r\n"_qs, {u"3:3 missing-size"_qs});
    row("CR lines", u"<p>\r\r  <img src=\"a.gif\">\r"_qs, {u"3:3 missing-size"_qs});
    row("tag over several lines", u"<p>\r\n<img\r\n  src=\"a.gif\"\r\n  width=\"9\" height=\"9\">"_qs,
        {u"4:3 stale-size"_qs});
    row("after a tag over several lines",
        u"<img\nsrc=\"a.gif\"\nwidth=\"32\" height=\"16\"> <img src=\"none.gif\">\n<img src=\"a.gif\">"_qs,
        {u"3:35 missing-image"_qs, u"4:1 missing-size"_qs});
    row("two findings on one line", u"<img src=\"a.gif\"> <img src=\"/b.gif\">"_qs,
        {u"1:1 missing-size"_qs, u"1:29 skipped"_qs});
    row("columns count characters", u"日本語<img src=\"a.gif\">"_qs, {u"1:4 missing-size"_qs});
    // In a QString this character takes two code units, so a column worked out from string offsets
    // alone would be 3.
    row("a character beyond 16 bits is one column", u"\U0001F600<img src=\"a.gif\">"_qs, {u"1:2 missing-size"_qs});
    row("byte-order mark is no column", u"\uFEFF<img src=\"a.gif\">"_qs, {u"1:1 missing-size"_qs});
    // What the tokenizer reads as text holds no tag to report.
    row("a tag in a comment", u"<!-- <img src=\"logo.gif\"> -->\n<img src=\"a.gif\">"_qs, {u"2:1 missing-size"_qs});
    // The slash does not close a textarea in HTML, so the first IMG is text up to the real end
    // tag. That end tag is 11 characters long, hence column 12 for the next one.
    row("a tag after textarea/", u"<textarea/>\n<img src=\"none.gif\">\n</textarea><img src=\"a.gif\">"_qs,
        {u"3:12 missing-size"_qs});
    row("a tag in a textarea never closed", u"<textarea>\n<img src=\"none.gif\">"_qs, {});
    // What the author marked is theirs.
    row("a marked tag", u"<img src=\"a.gif\" width=9 height=9 data-sorvane-ignore><img src=\"none.gif\">"_qs,
        {u"1:65 missing-image"_qs});
    // The mark covers the whole element, the nested paragraph included, and ends with its closing
    // tag: the same image on the next line is reported again.
    row("tags in a marked element",
        u"<div data-sorvane-ignore><p><img src=\"none.gif\"></p><img src=\"a.gif\"></div>\n<img src=\"a.gif\">"_qs,
        {u"2:1 missing-size"_qs});
}

void TestSizeCheck::findings()
{
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    OptionSet options;
    SizeCheck check(options);
    // p.html need not exist. The text is passed in directly, m_site is where its images are looked
    // up, and the name only labels the findings.
    QCOMPARE(brief(check.checkText(page, m_site, u"p.html"_qs)), expected);
}

void TestSizeCheck::legacyEncodings_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("head");
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << u"<meta charset=\"Shift_JIS\">"_qs;
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << u"<meta charset=\"EUC-JP\">"_qs;
    // No head here, so the page declares no charset and its encoding has to be told from the bytes
    // alone.
    QTest::newRow("ISO-2022-JP") << QByteArray("ISO-2022-JP") << QString();
    // The encoder writes no byte-order mark unless asked to, so the mark is put into the text as a
    // character and encoded with it.
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << u"\uFEFF"_qs;
}

// Columns are characters of the text, whatever number of bytes each takes in the file.
void TestSizeCheck::legacyEncodings()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, head);
    // The tag stands on the third line after three characters: it starts at column 4 and WIDTH at
    // column 21. Counted in the bytes of EUC-JP, where the three characters take six, WIDTH would
    // be at 24.
    const QString text = head + u"\r\n<p>日本語の説明\r\n表示：<img src=\"a.gif\" width=\"1\" height=\"2\">\r\n"_qs;
    QStringEncoder encoder(encoding.constData());
    // The page lies in the site folder itself, since checkPage is given no folder and a.gif has to
    // be found beside the page.
    const QString path = m_site + u"/page-" + QString::fromLatin1(encoding) + u".html";
    fixtures::write(path, encoder.encode(text));
    OptionSet options;
    SizeCheck check(options);
    const QList<SizeFinding> findings = check.checkPage(path);
    QCOMPARE(brief(findings), QStringList{u"3:21 stale-size"_qs});
    QCOMPARE(findings.first().page, path);
}

void TestSizeCheck::findingCarriesSizesAndTag()
{
    OptionSet options;
    SizeCheck check(options);
    const QString tag = u"<img src=\"pics/c.jpg\" width=\"64\" height=\"64\">"_qs;
    // The page is labelled as lying in dir, yet its image is found below m_site. The folder
    // argument decides the lookup, not the page name.
    const QList<SizeFinding> findings = check.checkText(u"<p>"_qs + tag, m_site, u"dir/p.html"_qs);
    QCOMPARE(findings.size(), 1);
    const SizeFinding &f = findings.first();
    QCOMPARE(f.tag, tag);
    QCOMPARE(f.image, QDir::cleanPath(m_site + u"/pics/c.jpg"));
    QCOMPARE(QSize(f.imageWidth, f.imageHeight), QSize(640, 480));
    QCOMPARE(f.tagWidth, u"64"_qs);
    QCOMPARE(f.tagHeight, u"64"_qs);
    // The whole report line: page, line, column, kind and message. WIDTH is at column 26, after
    // the 3 characters of the paragraph tag and the 22 of the tag before it. 64×64 is stale
    // because 640×480 at a width of 64 is 48 high.
    QCOMPARE(findingLine(f), u"dir/p.html:1:26: stale-size: WIDTH=64 HEIGHT=64 は画像の 640×480 と合いません"_qs);
    QCOMPARE(check.pagesChecked(), 1);
    QCOMPARE(check.tagsChecked(), 1);
}

void TestSizeCheck::forceModeMakesScalingStale()
{
    // The first tag is an exact half of 32×16, which passes without force mode. The second is the
    // exact size and must still pass, so only one finding is expected.
    const QString page = u"<img src=\"a.gif\" width=\"16\" height=\"8\"><img src=\"a.gif\" width=\"32\" height=\"16\">"_qs;
    OptionSet options;
    options.setValue(Option::ChkSizeForce, 1);
    SizeCheck check(options);
    QCOMPARE(brief(check.checkText(page, m_site, u"p.html"_qs)), QStringList{u"1:18 stale-size"_qs});
}

void TestSizeCheck::notLookedUp_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("siteRoot"); // the site's folder as TxtSiteRoot
    QTest::addColumn<QStringList>("findings");

    // The optional root comes last among the parameters but second among the columns, so the
    // values are streamed in another order than they are taken.
    const auto row = [](const char *name, const QString &page, const QStringList &findings, bool root = false) {
        QTest::newRow(name) << page << root << findings;
    };
    row("a URL with a scheme", u"<img src=\"http://example.org/a.gif\">"_qs,
        {u"1:11: skipped: 調べませんでした: http: の URL です"_qs});
    row("a data: URL", u"<img src=\"data:image/gif;base64,R0lG\">"_qs, {u"1:11: skipped: 調べませんでした: data: の URL です"_qs});
    row("another host", u"<img src=\"//cdn.example.org/a.gif\">"_qs,
        {u"1:11: skipped: 調べませんでした: 「//」で始まり、ほかのホストを指します"_qs});
    row("from the root without a site root", u"<img src=\"/a.gif\">"_qs,
        {u"1:11: skipped: 調べませんでした: \"/\" で始まるパスです (サイトのルートが設定されていません)"_qs});
    row("from the root below the site root", u"<img src=\"/pics/c.jpg\">"_qs,
        {u"1:1: missing-size: WIDTH と HEIGHT がありません (画像は 640×480)"_qs}, true);
    // A ".." at the site root stays there, as at a URL's root.
    row("dots above the site root stay at it", u"<img src=\"../../a.gif\">"_qs,
        {u"1:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)"_qs}, true);
    // The SRC alone would name an existing file, a.gif. The base changes what it means, so it must
    // not be looked up in the site folder.
    row("a base elsewhere", u"<base href=\"https://example.org/\"><img src=\"a.gif\">"_qs,
        {u"1:45: skipped: 調べませんでした: <base href> がほかの場所の URL を指します"_qs});
    // c.jpg exists only below pics, and 64×48 is an exact tenth of 640×480. No finding therefore
    // proves both that the base was followed and that the size was compared.
    row("a base into a subfolder", u"<base href=\"pics/\"><img src=\"c.jpg\" width=\"64\" height=\"48\">"_qs, {});
}

void TestSizeCheck::notLookedUp()
{
    QFETCH(QString, page);
    QFETCH(bool, siteRoot);
    QFETCH(QStringList, findings);
    OptionSet options;
    if (siteRoot)
        options.setText(Option::TxtSiteRoot, m_site);
    SizeCheck check(options);
    QStringList found;
    // mid(7) drops the seven characters of the page name and its colon, so the rows start at the
    // line number.
    for (const SizeFinding &f : check.checkText(page, m_site, u"p.html"_qs))
        found.append(findingLine(f).mid(7));
    QCOMPARE(found, findings);
}

void TestSizeCheck::allFormats_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("on");
    // With the option off neither tag is sized, so both are reported at their SRC. With it on the
    // file is 200×100: 100×50 fits, 10×50 does not, and the position moves to the WIDTH of the
    // second tag.
    QTest::newRow("a PNG is no image by name, sized by content")
        << u"<img src=\"real.png\" width=\"100\" height=\"50\"><img src=\"real.png\" width=\"10\" height=\"50\">"_qs
        << QStringList{u"1:11 unknown-image"_qs, u"1:55 unknown-image"_qs} << QStringList{u"1:65 stale-size"_qs};
    QTest::newRow("a PNG named .jpg gets its true size") << u"<img src=\"photo.jpg\">"_qs
                                                          << QStringList{u"1:11 unknown-image"_qs}
                                                          << QStringList{u"1:1 missing-size"_qs};
    // Drawn as wide as its container: only a tag without any size is reported, and never as
    // missing its size; a size the author wrote is kept.
    QTest::newRow("an SVG without an intrinsic size")
        << u"<img src=\"wide.svg\"><img src=\"wide.svg\" width=\"50%\"><img src=\"wide.svg\" width=\"9\" height=\"9\">"_qs
        << QStringList{u"1:11 unknown-image"_qs, u"1:31 unknown-image"_qs, u"1:63 unknown-image"_qs}
        << QStringList{u"1:11 no-intrinsic-size"_qs};
    // A stated size of 0 is still a size, so the tag is missing-size and not no-intrinsic-size.
    QTest::newRow("an SVG of 0 x 0 is sized") << u"<img src=\"zero.svg\">"_qs << QStringList{u"1:11 unknown-image"_qs}
                                             << QStringList{u"1:1 missing-size"_qs};
    QTest::newRow("a file that is no image stays unknown") << u"<img src=\"empty.gif\">"_qs
                                                            << QStringList{u"1:11 unknown-image"_qs}
                                                            << QStringList{u"1:11 unknown-image"_qs};
}

// The option for all formats reaches the check as it reaches the analysis.
void TestSizeCheck::allFormats()
{
    QFETCH(QString, page);
    QFETCH(QStringList, off);
    QFETCH(QStringList, on);
    OptionSet options;
    // A separate SizeCheck is made for each state of the option, so nothing from the first run can
    // carry over into the second.
    QCOMPARE(brief(SizeCheck(options).checkText(page, m_site, u"p.html"_qs)), off);
    options.setValue(Option::ChkAllFormats, 1);
    const QList<SizeFinding> findings = SizeCheck(options).checkText(page, m_site, u"p.html"_qs);
    QCOMPARE(brief(findings), on);
    for (const SizeFinding &f : findings) {
        if (f.kind == SizeFinding::Kind::NoIntrinsicSize)
            QCOMPARE(f.message, u"SVG に固有のサイズがないため、表示の幅は置かれたブロックの幅になります: "_qs + f.image);
    }
}

void TestSizeCheck::staleIsWhatTheRefreshRewrites_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("keepMarkup");
    QTest::newRow("without force mode") << false << false;
    QTest::newRow("in force mode") << true << false;
    QTest::newRow("kept markup") << false << true;
}

// The tags whose size the refresh rule writes anew, and no others, are the stale-size findings.
void TestSizeCheck::staleIsWhatTheRefreshRewrites()
{
    QFETCH(bool, force);
    QFETCH(bool, keepMarkup);
    // The list mixes exact, scaled, slightly rounded, percent, swapped and malformed sizes with
    // missing images and SRCSET tags. The tags with a SRCSET and no SRC matter most to the kept
    // markup row, since only there can they have a size finding. No expected results are listed:
    // the rewriter supplies them.
    const QStringList tags{
        u"<img src=\"a.gif\" width=\"32\" height=\"16\">"_qs, u"<img src=\"a.gif\" width=\"16\" height=\"8\">"_qs,
        u"<img src=\"a.gif\" width=\"16\" height=\"9\">"_qs,  u"<img src=\"a.gif\" width=\"16\" height=\"10\">"_qs,
        u"<img src=\"a.gif\" width=\"50%\" height=\"9\">"_qs,  u"<img src=\"a.gif\" height=\"16\" width=\"32\">"_qs,
        u"<img src=\"a.gif\" height=\"32\" width=\"16\">"_qs, u"<img src=\"a.gif\" width=\"x\" height=\"16\">"_qs,
        u"<img src=\"wide.gif\" width=\"500\" height=\"166\">"_qs, u"<img src=\"wide.gif\" width=\"500\" height=\"165\">"_qs,
        u"<img src=\"none.gif\" width=\"1\" height=\"1\">"_qs, u"<img src=\"a.gif\" width=\"7\">"_qs,
        u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=1200 height=750>"_qs,
        u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=400 height=250>"_qs,
        u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=1200 height=900>"_qs,
        u"<img src=a.gif srcset=\"gen/p800.jpg 2x\" width=400 height=250>"_qs,
        u"<img srcset=\"gen/p400.jpg 1x\" width=10 height=90>"_qs,
        u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=400 height=250>"_qs,
        u"<img srcset=\"gen/p800.jpg 2x\" width=400 height=250>"_qs,
        u"<img srcset=\"gen/p800.jpg 2x\" width=400 height=251>"_qs,
        u"<img srcset=\"gen/p800.jpg 2x\" width=800 height=250>"_qs,
    };
    const QString page = tags.join(u'\n');
    OptionSet options;
    options.setValue(Option::ChkSizeForce, force ? 1 : 0);
    options.setValue(Option::ChkKeepMarkup, keepMarkup ? 1 : 0);
    RecordingJobHost host;
    // The rewriter is made once and run twice. The test relies on it seeing the changed option on
    // its second run, without being made again.
    RewriteImgTags rewrite(options, host);
    rewrite(page, m_site, {});
    // The splices of the run without refresh are copied here, because the next run on the same
    // object produces its own.
    const QList<TagSplice> kept = rewrite.splices();
    options.setValue(Option::ChkSizeRefresh, 1);
    rewrite(page, m_site, {});
    QStringList refreshed;
    // Both runs must give the same tags in the same order, as they are paired by index.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // The new tags of the two runs are compared with each other, not with the source. A
        // rebuilt tag may differ from the source for reasons other than its size, and such a
        // change shows in both runs.
        if (rewrite.splices().at(i).newTag != kept.at(i).newTag)
            refreshed.append(page.sliced(kept.at(i).sourceStart, kept.at(i).sourceLength));
    }
    // Without this, a refresh that did nothing and a check that found nothing would agree and
    // pass.
    QVERIFY(!refreshed.isEmpty());

    options.setValue(Option::ChkSizeRefresh, 0); // the check judges by the rule whatever the box says
    SizeCheck check(options);
    QStringList stale;
    for (const SizeFinding &f : check.checkText(page, m_site, u"p.html"_qs)) {
        if (f.kind == SizeFinding::Kind::StaleSize)
            stale.append(f.tag);
    }
    // Both lists hold source text in page order, so the comparison also catches a tag that is
    // stale on one side only.
    QCOMPARE(stale, refreshed);
}

void TestSizeCheck::unreadablePageIsSkipped()
{
    OptionSet options;
    SizeCheck check(options);
    // A page that cannot be read still gives one finding, placed at 1:1 as there is no text to
    // point into, so it does not drop out of the results.
    const QList<SizeFinding> findings = check.checkPage(m_site + u"/no-such.html");
    QCOMPARE(brief(findings), QStringList{u"1:1 skipped"_qs});
    QCOMPARE(findings.first().message, u"ページを調べられません: ファイルがありません"_qs);
}

void TestSizeCheck::srcsetFindings_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("allFormats");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char *name, const QString &page, bool allFormats, const QStringList &expected) {
        QTest::newRow(name) << page << allFormats << expected;
    };
    const QString widths = u"gen/p400.jpg 400w, gen/p800.jpg 800w, gen/p1200.jpg 1200w"_qs;
    // A generator's untouched build: nothing to report.
    row("the generator's size", u"<img src=\"gen/p400.jpg\" srcset=\""_qs + widths + u"\" width=\"1200\" height=\"750\">", false, {});
    // SRC is the 400 wide file, but 800×500 is the size of a listed candidate and an exact
    // multiple, so the tag is right as it stands.
    row("a candidate's size", u"<img src=\"gen/p400.jpg\" srcset=\""_qs + widths + u"\" width=\"800\" height=\"500\">", false, {});
    // 801×500 scaled to a width of 1200 is 749 high, one pixel short of the tag's 750. That
    // difference is rounding, not another aspect ratio.
    row("a candidate rounded by a pixel", u"<img src=gen/p400.jpg srcset=\"gen/p801.jpg 801w, gen/p1200.jpg 1200w\" width=1200 height=750>"_qs,
        false, {});
    row("no size: the largest candidate's is missing", u"<img src=\"gen/p400.jpg\" srcset=\""_qs + widths + u"\">", false,
        {u"1:1 missing-size"_qs});
    // Findings about a candidate point at its own URL inside the attribute. The list starts at
    // column 31 and the first entry with its comma and space takes 19 characters, which gives 50.
    row("a candidate file missing", u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 400w, gen/none.jpg 1600w\" width=400 height=250>"_qs,
        false, {u"1:50 srcset-missing"_qs});
    row("a width descriptor not the file's", u"<img src=gen/p400.jpg srcset=\"gen/p800.jpg 700w\" width=800 height=500>"_qs, false,
        {u"1:31 srcset-width"_qs});
    // The tag is 8:5 and the second candidate square. All formats are on in this row because that
    // candidate is a WebP.
    row("a candidate of another aspect ratio than the tag",
        u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 1x, gen/sq400.webp 2x\" width=400 height=250>"_qs, true,
        {u"1:48 srcset-ratio"_qs});
    row("density candidates of the tag's ratio", u"<img src=gen/p400.jpg srcset=\"gen/p800.jpg 2x, gen/p1200.jpg 3x\">"_qs, false,
        {u"1:1 missing-size"_qs});
    // 10×90 fits none of the 8:5 candidates, yet only the tag is reported. They are held to the
    // size the tag should have, so one wrong size does not also blame each candidate.
    row("a stale size: the candidates held to the layout size",
        u"<img src=gen/p400.jpg srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=10 height=90>"_qs, false,
        {u"1:71 stale-size"_qs});
    // The square candidates of the first SOURCE are not held to the 400×250 of the IMG, as that
    // SOURCE states no size of its own. Only the missing file and the wrong width, 1000w for a
    // file 1200 wide, are reported.
    row("sources of a picture: each candidate looked at",
        u"<picture><source srcset=\"gen/sq400.webp 400w, gen/sq800.webp 800w, gen/gone.webp 900w\">\n"
        u"<source srcset=\"gen/p400.webp 400w, gen/p1200.webp 1000w\"><img src=gen/p400.jpg width=400 height=250></picture>"_qs,
        true, {u"1:68 srcset-missing"_qs, u"2:37 srcset-width"_qs});
    // This SOURCE has its own 400×400, so its candidates answer to that: the square one fits, the
    // 800×500 one does not.
    row("an art-directed source held to its own size",
        u"<picture><source srcset=\"gen/sq400.webp 400w, gen/p800.webp 800w\" width=400 height=400>"
        u"<img src=gen/p400.jpg width=400 height=250></picture>"_qs,
        true, {u"1:47 srcset-ratio"_qs});
    // Unlike a remote SRC, which is reported as skipped, a remote or data: candidate gives no
    // finding at all.
    row("remote and data candidates are not judged",
        u"<img src=gen/p400.jpg srcset=\"https://cdn.test/a.jpg 800w, data:,x 2x\" width=400 height=250>"_qs, false, {});
    row("a marked source is the author's",
        u"<picture><source data-sorvane-ignore srcset=\"gen/gone.webp\"><img src=gen/p400.jpg width=400 height=250></picture>"_qs,
        false, {});
}

void TestSizeCheck::srcsetFindings()
{
    QFETCH(QString, page);
    QFETCH(bool, allFormats);
    QFETCH(QStringList, expected);
    OptionSet options;
    options.setValue(Option::ChkAllFormats, allFormats ? 1 : 0);
    SizeCheck check(options);
    QCOMPARE(brief(check.checkText(page, m_site, u"p.html"_qs)), expected);
    // Only IMG tags are counted: a SOURCE adds nothing to the number, although its candidates are
    // checked.
    QCOMPARE(check.tagsChecked(), page.count(u"<img"_qs));
}

void TestSizeCheck::srcsetMessages()
{
    OptionSet options;
    options.setValue(Option::ChkAllFormats, 1);
    SizeCheck check(options);
    // With the shown folder set, messages and the image field give paths relative to the site,
    // such as gen/none.jpg. Without it the image field holds the full path.
    check.setShownFolder(m_site);
    const QList<SizeFinding> findings = check.checkText(
        u"<img src=gen/p400.jpg srcset=\"gen/none.jpg 400w, gen/p800.jpg 700w, gen/sq400.webp 2x\" width=400 height=250>"_qs,
        m_site, u"p.html"_qs);
    // Must come before the indexed lines below: a failed QCOMPARE leaves the function, so they
    // never reach past the end of the list.
    QCOMPARE(findings.size(), 3);
    QCOMPARE(findings[0].message, u"SRCSET の候補 gen/none.jpg の画像がありません: gen/none.jpg"_qs);
    QCOMPARE(findings[1].message, u"SRCSET の候補 gen/p800.jpg は 700w ですが、画像の幅は 800 です"_qs);
    QCOMPARE(findings[2].message, u"SRCSET の候補 gen/sq400.webp (400×400) の縦横比がタグの 400×250 と合いません"_qs);
    QCOMPARE(findings[2].image, u"gen/sq400.webp"_qs);
    // Only the position and the kind are kept. The message that follows was compared in full
    // above.
    QCOMPARE(findingLine(findings[1]).section(u": "_qs, 0, 1), u"p.html:1:50: srcset-width"_qs);
}

void TestSizeCheck::srcsetWithoutSrc_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("keepMarkup");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message"); // of the first finding, when there is one
    QTest::addColumn<int>("counted");

    // The defaults suit a row that expects no message and one counted tag. The rows about tags the
    // check passes over give 0 themselves.
    const auto row = [](const char *name, const QString &page, bool keepMarkup, const QStringList &expected,
                        const QString &message = {}, int counted = 1) {
        QTest::newRow(name) << page << keepMarkup << expected << message << counted;
    };
    row("kept markup: density candidates give the 1x size", u"<img srcset=\"gen/p400.jpg 1x, gen/p800.jpg 2x\" alt=\"x\">"_qs,
        true, {u"1:1 missing-size"_qs}, u"WIDTH と HEIGHT がありません (画像は 400×250)"_qs);
    // The only candidate is 800×500 at 2x, so it is laid out at half of that, 400×250. The upper
    // case names and the single quotes must make no difference.
    row("kept markup: without 1x, the first by its density", u"<IMG SRCSET='gen/p800.jpg 2x'>"_qs, true,
        {u"1:1 missing-size"_qs}, u"WIDTH と HEIGHT がありません (画像は 400×250)"_qs);
    row("kept markup: width candidates give the largest", u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\">"_qs,
        true, {u"1:1 missing-size"_qs}, u"WIDTH と HEIGHT がありません (画像は 1200×750)"_qs);
    row("kept markup: the generator's size", u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=1200 height=750>"_qs,
        true, {});
    row("kept markup: a candidate's own size", u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=400 height=250>"_qs,
        true, {});
    row("kept markup: a stale size", u"<img srcset=\"gen/p400.jpg 1x\" width=10 height=90>"_qs, true,
        {u"1:31 stale-size"_qs}, u"WIDTH=10 HEIGHT=90 は画像の 400×250 と合いません"_qs);
    // 800×500 matches the second file, so the size itself is not stale. The entries are 19
    // characters apart, at 14, 33 and 52, and each has a different fault.
    row("kept markup: each candidate held to its file",
        u"<img srcset=\"gen/none.jpg 400w, gen/p800.jpg 700w, wide.gif 2x\" width=800 height=500>"_qs, true,
        {u"1:14 srcset-missing"_qs, u"1:33 srcset-width"_qs, u"1:52 srcset-ratio"_qs});
    row("kept markup: no candidate with a size, only its own finding",
        u"<img srcset=\"gen/none.jpg 1x\">"_qs, true, {u"1:14 srcset-missing"_qs});
    // The same tag gives missing-size with kept markup. A size is reported only where the
    // rewriting would supply it.
    row("rebuilt tags: no size finding, as nothing would write one",
        u"<img srcset=\"gen/p400.jpg 1x, gen/p800.jpg 2x\" alt=\"x\">"_qs, false, {});
    row("rebuilt tags: the candidates still held to their files",
        u"<img srcset=\"gen/none.jpg 400w, gen/p800.jpg 700w, wide.gif 2x\" width=800 height=500>"_qs, false,
        {u"1:14 srcset-missing"_qs, u"1:33 srcset-width"_qs, u"1:52 srcset-ratio"_qs});
    // With no size on the tag, the 8:5 of the first candidate is the measure, and wide.gif at
    // 1000×333 does not fit it.
    row("rebuilt tags: without a size, held to the candidates' own",
        u"<img srcset=\"gen/p800.jpg 1x, wide.gif 2x\">"_qs, false, {u"1:31 srcset-ratio"_qs});
    row("no candidate: not a tag the check looks at", u"<img srcset=\"\" alt=\"\"><img alt=\"\">"_qs, true, {}, {}, 0);
    row("a marked tag is the author's", u"<img data-sorvane-ignore srcset=\"gen/none.jpg 1x\">"_qs, true, {}, {}, 0);
    // The quote never closes, so the tag has no end. It is neither counted nor searched for
    // candidates, although its file is missing.
    row("an open quote: not looked at", u"<img srcset=\"gen/none.jpg 1x>"_qs, true, {}, {}, 0);
}

// An IMG with a SRCSET and no SRC: sized as the kept markup sizes it, its candidates always held.
void TestSizeCheck::srcsetWithoutSrc()
{
    QFETCH(QString, page);
    QFETCH(bool, keepMarkup);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    QFETCH(int, counted);
    OptionSet options;
    options.setValue(Option::ChkKeepMarkup, keepMarkup ? 1 : 0);
    SizeCheck check(options);
    const QList<SizeFinding> findings = check.checkText(page, m_site, u"p.html"_qs);
    QCOMPARE(brief(findings), expected);
    QCOMPARE(check.tagsChecked(), counted);
    // Rows without a message may have no findings, and first() on an empty list is not allowed.
    if (!message.isEmpty()) {
        QCOMPARE(findings.first().message, message);
        // The size was worked out from the candidates and there is no SRC, so the finding names no
        // image file.
        QVERIFY(findings.first().image.isEmpty());
    }
}

void TestSizeCheck::threadsGiveWhatOneGives_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("eight") << 8;
}

// Pages on several threads: the same findings in page order, and each image probed once.
void TestSizeCheck::threadsGiveWhatOneGives()
{
    QFETCH(int, threads);
    QStringList pages;
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        const QString name = m_site + u"/many/p" + QString::number(i) + u".html";
        // Even pages get a width of 30: 30 × 333/1000 is 9.99, so a height of 10 fits. Odd pages
        // get 101 to 159, where the height should be 34 or more, so 10 is stale. The third tag is
        // an exact tenth of its image and gives nothing.
        fixtures::write(name, QStringLiteral("<img src=\"../a.gif\">\n<img src=\"../wide.gif\" width=\"%1\" height=\"10\">"
                                             "<img src=\"../pics/c.jpg\" width=\"64\" height=\"48\">")
                                  .arg(i % 2 == 0 ? 30 : 100 + i)
                                  .toUtf8());
        pages.append(name);
        expected.append(u"p"_qs + QString::number(i) + u".html:1:1 missing-size"_qs);
        if (i % 2 != 0) // 30 by 10 is a third of a hundredth of 1000 by 333
            expected.append(u"p"_qs + QString::number(i) + u".html:2:24 stale-size"_qs);
    }
    OptionSet options;
    SizeCheck check(options);
    QStringList found;
    // The callback appends to found without a lock and the result is compared in order. The test
    // thus relies on checkPages handing over findings one page at a time, in the order of the
    // list, whatever the number of threads.
    check.checkPages(pages, threads, [&](const QList<SizeFinding> &findings) {
        for (const SizeFinding &f : findings)
            found.append(f.page.section(u'/', -1) + u':' + brief({f}).first());
    });
    QCOMPARE(found, expected);
    QCOMPARE(check.pagesChecked(), 60);
    // 60 pages with three tags each. The tags share three images, so a probe count above 3 would
    // mean that threads read the same file again.
    QCOMPARE(check.tagsChecked(), 180);
    QCOMPARE(check.imagesProbed(), 3);
}

// Expands to a main with a QCoreApplication, so no display is needed. It may stand before the last
// tests because it needs only the class declaration above.
QTEST_GUILESS_MAIN(TestSizeCheck)

void TestSizeCheck::largePageAsItsText_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("block");
    // Each copy of the block gives four findings: a stale size, a missing image and two missing
    // sizes. The tag in the comment gives none. The emoji takes four bytes in UTF-8 and two units
    // in a QString but only one column, so the columns after it show any wrong counting.
    const QString block = u"<p>表示 😀：<img src=\"a.gif\" width=\"1\" height=\"2\"> <img src=\"missing.gif\">\n"
                          u"<IMG SRC='wide.gif' ALT=\"説明\"><!-- <img src=a.gif> --><img src=\"a.gif\" width=\"32\">\n"_qs;
    QTest::newRow("LF") << QByteArray("UTF-8") << QByteArray() << block;
    QTest::newRow("CR LF") << QByteArray("UTF-8") << QByteArray() << QString(block).replace(u"\n"_qs, u"\r\n"_qs);
    QTest::newRow("CR") << QByteArray("UTF-8") << QByteArray() << QString(block).replace(u'\n', u'\r');
    // The mark is given as raw bytes in the head, so it stands once at the start of the file and
    // is not repeated with the block.
    QTest::newRow("a BOM") << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF") << block;
    QTest::newRow("a meta") << QByteArray("UTF-8") << QByteArray("<meta charset=\"utf-8\">\n") << block;
    // In Shift_JIS the second bytes of 品確拡都途田 are the letters i, m, g, s, r and c.
    const QString japanese = u"<p>表示ｱ：<img src=\"a.gif\" width=\"1\" height=\"2\"> 品確拡<img src=\"missing.gif\" alt=品>\n"
                             u"<IMG SRC='wide.gif' ALT=\"都途田\"><!-- <img src=a.gif> --><img src=\"a.gif\" width=\"32\">\n"
                             u"<img src=\"都途田.gif\" title=\"確\">都<script>\"<img src=b.gif>\"</scr品pt></script>\n"_qs;
    // The IMG inside the script is text and must give no finding, although the end tag look-alike
    // before the real one contains a character whose second byte is an i. The half-width ｱ takes
    // one byte in Shift_JIS, so byte pairs cannot be assumed for all Japanese text.
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("<meta charset=\"shift_jis\">\n") << japanese;
    QTest::newRow("Shift_JIS, CR LF") << QByteArray("Shift_JIS") << QByteArray("<meta charset=\"shift_jis\">\r\n")
                                      << QString(japanese).replace(u"\n"_qs, u"\r\n"_qs);
    // In EUC-JP both bytes of a kanji lie outside ASCII and the half-width ｱ takes two bytes, so
    // the same text exercises other character lengths.
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray("<meta charset=\"euc-jp\">\n") << japanese;
}

// A page large enough to be checked as its bytes gives the findings its text gives, at the same
// lines and columns.
void TestSizeCheck::largePageAsItsText()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, head);
    QFETCH(QString, block);
    // Only one block is encoded and its bytes are then repeated. That works because none of the
    // encodings used here carries a state from one character to the next.
    const QByteArray piece = QStringEncoder(encoding.constData()).encode(block);
    // The division rounds down, so one more copy takes the file past the limit: with a limit of
    // 1000 and a piece of 300 bytes, 4 copies make 1200. The closing tag tests a position after
    // all the blocks, at the very end of the file.
    const QByteArray file = head + piece.repeated(int(LargePage / piece.size()) + 1) + "<img src=\"a.gif\" width=\"5\">";
    // Each row overwrites the same file, which lies in the site folder so that its images are
    // found beside it.
    const QString path = m_site + u"/large.html";
    fixtures::write(path, file);
    // Makes sure the file really takes the path by bytes. If it did not, the comparison below
    // would set the text path against itself.
    QVERIFY(decodePage(file, LargePage).inBytes);
    OptionSet options;
    SizeCheck check(options);
    const QList<SizeFinding> fromBytes = check.checkPage(path);
    // Decoding without the limit gives the page as text. With the same folder and page name, any
    // difference comes from how the page was read.
    const QList<SizeFinding> fromText = check.checkText(decodePage(file).text, m_site, path);
    // Equal sizes are needed before the loop, which uses one index for both lists.
    QCOMPARE(fromBytes.size(), fromText.size());
    // Guards against two lists that agree only because little or nothing was found.
    QVERIFY(fromBytes.size() > 1000);
    for (qsizetype i = 0; i < fromBytes.size(); ++i) {
        const SizeFinding &b = fromBytes[i];
        const SizeFinding &t = fromText[i];
        // Line and column are joined into one string, so a failure shows both positions at once.
        QCOMPARE(QString::number(b.line) + u':' + QString::number(b.column), QString::number(t.line) + u':' + QString::number(t.column));
        QCOMPARE(b.kind, t.kind);
        QCOMPARE(b.tag, t.tag);
        QCOMPARE(b.message, t.message);
        QCOMPARE(b.image, t.image);
        QCOMPARE(b.tagWidth, t.tagWidth);
        QCOMPARE(b.imageWidth, t.imageWidth);
    }
}

#include "TestSizeCheck.moc"
