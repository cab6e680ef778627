/*
 * Checks which file names count as pages, asking isPageName twice for each row: as a name the user
 * selected and as one found in a folder. The two rules differ in both directions, which is why a
 * row carries two answers.
 */
#include "analyze/PageName.h"

#include <QtTest>

using namespace sorvane;

class TestPageName : public QObject
{
    Q_OBJECT

private slots:
    void pageName_data();
    void pageName();
};

void TestPageName::pageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selected"); // picked in the list or named on the command line
    QTest::addColumn<bool>("found");    // found in a folder

    const auto row = [](const char *name, const char *file, bool selected, bool found) {
        QTest::newRow(name) << QString::fromUtf8(file) << selected << found;
    };
    // The selected rule looks for a lower-case ".htm" at any place in the name, so "notes.htm.txt"
    // passes and "PAGE.HTM" does not; the found rule wants the extension at the end, in any case.
    row(".htm", "index.htm", true, true);
    row(".html", "index.html", true, true);
    row("upper-case extension", "PAGE.HTM", false, true);
    row("mixed-case .html", "page.Html", false, true);
    row(".htm in the middle", "notes.htm.txt", true, false);
    row(".htm at the start", ".htmlrc", true, false);
    row(".shtml", "page.shtml", false, false);
    row("no dot before htm", "pagehtm", false, false);
    row("an image", "photo.gif", false, false);
    row("empty name", "", false, false);
    row("Japanese name", "目次.html", true, true);
}

void TestPageName::pageName()
{
    QFETCH(QString, name);
    QFETCH(bool, selected);
    QFETCH(bool, found);
    QCOMPARE(isPageName(name, PageNameSource::Selected), selected);
    QCOMPARE(isPageName(name, PageNameSource::Found), found);
}

QTEST_APPLESS_MAIN(TestPageName)
#include "TestPageName.moc"
