#include "TextFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace sorvane {

namespace TextFileMessages {
QString overwriteQuestion()
{
    return QStringLiteral("既存のﾌｧｲﾙを上書きしますか ?");
}
QString writeFailed()
{
    return QStringLiteral("ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。");
}
} // namespace TextFileMessages

std::optional<QString> writeWholeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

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

    QStringEncoder encoder(encoding.constData());
    QByteArray data;
    if (encoder.isValid())
        data = encoder.encode(text + lineBreak);
    if (!encoder.isValid() || encoder.hasError() || info.isDir() || writeWholeFile(path, data)) {
        prompter.ask({TextFileMessages::writeFailed(), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Written;
}

} // namespace sorvane
