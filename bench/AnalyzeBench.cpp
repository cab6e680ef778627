// Pages and megabytes per second for the analysis run itself over every page of a copy of a
// folder tree (read, decode, rewrite, check, encode, write into the output folder beside the
// pages), then one generated page at a few sizes up to 10 MB with 20,000 tags, to show that the
// cost grows with the page and nothing faster, and broken pages that must not cost more.
#include "common/RecordingJobHost.h"
#include "analyze/AnalysisRun.h"

#include <QDirIterator>
#include <QMap>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace sorvane;

namespace {

const QString OutDir = QStringLiteral("SorvaneOut");

// The pages of a tree, by folder, the folders in the order they are met.
QMap<QString, QStringList> findPages(const QString &root)
{
    QMap<QString, QStringList> pages;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.fileName().contains(u".htm"))
            pages[info.path()].append(info.fileName());
    }
    return pages;
}

// Every file of the tree into `into`, so that the runs write beside copies, never beside the real pages.
void copyTree(const QString &root, const QString &into)
{
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = into + u'/' + QDir(root).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

struct Analysed {
    qint64 written = 0; // bytes of the pages in the output folder
    int failed = 0;
};

// The pages of one folder through the analysis run with the initial options, from an empty
// output folder each time.
Analysed analyse(const QString &folder, const QStringList &names)
{
    const QString output = folder + u'/' + OutDir;
    QDir(output).removeRecursively();
    OptionSet options;
    RecordingJobHost host(folder, names);
    QString outDir = OutDir;
    AnalysisRun run(options, host, outDir, QStringLiteral("False"));
    run.run();
    return {folderBytes(output), run.tally().failed};
}

// One page of `bytes` in a folder of its own beside the images of `imageFolder`.
Analysed analysePage(const QByteArray &bytes, const QString &imageFolder)
{
    const QString path = imageFolder + QStringLiteral("/bench-page.htm");
    QFile page(path);
    if (page.open(QIODevice::WriteOnly))
        page.write(bytes);
    page.close();
    return analyse(imageFolder, {QStringLiteral("bench-page.htm")});
}

template <typename Fn>
double bestSeconds(int rounds, Fn &&fn)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

void realPages(const QString &root)
{
    QTemporaryDir copy;
    copyTree(root, copy.path());
    const QMap<QString, QStringList> pages = findPages(copy.path());
    qint64 bytes = 0;
    qsizetype count = 0;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        count += it.value().size();
        for (const QString &name : it.value())
            bytes += QFileInfo(it.key() + u'/' + name).size();
    }
    qint64 written = 0;
    int failed = 0;
    const double seconds = bestSeconds(5, [&] {
        written = 0;
        failed = 0;
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            const Analysed done = analyse(it.key(), it.value());
            written += done.written;
            failed += done.failed;
        }
    });
    const double mb = double(bytes) / 1e6;
    std::printf("real pages:        %lld pages, %.1f MB under %s\n", static_cast<long long>(count), mb, qPrintable(root));
    std::printf("                   %.0f pages/s, %.1f MB/s (%.1f MB written; %d pages failed)\n",
                double(count) / seconds, mb / seconds, double(written) / 1e6, failed);
}

// A page of `megabytes` MB of prose and lists with 2,000 tags a megabyte, over three images.
QString generatedPage(double megabytes)
{
    const int tags = int(megabytes * 2000);
    const QString tagsCycle[] = {
        QStringLiteral("<img src=\"a.gif\" alt=\"a picture\">"),
        QStringLiteral("<IMG SRC=\"./pics/b.jpg\" WIDTH=\"20\" HEIGHT=\"10\">"),
        QStringLiteral("<img class=\"x\" src='missing.gif'>"),
    };
    const qsizetype perTag = qsizetype(megabytes * 1e6 / tags);
    QString page;
    page.reserve(qsizetype(megabytes * 1e6) + 64);
    const QString filler = QStringLiteral("<p>Some text about the picture, <b>with</b> markup &amp; more.</p>\r\n");
    for (int i = 0; i < tags; ++i) {
        const QString &tag = tagsCycle[i % 3];
        qsizetype room = perTag - tag.size();
        while (room > filler.size()) {
            page += filler;
            room -= filler.size();
        }
        page += QString(room, u' ') + tag;
    }
    return page;
}

void generatedPages()
{
    QTemporaryDir dir;
    QFile gif(dir.filePath(QStringLiteral("a.gif")));
    if (gif.open(QIODevice::WriteOnly))
        gif.write(QByteArray("GIF89a\x20\x00\x10\x00", 10) + QByteArray(16, '\0'));
    gif.close();
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    QFile jpg(dir.filePath(QStringLiteral("pics/b.jpg")));
    if (jpg.open(QIODevice::WriteOnly))
        jpg.write(QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 11) + QByteArray(12, '\1'));
    jpg.close();

    std::printf("generated page:    size      tags     best of 3   MB/s   ns/byte\n");
    for (const double megabytes : {1.25, 2.5, 5.0, 10.0}) {
        const QByteArray bytes = generatedPage(megabytes).toUtf8();
        const double seconds = bestSeconds(3, [&] { analysePage(bytes, dir.path()); });
        std::printf("                   %5.2f MB  %6d  %8.1f ms  %6.1f  %6.1f\n", megabytes, int(megabytes * 2000),
                    seconds * 1e3, double(bytes.size()) / 1e6 / seconds, seconds * 1e9 / double(bytes.size()));
    }
}

// Pages a careless editor might leave: every tag with a quote that is never closed (for the
// ALTs, the quotes then pair up across the tags around every '>' to the end of the page), or a
// script opened over and over and never closed. Each must still cost one pass.
void brokenPages()
{
    QTemporaryDir dir;
    std::printf("broken page:       what                          size      best of 3\n");
    const std::pair<const char *, QString> kinds[] = {
        {"20,000 tags with an open quote", QStringLiteral("<p>text <img src=\"a.gif alt=x> more text</p>\r\n")},
        {"20,000 ALTs never closed", QStringLiteral("<p>text <img src=\"a.gif\" alt=\"x> more text</p>\r\n")},
        {"20,000 scripts never closed", QStringLiteral("<p>text <script>x = 1; <img src=a.gif></p>\r\n")},
    };
    for (const auto &[what, piece] : kinds) {
        QString page;
        for (int i = 0; i < 20000; ++i)
            page += piece;
        const QByteArray bytes = page.toUtf8();
        const double seconds = bestSeconds(3, [&] { analysePage(bytes, dir.path()); });
        std::printf("                   %-30s %5.2f MB  %8.1f ms\n", what, double(bytes.size()) / 1e6, seconds * 1e3);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_analyze FOLDER\n");
        return 2;
    }
    realPages(QString::fromLocal8Bit(argv[1]));
    generatedPages();
    brokenPages();
    return 0;
}
