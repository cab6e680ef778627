// The analysis measures the image a browser loads for each URL case of SRC and <base href>, and
// writes no size where the browser shows a broken image. The browser's answers are in
// data/browser_urls.tsv, written by bench/browser_url_cases.py with headless Chromium.
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/RewriteImgTags.h"
#include "core/OptionSet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// One row of the table, its fields in the order of the columns; browserCases fills it by position,
// so a moved field would silently swap texts of the same type.
struct BrowserCase {
    QString page;
    QString head;
    QString tag;
    QString requested; // the URL path, decoded
    QString shown;     // "WxH", or "-" for a broken image
};

// Qt parses only an array or object as a document, so the lone JSON string is wrapped in brackets
// and taken out again. A field that does not parse comes back as an empty text.
QString jsonString(const QByteArray &field)
{
    return QJsonDocument::fromJson("[" + field + "]").array().at(0).toString();
}

QList<BrowserCase> browserCases()
{
    QFile file(QStringLiteral(SORVANE_BROWSER_URLS));
    // A file that cannot be opened gives no cases, which the minimum count in
    // sameAsTheBrowser_data turns into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<BrowserCase> cases;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Splitting at tabs works because JSON writes a tab inside a string as \t. The last field
        // is plain text, not JSON.
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 5)
            cases.append({jsonString(f[0]), jsonString(f[1]), jsonString(f[2]), jsonString(f[3]), QString::fromUtf8(f[4])});
    }
    return cases;
}

} // namespace

class TestBrowserUrls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsTheBrowser_data();
    void sameAsTheBrowser();

private:
    QTemporaryDir m_dir;
};

void TestBrowserUrls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The site the script builds: each image of its own size.
    const QList<std::tuple<QString, int, int>> images = {
        {u"img/a.gif"_qs, 11, 7}, {u"img/b.gif"_qs, 13, 4}, {u"img/p%.gif"_qs, 9, 5},
        {u"img/caf\u00e9.gif"_qs, 6, 3}, {u"pages/c.gif"_qs, 5, 2}};
    for (const auto &[path, w, h] : images)
        fixtures::write(m_dir.filePath(path), fixtures::gif(w, h));
}

void TestBrowserUrls::sameAsTheBrowser_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("shown");
    const QList<BrowserCase> cases = browserCases();
    // Without this minimum an absent or cut table would leave few or no rows, and the test would
    // pass having compared little.
    QVERIFY2(cases.size() >= 30, SORVANE_BROWSER_URLS);
    for (const BrowserCase &c : cases) {
        // The row's name shows the markup itself, such as ["","<img src=a>"], with quotes and line
        // breaks escaped.
        const QByteArray name = QJsonDocument(QJsonArray{c.head, c.tag}).toJson(QJsonDocument::Compact);
        QTest::newRow(name.constData()) << c.page << c.head << c.tag << c.requested << c.shown;
    }
}

void TestBrowserUrls::sameAsTheBrowser()
{
    QFETCH(QString, page);
    QFETCH(QString, head);
    QFETCH(QString, tag);
    QFETCH(QString, requested);
    QFETCH(QString, shown);

    OptionSet options;
    options.setText(Option::TxtSiteRoot, m_dir.path());
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    rewrite.setReporting(true);
    // Only the folder counts: page "pages/x.html" gives the folder "pages" of the site, and the
    // page itself need not exist.
    const QString pageFolder = QFileInfo(m_dir.filePath(page)).path();
    rewrite(head + tag, pageFolder, {});
    // One report is due even for a broken image.
    QCOMPARE(rewrite.reports().size(), 1);
    const TagReport &report = rewrite.reports().front();
    // Why the image was not measured does not matter here, only that no size was found.
    if (shown == u"-") {
        QVERIFY2(report.lookup != TagReport::Lookup::Measured, qPrintable(report.image));
        return;
    }
    QCOMPARE(report.lookup, TagReport::Lookup::Measured);
    QCOMPARE(QString::number(report.probe.width) + u'x' + QString::number(report.probe.height), shown);
    // The two parts are joined without a separator, so the requested path has to begin with a
    // slash, as "/img/a.gif" does. Comparing it catches a wrong file that happens to have the
    // right size.
    QCOMPARE(report.image, m_dir.path() + requested);
}

QTEST_GUILESS_MAIN(TestBrowserUrls)
#include "TestBrowserUrls.moc"
