#pragma once

// Small image and page files for the tests and benchmarks, written into temporary folders.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace fixtures {

inline QByteArray gif(int width, int height)
{
    QByteArray b("GIF89a");
    b.append(char(width & 0xFF)).append(char(width >> 8)).append(char(height & 0xFF)).append(char(height >> 8));
    return b.append(QByteArray(16, '\0'));
}

inline QByteArray jpeg(int width, int height)
{
    QByteArray b("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    b.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
    return b.append(QByteArray(12, '\1')).append("\xFF\xD9");
}

// A PNG whose compressed data happens to hold FF C0, as real ones often do.
inline QByteArray pngWithStrayMarker()
{
    return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 25) + QByteArray(40, '\7');
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder (hidden ones too) with its bytes, by path relative to it.
inline QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes = read(path);
        // When an original was placed differs from run to run; the rest of its record does not.
        if (path.endsWith(u"/.sorvane-originals")) {
            QList<QByteArray> lines = bytes.split('\n');
            for (QByteArray &line : lines) {
                QList<QByteArray> fields = line.split('\t');
                if (fields.size() == 5)
                    fields[3] = "(placed)";
                line = fields.join('\t');
            }
            bytes = lines.join('\n');
        }
        files.insert(QDir(folder).relativeFilePath(path), bytes);
    }
    return files;
}

} // namespace fixtures
