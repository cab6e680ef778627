// Files per second for probing the images of a folder tree, beside a loop that only opens each
// file, reads 64 bytes and closes it: the GIF and JPEG files by name as the jobs do today, and
// every file by content as `sorvane-cli probe` does.
#include "core/ImageProbe.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace sorvane;

namespace {

// Folder and name are kept apart for ProbeImage, which takes them as two arguments; the content
// probe and the baseline take the whole path.
struct Image {
    QString folder;
    QString name;
    QString path;
};

QList<Image> findFiles(const QString &root)
{
    QList<Image> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.append({info.path(), info.fileName(), info.filePath()});
    }
    return files;
}

// Matches the extension anywhere in the name and only in these spellings: "a.jpg.txt" is taken,
// "a.Jpg" is not. The break keeps a name with two matches, such as "a.gif.jpg", from being listed
// twice.
QList<Image> gifAndJpeg(const QList<Image> &files)
{
    QList<Image> images;
    for (const Image &image : files) {
        for (const char *ext : {".gif", ".GIF", ".jpg", ".JPG", ".jpeg", ".JPEG"}) {
            if (image.name.contains(QLatin1String(ext))) {
                images.append(image);
                break;
            }
        }
    }
    return images;
}

// Calls `fn` for the whole list five times and returns the files per second of the fastest round.
// Whatever `fn` adds up is therefore five times too large, and the callers divide by 5.
template <typename Fn>
double bestRate(const QList<Image> &images, Fn &&fn)
{
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const Image &image : images)
            fn(image);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = std::max(best, double(images.size()) / seconds);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_probe FOLDER\n");
        return 2;
    }
    const QList<Image> files = findFiles(QString::fromLocal8Bit(argv[1]));
    const QList<Image> images = gifAndJpeg(files);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no files under %s\n", argv[1]);
        return 1;
    }

    // The baseline takes the cheapest way the platform offers, so the ratio is not flattered.
    qint64 sink = 0;
    // The list must not be empty, since the index below is taken modulo its length; both calls
    // come after a check for that. The paths are encoded before the timing starts, so the
    // conversion is not charged to the baseline.
    const auto openReadClose = [&](const QList<Image> &list) {
        QList<QByteArray> paths;
        for (const Image &image : list)
            paths.append(QFile::encodeName(image.path));
        // Runs on through all five rounds and wraps by the modulo: with 3 files, the fourth call
        // is the first of round two and takes paths[3 % 3], the first path again.
        int index = 0;
        return bestRate(list, [&](const Image &) {
            const QByteArray &path = paths[index++ % paths.size()];
            char bytes[64];
#ifdef Q_OS_UNIX
            // A file that cannot be opened adds nothing to the sum but still counts as a file in
            // the rate.
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                sink += ::read(fd, bytes, sizeof bytes);
                ::close(fd);
            }
#else
            QFile file(QFile::decodeName(path));
            if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                sink += file.read(bytes, sizeof bytes);
#endif
        });
    };
    int recognised = 0;
    const double openAll = openReadClose(files);
    const double contentRate = bestRate(files, [&](const Image &image) {
        const ProbeResult result = ProbeImageContent(image.path);
        // A width above zero counts as recognised. With 12 such files the counter reaches 60 after
        // five rounds, and the report prints 60 / 5 = 12.
        recognised += result.width > 0;
        sink += result.width;
    });
    std::printf("files:                    %lld\n", static_cast<long long>(files.size()));
    std::printf("recognised by content:    %d\n", recognised / 5);
    std::printf("open-read-close:          %.0f files/s\n", openAll);
    std::printf("probe by content:         %.0f files/s\n", contentRate);
    // Below 1 the probe is slower than the bare loop: 40,000 against 50,000 files/s prints 0.80.
    std::printf("by content / open-read:   %.2f\n", contentRate / openAll);
    // Without matching names the second half would divide by an empty list, so it ends here.
    // Returning a test on the sum makes the results of the reads and probes count, so they cannot
    // be optimised away; the status is 0 unless the sum is exactly -1.
    if (images.isEmpty())
        return sink == -1;

    // Still holds the five rounds of the content probe, so it starts again for the names.
    recognised = 0;
    const double openGifJpeg = openReadClose(images);
    const double nameRate = bestRate(images, [&](const Image &image) {
        const ProbeResult result = ProbeImage(image.name, image.folder);
        recognised += result.width > 0;
        sink += result.width;
    });
    std::printf("GIF and JPEG names:       %lld\n", static_cast<long long>(images.size()));
    std::printf("recognised by name:       %d\n", recognised / 5);
    std::printf("open-read-close:          %.0f files/s\n", openGifJpeg);
    std::printf("probe by name:            %.0f files/s\n", nameRate);
    std::printf("by name / open-read:      %.2f\n", nameRate / openGifJpeg);
    return sink == -1;
}
