#pragma once

#include "Prompter.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvane {

// Writes the whole file or nothing: the old file stays whole when the write fails.
// Returns the reason of a failure.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &data);

enum class SaveOutcome { Written, Declined, Failed, NoPath };

// Writes text plus one line break into a file. In any mode but "Force" (exact case) it asks
// before replacing an existing file; a failure shows one fixed message.
SaveOutcome SaveTextFile(const QString &path, const QString &text, const QString &mode,
                         Prompter &prompter, const QByteArray &encoding = QByteArrayLiteral("UTF-8"),
                         const QString &lineBreak = QStringLiteral("\r\n"));

namespace TextFileMessages {
QString overwriteQuestion();
QString writeFailed();
} // namespace TextFileMessages

} // namespace sorvane
