// Pages and folders as a user names them, turned into the folders of pages the runs cover.
#include "common/ImageFixtures.h"
#include "analyze/PageTree.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvane;

namespace {

// "folder: page page" for each page folder, folders relative to the test's folder.
QStringList described(const QList<PageFolder> &folders, const QString &base)
{
    // With the base /x, a folder /x/site holding index.html becomes "site: index.html", and the
    // base itself ". : ..." with a single dot. Pages keep the order they were collected in, so the
    // comparison covers order too.
    QStringList lines;
    for (const PageFolder &folder : folders)
        lines.append(QDir(base).relativeFilePath(folder.folder) + u": " + folder.pages.join(u' '));
    return lines;
}

} // namespace

class TestPageTree : public QObject
{
    Q_OBJECT

private slots:
    void collect_data();
    void collect();
    void notes();
    void namesNotUtf8_data();
    void namesNotUtf8();
};

void TestPageTree::collect_data()
{
    QTest::addColumn<QStringList>("files");   // made below the test's folder; a name ending in "/" is a folder
    QTest::addColumn<QStringList>("links");   // "name=target"
    QTest::addColumn<QString>("outputName");
    QTest::addColumn<QStringList>("args");    // relative to the test's folder
    QTest::addColumn<QStringList>("folders");

    // Folder b is listed and made before a, so the order a, a/deep, b in the result has to come
    // from sorting.
    const QStringList tree{u"site/index.html"_qs, u"site/b/z.htm"_qs, u"site/b/a.HTML"_qs, u"site/a/x.html"_qs,
                           u"site/a/deep/y.html"_qs, u"site/notes.txt"_qs, u"site/a.gif"_qs};
    QTest::newRow("nested folders in tree order, names sorted")
        << tree << QStringList() << u"SorvaneOut"_qs << QStringList{u"site"_qs}
        << QStringList{u"site: index.html"_qs, u"site/a: x.html"_qs, u"site/a/deep: y.html"_qs, u"site/b: a.HTML z.htm"_qs};
    // Only the whole ending counts: ".shtml" and ".xhtml" end in the same letters but lack the dot
    // before them, and "f.html~" has one character too many.
    QTest::newRow("extensions in any case, only at the end")
        << QStringList{u"s/A.HTM"_qs, u"s/b.Html"_qs, u"s/c.htm.txt"_qs, u"s/d.shtml"_qs, u"s/e.xhtml"_qs, u"s/f.html~"_qs}
        << QStringList() << u"SorvaneOut"_qs << QStringList{u"s"_qs}
        << QStringList{u"s: A.HTM b.Html"_qs};
    // By code, B is 66, _ is 95 and a is 97, so capitals come before the underscore and small
    // letters after it. The row needs a file system that keeps b.html and B.html apart.
    QTest::newRow("sorted by character codes")
        << QStringList{u"s/b.html"_qs, u"s/B.html"_qs, u"s/a.html"_qs, u"s/日本.html"_qs, u"s/_.html"_qs}
        << QStringList() << u"SorvaneOut"_qs << QStringList{u"s"_qs}
        << QStringList{u"s: B.html _.html a.html b.html 日本.html"_qs};
    // The output name set here is "out", yet SorvaneOut is skipped as well. The name is matched
    // whole and at each level: s/sub/out goes, s/outer stays.
    QTest::newRow("output folders skipped, the set name and our own")
        << QStringList{u"s/p.html"_qs, u"s/out/p.html"_qs, u"s/SorvaneOut/p.html"_qs, u"s/sub/out/q.html"_qs,
                       u"s/sub/q.html"_qs, u"s/outer/r.html"_qs}
        << QStringList() << u"out"_qs << QStringList{u"s"_qs}
        << QStringList{u"s: p.html"_qs, u"s/outer: r.html"_qs, u"s/sub: q.html"_qs};
    // Only the place the full name leads to is skipped; build itself is an ordinary folder and
    // keeps its page.
    QTest::newRow("an output name of two levels")
        << QStringList{u"s/p.html"_qs, u"s/build/out/p.html"_qs, u"s/build/keep.html"_qs} << QStringList()
        << u"build/out"_qs << QStringList{u"s"_qs} << QStringList{u"s: p.html"_qs, u"s/build: keep.html"_qs};
    // The name is taken from the folder that holds the pages: s/a with "../a-out" leads to
    // s/a-out, which must then not be collected as a folder of pages.
    QTest::newRow("an output name beside the folder")
        << QStringList{u"s/a/p.html"_qs, u"s/a-out/p.html"_qs} << QStringList() << u"../a-out"_qs
        << QStringList{u"s"_qs} << QStringList{u"s/a: p.html"_qs};
    // Output written through the link lands in s/backup, so the pages there count as output and
    // are left out along with the link.
    QTest::newRow("the output folder a link, and where it leads")
        << QStringList{u"s/p.html"_qs, u"s/backup/p.html"_qs} << QStringList{u"s/SorvaneOut=backup"_qs}
        << u"SorvaneOut"_qs << QStringList{u"s"_qs} << QStringList{u"s: p.html"_qs};
    // The loop link leads back to its own folder; following it would find the same page again at
    // each turn.
    QTest::newRow("links to folders are not followed")
        << QStringList{u"s/p.html"_qs, u"t/q.html"_qs} << QStringList{u"s/t=../t"_qs, u"s/loop=."_qs}
        << u"SorvaneOut"_qs << QStringList{u"s"_qs} << QStringList{u"s: p.html"_qs};
    // z.htm opens the entry for site/b, and naming the folder later adds just a.HTML to it, so
    // z.htm stays first. notes.txt is taken although its name is no page name, because it was
    // named itself.
    QTest::newRow("pages and folders named, in the order given, each page once")
        << tree << QStringList() << u"SorvaneOut"_qs
        << QStringList{u"site/b/z.htm"_qs, u"site/a"_qs, u"site/b"_qs, u"site/a/x.html"_qs, u"site/notes.txt"_qs}
        << QStringList{u"site/b: z.htm a.HTML"_qs, u"site/a: x.html"_qs, u"site/a/deep: y.html"_qs, u"site: notes.txt"_qs};
    QTest::newRow("one folder however it is spelt")
        << tree << QStringList() << u"SorvaneOut"_qs << QStringList{u"site/a/"_qs, u"./site//a"_qs}
        << QStringList{u"site/a: x.html"_qs, u"site/a/deep: y.html"_qs};
    QTest::newRow("the current folder")
        << QStringList{u"p.html"_qs, u"s/q.html"_qs} << QStringList() << u"SorvaneOut"_qs << QStringList{u"."_qs}
        << QStringList{u".: p.html"_qs, u"s: q.html"_qs};
    QTest::newRow("a page not there stays a page")
        << QStringList{u"s/p.html"_qs} << QStringList() << u"SorvaneOut"_qs << QStringList{u"s/gone.html"_qs}
        << QStringList{u"s: gone.html"_qs};
    // s, s/empty and s/deep hold no page of their own, so the one entry is for the folder at the
    // bottom.
    QTest::newRow("folders without pages are no runs")
        << QStringList{u"s/empty/"_qs, u"s/deep/er/p.html"_qs} << QStringList() << u"SorvaneOut"_qs
        << QStringList{u"s"_qs} << QStringList{u"s/deep/er: p.html"_qs};
}

void TestPageTree::collect()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, links);
    QFETCH(QString, outputName);
    QFETCH(QStringList, args);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : files) {
        if (file.endsWith(u'/'))
            QVERIFY(QDir(dir.path()).mkpath(file));
        else
            fixtures::write(dir.filePath(file), "<p>page</p>\n");
    }
    for (const QString &link : links) {
        // The target is stored as written and is read from the link's own folder: "s/t=../t" leads
        // to t beside s.
        const QStringList parts = link.split(u'=');
        QVERIFY(QFile::link(parts.at(1), dir.filePath(parts.at(0))));
    }
    // Named as a user in that folder names them: the folders come back spelt that way, cleaned.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is set back before the comparison, which
    // can leave the function early, and before the temporary folder is deleted.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QList<PageFolder> folders = collectPages(args, outputName);
    QVERIFY(QDir::setCurrent(before));
    // QTEST takes the expected value from the column named "folders" itself, so that column is not
    // fetched above.
    QTEST(described(folders, dir.path()), "folders");
}

// What the log is told: output folders named, named folders without pages; and which folders
// hold only pages found there (each a page whatever its case).
void TestPageTree::notes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    fixtures::write(dir.filePath(u"s/P.HTM"_qs), "x");
    fixtures::write(dir.filePath(u"s/SorvaneOut/P.HTM"_qs), "x");
    fixtures::write(dir.filePath(u"t/q.html"_qs), "x");
    QVERIFY(QDir(dir.path()).mkpath(u"empty/sub"_qs));
    fixtures::write(dir.filePath(u"s/locked/r.html"_qs), "x");
    // Without read permission the folder can be entered but not listed, which is what puts it
    // among the unreadable ones.
    QFile::setPermissions(dir.filePath(u"s/locked"_qs), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The permissions have to come back on any way out of the test. The guard is declared after
    // dir and so runs before it, and dir can then delete the folder's contents.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(dir.filePath(u"s/locked"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    PageTreeNotes notes;
    const QList<PageFolder> folders = collectPages(
        {dir.filePath(u"s"_qs), dir.filePath(u"s/SorvaneOut"_qs), dir.filePath(u"empty"_qs), dir.filePath(u"t/q.html"_qs)},
        u"SorvaneOut"_qs, &notes);
    // An output folder is reported when it is named outright; it is not searched for pages even
    // then.
    QCOMPARE(notes.outputFolders, QStringList{dir.filePath(u"s/SorvaneOut"_qs)});
    QCOMPARE(notes.withoutPages, QStringList{dir.filePath(u"empty"_qs)});
    // Root reads any folder.
    if (::geteuid() != 0)
        QCOMPARE(notes.unreadable, QStringList{dir.filePath(u"s/locked"_qs)});
    // The flag is true for s, whose page was met while searching, and false for t, where q.html
    // was named by the caller.
    QVERIFY(folders.first().found);
    QCOMPARE(folders.last().folder, dir.filePath(u"t"_qs));
    QVERIFY(!folders.last().found);
}

void TestPageTree::namesNotUtf8_data()
{
    QTest::addColumn<QByteArrayList>("files"); // raw bytes below "s"
    QTest::addColumn<QStringList>("shown");    // what notes.notUtf8 holds, below "s"
    QTest::newRow("a page") << QByteArrayList{"ok.html", "bad\xff.html"} << QStringList{u"bad\\xFF.html"_qs};
    QTest::newRow("a page in a folder") << QByteArrayList{"ok.html", "dir\xff/in.html", "dir\xff/sub/b.htm"}
                                        << QStringList{u"dir\\xFF/in.html"_qs, u"dir\\xFF/sub/b.htm"_qs};
    // 0xE9 is followed by a hyphen and so begins no valid character: it alone is escaped. E5 86 99
    // is a whole character and stays as 写.
    QTest::newRow("Latin-1 among UTF-8") << QByteArrayList{"ok.html", "caf\xe9-\xe5\x86\x99.html"}
                                         << QStringList{u"caf\\xE9-写.html"_qs};
    QTest::newRow("not a page") << QByteArrayList{"ok.html", "bad\xff.txt"} << QStringList{};
    QTest::newRow("an output folder") << QByteArrayList{"ok.html", "SorvaneOut/bad\xff.html"} << QStringList{};
}

// Names that are not UTF-8 never drop out unseen: each page among them, or below such a folder,
// is noted with its odd bytes escaped; the other pages are collected as ever.
void TestPageTree::namesNotUtf8()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QStringList, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QByteArray &file : files) {
        const QByteArray path = QFile::encodeName(dir.path()) + "/s/" + file;
        // By bytes: Qt's own file names would turn the odd bytes into U+FFFD.
        for (qsizetype slash = path.indexOf("/s/"); slash >= 0; slash = path.indexOf('/', slash + 1))
            ::mkdir(path.left(slash).constData(), 0700);
        // The results of mkdir are not looked at, since a folder may be there from an earlier
        // name; one that could not be made shows here as a failed open.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "x", 1), ssize_t(1));
        ::close(fd);
    }
    // The odd names are removed by their bytes, for the reason they were made that way; dir would
    // otherwise be left with folders it cannot empty.
    const auto removeOddNames = qScopeGuard([&] {
        for (auto it = files.crbegin(); it != files.crend(); ++it) {
            const QByteArray path = QFile::encodeName(dir.path()) + "/s/" + *it;
            ::unlink(path.constData());
            // Folders are tried from the innermost up to s. rmdir refuses one that still holds
            // something, so with in.html and sub/b.htm the shared folder goes when in.html, the
            // last file in it, has been deleted.
            for (qsizetype slash = path.lastIndexOf('/'); slash > 0 && path.indexOf("/s/") < slash;
                 slash = path.lastIndexOf('/', slash - 1))
                ::rmdir(path.left(slash).constData());
        }
    });
    PageTreeNotes notes;
    const QList<PageFolder> folders = collectPages({dir.filePath(u"s"_qs)}, u"SorvaneOut"_qs, &notes);
    QStringList expected;
    for (const QString &name : shown)
        expected.append(dir.filePath(u"s/"_qs + name));
    QCOMPARE(notes.notUtf8, expected);
    QCOMPARE(described(folders, dir.path()), QStringList{u"s: ok.html"_qs});
}

QTEST_APPLESS_MAIN(TestPageTree)
#include "TestPageTree.moc"
