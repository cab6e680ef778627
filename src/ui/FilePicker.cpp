/*
 * Turns a pick request into one of Qt's file dialogs and hands back the chosen path, or an empty
 * string when the user cancels. The request's filter, written as description and pattern pairs
 * split by "|", is first rewritten in Qt's form; for a save, the entry selected in the dialog then
 * supplies a missing extension.
 */
#include "FilePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace sorvane {

namespace {

QString platformPattern(const QString &pattern)
{
#ifdef Q_OS_WIN
    return pattern;
#else
    // As a wildcard "*.*" matches only names with a dot, so outside Windows it would hide files
    // such as "Makefile".
    if (pattern == u"*.*" || pattern == u"*.exe")
        return QStringLiteral("*");
    return pattern;
#endif
}

// A description that already names its pattern at its end, as most of ours do, keeps its text
// with the platform's pattern there instead of getting the pattern twice.
QString filterEntry(const QString &description, const QString &pattern)
{
    const QString own = platformPattern(pattern);
    const QString named = u'(' + pattern + u')';
    if (description.endsWith(named))
        return description.chopped(named.size()) + u'(' + own + u')';
    return description + u" (" + own + u')';
}

} // namespace

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // A last part without a partner is dropped, so an empty filter gives an empty result. Outside
    // Windows "Page|*.htm|All|*.*" becomes "Page (*.htm);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.append(filterEntry(parts.at(i), parts.at(i + 1)));
    return entries.join(QStringLiteral(";;"));
}

QString withFilterExtension(const QString &path, const QString &filterEntry)
{
    // "page." has an empty suffix too and goes on; "notes.v2" counts as having one and stays as
    // typed.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    const qsizetype open = filterEntry.lastIndexOf(u'(');
    const qsizetype close = filterEntry.lastIndexOf(u')');
    if (open < 0 || close < open)
        return path;
    const QString first = filterEntry.mid(open + 1, close - open - 1).section(u' ', 0, 0, QString::SectionSkipEmpty);
    // Only a plain extension will do: "*", "*.*" and a joined "*.gif;*.jpg", which has no space to
    // split at, leave the path unchanged.
    if (!first.startsWith(u"*.") || first.size() < 3 || first.mid(2).contains(u'*') || first.mid(2).contains(u'?'))
        return path;
    const QString extension = first.mid(1); // ".htm"
    // With "*.htm" both "page" and "page." become "page.htm".
    return path.endsWith(u'.') ? path + extension.mid(1) : path + extension;
}

QString DialogFilePicker::pick(QWidget *parent, const PickRequest &request)
{
    const QString filter = qtFileFilter(request.filter);
    QString chosen;
    switch (request.kind) {
    case PickRequest::Kind::OpenFile:
        chosen = QFileDialog::getOpenFileName(parent, request.caption, request.startFolder, filter, nullptr);
        break;
    case PickRequest::Kind::SaveFile: {
        QString selected = filter.section(QStringLiteral(";;"), 0, 0);
        // `selected` goes in as the first entry and comes back as the user's choice. The name may
        // still gain an extension below, so a question about overwriting here could concern a
        // different file.
        chosen = QFileDialog::getSaveFileName(parent, request.caption, request.startFolder, filter, &selected,
                                              QFileDialog::DontConfirmOverwrite);
        if (!chosen.isEmpty())
            chosen = withFilterExtension(chosen, selected);
        break;
    }
    case PickRequest::Kind::Folder:
        chosen = QFileDialog::getExistingDirectory(parent, request.caption, request.startFolder);
        break;
    }
    return chosen.isEmpty() ? chosen : QDir::toNativeSeparators(chosen);
}

} // namespace sorvane
