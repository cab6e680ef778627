/*
 * Runs the IMG tag rewriter over small pages and compares the new page, the log, the questions
 * asked and the splices with what is expected. initTestCase writes the image files once below
 * m_site, and the sizes in the expected tags are those given there. Settings carries a row's
 * choices into an OptionSet, and RecordingJobHost keeps the log and answers questions from a queue
 * that a test fills beforehand. Many slots feed the output in again, since a second run must leave
 * it alone. A RewriteImgTags object keeps state from tag to tag, so the tests choose with care
 * whether to make a new one.
 */
#include "common/FormatFixtures.h"
#include "common/RecordingJobHost.h"
#include "common/ImageFixtures.h"
#include "analyze/RewriteImgTags.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// The log's entry for one tag, old above new. It is written for a tag that stays as it was too, in
// which case both lines show the same text.
QString pair(const QString &oldTag, const QString &newTag)
{
    return u"<<::" + oldTag + u"\r\n>>::" + newTag + u"\r\n";
}

// These lines stand before a tag's entry in the log. They are compared character for character, so
// a change of wording in the job has to be made here as well.
const QString NotFound = QStringLiteral("Image File not found or enpty file. No size info written.\r\n");
const QString NotAnImage
    = QStringLiteral("画像として読めないファイルです（形式が不明か、ヘッダーが壊れています）。サイズは書き込みませんでした。\r\n");
const QString Absolute = QStringLiteral("Follows image path is ABSOLUTE one. Skipped...\r\n");

// What the default options add to a tag with neither ALT nor BORDER.
QString a32(const QString &name = QStringLiteral("a.gif"))
{
    // 32 by 16 is the size initTestCase gives a.gif, the image used in most rows; the name can
    // differ because ALT repeats the file's name.
    return u" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"" + name + u"\" BORDER=\"0\"";
}

// Rows fill this by position: Settings{true, true, 1, 1} means force, quoted, ALT choice 1 and
// ALIGN choice 1. A field put in the middle would silently shift the values in such rows, so new
// ones belong at the end.
struct Settings {
    bool force = false;
    bool quoted = true;
    // 0 adds no ALT, 1 the file's name, 2 the word Image and 3 the text from the options, which is
    // empty unless a test sets it.
    int optAlt = 1;
    // 0 adds no ALIGN, 1 gives TOP and 2 gives MIDDLE.
    int optAlign = 0;
    bool keepMarkup = false;
    bool lazy = false;
    // How many IMG tags from the start of the page are not made lazy; it matters only when lazy is
    // set.
    int eager = 3;
    bool refresh = false;
    bool allFormats = false;

    // Options without a field here, such as the BORDER choice and query mode, keep their defaults,
    // which is why most expected tags carry BORDER="0" and no question is asked.
    void applyTo(OptionSet &options) const
    {
        options.setValue(Option::ChkAllFormats, allFormats ? 1 : 0);
        options.setValue(Option::ChkSizeRefresh, refresh ? 1 : 0);
        options.setValue(Option::ChkKeepMarkup, keepMarkup ? 1 : 0);
        options.setValue(Option::ChkLazyLoad, lazy ? 1 : 0);
        // The number goes in as text because this option is a text field.
        options.setText(Option::TxtEagerImages, QString::number(eager));
        options.setValue(Option::ChkSizeForce, force ? 1 : 0);
        options.setValue(Option::ChkDQwh, quoted ? 1 : 0);
        options.setValue(Option::OptAlt, optAlt);
        options.setValue(Option::OptAlign, optAlign);
    }
};

} // namespace

// Lets a test table have a column of this type. It has to stand outside the namespaces, at global
// scope.
Q_DECLARE_METATYPE(Settings)

class TestRewriteImgTags : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rewrite_data();
    void rewrite();
    void quotesInTheOptionsTexts_data();
    void quotesInTheOptionsTexts();
    void secondRunChangesNothing_data();
    void secondRunChangesNothing();
    void queryMode_data();
    void queryMode();
    void sizeRefresh_data();
    void sizeRefresh();
    void sizeRefreshAsksOnlyAboutChanges();
    void fileNameAltFollowsEachTag();
    void tagFitterSeesEachNewTag();
    void allFormats_data();
    void allFormats();
    void keptMarkup_data();
    void keptMarkup();
    void lazyLoading_data();
    void lazyLoading();
    void ignoredTags_data();
    void ignoredTags();
    void srcsetSizes_data();
    void srcsetSizes();
    void queryModeAsksWithTheCandidatesSize();
    void srcsetSizesTheMissingSrc_data();
    void srcsetSizesTheMissingSrc();
    void pictureSources_data();
    void pictureSources();
    void everyOptionSetTwice_data();
    void everyOptionSetTwice();

private:
    QString rewritePage(const QString &page, OptionSet &options, RecordingJobHost &host, const QString &align = {});

    QTemporaryDir m_dir;
    // The folder a page's relative paths start from. One image, up.gif, lies above it.
    QString m_site;
};

void TestRewriteImgTags::initTestCase()
{
    // A failure here ends the run before the other slots, which would all miss their images.
    QVERIFY(m_dir.isValid());
    m_site = m_dir.filePath(QStringLiteral("site"));
    fixtures::write(m_site + u"/a.gif", fixtures::gif(32, 16));
    fixtures::write(m_site + u"/pics/b.gif", fixtures::gif(10, 20));
    fixtures::write(m_site + u"/c.jpg", fixtures::jpeg(640, 480));
    // JPEG data under a name that says nothing of it, to tell reading by content from reading by
    // extension.
    fixtures::write(m_site + u"/photo.bin", fixtures::jpeg(300, 200));
    fixtures::write(m_site + u"/my pic.gif", fixtures::gif(7, 8));
    fixtures::write(m_site + u"/R&D.gif", fixtures::gif(3, 4));
    // A PNG with bytes that look like a JPEG frame marker; a search for that marker without a look
    // at the format would find a false size.
    fixtures::write(m_site + u"/x.png", fixtures::pngWithStrayMarker());
    fixtures::write(m_site + u"/empty.gif", {});
    fixtures::write(m_dir.filePath(QStringLiteral("up.gif")), fixtures::gif(5, 6));
    // Another mismatch: the name says JPEG and the data is a PNG of 33 by 22, so the size shows
    // which of the two was believed.
    fixtures::write(m_site + u"/shot.jpg", fixtures::png(33, 22));
    // The SVG is made without size attributes, so its size has to come from the browser's default.
    fixtures::write(m_site + u"/draw.svg", fixtures::svg(""));
    fixtures::write(m_site + u"/pics/w.WEBP", fixtures::webpExtended(300, 200));
    // An icon's directory stores 256 as 0, so the second entry is the larger one.
    fixtures::write(m_site + u"/fav.ico", fixtures::ico({{32, 32}, {0, 0}}));
    fixtures::write(m_site + u"/notes.png", "plain text\r\n");
    fixtures::write(m_site + u"/p%.gif", fixtures::gif(9, 5));
    fixtures::write(m_site + u"/caf\u00e9.gif", fixtures::gif(6, 3));
    // As a generator writes them: one photo in three widths and two formats, and a square crop.
    for (const int width : {400, 800, 1200}) {
        // The heights come out as 250, 500 and 750, the same 8 to 5 shape at each width. The
        // pictures named sq are square and so differ in shape, which is what marks a source as
        // art-directed.
        const QString name = m_site + u"/gen/p" + QString::number(width);
        fixtures::write(name + u".jpg", fixtures::jpeg(width, width * 5 / 8));
        fixtures::write(name + u".webp", fixtures::webpExtended(width, width * 5 / 8));
        fixtures::write(m_site + u"/gen/sq" + QString::number(width) + u".jpg", fixtures::jpeg(width, width));
        fixtures::write(m_site + u"/gen/sq" + QString::number(width) + u".webp", fixtures::webpExtended(width, width));
    }
}

// Makes a new rewriter for each call, so nothing learnt from an earlier page, such as a file-name
// ALT or an ended query mode, reaches the next one. Tests that need such state build the rewriter
// themselves.
QString TestRewriteImgTags::rewritePage(const QString &page, OptionSet &options, RecordingJobHost &host,
                                        const QString &align)
{
    RewriteImgTags rewrite(options, host, nullptr, &host.prompter());
    return rewrite(page, m_site, align);
}

void TestRewriteImgTags::rewrite_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("log");

    const Settings plain;
    // The general form of a row; the two helpers below fill in what their cases have in common.
    const auto row = [&](const char *name, const QString &page, const QString &expected, const QString &log,
                         Settings settings = {}) {
        QTest::newRow(name) << page << settings << expected << log;
    };
    // The page comes out unchanged and, unless a log is given, nothing is logged: the tag was not
    // even taken for one to work on.
    const auto same = [&](const char *name, const QString &page, const QString &log = {}) {
        row(name, page, page, log);
    };
    // For a page that is one tag. The log is then the optional line in front and the tag's entry,
    // also when the tag is kept as it is.
    const auto one = [&](const char *name, const QString &tag, const QString &newTag, Settings settings = {},
                         const QString &before = {}) {
        row(name, tag, newTag, before + pair(tag, newTag), settings);
    };

    // Openers
    one("lower-case tag comes out upper-case", u"<img src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>');
    one("Img opener", u"<Img Src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>');
    one("opener closed by a slash", u"<img/src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>');
    // Both entries stand in the log in page order, and the text around the tags is copied as it
    // is.
    row("two tags on one line", u"x <img src=\"a.gif\"> y <IMG SRC=\"pics/b.gif\"> z"_qs,
        u"x <IMG SRC=\"a.gif\""_qs + a32() + u"> y <IMG SRC=\"pics/b.gif\" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\"> z",
        pair(u"<img src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>')
            + pair(u"<IMG SRC=\"pics/b.gif\">"_qs, u"<IMG SRC=\"pics/b.gif\" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\">"_qs));
    // The line break between the opener and SRC goes because SRC is written directly after the
    // opener; the one before class belongs to what follows and stays, CR LF and all.
    one("tag over several lines keeps its line breaks", u"<img\nsrc=\"a.gif\"\r\nclass=\"c\">"_qs,
        u"<IMG SRC=\"a.gif\""_qs + a32() + u"\r\nclass=\"c\">");
    one("self-closing tag", u"<img src=\"a.gif\" />"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u" />");
    one("self-closing tag without a blank", u"<img src=\"a.gif\"/>"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u"/>");

    // Text to the tokenizer: no tag in it is rewritten or logged.
    same("a tag in a comment", u"<!-- <img src=\"a.gif\"> -->"_qs);
    same("a tag in a comment never closed", u"<!-- <img src=\"a.gif\">"_qs);
    // Such a comment ends at the first closing bracket, here the tag's own, so the whole page is
    // comment.
    same("a tag in a bogus comment", u"<!x <img src=\"a.gif\">"_qs);
    // The slash does not close a textarea in HTML; what follows is its text until the end tag.
    same("a tag after textarea/", u"<textarea/><img src=\"a.gif\"></textarea>"_qs);
    same("a tag in a title never closed", u"<title><img src=\"a.gif\">"_qs);
    row("a tag after a comment", u"<!-- x --><img src=\"a.gif\">"_qs, u"<!-- x --><IMG SRC=\"a.gif\""_qs + a32() + u'>',
        pair(u"<img src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>'));
    // A browser with scripts on takes this content as text, yet the job rewrites it, since it is
    // markup for those without.
    row("a tag in noscript", u"<noscript><img src=\"a.gif\"></noscript>"_qs,
        u"<noscript><IMG SRC=\"a.gif\""_qs + a32() + u"></noscript>",
        pair(u"<img src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>'));

    // SRC
    same("no SRC at all", QStringLiteral("<img alt=\"x\">"));
    one("SRC in any case", u"<img sRc=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>');
    // A browser takes the first of two attributes of one name, whatever their case.
    one("the first src is the source", u"<img src=\"none.gif\" SRC=\"a.gif\">"_qs,
        u"<IMG SRC=\"none.gif\" ALT=\"none.gif\" BORDER=\"0\" SRC=\"a.gif\">"_qs, plain, NotFound);
    // Unlike a tag with no SRC at all, this one gets an entry in the log.
    one("empty SRC is kept as it is", u"<img src=\"\" alt=\"x\">"_qs, u"<img src=\"\" alt=\"x\">"_qs);
    // A path from the server's root cannot be placed below the page's folder, so the file is not
    // looked for, although a.gif does exist there.
    one("absolute path is kept as it is", u"<img src=\"/a.gif\">"_qs, u"<img src=\"/a.gif\">"_qs, plain, Absolute);
    one("SRC value NULL is kept as it is", u"<img src=\"./NULL\">"_qs, u"<img src=\"./NULL\">"_qs);
    one("./pics path keeps its prefix", u"<img src=\"./pics/b.gif\">"_qs,
        u"<IMG SRC=\"./pics/b.gif\" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\">"_qs);
    // The path is looked up as pics/b.gif, and ALT takes the part after the backslash, while SRC
    // is written back as it was.
    one("backslash separates folders", u"<img src=\"pics\\b.gif\">"_qs,
        u"<IMG SRC=\"pics\\b.gif\" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\">"_qs);
    one("parent folder", u"<img src=\"../up.gif\">"_qs,
        u"<IMG SRC=\"../up.gif\" WIDTH=\"5\" HEIGHT=\"6\" ALT=\"up.gif\" BORDER=\"0\">"_qs);
    one("jpeg", u"<img src=\"c.jpg\">"_qs, u"<IMG SRC=\"c.jpg\" WIDTH=\"640\" HEIGHT=\"480\" ALT=\"c.jpg\" BORDER=\"0\">"_qs);
    one("jpeg data under another name", u"<img src=\"photo.bin\">"_qs,
        u"<IMG SRC=\"photo.bin\" WIDTH=\"300\" HEIGHT=\"200\" ALT=\"photo.bin\" BORDER=\"0\">"_qs);
    // The escape decodes to a zero byte. A path cut off at that byte would be a.gif, which exists
    // and would give this tag a wrong size.
    one("an escaped control character names no file", u"<img src=\"a.gif%00.jpg\">"_qs,
        u"<IMG SRC=\"a.gif%00.jpg\" ALT=\"a.gif%00.jpg\" BORDER=\"0\">"_qs, plain, NotFound);
    // The reference decodes to a control character, which ALT then shows as %01 and not as a raw
    // character.
    one("a control character by reference names no file", u"<img src=\"a&#1;.gif\">"_qs,
        u"<IMG SRC=\"a&#1;.gif\" ALT=\"a%01.gif\" BORDER=\"0\">"_qs, plain, NotFound);
    // The query and the fragment are cut off and %20 is decoded to find the file and make the ALT;
    // the SRC keeps all of them.
    one("query, fragment and escapes are not part of the file", u"<img src=\"my%20pic.gif?v=2#top\">"_qs,
        u"<IMG SRC=\"my%20pic.gif?v=2#top\" WIDTH=\"7\" HEIGHT=\"8\" ALT=\"my pic.gif\" BORDER=\"0\">"_qs);
    // The reference is decoded once to find R&D.gif on disk. In ALT the ampersand is written as a
    // reference again, or the value could be read another way.
    one("character reference in SRC, escaped again in ALT", u"<img src=\"R&amp;D.gif\">"_qs,
        u"<IMG SRC=\"R&amp;D.gif\" WIDTH=\"3\" HEIGHT=\"4\" ALT=\"R&amp;D.gif\" BORDER=\"0\">"_qs);
    // The URL in SRC as a browser reads it.
    one("blanks around SRC are dropped", u"<img src=\" a.gif\">"_qs, u"<IMG SRC=\" a.gif\""_qs + a32() + u'>');
    one("a tab before and a blank after", u"<img src=\"\tpics/b.gif \">"_qs,
        u"<IMG SRC=\"\tpics/b.gif \" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\">"_qs);
    // A browser drops line breaks and tabs inside a URL, so this leads to pics/b.gif. The break
    // stays in the written SRC.
    one("a line break within", u"<img src=\"pics/\nb.gif\">"_qs,
        u"<IMG SRC=\"pics/\nb.gif\" WIDTH=\"10\" HEIGHT=\"20\" ALT=\"b.gif\" BORDER=\"0\">"_qs);
    // A percent sign without two hex digits after it stands for itself, so the file sought is
    // p%.gif.
    one("a percent that is no escape", u"<img src=\"p%.gif\">"_qs,
        u"<IMG SRC=\"p%.gif\" WIDTH=\"9\" HEIGHT=\"5\" ALT=\"p%.gif\" BORDER=\"0\">"_qs);
    // The name after the last slash is empty, and ALT comes out empty with it. The file a.gif must
    // not be measured for a path that treats it as a folder.
    one("a trailing slash names a folder", u"<img src=\"a.gif/\">"_qs,
        u"<IMG SRC=\"a.gif/\" ALT=\"\" BORDER=\"0\">"_qs, plain, NotFound);
    one("a named reference, ALT from the decoded name", u"<img src=\"caf&eacute;.gif\">"_qs,
        u"<IMG SRC=\"caf&eacute;.gif\" WIDTH=\"6\" HEIGHT=\"3\" ALT=\"caf\u00e9.gif\" BORDER=\"0\">"_qs);
    // The number ends at the g, which is no digit, so &#46 is a full stop and the name is a.gif.
    one("a numeric reference without semicolon", u"<img src=\"a&#46gif\">"_qs,
        u"<IMG SRC=\"a&#46gif\""_qs + u" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">");
    one("unquoted SRC", u"<img src=a.gif>"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u'>');
    // SRC is rewritten in double quotes, so a double quote in its value has to become a reference
    // or it would end the value early.
    one("quote inside a single-quoted SRC", u"<img src='no\"ne.gif'>"_qs,
        u"<IMG SRC=\"no&quot;ne.gif\" ALT=\"no&quot;ne.gif\" BORDER=\"0\">"_qs, plain, NotFound);

    // Sizes
    one("size as written stays, moved after SRC", u"<img alt=\"x\" width=\"5\" src=\"a.gif\" height=\"6\">"_qs,
        u"<IMG SRC=\"a.gif\" width=\"5\" height=\"6\" alt=\"x\" BORDER=\"0\">"_qs);
    // Force replaces ALT, BORDER and ALIGN, but a size as written gives way only under the refresh
    // rule.
    one("force mode keeps a written size", u"<img src=\"a.gif\" width=\"5\" height=\"6\">"_qs,
        u"<IMG SRC=\"a.gif\" width=\"5\" height=\"6\" ALT=\"a.gif\" BORDER=\"0\">"_qs, Settings{true});
    // A side on its own is a size as written too: no HEIGHT is added to it, since the browser
    // works out the other side.
    one("width alone stays alone", u"<img src=\"a.gif\" width=5>"_qs,
        u"<IMG SRC=\"a.gif\" width=5 ALT=\"a.gif\" BORDER=\"0\">"_qs);
    one("height before width keeps its order", u"<img src=\"a.gif\" height=\"6\" width=\"5\">"_qs,
        u"<IMG SRC=\"a.gif\" height=\"6\" width=\"5\" ALT=\"a.gif\" BORDER=\"0\">"_qs);
    one("measured size without quotes", u"<img src=\"a.gif\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=32 HEIGHT=16 ALT=\"a.gif\" BORDER=\"0\">"_qs, Settings{false, false});
    // Without the blank the new tag would hold HEIGHT=16alt="x", and the value would swallow the
    // attribute after it.
    one("unquoted size is kept apart from a glued attribute", u"<img src=\"a.gif\"alt=\"x\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=32 HEIGHT=16 alt=\"x\" BORDER=\"0\">"_qs, Settings{false, false});
    one("missing image gets no size", u"<img src=\"none.gif\" alt=\"x\">"_qs,
        u"<IMG SRC=\"none.gif\" alt=\"x\" BORDER=\"0\">"_qs, plain, NotFound);
    // A file of no bytes is reported with the same line as one that is not there, and the WIDTH in
    // the tag is left.
    one("empty image file gets no size", u"<img src=\"empty.gif\" width=\"1\">"_qs,
        u"<IMG SRC=\"empty.gif\" width=\"1\" ALT=\"empty.gif\" BORDER=\"0\">"_qs, plain, NotFound);
    one("stray frame marker in a PNG is no size", u"<img src=\"x.png\">"_qs,
        u"<IMG SRC=\"x.png\" ALT=\"x.png\" BORDER=\"0\">"_qs, plain, NotFound);

    // ALT, BORDER, ALIGN
    one("found attributes stay, options fill the rest",
        u"<img src=\"a.gif\" align=\"left\" border=\"2\" class=\"k\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" border=\"2\" align=\"left\" class=\"k\">"_qs);
    // Force with ALT choice 0 and ALIGN choice 0 takes both attributes out, and BORDER goes from
    // the 2 in the page to the options' 0.
    one("force mode with no ALT removes the ALT", u"<img src=\"a.gif\" alt=\"x\" border=\"2\" align=\"left\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" BORDER=\"0\">"_qs, Settings{true, true, 0});
    // The tag's own values give way to the options': the file's name for x and TOP for left.
    one("force mode puts the options' ALIGN", u"<img src=\"a.gif\" alt=\"x\" align=\"left\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\" ALIGN=\"TOP\">"_qs, Settings{true, true, 1, 1});
    one("ALT choice Image", u"<img src=\"a.gif\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"Image\" BORDER=\"0\">"_qs, Settings{false, true, 2});
    // A tag's own ALIGN holds back the options' value for that tag alone; the next tag must get it
    // again.
    row("ALIGN is added again after a tag that had its own",
        u"<img src=\"a.gif\" align=\"left\"><img src=\"a.gif\">"_qs,
        u"<IMG SRC=\"a.gif\""_qs + a32() + u" align=\"left\"><IMG SRC=\"a.gif\"" + a32() + u" ALIGN=\"MIDDLE\">",
        pair(u"<img src=\"a.gif\" align=\"left\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u" align=\"left\">")
            + pair(u"<img src=\"a.gif\">"_qs, u"<IMG SRC=\"a.gif\""_qs + a32() + u" ALIGN=\"MIDDLE\">"),
        Settings{false, true, 1, 2});

    // Tags read as a browser reads them (the reading itself is the scanner's)
    one("width inside a style is no size", u"<img style=\"width:10px\" src=\"a.gif\">"_qs,
        u"<IMG SRC=\"a.gif\""_qs + a32() + u" style=\"width:10px\">");
    one("ALT between WIDTH and HEIGHT stays whole", u"<img src=\"a.gif\" width=\"5\" alt=\"x\" height=\"6\">"_qs,
        u"<IMG SRC=\"a.gif\" width=\"5\" height=\"6\" alt=\"x\" BORDER=\"0\">"_qs);
    one("attributes without a blank between them come out apart", u"<img alt=\"x\"src=\"a.gif\"border=\"1\">"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" alt=\"x\" border=\"1\">"_qs);
    // A slash between attributes separates them as a blank does, so the one before alt can stay
    // and needs no blank beside it.
    one("slashes between attributes", u"<img/src=\"a.gif\"/alt=\"x\"/>"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\"/alt=\"x\" BORDER=\"0\"/>"_qs);
    one("single-quoted and unquoted values", u"<img src='a.gif' alt='it is' border=1>"_qs,
        u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" alt='it is' border=1>"_qs);
    // Here ="y" is an attribute of its own because SRC stands before it. With SRC moved to the
    // front it would follow x and become the value of x, so the tag is left.
    one("a tag that would read another way rebuilt is left", u"<img x src=a.gif =\"y\">"_qs, u"<img x src=a.gif =\"y\">"_qs);

    // With the quote open to the end, the page has no end for this tag. The log shows it up to the
    // first closing bracket.
    row("quote never closed leaves the tag", u"<img src=\"a.gif alt=x> rest"_qs, u"<img src=\"a.gif alt=x> rest"_qs,
        pair(u"<img src=\"a.gif alt=x>"_qs, u"<img src=\"a.gif alt=x>"_qs));
    // The quote left open in the first tag closes at the second tag's SRC. Read that way the two
    // would be one tag; they are logged as two and neither is changed.
    row("quotes pairing up across tags leave each tag", u"<img src=\"a.gif\" alt=\"x> t <img src=\"a.gif\" alt=\"y> u"_qs,
        u"<img src=\"a.gif\" alt=\"x> t <img src=\"a.gif\" alt=\"y> u"_qs,
        pair(u"<img src=\"a.gif\" alt=\"x>"_qs, u"<img src=\"a.gif\" alt=\"x>"_qs)
            + pair(u"<img src=\"a.gif\" alt=\"y>"_qs, u"<img src=\"a.gif\" alt=\"y>"_qs));
}

void TestRewriteImgTags::rewrite()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    QFETCH(QString, log);

    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    // The options' ALIGN is handed over as a ready attribute and not looked up by the rewriter, so
    // the test passes it in.
    QCOMPARE(rewritePage(page, options, host, options.alignAttr()), expected);
    QCOMPARE(host.log(), log);
    QVERIFY(host.scripted().asked().isEmpty());

    // The job's own output is left as it is by a second run.
    RecordingJobHost again;
    // The expected page is used as input with a host of its own, so the first log stays unmixed.
    // The rows therefore also have to hold outputs that are stable.
    QCOMPARE(rewritePage(expected, options, again, options.alignAttr()), expected);
}

void TestRewriteImgTags::quotesInTheOptionsTexts_data()
{
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("added");
    QTest::newRow("a quote in the ALT text") << u"a\"b"_qs << u"0"_qs << u" ALT=\"a&quot;b\" BORDER=\"0\""_qs;
    QTest::newRow("only quotes") << u"\"\""_qs << u"0"_qs << u" ALT=\"&quot;&quot;\" BORDER=\"0\""_qs;
    QTest::newRow("a quote in the BORDER text") << u"x"_qs << u"1\""_qs << u" ALT=\"x\" BORDER=\"1&quot;\""_qs;
    // Only the quote is replaced. Were the ampersand escaped as well, an entity the user typed
    // would show as its letters on the page.
    QTest::newRow("an entity stays as typed") << u"&amp;"_qs << u"0"_qs << u" ALT=\"&amp;\" BORDER=\"0\""_qs;
}

// A double quote typed into a text would end the value early, and the new tag would read another
// way: every tag would be left as it was. It goes in as &quot;.
void TestRewriteImgTags::quotesInTheOptionsTexts()
{
    QFETCH(QString, alt);
    QFETCH(QString, border);
    QFETCH(QString, added);
    OptionSet options;
    options.setText(Option::TxtAlt, alt);
    // Choice 3 takes the ALT from the text set above.
    options.setValue(Option::OptAlt, 3);
    options.setText(Option::TxtBorder, border);
    // Choice 1 likewise takes the BORDER from its text field.
    options.setValue(Option::OptBorder, 1);
    const QString tag = u"<img src=\"a.gif\">"_qs;
    const QString expected = u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\""_qs + added + u'>';
    RecordingJobHost host;
    QCOMPARE(rewritePage(tag, options, host, options.alignAttr()), expected);
    QCOMPARE(host.log(), pair(tag, expected));
    RecordingJobHost again;
    QCOMPARE(rewritePage(expected, options, again, options.alignAttr()), expected);
}

void TestRewriteImgTags::secondRunChangesNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");

    const Settings force{true, true, 0};
    QTest::newRow("tab before the bracket") << u"<img src=\"a.gif\"\t>"_qs << Settings{};
    QTest::newRow("form feed before the bracket") << u"<img src=\"a.gif\"\f>"_qs << Settings{};
    QTest::newRow("blanks before a closing slash") << u"<img src=\"a.gif\" \t/>"_qs << Settings{};
    // The bracket stands inside the quotes and does not end the tag; the a after the closing quote
    // is an attribute without a blank before it.
    QTest::newRow("attribute glued to a closing quote") << u"<IMG SRC=\">\"a>"_qs << Settings{};
    QTest::newRow("one ALT after another in force mode") << u"<img src=a.gif alt alt alt>"_qs << force;
    QTest::newRow("BORDER and ALIGN twice in force mode") << u"<img border=1 src=a.gif align=left border=2 align=top>"_qs
                                                          << Settings{true, true, 1, 1};
    QTest::newRow("line break before a kept ALT") << u"<img / src='a.gif'\r\nALT=\"\">"_qs << Settings{};
    QTest::newRow("slash after an unquoted size") << u"<img/border=\"\"/SRC=a.gif\r\n>"_qs << Settings{false, false, 0};
    // The quote after x belongs to the unquoted value and opens nothing, so a slash or a bracket
    // after it is not inside quotes.
    QTest::newRow("slash after an unquoted value ending in a quote") << u"<img/align=\"top\" border=x\" src=\"a.gif\">"_qs
                                                                    << Settings{};
    QTest::newRow("equals sign without a value") << u"<img\tsrc=a.gif\fwidth=>"_qs << Settings{false, true, 2};
    // The first tag's open quote has nothing to close on. Quotes added to the later tag would give
    // it a partner, and the second run would read the page's tags differently.
    QTest::newRow("quote never closed, a later tag unquoted")
        << u"<img src=\"a.gif>\n<p>text</p>\n<img src=c.jpg alt=photo>"_qs << Settings{};
    // The open quote lies in a comment here and so has no bearing on the tag after the comment.
    QTest::newRow("quote never closed in a comment, a later tag unquoted")
        << u"<!-- <img src=\"a.gif> <img src=c.jpg> -->\n<img src=c.jpg>"_qs << Settings{};
    // Moving alt forward would leave the two hyphens right before the bracket, which ends the
    // comment there and turns the rest of it into live tags.
    QTest::newRow("attribute -- moved before the bracket in a comment")
        << u"<!--<IMG SRC=a.gif --\nalt><img src=-->"_qs << Settings{false, false, 3, 3};
}

void TestRewriteImgTags::secondRunChangesNothing()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);

    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    const QString once = rewritePage(page, options, host, options.alignAttr());
    // The second run gets a new rewriter but the same options, so a difference can come only from
    // the page.
    const QString twice = rewritePage(once, options, host, options.alignAttr());
    QCOMPARE(twice, once);
    // Nor does a run merge or split tags: each tag of the first output is one of the second.
    QCOMPARE(rewritePage(twice, options, host, options.alignAttr()).count(u'<'), page.count(u'<'));
}

void TestRewriteImgTags::queryMode_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("stillQuerying");

    // Three outcomes for the two tags: sized after Yes or Cancel, kept for the first tag after No,
    // and unsized for the second after No, which had no size to keep.
    const QString sized = u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">"_qs;
    const QString kept = u"<IMG SRC=\"a.gif\" width=\"1\" ALT=\"a.gif\" BORDER=\"0\">"_qs;
    const QString unsized = u"<IMG SRC=\"a.gif\" ALT=\"a.gif\" BORDER=\"0\">"_qs;
    QTest::newRow("yes measures, no keeps") << QList<Answer>{Answer::Yes, Answer::No} << sized + unsized << 2 << true;
    QTest::newRow("no keeps, yes measures") << QList<Answer>{Answer::No, Answer::Yes} << kept + sized << 2 << true;
    // Both rows with answers and this one count two prompts, but here the second is the notice
    // that query mode is over, not a question about the second tag.
    QTest::newRow("cancel measures and asks no more") << QList<Answer>{Answer::Cancel} << sized + sized << 2 << false;
}

void TestRewriteImgTags::queryMode()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, expected);
    QFETCH(int, questions);
    QFETCH(bool, stillQuerying);

    OptionSet options;
    options.setValue(Option::ChkQuerySize, 1);
    options.setValue(Option::ChkSizeForce, 1);
    RecordingJobHost host;
    // The answers are queued before the run, as the prompter hands them out in this order when it
    // is asked.
    for (Answer answer : answers)
        host.scripted().queue(answer);
    const QString first = QStringLiteral("<img src=\"a.gif\" width=\"1\">");
    const QString second = QStringLiteral("<img src=\"a.gif\">");
    RewriteImgTags rewrite(options, host, nullptr, &host.prompter());
    // The tag with an empty SRC between the two must raise no question. It is taken out of the
    // result so that the expected text holds just the tags asked about.
    QCOMPARE(rewrite(first + u"<img src=\"\">" + second, m_site, QString()).remove(u"<img src=\"\">"_qs), expected);

    const QList<Prompt> asked = host.scripted().asked();
    QCOMPARE(asked.size(), questions);
    // The question names the measured size, so the user sees what Yes would write.
    const QString yes = u"\r\n\r\nはい: 32×16 に更新します"_qs;
    QCOMPARE(asked.at(0).text, QString(first + u"\r\nサイズ情報を更新しますか？" + yes));
    QCOMPARE(asked.at(0).buttons, Buttons::YesNoCancel);
    QCOMPARE(asked.at(0).icon, Icon::None);
    QCOMPARE(asked.at(0).defaultButton, Answer::Yes);
    if (stillQuerying) {
        QCOMPARE(asked.at(1).text, QString(second + u"\r\nサイズ情報を更新しますか？" + yes));
    } else {
        // After Cancel the second tag is measured without being asked about; the user gets this
        // notice with a single button instead.
        QCOMPARE(asked.at(1).text, u"Query モードを解除して続行します。"_qs);
        QCOMPARE(asked.at(1).buttons, Buttons::Ok);
    }
    // The options are the run's to change.
    QCOMPARE(rewrite.queryModeEnded(), !stillQuerying);
}

void TestRewriteImgTags::sizeRefresh_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("size"); // what follows SRC in the new tag

    const QString own = u" WIDTH=\"32\" HEIGHT=\"16\""_qs;
    const auto row = [](const char *name, const QString &tag, const QString &size, bool force = false) {
        QTest::newRow(name) << tag << force << size;
    };
    row("the image's size stays as written", u"<img src=\"a.gif\" width=32 height=\"16\">"_qs, u" width=32 height=\"16\""_qs);
    // 16 by 8 is half of 32 by 16, the same shape, so it is taken as meant.
    row("a scaling stays", u"<img src=\"a.gif\" width=\"16\" height=\"8\">"_qs, u" width=\"16\" height=\"8\""_qs);
    // At 33 wide the exact height is 33 × 16 / 32 = 16.5; 17 is that rounded to a whole pixel and
    // still counts as the image's shape.
    row("a scaling off by a rounding stays", u"<img src=\"a.gif\" width=\"33\" height=\"17\">"_qs,
        u" width=\"33\" height=\"17\""_qs);
    row("a percentage stays", u"<img src=\"a.gif\" width=\"50%\" height=\"20\">"_qs, u" width=\"50%\" height=\"20\""_qs);
    row("one side stays", u"<img src=\"a.gif\" width=\"100\">"_qs, u" width=\"100\""_qs);
    // At 100 wide the height would have to be 50, so 100 by 100 would distort the image.
    row("a size that does not fit is written anew", u"<img src=\"a.gif\" width=\"100\" height=\"100\">"_qs, own);
    // The pair is written afresh as WIDTH and then HEIGHT, whereas a size that stays keeps its own
    // order.
    row("also with HEIGHT first", u"<img src=\"a.gif\" height=\"16\" width=\"16\">"_qs, own);
    row("a size that is no number is written anew", u"<img src=\"a.gif\" width=\"auto\" height=\"16\">"_qs, own);
    row("no size gets the image's", u"<img src=\"a.gif\">"_qs, own);
    // There is nothing to compare the size with, so it cannot be called stale.
    row("a missing image leaves the size alone", u"<img src=\"none.gif\" width=\"1\" height=\"9\">"_qs,
        u" width=\"1\" height=\"9\""_qs);
    // The shape still fits, but in force mode that is not enough: the numbers have to be the
    // image's own.
    row("force: a scaling is written anew", u"<img src=\"a.gif\" width=\"16\" height=\"8\">"_qs, own, true);
    row("force: a percentage is written anew", u"<img src=\"a.gif\" width=\"50%\" height=\"50%\">"_qs, own, true);
    row("force: the image's size stays as written", u"<img src=\"a.gif\" width=32 height=16>"_qs, u" width=32 height=16"_qs,
        true);
}

// With the refresh rule a size stays only while it fits the image; force mode lets only the
// image's own size stand.
void TestRewriteImgTags::sizeRefresh()
{
    QFETCH(QString, tag);
    QFETCH(bool, force);
    QFETCH(QString, size);
    OptionSet options;
    options.setValue(Option::ChkSizeRefresh, 1);
    options.setValue(Option::ChkSizeForce, force ? 1 : 0);
    // With ALT and BORDER off the new tag is SRC and size alone, so the expected text can be put
    // together from the size column.
    options.setValue(Option::OptAlt, 0);
    options.setValue(Option::OptBorder, 0);
    RecordingJobHost host;
    // Takes what stands between the first two double quotes, which is the SRC in these tags since
    // it comes first.
    const QString src = tag.section(u'"', 1, 1);
    QCOMPARE(rewritePage(tag, options, host), u"<IMG SRC=\""_qs + src + u'"' + size + u'>');

    // Without the rule every size as written stays.
    options.setValue(Option::ChkSizeRefresh, 0);
    // A tag with no size is given the image's with or without the rule, so it is left out of this
    // check.
    const bool hadSize = tag.contains(u"width"_qs) || tag.contains(u"height"_qs);
    if (hadSize)
        QVERIFY(!rewritePage(tag, options, host).contains(u"WIDTH=\"32\" HEIGHT=\"16\""_qs));
}

void TestRewriteImgTags::sizeRefreshAsksOnlyAboutChanges()
{
    OptionSet options;
    options.setValue(Option::ChkSizeRefresh, 1);
    options.setValue(Option::ChkQuerySize, 1);
    options.setValue(Option::OptAlt, 0);
    options.setValue(Option::OptBorder, 0);
    RecordingJobHost host;
    // Two answers for four tags: the size that fits needs no question, and the missing image has
    // no size to offer.
    host.scripted().queue(Answer::No);
    host.scripted().queue(Answer::Yes);
    const QString fits = u"<img src=\"a.gif\" width=\"16\" height=\"8\">"_qs;
    const QString stale = u"<img src=\"a.gif\" width=\"9\" height=\"9\">"_qs;
    const QString unsized = u"<img src=\"a.gif\">"_qs;
    const QString missing = u"<img src=\"none.gif\">"_qs;
    // No leaves the stale 9 by 9 in place, and Yes goes to the tag without a size.
    QCOMPARE(rewritePage(fits + stale + unsized + missing, options, host),
             u"<IMG SRC=\"a.gif\" width=\"16\" height=\"8\"><IMG SRC=\"a.gif\" width=\"9\" height=\"9\">"
             "<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\"><IMG SRC=\"none.gif\">"_qs);
    const QString yes = u"\r\n\r\nはい: 32×16 に更新します"_qs;
    QCOMPARE(host.scripted().askedTexts(), (QStringList{stale + u"\r\nサイズ情報を更新しますか？" + yes,
                                                        unsized + u"\r\nサイズ情報を更新しますか？" + yes}));
}

void TestRewriteImgTags::fileNameAltFollowsEachTag()
{
    OptionSet options;
    RecordingJobHost host;
    // One rewriter serves both pages, so the second result shows that the stored ALT is replaced
    // by that of a later tag.
    RewriteImgTags rewrite(options, host);
    rewrite(QStringLiteral("<img src=\"a.gif\"><img src=\"c.jpg\" alt=\"kept\">"), m_site, QString());
    QCOMPARE(rewrite.fileNameAlt(), u" ALT=\"a.gif\""_qs); // the tag with its own ALT asks for none
    rewrite(QStringLiteral("<img src=\"pics/b.gif\">"), m_site, QString());
    QCOMPARE(rewrite.fileNameAlt(), u" ALT=\"b.gif\""_qs);
}

void TestRewriteImgTags::tagFitterSeesEachNewTag()
{
    OptionSet options;
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // The fitter gets the finished tag, so it changes the name in SRC and in ALT alike.
    rewrite.setTagFitter([](const QString &tag) { return QString(tag).replace(u"a.gif"_qs, u"A"_qs); });
    const QString page = QStringLiteral("x<img src=\"a.gif\">y<img alt=\"none\">z");
    QCOMPARE(rewrite(page, m_site, {}), u"x<IMG SRC=\"A\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"A\" BORDER=\"0\">y<img alt=\"none\">z"_qs);
    // The tag without SRC is not rewritten and leaves no splice.
    QCOMPARE(rewrite.splices().size(), 1);
    // The splice speaks of the old page: the tag begins after the x, at 1, and its 17 characters
    // are those of the old tag, not of the longer new one.
    QCOMPARE(rewrite.splices().at(0).sourceStart, 1);
    QCOMPARE(rewrite.splices().at(0).sourceLength, 17);
    // The log must show the tag as the fitter left it, the way it goes into the page.
    QVERIFY(host.log().contains(u">>::<IMG SRC=\"A\""_qs));
}

void TestRewriteImgTags::allFormats_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("before");

    QTest::newRow("off: a PNG named .jpg has no size") << false << "shot.jpg" << "" << NotFound;
    // The same file had no size in the row above: without the option the name leads the reader to
    // expect another format.
    QTest::newRow("on: a PNG named .jpg gets its own") << true << "shot.jpg" << " WIDTH=\"33\" HEIGHT=\"22\"" << "";
    QTest::newRow("off: an SVG is not read") << false << "draw.svg" << "" << NotFound;
    // 300 by 150 is the size a browser gives replaced content that has none of its own.
    QTest::newRow("on: an SVG without a size gets the one a browser gives it")
        << true << "draw.svg" << " WIDTH=\"300\" HEIGHT=\"150\"" << "";
    QTest::newRow("on: WebP in a folder, any case") << true << "pics/w.WEBP" << " WIDTH=\"300\" HEIGHT=\"200\"" << "";
    // The icon holds an entry of 32 and one stored as 0; the latter means 256 and is the largest.
    QTest::newRow("on: the largest icon") << true << "fav.ico" << " WIDTH=\"256\" HEIGHT=\"256\"" << "";
    QTest::newRow("on: GIF and JPEG as before") << true << "c.jpg" << " WIDTH=\"640\" HEIGHT=\"480\"" << "";
    QTest::newRow("on: JPEG data under any name") << true << "photo.bin" << " WIDTH=\"300\" HEIGHT=\"200\"" << "";
    // Without the option a file that cannot be read as an image is logged like a missing one; with
    // it the log tells the two apart, as the next rows show.
    QTest::newRow("off: text named .png is not found") << false << "notes.png" << "" << NotFound;
    QTest::newRow("on: text named .png is no image") << true << "notes.png" << "" << NotAnImage;
    QTest::newRow("on: a broken PNG header is no image") << true << "x.png" << "" << NotAnImage;
    QTest::newRow("on: a missing file is not found") << true << "none.png" << "" << NotFound;
    QTest::newRow("on: an empty file") << true << "empty.gif" << "" << NotFound;
}

// With the option for all formats, every tag's image is read by content.
void TestRewriteImgTags::allFormats()
{
    QFETCH(bool, on);
    QFETCH(QString, src);
    QFETCH(QString, size);
    QFETCH(QString, before);

    OptionSet options;
    options.setValue(Option::ChkAllFormats, on ? 1 : 0);
    // ALT is off to keep the tags short; BORDER stays at its default and ends each expected tag.
    options.setValue(Option::OptAlt, 0);
    RecordingJobHost host;
    const QString tag = u"<img src=\"" + src + u"\">";
    const QString expected = u"<IMG SRC=\"" + src + u'"' + size + u" BORDER=\"0\">";
    QCOMPARE(rewritePage(tag, options, host), expected);
    QCOMPARE(host.log(), before + pair(tag, expected));
}

// The slots defined below this point are run as well: the table of slots comes from the class
// declaration, and the bodies are found when the program is linked.
QTEST_APPLESS_MAIN(TestRewriteImgTags)
#include "TestRewriteImgTags.moc"

namespace {

// Runs a page twice with the settings: the first output, and whether the second run left it.
QString runTwice(const QString &page, const Settings &settings, const QString &site, bool &stable)
{
    // The page's log and questions are not looked at here; no prompter is passed on, so this
    // serves settings without query mode.
    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    const QString once = rewrite(page, site, options.alignAttr());
    // A second rewriter, so that the count of eager images and the stored ALT begin anew as they
    // would in a later run.
    RewriteImgTags second(options, host);
    stable = second(once, site, options.alignAttr()) == once;
    return once;
}

} // namespace

void TestRewriteImgTags::keptMarkup_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");

    Settings keep;
    keep.keepMarkup = true;
    Settings keepRefresh = keep;
    keepRefresh.refresh = true;
    Settings keepUnquoted = keep;
    keepUnquoted.quoted = false;
    Settings keepFixedAlt = keep;
    // ALT and ALIGN choices that would add attributes to a rebuilt tag; the row that uses them
    // shows that they add nothing when the markup is kept.
    keepFixedAlt.optAlt = 3;
    keepFixedAlt.optAlign = 2;
    const auto row = [](const char *name, const QString &page, const QString &expected, const Settings &settings) {
        QTest::newRow(name) << page << settings << expected;
    };

    // Quote styles: the tag's first value decides.
    row("double quotes", u"<img src=\"a.gif\">"_qs, u"<img src=\"a.gif\" width=\"32\" height=\"16\">"_qs, keep);
    row("single quotes", u"<img src='a.gif'>"_qs, u"<img src='a.gif' width='32' height='16'>"_qs, keep);
    row("no quotes", u"<img src=a.gif>"_qs, u"<img src=a.gif width=32 height=16>"_qs, keep);
    // The first value in the tag is the empty ALT in single quotes, and the new attributes copy
    // it, although they stand next to a SRC in double quotes.
    row("the first value's quotes, not the SRC's", u"<img alt='' src=\"a.gif\">"_qs,
        u"<img alt='' src=\"a.gif\" width='32' height='16'>"_qs, keep);
    row("the box for quoted sizes does not matter", u"<img src=\"a.gif\">"_qs,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\">"_qs, keepUnquoted);
    // Letter case: upper only when every name is.
    row("upper-case names", u"<IMG SRC=\"a.gif\" ALT=\"\">"_qs, u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"\">"_qs,
        keep);
    // The tag's own name does not count towards the case; the one attribute name is lower case and
    // settles it.
    row("lower-case names in an upper-case opener", u"<IMG src=\"a.gif\">"_qs,
        u"<IMG src=\"a.gif\" width=\"32\" height=\"16\">"_qs, keep);
    row("mixed names", u"<img SRC=\"a.gif\" alt=\"\">"_qs, u"<img SRC=\"a.gif\" width=\"32\" height=\"16\" alt=\"\">"_qs,
        keep);
    row("a name in mixed case", u"<Img Src=\"a.gif\">"_qs, u"<Img Src=\"a.gif\" width=\"32\" height=\"16\">"_qs, keep);
    // Where the size goes.
    row("ALT, BORDER and ALIGN stay where they are", u"<img class=\"p\"  alt=\"A cat\"\nsrc=\"a.gif\" align=left>"_qs,
        u"<img class=\"p\"  alt=\"A cat\"\nsrc=\"a.gif\" width=\"32\" height=\"16\" align=left>"_qs, keepFixedAlt);
    row("nothing added without ALT", u"<img src=\"a.gif\" title=\"t\"/>"_qs,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" title=\"t\"/>"_qs, keep);
    row("before a slash after a quote", u"<img src=\"a.gif\"/>"_qs, u"<img src=\"a.gif\" width=\"32\" height=\"16\"/>"_qs,
        keep);
    // The first value, x, has no quotes, so the size has none either. Without the blank the slash
    // would be read as part of the value 16.
    row("a blank before a slash after an unquoted value", u"<img alt=x src=\"a.gif\"/>"_qs,
        u"<img alt=x src=\"a.gif\" width=32 height=16 />"_qs, keep);
    // The size goes between SRC and alt, so it needs a blank on both sides where the page had
    // none.
    row("a blank before an attribute glued to SRC", u"<img src=\"a.gif\"alt=\"\">"_qs,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" alt=\"\">"_qs, keep);
    row("a size as written stays", u"<img src=\"a.gif\" height='16' width=\"32\">"_qs,
        u"<img src=\"a.gif\" height='16' width=\"32\">"_qs, keep);
    // Each value is replaced where it stands, 9 by 16 in its single quotes and 5 by 32 without
    // quotes, so order, case and quotes stay the author's.
    row("a stale size written over in place, quotes its own", u"<img height='9' src=\"a.gif\" WIDTH=5>"_qs,
        u"<img height='16' src=\"a.gif\" WIDTH=32>"_qs, keepRefresh);
    // The width has no value to replace, so one is added in the style of the tag's first value;
    // the empty height is filled in its own quotes.
    row("a bare size written over gets a value", u"<img src=\"a.gif\" width height=\"\">"_qs,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\">"_qs, keepRefresh);
    // Without the refresh rule a WIDTH alone counts as a size as written, and no HEIGHT is added
    // beside it.
    row("the missing side after the one there", u"<img width=\"9\" src=\"a.gif\">"_qs,
        u"<img width=\"9\" src=\"a.gif\">"_qs, keep);
    // SRCSET begins with the same letters and comes first; the size must still go after the SRC
    // proper.
    row("after SRC, not SRCSET", u"<img srcset=\"a.gif 1x\" src=\"a.gif\" sizes=\"100vw\">"_qs,
        u"<img srcset=\"a.gif 1x\" src=\"a.gif\" width=\"32\" height=\"16\" sizes=\"100vw\">"_qs, keep);
    row("after SRCSET when there is no SRC", u"<img srcset=\"a.gif 1x, pics/b.gif 2x\" alt=\"x\">"_qs,
        u"<img srcset=\"a.gif 1x, pics/b.gif 2x\" width=\"32\" height=\"16\" alt=\"x\">"_qs, keep);
    row("no SRC: upper case, single quotes", u"<IMG SRCSET='a.gif 1x' ALT=''>"_qs,
        u"<IMG SRCSET='a.gif 1x' WIDTH='32' HEIGHT='16' ALT=''>"_qs, keep);
    // A candidate with no descriptor counts as 1x, so a.gif gives its own 32 by 16.
    row("no SRC: no quotes, a candidate without a descriptor", u"<img srcset=a.gif>"_qs,
        u"<img srcset=a.gif width=32 height=16>"_qs, keep);
    row("no SRC: mixed names", u"<img SrcSet=\"a.gif\" Alt=\"\">"_qs,
        u"<img SrcSet=\"a.gif\" width=\"32\" height=\"16\" Alt=\"\">"_qs, keep);
    row("no SRC: a blank before a slash after an unquoted value", u"<img alt=x srcset=\"a.gif\"/>"_qs,
        u"<img alt=x srcset=\"a.gif\" width=32 height=16 />"_qs, keep);
    row("no SRC: a stale size written over in place", u"<img height='9' srcset=\"a.gif\" WIDTH=5>"_qs,
        u"<img height='16' srcset=\"a.gif\" WIDTH=32>"_qs, keepRefresh);
    row("a missing image leaves the tag", u"<img src=\"none.gif\">"_qs, u"<img src=\"none.gif\">"_qs, keep);
    // Each tag follows its own style: the first has bare lower-case names, the second quoted
    // upper-case ones, and the P around them is not touched.
    row("other tags of the page untouched", u"<P>x <img src=a.gif> <IMG SRC=\"pics/b.gif\"></P>"_qs,
        u"<P>x <img src=a.gif width=32 height=16> <IMG SRC=\"pics/b.gif\" WIDTH=\"10\" HEIGHT=\"20\"></P>"_qs, keep);
}

void TestRewriteImgTags::keptMarkup()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    bool stable = false;
    QCOMPARE(runTwice(page, settings, m_site, stable), expected);
    QVERIFY(stable);

    // No file-name ALT is made, so none is stored for the next tags.
    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // The row is run once more on a rewriter the test can look into, as runTwice does not hand its
    // own back.
    rewrite(page, m_site, options.alignAttr());
    QVERIFY(!rewrite.fileNameAlt());
}

void TestRewriteImgTags::lazyLoading_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");

    Settings lazy;
    lazy.lazy = true;
    // One eager image: in the rows the first tag stays without LOADING and the second shows what
    // is done to the rest.
    lazy.eager = 1;
    lazy.optAlt = 3; // ALT=""
    Settings keepLazy = lazy;
    keepLazy.keepMarkup = true;
    Settings noneEager = keepLazy;
    noneEager.eager = 0;
    Settings threeEager = keepLazy;
    threeEager.eager = 3;
    const auto row = [](const char *name, const QString &page, const QString &expected, const Settings &settings) {
        QTest::newRow(name) << page << settings << expected;
    };
    const QString rebuilt = u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"\" BORDER=\"0\""_qs;

    row("rebuilt: the first eager, the next lazy", u"<img src=a.gif><img src=a.gif>"_qs,
        rebuilt + u'>' + rebuilt + u" LOADING=\"lazy\" DECODING=\"async\">", lazy);
    // LOADING is still added, but the DECODING the author wrote is not doubled or changed.
    row("rebuilt: a DECODING of its own stays", u"<img src=a.gif><img src=a.gif decoding=sync>"_qs,
        rebuilt + u'>' + rebuilt + u" LOADING=\"lazy\" decoding=sync>", lazy);
    // A LOADING of the author's own settles the matter, so no DECODING is added either.
    row("rebuilt: a LOADING of its own stays", u"<img src=a.gif><img src=a.gif loading=eager>"_qs,
        rebuilt + u'>' + rebuilt + u" loading=eager>", lazy);
    // A lazy image with no size would shift the page when it arrives, so LOADING goes only to tags
    // that have one.
    row("rebuilt: no size, not lazy", u"<img src=a.gif><img src=none.gif>"_qs,
        rebuilt + u"><IMG SRC=\"none.gif\" ALT=\"\" BORDER=\"0\">", lazy);
    row("kept: lower case, the tag's quotes, after the size", u"<img src=a.gif><img src='a.gif' alt=''>"_qs,
        u"<img src=a.gif width=32 height=16><img src='a.gif' width='32' height='16' loading='lazy' decoding='async' alt=''>"_qs,
        keepLazy);
    // The size is already there with SRC in its midst; the new attributes follow the later of its
    // two sides.
    row("kept: upper case after a size as written", u"<img src=a.gif><IMG HEIGHT=16 SRC=a.gif WIDTH=32 ALT=x>"_qs,
        u"<img src=a.gif width=32 height=16><IMG HEIGHT=16 SRC=a.gif WIDTH=32 LOADING=lazy DECODING=async ALT=x>"_qs,
        keepLazy);
    row("kept: a LOADING of its own, nothing added", u"<img src=a.gif><img src=\"a.gif\" loading=\"eager\">"_qs,
        u"<img src=a.gif width=32 height=16><img src=\"a.gif\" width=\"32\" height=\"16\" loading=\"eager\">"_qs,
        keepLazy);
    // One side is not a full size, so this tag is treated like one with none.
    row("kept: a size on one side only, not lazy", u"<img src=a.gif><img src=\"a.gif\" width=\"5\">"_qs,
        u"<img src=a.gif width=32 height=16><img src=\"a.gif\" width=\"5\">"_qs, keepLazy);
    row("kept: none eager", u"<img src=\"a.gif\">"_qs,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" loading=\"lazy\" decoding=\"async\">"_qs, noneEager);
    row("kept: a tag with SRCSET alone made lazy", u"<img src=a.gif><img srcset=\"a.gif 1x\">"_qs,
        u"<img src=a.gif width=32 height=16><img srcset=\"a.gif 1x\" width=\"32\" height=\"16\" loading=\"lazy\" decoding=\"async\">"_qs,
        keepLazy);
    // The same tag is made lazy in kept mode above. Rebuilding starts from a SRC, which it has
    // not, so here it is left whole.
    row("rebuilt: a tag with SRCSET alone passed over", u"<img src=a.gif><img srcset=\"a.gif 1x\">"_qs,
        rebuilt + u"><img srcset=\"a.gif 1x\">", lazy);
    // With three eager tags the first two use up places although neither is changed, so the third
    // tag is still eager and the fourth is the first lazy one.
    row("kept: tags without SRC and missing images count among the first",
        u"<img alt=\"\"><img src=\"none.gif\"><img src=\"a.gif\"><img src=\"a.gif\">"_qs,
        u"<img alt=\"\"><img src=\"none.gif\"><img src=\"a.gif\" width=\"32\" height=\"16\">"
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" loading=\"lazy\" decoding=\"async\">"_qs,
        threeEager);
}

void TestRewriteImgTags::lazyLoading()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    bool stable = false;
    QCOMPARE(runTwice(page, settings, m_site, stable), expected);
    QVERIFY(stable);
}

void TestRewriteImgTags::ignoredTags_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");

    Settings keep;
    keep.keepMarkup = true;
    const auto row = [](const char *name, const QString &page, const QString &expected, const Settings &settings) {
        QTest::newRow(name) << page << settings << expected;
    };
    row("marked tag, rebuilt mode", u"<img src=a.gif data-sorvane-ignore>"_qs, u"<img src=a.gif data-sorvane-ignore>"_qs,
        Settings{});
    row("marked tag with a stale size", u"<img src=a.gif width=1 height=1 data-sorvane-ignore>"_qs,
        u"<img src=a.gif width=1 height=1 data-sorvane-ignore>"_qs, Settings{true});
    // The mark covers what lies inside the figure, through the P that is never closed, and ends
    // with the figure: the tag after it is sized.
    row("marked ancestor, kept mode", u"<figure data-sorvane-ignore><p><img src=a.gif></figure><img src=a.gif>"_qs,
        u"<figure data-sorvane-ignore><p><img src=a.gif></figure><img src=a.gif width=32 height=16>"_qs, keep);
}

void TestRewriteImgTags::ignoredTags()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    rewrite.setReporting(true);
    QCOMPARE(rewrite(page, m_site, options.alignAttr()), expected);
    // Nor does the check see it: only the tags left unmarked are reported.
    const qsizetype marked = 1;
    QCOMPARE(rewrite.reports().size(), page.count(u"<img"_qs) - marked);
}

void TestRewriteImgTags::srcsetSizes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");

    Settings keep;
    keep.keepMarkup = true;
    Settings keepRefresh = keep;
    keepRefresh.refresh = true;
    Settings forceRefresh;
    forceRefresh.force = true;
    forceRefresh.refresh = true;
    forceRefresh.optAlt = 0;
    Settings plain;
    plain.optAlt = 0;
    const auto row = [](const char *name, const QString &page, const Settings &settings, const QString &expected) {
        QTest::newRow(name) << page << settings << expected;
    };
    const QString widths = u"gen/p400.jpg 400w, gen/p800.jpg 800w, gen/p1200.jpg 1200w"_qs;

    // The size to write is that of gen/p1200.jpg, 1200 by 750, although SRC leads to the 400 one:
    // the browser may pick any of them and all have that shape.
    row("width candidates: the largest, not the SRC", u"<img src=\"gen/p400.jpg\" srcset=\""_qs + widths + u"\" sizes=\"100vw\">",
        keep, u"<img src=\"gen/p400.jpg\" width=\"1200\" height=\"750\" srcset=\""_qs + widths + u"\" sizes=\"100vw\">");
    row("width candidates in the rebuilt tag", u"<img src=gen/p400.jpg srcset=\""_qs + widths + u"\">", plain,
        u"<IMG SRC=\"gen/p400.jpg\" WIDTH=\"1200\" HEIGHT=\"750\" BORDER=\"0\" srcset=\""_qs + widths + u"\">");
    row("width candidates in any order", u"<img srcset=\"gen/p1200.jpg 1200w,gen/p400.jpg 400w\" src=gen/p400.jpg>"_qs, keep,
        u"<img srcset=\"gen/p1200.jpg 1200w,gen/p400.jpg 400w\" src=gen/p400.jpg width=\"1200\" height=\"750\">"_qs);
    // The 1600w file does not exist, so the next largest that can be measured is used.
    row("a missing candidate: the largest there is",
        u"<img src=\"gen/p400.jpg\" srcset=\"gen/none.jpg 1600w, gen/p800.jpg 800w\">"_qs, keep,
        u"<img src=\"gen/p400.jpg\" width=\"800\" height=\"500\" srcset=\"gen/none.jpg 1600w, gen/p800.jpg 800w\">"_qs);
    // With densities the SRC stands for 1x and gives 32 by 16; the size of the 2x file is not
    // needed.
    row("density candidates: the SRC is 1x", u"<img src=\"a.gif\" srcset=\"gen/p800.jpg 2x\">"_qs, keep,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" srcset=\"gen/p800.jpg 2x\">"_qs);
    row("density candidates: a 1x candidate before the SRC",
        u"<img src=\"a.gif\" srcset=\"gen/p400.jpg 1x, gen/p800.jpg 2x\">"_qs, keep,
        u"<img src=\"a.gif\" width=\"400\" height=\"250\" srcset=\"gen/p400.jpg 1x, gen/p800.jpg 2x\">"_qs);
    // Neither a 1x candidate nor the SRC can be measured. The 2x file is 800 by 500, and divided
    // by its density it gives 400 by 250.
    row("density candidates: without a 1x one or the SRC's file, the first by its density",
        u"<img src=\"none.jpg\" srcset=\"gen/p800.jpg 2x, gen/p1200.jpg 3x\">"_qs, keep,
        u"<img src=\"none.jpg\" width=\"400\" height=\"250\" srcset=\"gen/p800.jpg 2x, gen/p1200.jpg 3x\">"_qs);
    // The 2x candidate stands first but does not count beside one with a width. The result is 800
    // by 500 and not a square, which shows that the width candidate was used.
    row("mixed candidates: the widths decide", u"<img src=\"a.gif\" srcset=\"gen/sq400.jpg 2x, gen/p800.jpg 800w\">"_qs,
        keep, u"<img src=\"a.gif\" width=\"800\" height=\"500\" srcset=\"gen/sq400.jpg 2x, gen/p800.jpg 800w\">"_qs);
    // A comma inside a URL does not end the candidate, so the first URL is "gen/p400.jpg,x", which
    // names no file. Split at that comma, the list would be read differently.
    row("a URL with a comma", u"<img src=\"a.gif\" srcset=\"gen/p400.jpg,x 400w, gen/p800.jpg 800w\">"_qs, keep,
        u"<img src=\"a.gif\" width=\"800\" height=\"500\" srcset=\"gen/p400.jpg,x 400w, gen/p800.jpg 800w\">"_qs);
    row("the generator's size is not stale", u"<img src=gen/p400.jpg srcset=\""_qs + widths + u"\" width=1200 height=750>",
        keepRefresh, u"<img src=gen/p400.jpg srcset=\""_qs + widths + u"\" width=1200 height=750>");
    // 800 by 500 is the second candidate's real size. Force lets the image's own size stand, and
    // for a SRCSET that means the size of any of its candidates.
    row("a candidate's own size is not stale, in force mode too",
        u"<IMG SRC=\"gen/p400.jpg\" WIDTH=\"800\" HEIGHT=\"500\" BORDER=\"0\" srcset=\""_qs + widths + u"\">",
        forceRefresh, u"<IMG SRC=\"gen/p400.jpg\" WIDTH=\"800\" HEIGHT=\"500\" BORDER=\"0\" srcset=\""_qs + widths + u"\">");
    row("a stale size gets the largest", u"<img src=gen/p400.jpg srcset=\""_qs + widths + u"\" width=100 height=100>",
        keepRefresh, u"<img src=gen/p400.jpg srcset=\""_qs + widths + u"\" width=1200 height=750>");
    // When no candidate can be measured the SRC is used, as if there were no SRCSET.
    row("no candidate file: the SRC's size", u"<img src=\"a.gif\" srcset=\"gen/none.jpg 800w\">"_qs, keep,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" srcset=\"gen/none.jpg 800w\">"_qs);
    row("a remote candidate is not looked at", u"<img src=\"a.gif\" srcset=\"https://x.test/b.jpg 800w\">"_qs, keep,
        u"<img src=\"a.gif\" width=\"32\" height=\"16\" srcset=\"https://x.test/b.jpg 800w\">"_qs);
    // Without SRC the candidates alone size the tag, after its SRCSET.
    row("no SRC: density candidates, the 1x one", u"<img srcset=\"gen/p800.jpg 2x, gen/p400.jpg 1x\">"_qs, keep,
        u"<img srcset=\"gen/p800.jpg 2x, gen/p400.jpg 1x\" width=\"400\" height=\"250\">"_qs);
    row("no SRC: without 1x, the first by its density", u"<img srcset=\"gen/p800.jpg 2x, gen/p1200.jpg 3x\">"_qs, keep,
        u"<img srcset=\"gen/p800.jpg 2x, gen/p1200.jpg 3x\" width=\"400\" height=\"250\">"_qs);
    row("no SRC: width candidates, the largest", u"<img srcset=\""_qs + widths + u"\" sizes=\"50vw\">", keep,
        u"<img srcset=\""_qs + widths + u"\" width=\"1200\" height=\"750\" sizes=\"50vw\">");
    row("no SRC: the generator's size is not stale", u"<img srcset=\""_qs + widths + u"\" width=1200 height=750>", keepRefresh,
        u"<img srcset=\""_qs + widths + u"\" width=1200 height=750>");
    row("no SRC: a candidate's own size is not stale", u"<img srcset=\""_qs + widths + u"\" width=800 height=500>", keepRefresh,
        u"<img srcset=\""_qs + widths + u"\" width=800 height=500>");
    // The two sides stand on either side of SRCSET, and each is filled in where it is.
    row("no SRC: a stale size gets the largest", u"<img width=9 srcset=\""_qs + widths + u"\" height=9>", keepRefresh,
        u"<img width=1200 srcset=\""_qs + widths + u"\" height=750>");
    row("no SRC: no candidate file leaves the tag", u"<img srcset=\"gen/none.jpg 1x\">"_qs, keep,
        u"<img srcset=\"gen/none.jpg 1x\">"_qs);
    row("no SRC: only remote candidates leave the tag", u"<img srcset=\"https://x.test/b.jpg 800w\">"_qs, keep,
        u"<img srcset=\"https://x.test/b.jpg 800w\">"_qs);
    // The quote runs to the end of the page, so the tag has no certain end and is left.
    row("no SRC: an open quote leaves the tag", u"<img srcset=\"a.gif 1x>"_qs, keep, u"<img srcset=\"a.gif 1x>"_qs);
    // The rebuilt tag begins with a SRC such a tag has not: it is passed over.
    row("no SRC, rebuilt tags: passed over", u"<img srcset=\"gen/p400.jpg 1x\">"_qs, plain,
        u"<img srcset=\"gen/p400.jpg 1x\">"_qs);
    // Force and refresh would both replace a size of 1 by 1, so the unchanged tag shows that it is
    // passed over before the size is looked at.
    row("no SRC, rebuilt tags with force and refresh: passed over",
        u"<img srcset=\"gen/p400.jpg 1x\" width=1 height=1>"_qs, forceRefresh,
        u"<img srcset=\"gen/p400.jpg 1x\" width=1 height=1>"_qs);
}

// An IMG with a SRCSET gets the size its candidates give, whatever the options.
void TestRewriteImgTags::srcsetSizes()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    bool stable = false;
    QCOMPARE(runTwice(page, settings, m_site, stable), expected);
    QVERIFY(stable);
}

// The question says the size "Yes" writes: the largest candidate's, not the SRC's.
void TestRewriteImgTags::queryModeAsksWithTheCandidatesSize()
{
    OptionSet options;
    options.setValue(Option::ChkQuerySize, 1);
    // Kept markup leaves the rest of the tag alone, so that the answer shows in the two size
    // values only.
    options.setValue(Option::ChkKeepMarkup, 1);
    RecordingJobHost host;
    host.scripted().queue(Answer::Yes);
    const QString tag = u"<img src=\"gen/p400.jpg\" srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=\"1\" height=\"1\">"_qs;
    RewriteImgTags rewrite(options, host, nullptr, &host.prompter());
    // Yes writes 1200 by 750 over the 1 by 1 in the tag; p400.jpg, the SRC, would have given 400
    // by 250.
    QCOMPARE(rewrite(tag, m_site, QString()),
             u"<img src=\"gen/p400.jpg\" srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=\"1200\" height=\"750\">"_qs);
    const QList<Prompt> asked = host.scripted().asked();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.at(0).text.endsWith(u"はい: 1200×750 に更新します"_qs), qPrintable(asked.at(0).text));
}

void TestRewriteImgTags::srcsetSizesTheMissingSrc_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("before");
    // The SRC's file is missing, but the 2x candidate gives 800 / 2 by 500 / 2. A size was
    // written, so the line that says none was would be untrue.
    QTest::newRow("a candidate's size: no line about the SRC")
        << u"<img src=\"none.jpg\" srcset=\"gen/p800.jpg 2x\">"_qs
        << u"<img src=\"none.jpg\" width=\"400\" height=\"250\" srcset=\"gen/p800.jpg 2x\">"_qs << QString();
    QTest::newRow("no candidate's size either: the line as before")
        << u"<img src=\"none.jpg\" srcset=\"gen/gone.jpg 2x\">"_qs << u"<img src=\"none.jpg\" srcset=\"gen/gone.jpg 2x\">"_qs
        << NotFound;
    QTest::newRow("no SRC: the candidates' size, no line")
        << u"<img srcset=\"gen/p800.jpg 2x\">"_qs << u"<img srcset=\"gen/p800.jpg 2x\" width=\"400\" height=\"250\">"_qs
        << QString();
    QTest::newRow("no SRC and no candidate's size: the line")
        << u"<img srcset=\"gen/gone.jpg 2x\">"_qs << u"<img srcset=\"gen/gone.jpg 2x\">"_qs << NotFound;
    // Remote files are not looked for, so none can be called missing and the log has no such line,
    // unlike the row before with a local candidate.
    QTest::newRow("no SRC and only remote candidates: no line")
        << u"<img srcset=\"https://x.test/b.jpg 2x\">"_qs << u"<img srcset=\"https://x.test/b.jpg 2x\">"_qs << QString();
}

// The log says no size was written only when none was.
void TestRewriteImgTags::srcsetSizesTheMissingSrc()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QFETCH(QString, before);
    OptionSet options;
    options.setValue(Option::ChkKeepMarkup, 1);
    RecordingJobHost host;
    QCOMPARE(rewritePage(tag, options, host), expected);
    QCOMPARE(host.log(), before + pair(tag, expected));
}

void TestRewriteImgTags::pictureSources_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("expected");

    Settings keep;
    keep.keepMarkup = true;
    Settings keepRefresh = keep;
    keepRefresh.refresh = true;
    Settings all;
    all.allFormats = true;
    all.optAlt = 0;
    // Neither all formats nor kept markup is set; the two together or either alone lets sources be
    // sized.
    Settings neither;
    neither.optAlt = 0;
    Settings allKeep = keep;
    allKeep.allFormats = true;
    const auto row = [](const char *name, const QString &page, const Settings &settings, const QString &expected) {
        QTest::newRow(name) << page << settings << expected;
    };
    // The art-directed square crop for narrow screens, the same photo in WebP, the JPEG IMG.
    const QString crop = u"<source media=\"(max-width: 600px)\" srcset=\"gen/sq400.webp 400w, gen/sq800.webp 800w\">"_qs;
    const QString cropSized
        = u"<source media=\"(max-width: 600px)\" srcset=\"gen/sq400.webp 400w, gen/sq800.webp 800w\" width=\"800\" height=\"800\">"_qs;
    // Its files have the same 8 to 5 shape as the IMG's. The size on the IMG fits this source too,
    // so in each row it must come out without one.
    const QString webp = u"<source type=\"image/webp\" srcset=\"gen/p400.webp 400w, gen/p1200.webp 1200w\">"_qs;
    const QString img = u"<img src=\"gen/p400.jpg\" srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" alt=\"\">"_qs;
    const QString imgSized
        = u"<img src=\"gen/p400.jpg\" width=\"1200\" height=\"750\" srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" alt=\"\">"_qs;
    // The IMG as a rebuilt tag. The size is the same as in the kept form; only the way it is
    // written differs.
    const QString imgRebuilt
        = u"<IMG SRC=\"gen/p400.jpg\" WIDTH=\"1200\" HEIGHT=\"750\" alt=\"\" BORDER=\"0\" srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\">"_qs;
    const QString picture = u"<picture>"_qs + crop + webp + img + u"</picture>";

    row("all formats and kept markup: the crop gets its size, the WebP of the IMG's ratio none", picture, allKeep,
        u"<picture>"_qs + cropSized + webp + imgSized + u"</picture>");
    // The IMG is rebuilt in upper case, but the source gets its size in the lower case and quotes
    // it already has: sources are not rebuilt in this mode either.
    row("all formats alone: the source sized as the author wrote it", picture, all,
        u"<picture>"_qs + cropSized + webp + imgRebuilt + u"</picture>");
    row("neither box: sources untouched", picture, neither, u"<picture>"_qs + crop + webp + imgRebuilt + u"</picture>");
    row("kept markup reads JPEG sources by name",
        u"<picture><source srcset=\"gen/sq800.jpg\" media=\"(orientation: portrait)\">"_qs + img + u"</picture>", keep,
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"800\" height=\"800\" media=\"(orientation: portrait)\">"_qs
            + imgSized + u"</picture>");
    // Without all formats the square WebP files cannot be measured, so the crop gets no size,
    // while the JPEG of the IMG still does.
    row("kept markup: a WebP it cannot read stays", picture, keep, u"<picture>"_qs + crop + webp + imgSized + u"</picture>");
    // The 1x candidate gives 400 by 400, written in the upper case and single quotes of the
    // source.
    row("upper-case source, names and quotes its own",
        u"<PICTURE><SOURCE SRCSET='gen/sq400.jpg 1x, gen/sq800.jpg 2x'>"_qs + img + u"</PICTURE>", keep,
        u"<PICTURE><SOURCE SRCSET='gen/sq400.jpg 1x, gen/sq800.jpg 2x' WIDTH='400' HEIGHT='400'>"_qs + imgSized + u"</PICTURE>");
    // Square like its image but far smaller; without the refresh rule the size would stand in any
    // shape.
    row("a source's own size stays",
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"80\" height=\"80\">"_qs + img + u"</picture>", keep,
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"80\" height=\"80\">"_qs + imgSized + u"</picture>");
    // 80 by 90 is not the square of sq800.jpg, so the refresh rule takes it as stale.
    row("a source's stale size written over with refresh",
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"80\" height=\"90\">"_qs + img + u"</picture>", keepRefresh,
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"800\" height=\"800\">"_qs + imgSized + u"</picture>");
    row("a source outside a picture stays", u"<source srcset=\"gen/sq800.jpg\">"_qs + img, keep,
        u"<source srcset=\"gen/sq800.jpg\">"_qs + imgSized);
    row("an IMG without SRC sizes its picture's art-directed source",
        u"<picture><source srcset=\"gen/sq800.jpg\" media=\"(orientation: portrait)\">"
        u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" alt=\"\"></picture>"_qs, keep,
        u"<picture><source srcset=\"gen/sq800.jpg\" width=\"800\" height=\"800\" media=\"(orientation: portrait)\">"
        u"<img srcset=\"gen/p400.jpg 400w, gen/p1200.jpg 1200w\" width=\"1200\" height=\"750\" alt=\"\"></picture>"_qs);
    // The first source waits for an IMG that never comes. It has to be dropped at the end of its
    // picture and not be sized along with the next one's IMG.
    row("a picture without an IMG leaves its sources to no other picture's",
        u"<picture><source srcset=\"gen/sq800.jpg\"></picture><picture>"_qs + img + u"</picture>", keep,
        u"<picture><source srcset=\"gen/sq800.jpg\"></picture><picture>"_qs + imgSized + u"</picture>");
    row("a source the author marked stays",
        u"<picture><source data-sorvane-ignore srcset=\"gen/sq800.jpg\">"_qs + img + u"</picture>", keep,
        u"<picture><source data-sorvane-ignore srcset=\"gen/sq800.jpg\">"_qs + imgSized + u"</picture>");
    row("a source in a comment is none", u"<picture><!-- <source srcset=\"gen/sq800.jpg\"> -->"_qs + img + u"</picture>",
        keep, u"<picture><!-- <source srcset=\"gen/sq800.jpg\"> -->"_qs + imgSized + u"</picture>");
}

// A <source> of a <picture> gets its own size only for art direction, and only with the boxes.
void TestRewriteImgTags::pictureSources()
{
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, expected);
    bool stable = false;
    QCOMPARE(runTwice(page, settings, m_site, stable), expected);
    QVERIFY(stable);

    // The splices, in page order, rebuild the page as the whole output does.
    OptionSet options;
    settings.applyTo(options);
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // This form gives no page back to compare; the result is read from the splices, which must be
    // enough to build the same page.
    rewrite.rebuildTags(page, m_site, options.alignAttr());
    QString spliced;
    qsizetype copied = 0;
    for (const TagSplice &splice : rewrite.splices()) {
        // A splice that began before the end of the last one would be out of order or overlap it,
        // and the copying below could not work. A picture tests this, since its sources come
        // before the IMG that decides about them.
        QVERIFY(splice.sourceStart >= copied);
        spliced += QStringView(page).mid(copied, splice.sourceStart - copied) + splice.newTag;
        copied = splice.sourceStart + splice.sourceLength;
    }
    // What follows the last splice is copied too; with no splice at all this is the whole page.
    QCOMPARE(spliced + QStringView(page).mid(copied), expected);

    // From the page's UTF-8 bytes, prose of more than one byte a character before it, the
    // sources are rebuilt alike, their splices in bytes.
    const QByteArray bytes = u"表示 😀\n"_qs.toUtf8() + page.toUtf8();
    RecordingJobHost bytesHost;
    RewriteImgTags inBytes(options, bytesHost);
    // The prose in front takes 12 bytes but 6 UTF-16 units, so a tag at the page's start lies at
    // byte 12. Positions counted in characters would cut the bytes in the wrong place.
    inBytes.rebuildTagsInBytes(bytes, m_site, options.alignAttr());
    QByteArray splicedBytes;
    copied = 0;
    for (const TagSplice &splice : inBytes.splices()) {
        QVERIFY(splice.sourceStart >= copied);
        // The new tag is a QString also in this form, so it has to be turned into UTF-8 before it
        // joins the bytes.
        splicedBytes += QByteArrayView(bytes).sliced(copied, splice.sourceStart - copied).toByteArray() + splice.newTag.toUtf8();
        copied = splice.sourceStart + splice.sourceLength;
    }
    QCOMPARE(QString::fromUtf8(splicedBytes + QByteArrayView(bytes).sliced(copied).toByteArray()), u"表示 😀\n"_qs + expected);
}

void TestRewriteImgTags::everyOptionSetTwice_data()
{
    QTest::addColumn<Settings>("settings");
    // Seven bits give 128 mixes. For instance 13 is 8 + 4 + 1: kept markup, the file's name as
    // ALT, force and refresh, with unquoted sizes, two eager images and neither lazy loading nor
    // all formats.
    for (int bits = 0; bits < 128; ++bits) {
        Settings s;
        s.allFormats = bits & 64;
        s.force = bits & 1;
        s.quoted = bits & 2;
        s.optAlt = (bits >> 2) & 1 ? 1 : 3;
        s.keepMarkup = bits & 8;
        s.lazy = bits & 16;
        s.eager = (bits & 32) ? 0 : 2;
        // Shares its bit with force, so the two are on or off together and this table has no row
        // with just one of them.
        s.refresh = bits & 1;
        QTest::addRow("options %d", bits) << s;
    }
}

// Every mix of the options over a page of odd tags: a second run changes nothing.
void TestRewriteImgTags::everyOptionSetTwice()
{
    QFETCH(Settings, settings);
    // The tags mix quotes, case, glued attributes, a bare width, one side alone, own LOADING and
    // DECODING, and unquoted values that end in a slash. The slash in decoding=sync/ and in
    // SRCSET=gen/p1200.jpg/ is part of the value, not the end of the tag.
    const QString page = u"<IMG SRC=a.gif><img src='a.gif' alt=''/><Img Src=\"pics/b.gif\" width=3 height=4 loading=eager>"
                         u"<img src=a.gif width><img\tsrc=\"c.jpg\"alt=x><img src=a.gif decoding=sync/>"
                         u"<img srcset=\"a.gif 1x\" src=a.gif><img height=\"16\" src=a.gif>"
                         u"<picture><source srcset='gen/sq400.webp 400w,gen/sq800.jpg 800w'><SOURCE SRCSET=gen/sq800.jpg>"
                         u"<source srcset=\"gen/p400.webp\" width=3><img src=gen/p400.jpg srcset=\"gen/p800.jpg 800w, "
                         u"gen/p1200.jpg 1200w\" width=400 height=250></picture><img src=none.jpg srcset=\"gen/p800.jpg 2x\">"
                         u"<img srcset=\"gen/p800.jpg 2x, gen/p400.jpg 1x\" alt=''><IMG SRCSET=gen/p1200.jpg/>"
                         u"<picture><source srcset=gen/sq800.jpg><img srcset='gen/p400.jpg 400w,gen/p1200.jpg 1200w' "
                         u"width=1 height=1></picture>"_qs;
    bool stable = false;
    // The first output is not compared with a fixed text; over so many mixes the rule checked is
    // that the second run gives it back unchanged.
    runTwice(page, settings, m_site, stable);
    QVERIFY(stable);
}
