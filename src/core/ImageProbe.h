#pragma once

#include <QString>

namespace sorvane {

namespace ImageKind {
inline const QString Gif = QStringLiteral("GIF");
inline const QString Jpg = QStringLiteral("JPG");
inline const QString Unknown = QStringLiteral("Unknown");
inline const QString EmptyFile = QStringLiteral("EnptyFile"); // the word the logs have always used
} // namespace ImageKind

struct ProbeResult {
    QString kind;
    int width = 0;
    int height = 0;
    bool jpegSignature = false; // the file starts FF D8, as a JPEG does
};

// folder + separator + file name; a folder that already ends in a separator gets none.
QString JoinPath(const QString &fileName, const QString &folder);

// Kind and pixel size of the image at JoinPath(fileName, folder). The reader is chosen by the
// name: ".gif" or ".GIF" anywhere in it picks the GIF reader, anything else the JPEG reader.
ProbeResult ProbeImage(const QString &fileName, const QString &folder);

bool ReadGifSize(const QString &path, int &width, int &height);
bool ReadJpegSize(const QString &path, int &width, int &height);

} // namespace sorvane
