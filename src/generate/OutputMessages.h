#pragma once

#include <QString>

namespace sorvane::OutputMessages {

// Every text of the HTML output job that the user may see, in one place.

// Log lines, each with its own CR LF.
QString skippedUnknownFormat(const QString &name);
QString skippedEmptyFile(const QString &name);
QString skippedUnknownFile(const QString &name);
QString imageWritten(const QString &name, const QString &kind, int width, int height);
// An image without an intrinsic size, written without WIDTH and HEIGHT, and why.
QString imageWrittenWithoutSize(const QString &name, const QString &kind);
// The window's last lines of a run: what it did, and where the page went.
QString imagesSummary(int written, int skipped);
QString pageWrittenTo(const QString &path);
QString cancelled(int done, int images);

// Progress captions.
QString processing();
QString processingDone();
QString stopped();

// Message boxes.
QString overwriteQuestion();
QString overwriteCaption();
QString noCandidates();
QString rowImagesInvalid(); // empty or 0
QString rowImagesNotANumber();
QString rowImagesNotPositive();
QString rowImagesTooLarge();
QString splitIntervalInvalid(); // empty, 0 or below
QString splitIntervalNotANumber();
QString splitIntervalTooLarge();
QString splitNotMultipleOfRow();
QString absoluteWidthInvalid(); // not a number
QString absoluteWidthTooLarge();
QString absoluteHeightInvalid(); // not a number
QString absoluteHeightTooLarge();
QString outputIsAnInput(const QString &path);
QString outputFileNotWritten(const QString &path, const QString &reason);

} // namespace sorvane::OutputMessages
