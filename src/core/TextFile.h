#pragma once

#include "FileErrors.h"
#include "Prompter.h"
#include "Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvane {

// The text plus the line break, in the encoding; nothing when the encoding is unknown or cannot
// hold every character.
std::optional<QByteArray> encodeTextFile(const QString &text, const QByteArray &encoding, const QString &lineBreak);

enum class SaveOutcome { Written, Declined, Failed, NoPath };

// Writes text plus one line break into a file. In any mode but "Force" (exact case) it asks
// before replacing an existing file; a failure shows one fixed message and what went wrong where.
SaveOutcome SaveTextFile(const QString &path, const QString &text, const QString &mode,
                         Prompter &prompter, const QByteArray &encoding = QByteArrayLiteral("UTF-8"),
                         const QString &lineBreak = QStringLiteral("\r\n"));

namespace TextFileMessages {
QString overwriteQuestion();
QString writeFailed();
// The fixed message, then the path and the cause.
QString writeFailed(const QString &detail);
QString notEncodable(const QString &path);
} // namespace TextFileMessages

} // namespace sorvane
