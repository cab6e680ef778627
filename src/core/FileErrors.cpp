/*
 * Turns errno values and file kinds into the Japanese phrases shown to the user. A failing call's
 * errno is kept with its path in a FileError, and the phrase is looked up only when reason() or
 * text() is asked for. The kind of a path comes from statPath(), which each platform answers in
 * its own way.
 */
#include "FileErrors.h"

#include "FileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace sorvane {

QString fileErrorReason(int code)
{
    switch (code) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限 (クォータ) を超えています");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダがありません");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダでないものがあります");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが発生しました");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルがすでにあります");
    case ELOOP:
        return QStringLiteral("シンボリックリンクをたどりきれません (循環しているか、多すぎます)");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("ファイルが使用中です");
    case EXDEV:
        return QStringLiteral("別のファイルシステムをまたいで移すことはできません");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("デバイスがありません");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EINTR:
        return QStringLiteral("処理が中断されました");
    case EAGAIN:
        return QStringLiteral("一時的に使えません");
    case ESPIPE:
        return QStringLiteral("ファイルではないため、読み書きの位置を動かせません");
    default:
        break;
    }
    // EINVAL, which readRegularFile() gives for a FIFO or a device, has no case above and so is
    // worded here.
    return u"予期しないエラーが発生しました (" + QString::fromLocal8Bit(std::strerror(code)) + u')';
}

QString FileError::reason() const
{
    return fileErrorReason(code);
}

QString FileError::text() const
{
    return path + u": " + reason();
}

FileError lastFileError(const QString &path)
{
    // Later calls can overwrite errno, so this has to run right after the failure, before a
    // close() or other clean-up.
    return {path, errno};
}

FileKind fileKindAt(const QString &path)
{
    // A path that cannot be queried, a link to nothing for example, comes back as Missing.
    return statPath(path, true).kind;
}

QString fileKindWords(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
        return QStringLiteral("ありません");
    case FileKind::Regular:
        return QStringLiteral("ファイル");
    case FileKind::Folder:
        return QStringLiteral("フォルダ");
    case FileKind::Fifo:
        return QStringLiteral("名前付きパイプ (FIFO)");
    case FileKind::Device:
        return QStringLiteral("デバイス");
    case FileKind::Socket:
        return QStringLiteral("ソケット");
    case FileKind::Other:
        break;
    }
    // Standing after the switch, this also covers a value that is none of the enumerators.
    return QStringLiteral("ふつうのファイルではないもの");
}

} // namespace sorvane
