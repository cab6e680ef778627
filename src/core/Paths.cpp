#include "Paths.h"

#include <QDir>

namespace sorvane {

QString JoinPath(const QString &fileName, const QString &folder)
{
    const QChar separator = QDir::separator();
    if (folder.endsWith(separator))
        return folder + fileName;
    return folder + separator + fileName;
}

QString folderWithSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = QDir::toNativeSeparators(folder);
    if (!result.endsWith(QDir::separator()))
        result += QDir::separator();
    return result;
}

QString listedFolder(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool isNetworkPath(const QString &path)
{
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), path};
    if (slash == 0)
        return {QStringLiteral("/"), path.mid(1)};
    return {path.left(slash), path.mid(slash + 1)};
}

} // namespace sorvane
