// Where the rewrite looks for a tag's image: below a site root, after a <base href>, never for a
// URL, never outside the root; a ".." at the root stays there, as at a URL's root.
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/ImageSizes.h"
#include "analyze/RewriteImgTags.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// What became of each tag: its new size ("10x20"), "none", or "as is" when it was left
// unchanged; and the log's other lines.
struct Outcome {
    // One entry per pair of old and new tag, in log order.
    QStringList tags;
    QStringList lines;
};

// Reads the log as pairs: a "<<::" line holds a tag before the rewrite and the ">>::" line after
// it the result, so the order of the two matters. The log is cut at CR LF, so a tag that itself
// contained one would be torn apart; the pages here keep their tags on one line.
Outcome outcomeOf(const QString &log)
{
    static const QRegularExpression Size(QStringLiteral("WIDTH=\"(\\d+)\" HEIGHT=\"(\\d+)\""));
    Outcome outcome;
    QString oldTag;
    for (const QString &line : log.split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
        if (line.startsWith(u"<<::")) {
            oldTag = line.mid(4);
        } else if (line.startsWith(u">>::")) {
            const QString newTag = line.mid(4);
            const QRegularExpressionMatch size = Size.match(newTag);
            // Equality is tested first, so an untouched tag is "as is" whatever it contains.
            // "none" is therefore a tag that was rewritten but has no size afterwards, which is a
            // different outcome from being skipped.
            outcome.tags.append(newTag == oldTag ? u"as is"_qs
                                : size.hasMatch() ? size.captured(1) + u'x' + size.captured(2)
                                                  : u"none"_qs);
        } else {
            outcome.lines.append(line);
        }
    }
    return outcome;
}

// outcomeOf cuts the log at its line ends, so those around a message have to go before the two can
// be equal.
QString line(const QString &text)
{
    return text.trimmed();
}

} // namespace

class TestImageLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void eachImageOnce();
    void pageOutsideTheRoot();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Every image has a size of its own, so the size in a rewritten tag tells which file was found.
void TestImageLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixtures::write(path(u"root/a.gif"_qs), fixtures::gif(32, 16));
    fixtures::write(path(u"root/img/b.gif"_qs), fixtures::gif(10, 20));
    fixtures::write(path(u"root/pages/sub/c.gif"_qs), fixtures::gif(7, 8));
    fixtures::write(path(u"outside/o.gif"_qs), fixtures::gif(5, 6));
    // The two links lead to different sides of the root: this one to a file beside it, the next to
    // one inside it.
    QVERIFY(QFile::link(path(u"outside/o.gif"_qs), path(u"root/link-out.gif"_qs)));
    // A relative target counts from the link's own folder, so this is root/img/b.gif.
    QVERIFY(QFile::link(u"img/b.gif"_qs, path(u"root/link-in.gif"_qs)));
}

void TestImageLookup::lookup_data()
{
    QTest::addColumn<QString>("root"); // "root", "" for none, or "missing"
    QTest::addColumn<QString>("page"); // in root/pages/sub
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("lines");

    const QString absolute = line(AnalysisMessages::absolutePath());
    const QString notFound = line(AnalysisMessages::imageNotFound());
    const QString outside = line(AnalysisMessages::outsideSiteRootRefused());
    const QString base = line(AnalysisMessages::baseNotLookedUp());
    // Without a list of lines a row expects the log to hold nothing but its tags.
    const auto row = [](const char *name, const QString &root, const QString &page, const QStringList &tags,
                        const QStringList &lines = {}) { QTest::newRow(name) << root << page << tags << lines; };

    // Paths from the root.
    row("below the site root", u"root"_qs, u"<img src=\"/img/b.gif\">"_qs, {u"10x20"_qs});
    // %62 is the letter b, and the query and fragment are cut off, which leaves /img/b.gif.
    row("a query, a fragment and escapes from the root", u"root"_qs, u"<img src=\"/img/%62.gif?v=1#top\">"_qs,
        {u"10x20"_qs});
    row("backslash from the root", u"root"_qs, u"<img src=\"\\img\\b.gif\">"_qs, {u"10x20"_qs});
    row("no site root: skipped as always", QString(), u"<img src=\"/img/b.gif\">"_qs, {u"as is"_qs}, {absolute});
    // The tag stays unchanged as it does without a root, but the message names the folder that is
    // missing. lookup puts the real path in for %MISSING%, since the temporary folder is not known
    // to a literal.
    row("a site root that is not there", u"missing"_qs, u"<img src=\"/img/b.gif\">"_qs, {u"as is"_qs},
        {line(AnalysisMessages::siteRootMissing(u"%MISSING%"_qs))});
    // The missing root is not even logged when no path needs it.
    row("relative paths need no root", u"missing"_qs, u"<img src=\"c.gif\">"_qs, {u"7x8"_qs});

    // <base href>.
    row("relative base", u"root"_qs, u"<base href=\"../../img/\"><img src=\"b.gif\">"_qs, {u"10x20"_qs});
    // What follows the last slash of the base is dropped, so b.gif is looked up in /img/.
    row("base naming a file takes its folder", u"root"_qs, u"<base href=\"/img/index.html\"><img src=\"b.gif\">"_qs,
        {u"10x20"_qs});
    // From pages/sub the base ".." is pages/, and "../img/b.gif" from there is root/img/b.gif.
    // Read from the page's own folder it would be pages/img/b.gif, which does not exist.
    row("base of two dots", u"root"_qs, u"<base href=\"..\"><img src=\"../img/b.gif\">"_qs, {u"10x20"_qs});
    // The two c.gif tags differ only in their place: the first is found beside the page, the
    // second is looked for as /img/c.gif and is missing.
    row("base applies to the tags after it", u"root"_qs,
        u"<img src=\"c.gif\"><head><base href=\"/img/\"></head><img src=\"b.gif\"><img src=\"c.gif\">"_qs,
        {u"7x8"_qs, u"10x20"_qs, u"none"_qs}, {notFound});
    // Had the second base replaced the first, b.gif would be looked for directly in the root and
    // not be found.
    row("only the first base counts", u"root"_qs, u"<base href=\"/img/\"><base href=\"/\"><img src=\"b.gif\">"_qs,
        {u"10x20"_qs});
    row("a path from the root ignores a local base", u"root"_qs, u"<base href=\"/img/\"><img src=\"/a.gif\">"_qs,
        {u"32x16"_qs});
    row("base in a comment does not count", u"root"_qs, u"<!-- <base href=\"/img/\"> --><img src=\"c.gif\">"_qs,
        {u"7x8"_qs});
    // The image path is relative, but the base makes it one from the root, so it is treated like
    // any such path without a site root.
    row("base from the root without a site root", QString(), u"<base href=\"/img/\"><img src=\"b.gif\">"_qs,
        {u"as is"_qs}, {absolute});
    // The path from the root belongs to the base's host as well. It must not be taken from the
    // local root, where an a.gif does exist.
    row("base elsewhere", u"root"_qs, u"<base href=\"http://example.com/\"><img src=\"b.gif\"><img src=\"/a.gif\">"_qs,
        {u"none"_qs, u"none"_qs}, {base, base});
    // A base on another host gives the same result with no site root, although c.gif does exist
    // beside the page.
    row("base on another host", QString(), u"<base href=\"//example.com/x/\"><img src=\"c.gif\">"_qs, {u"none"_qs},
        {base});

    // URLs are never looked up, one line a tag.
    row("schemes", u"root"_qs,
        u"<img src=\"http://example.com/a.gif\"><img src=\"data:image/gif;base64,R0lGODlh\"><img src=\"FILE:///a.gif\">"_qs,
        {u"none"_qs, u"none"_qs, u"none"_qs},
        {line(AnalysisMessages::schemeNotLookedUp(u"http"_qs)), line(AnalysisMessages::schemeNotLookedUp(u"data"_qs)),
         line(AnalysisMessages::schemeNotLookedUp(u"FILE"_qs))});
    // Backslashes count as slashes, so both spellings name a host. Without a root they pass for
    // paths from the root and stay unchanged; with one, in the next row, the tags are rewritten
    // without a size and another message is logged.
    row("another host without a site root stays as it is", QString(),
        u"<img src=\"//example.com/a.gif\"><img src=\"\\\\host\\a.gif\">"_qs, {u"as is"_qs, u"as is"_qs},
        {absolute, absolute});
    row("another host", u"root"_qs, u"<img src=\"//example.com/a.gif\"><img src=\"\\\\host\\a.gif\">"_qs,
        {u"none"_qs, u"none"_qs},
        {line(AnalysisMessages::otherHostNotLookedUp()), line(AnalysisMessages::otherHostNotLookedUp())});
    // The colon is in the query, after the first slash, so "../../a.gif" remains a relative path;
    // from pages/sub it leads to root/a.gif.
    row("a colon after a slash is no scheme", QString(), u"<img src=\"../../a.gif?x=http:\">"_qs, {u"32x16"_qs});

    // Dots and links.
    row("dots that stay below the root", u"root"_qs, u"<img src=\"../../img/b.gif\"><img src=\"/img/../a.gif\">"_qs,
        {u"10x20"_qs, u"32x16"_qs});
    // A ".." at the root stays there, as at a URL's root; the image is then looked up below it.
    row("dots above the root from the root", u"root"_qs, u"<img src=\"/../img/b.gif\"><img src=\"/../outside/o.gif\">"_qs,
        {u"10x20"_qs, u"none"_qs}, {notFound});
    // Two of the three steps up reach the root and the third has no effect. The second image thus
    // becomes root/outside/o.gif, which does not exist, and not the real file beside the root.
    row("dots above the root from the page", u"root"_qs,
        u"<img src=\"../../../img/b.gif\"><img src=\"../../../outside/o.gif\">"_qs, {u"10x20"_qs, u"none"_qs},
        {notFound});
    // Escapes are decoded before the dots are resolved, so %2e%2e and .%2E are steps up like "..".
    row("escaped dots above the root", u"root"_qs,
        u"<img src=\"/%2e%2e/img/b.gif\"><img src=\"/.%2E/img/b.gif\"><img src=\"/%2E%2E/outside/o.gif\">"_qs,
        {u"10x20"_qs, u"10x20"_qs, u"none"_qs}, {notFound});
    // The base stops at the root and gives /img/. From there "../../outside/o.gif" goes up one
    // folder, stops again and is looked for as /outside/o.gif.
    row("dots above the root through the base", u"root"_qs,
        u"<base href=\"../../../img/\"><img src=\"b.gif\"><img src=\"../../outside/o.gif\">"_qs,
        {u"10x20"_qs, u"none"_qs}, {notFound});
    row("without a root, dots may leave the page's folder", QString(), u"<img src=\"../../../outside/o.gif\">"_qs,
        {u"5x6"_qs});
    // Twenty steps up are meant to exceed the depth of the temporary folder, so the lookup ends at
    // the top of the file system.
    row("without a root, dots above the top stay at the top", QString(),
        u"<img src=\"../../../../../../../../../../../../../../../../../../../../a.gif\">"_qs, {u"none"_qs}, {notFound});
    // The path itself lies below the root; only following the link shows that the file does not.
    // The message names the link's target.
    row("a link out of the root", u"root"_qs, u"<img src=\"/link-out.gif\">"_qs, {u"none"_qs},
        {line(AnalysisMessages::linkOutsideSiteRootRefused(u"%OUTSIDE%/o.gif"_qs))});
    // The same link is followed when there is no root to leave.
    row("a link out of the root, no root", QString(), u"<img src=\"../../link-out.gif\">"_qs, {u"5x6"_qs});
    row("a link within the root", u"root"_qs, u"<img src=\"/link-in.gif\">"_qs, {u"10x20"_qs});
}

void TestImageLookup::lookup()
{
    QFETCH(QString, root);
    QFETCH(QString, page);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, lines);

    OptionSet options;
    // The root is given here with a slash at its end and in eachImageOnce without one; both
    // spellings have to work.
    if (root == u"root")
        options.setText(Option::TxtSiteRoot, path(u"root/"_qs));
    else if (root == u"missing")
        options.setText(Option::TxtSiteRoot, path(u"missing"_qs));
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    rewrite(page, path(u"root/pages/sub"_qs), {});
    const Outcome outcome = outcomeOf(host.log());
    QCOMPARE(outcome.tags, tags);
    // The temporary folder may itself lie behind a link, and the message names the resolved path,
    // so the expected one is resolved as well.
    const QString outside = QFileInfo(path(u"outside"_qs)).canonicalFilePath();
    lines.replaceInStrings(u"%MISSING%"_qs, path(u"missing"_qs));
    lines.replaceInStrings(u"%OUTSIDE%"_qs, outside);
    QCOMPARE(outcome.lines, lines);
}

// However many tags, pages and spellings name an image, it is read once in a command.
void TestImageLookup::eachImageOnce()
{
    OptionSet options;
    options.setText(Option::TxtSiteRoot, path(u"root"_qs));
    RecordingJobHost host;
    // The sizes live outside the loop and are handed to each new RewriteImgTags, which is what
    // carries them from one run to the next.
    ImageSizes sizes;
    const QString spellings = u"<img src=\"../../img/b.gif\"><img src=\"/img/b.gif\"><img src=\"/img/./b.gif\">"
                              u"<img src=\"/link-in.gif\"><img src=\"/a.gif\"><img src=\"../../a.gif\">"_qs;
    for (int run = 0; run < 2; ++run) {
        RewriteImgTags rewrite(options, host, &sizes);
        rewrite(spellings, path(u"root/pages/sub"_qs), {});
        rewrite(u"<img src=\"../img/b.gif\"><img src=\"../a.gif\">"_qs, path(u"root/pages"_qs), {});
    }
    // All the spellings lead to two files, b.gif and a.gif; link-in.gif counts as b.gif because it
    // leads there.
    QCOMPARE(sizes.probes(), 2);
    // Per run b.gif is named four times by the first page and once by the second: 5 tags, in two
    // runs 10. This proves that the remembered size was also written, not merely that reading was
    // skipped.
    QCOMPARE(outcomeOf(host.log()).tags.count(u"10x20"_qs), 10);
}

// With a site root every lookup stays below it, and one from a page outside it is refused as
// outside, not as led out by a link.
void TestImageLookup::pageOutsideTheRoot()
{
    OptionSet options;
    options.setText(Option::TxtSiteRoot, path(u"root/"_qs));
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // The image exists beside this page, so the missing size can only come from the refusal.
    rewrite(u"<img src=\"o.gif\">"_qs, path(u"outside"_qs), {});
    const Outcome outcome = outcomeOf(host.log());
    QCOMPARE(outcome.tags, QStringList{u"none"_qs});
    QCOMPARE(outcome.lines, QStringList{line(AnalysisMessages::outsideSiteRootRefused())});
}

QTEST_APPLESS_MAIN(TestImageLookup)
#include "TestImageLookup.moc"
