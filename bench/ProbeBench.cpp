// Files per second for probing every GIF and JPEG of a folder tree, beside a loop that only
// opens each file, reads 64 bytes and closes it.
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

struct Image {
    QString folder;
    QString name;
    QString path;
};

QList<Image> findImages(const QString &root)
{
    QList<Image> images;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = info.fileName();
        for (const char *ext : {".gif", ".GIF", ".jpg", ".JPG", ".jpeg", ".JPEG"}) {
            if (name.contains(QLatin1String(ext))) {
                images.append({info.path(), name, info.filePath()});
                break;
            }
        }
    }
    return images;
}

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
    const QList<Image> images = findImages(QString::fromLocal8Bit(argv[1]));
    if (images.isEmpty()) {
        std::fprintf(stderr, "no GIF or JPEG files under %s\n", argv[1]);
        return 1;
    }

    // The baseline takes the cheapest way the platform offers, so the ratio is not flattered.
    QList<QByteArray> paths;
    for (const Image &image : images)
        paths.append(QFile::encodeName(image.path));
    qint64 sink = 0;
    int index = 0;
    const double openRate = bestRate(images, [&](const Image &) {
        const QByteArray &path = paths[index++ % paths.size()];
        char bytes[64];
#ifdef Q_OS_UNIX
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
    int recognised = 0;
    const double probeRate = bestRate(images, [&](const Image &image) {
        const ProbeResult result = ProbeImage(image.name, image.folder);
        recognised += result.width > 0;
        sink += result.width;
    });

    std::printf("files:                 %lld\n", static_cast<long long>(images.size()));
    std::printf("recognised (last run): %d\n", recognised / 5);
    std::printf("open-read-close:       %.0f files/s\n", openRate);
    std::printf("probe:                 %.0f files/s\n", probeRate);
    std::printf("probe / open-read:     %.2f\n", probeRate / openRate);
    return sink == -1;
}
