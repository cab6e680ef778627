#include "FileErrors.h"

#include "FileSystem.h"
#include "Paths.h"
#include "core/Translate.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace sorvane {

QString fileErrorReason(int code)
{
    switch (code) {
    case ENOSPC:
        return translate("FileErrors", "ディスクの空き容量が足りません");
    case EDQUOT:
        return translate("FileErrors", "ディスクの使用量の上限 (クォータ) を超えています");
    case EACCES:
    case EPERM:
        return translate("FileErrors", "アクセスが許可されていません");
    case EROFS:
        return translate("FileErrors", "読み取り専用のファイルシステムです");
    case ENOENT:
        return translate("FileErrors", "ファイルまたはフォルダがありません");
    case ENOTDIR:
        return translate("FileErrors", "パスの途中にフォルダでないものがあります");
    case EISDIR:
        return translate("FileErrors", "フォルダです");
    case ENAMETOOLONG:
        return translate("FileErrors", "名前が長すぎます");
    case EIO:
        return translate("FileErrors", "ディスクの読み書きでエラーが発生しました");
    case EEXIST:
        return translate("FileErrors", "同じ名前のファイルがすでにあります");
    case ELOOP:
        return translate("FileErrors", "シンボリックリンクをたどりきれません (循環しているか、多すぎます)");
    case EMFILE:
    case ENFILE:
        return translate("FileErrors", "開いているファイルが多すぎます");
    case EFBIG:
        return translate("FileErrors", "ファイルが大きすぎます");
    case ETXTBSY:
    case EBUSY:
        return translate("FileErrors", "ファイルが使用中です");
    case EXDEV:
        return translate("FileErrors", "別のファイルシステムをまたいで移すことはできません");
    case ENXIO:
    case ENODEV:
        return translate("FileErrors", "デバイスがありません");
    case ENOMEM:
        return translate("FileErrors", "メモリが足りません");
    case EINTR:
        return translate("FileErrors", "処理が中断されました");
    case EAGAIN:
        return translate("FileErrors", "一時的に使えません");
    case ESPIPE:
        return translate("FileErrors", "ファイルではないため、読み書きの位置を動かせません");
    default:
        break;
    }
    return translate("FileErrors", "予期しないエラーが発生しました (%1)").arg(QString::fromLocal8Bit(std::strerror(code)));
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
    return {path, errno};
}

FileKind fileKindAt(const QString &path)
{
    return statPath(path, true).kind;
}

QString fileKindWords(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
        return translate("FileErrors", "ありません");
    case FileKind::Regular:
        return translate("FileErrors", "ファイル");
    case FileKind::Folder:
        return translate("FileErrors", "フォルダ");
    case FileKind::Fifo:
        return translate("FileErrors", "名前付きパイプ (FIFO)");
    case FileKind::Device:
        return translate("FileErrors", "デバイス");
    case FileKind::Socket:
        return translate("FileErrors", "ソケット");
    case FileKind::Other:
        break;
    }
    return translate("FileErrors", "ふつうのファイルではないもの");
}

} // namespace sorvane
