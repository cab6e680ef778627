// Images per second for whole HTML output runs over one folder: probing, the page in a table
// with links, the log and the progress, and the page written to a file. Without a folder it
// makes a temporary one of a few thousand small synthetic GIF and JPEG files.
#include "common/RecordingJobHost.h"
#include "generate/OutputRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include "common/ImageFixtures.h"

using namespace sorvane;

namespace {

// Split evenly by makeSyntheticFolder into 2,000 GIF and 2,000 JPEG files.
constexpr int SyntheticImages = 4000;

using fixtures::gif;

using fixtures::jpeg;

bool makeSyntheticFolder(const QString &folder)
{
    for (int i = 0; i < SyntheticImages; ++i) {
        const bool isGif = i % 2 == 0;
        // The number is padded to five digits, so sorting by name keeps the order of creation:
        // img00000.gif, img00001.jpg, img00002.gif.
        QFile file(folder + QStringLiteral("/img%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(isGif ? u"gif" : u"jpg"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The remainders vary the sizes from file to file: number 302 is a GIF of 102 by 182,
        // number 701 a JPEG of 641 by 681.
        file.write(isGif ? gif(100 + i % 300, 80 + i % 200) : jpeg(640 + i % 700, 480 + i % 500));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Declared out here because QTemporaryDir deletes its folder when destroyed, and the images
    // must last through every round. It stays null for a folder named by the user, which the
    // report tests before it prints "(synthetic)".
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    if (argc == 2) {
        folder = QString::fromLocal8Bit(argv[1]);
    } else if (argc == 1) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
        if (!temporary->isValid() || !makeSyntheticFolder(folder)) {
            std::fprintf(stderr, "could not make the synthetic images\n");
            return 1;
        }
    } else {
        std::fprintf(stderr, "usage: bench_output [FOLDER]\n");
        return 2;
    }

    // Listed once, before a round has written its page, so the output never joins its own
    // selection. Other files in a named folder are selected too and count in the rate.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    OptionSet options;
    options.setValue(Option::ChkTable, 1);
    options.setValue(Option::ChkLink, 1);
    options.setValue(Option::OptLinkFile, 3);
    options.setText(Option::TxtOutHTML, QStringLiteral("bench-output.html"));
    const QString outputPath = QDir(folder).filePath(QStringLiteral("bench-output.html"));
    // Each round deletes this path before it runs, so a file the user already has there must end
    // the program first.
    if (QFile::exists(outputPath)) {
        std::fprintf(stderr, "%s is in the way; the benchmark writes and removes that file\n", qPrintable(outputPath));
        return 1;
    }

    double best = 0;
    qsizetype pageSize = 0;
    for (int round = 0; round < 5; ++round) {
        QFile::remove(outputPath); // no overwrite question
        RecordingJobHost host(folder, names);
        QElapsedTimer timer;
        // The host is built before the clock starts; only the run itself, with its construction,
        // is timed.
        timer.start();
        const bool ranToEnd = OutputRun(options, host).run().finished();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!ranToEnd) {
            std::fprintf(stderr, "the run ended early: %s\n", qPrintable(host.scripted().askedTexts().join(u' ')));
            return 1;
        }
        // The highest rate is the fastest round: 4,000 files in 0.5 s give 8,000 images/s.
        best = std::max(best, double(names.size()) / seconds);
        pageSize = host.resultText().size();
    }
    QFile::remove(outputPath);

    std::printf("files selected:  %lld%s\n", static_cast<long long>(names.size()),
                temporary ? " (synthetic)" : "");
    std::printf("page:            %lld characters\n", static_cast<long long>(pageSize));
    std::printf("output run:      %.0f images/s (best of 5)\n", best);
    return 0;
}
