#include "TextFile.h"

#include "core/Translate.h"

#include "FileWriter.h"

#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>

namespace sorvane {

namespace TextFileMessages {
QString overwriteQuestion()
{
    return translate("TextFile", "既存のﾌｧｲﾙを上書きしますか ?");
}
QString writeFailed()
{
    return translate("TextFile", "ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。");
}
QString writeFailed(const QString &detail)
{
    return writeFailed() + u"\r\n" + detail;
}
QString notEncodable(const QString &path)
{
    return translate("TextFile", "%1: 文字コードで表せない文字があるため、書き込めません").arg(path);
}
} // namespace TextFileMessages

std::optional<QByteArray> encodeTextFile(const QString &text, const QByteArray &encoding, const QString &lineBreak)
{
    QStringEncoder encoder(encoding.constData());
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray data = encoder.encode(text + lineBreak);
    if (encoder.hasError())
        return std::nullopt;
    return data;
}

namespace {

// A failure in the words shown after the fixed message: the path and what went wrong there.
Status writeEncoded(const QString &path, const QFileInfo &info, const std::optional<QByteArray> &data)
{
    if (!data)
        return Unexpected(TextFileMessages::notEncodable(path));
    if (info.isDir()) // a rename would not put a file over a folder, but say so plainly
        return Unexpected(FileError{path, EISDIR});
    return writeFileWhole({path, *data, std::nullopt, false});
}

} // namespace

SaveOutcome SaveTextFile(const QString &path, const QString &text, const QString &mode,
                         Prompter &prompter, const QByteArray &encoding, const QString &lineBreak)
{
    if (path.isEmpty())
        return SaveOutcome::NoPath;

    // Hidden files count as existing too: asking about only ordinary files would replace a
    // hidden one silently.
    const QFileInfo info(path);
    if (info.exists() && mode != u"Force") {
        const Answer answer = prompter.ask({TextFileMessages::overwriteQuestion(), {}, Buttons::YesNo,
                                            Icon::Question, Answer::No});
        if (answer != Answer::Yes)
            return SaveOutcome::Declined;
    }

    const Status written = writeEncoded(path, info, encodeTextFile(text, encoding, lineBreak));
    if (written.failed()) {
        prompter.ask({TextFileMessages::writeFailed(written.error()), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Written;
}

} // namespace sorvane
