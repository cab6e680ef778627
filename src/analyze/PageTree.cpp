#include "PageTree.h"

#include "PageName.h"

#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <QFile>

#include <algorithm>
#include <climits>
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

namespace {

// By the codes of the characters: the same order on every machine, whatever its language.
QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
// Whether the bytes are UTF-8 that names read by Qt keep: other bytes come back as U+FFFD.
bool keepsItsBytes(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// A name as the log shows it: its UTF-8 as it is, each byte that is not UTF-8 as \xHH.
QString shownName(const QByteArray &name)
{
    QString out;
    qsizetype i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                             : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (length > 0 && i + length <= name.size()) {
            const QByteArray sequence = name.mid(i, length);
            if (keepsItsBytes(sequence)) {
                out += QFile::decodeName(sequence);
                i += length;
                continue;
            }
        }
        out += u"\\x" + QString::number(lead, 16).toUpper();
        ++i;
    }
    return out;
}
#endif

// The walk over the named paths, gathering folders in their first order.
class Collector
{
public:
    Collector(const QString &outputDirName, PageTreeNotes *notes)
        : m_notes(notes)
    {
        m_outputNames.append(ProgramWords::analysisOutDirOr(outputDirName));
        if (!m_outputNames.contains(ProgramWords::AnalysisOutDir))
            m_outputNames.append(ProgramWords::AnalysisOutDir);
    }

    void addPath(const QString &path)
    {
        m_currentOutput = m_outputNames.first();
        const QFileInfo info(path);
        if (!info.isDir()) {
            const QString folder = QDir::cleanPath(info.path());
            addPage(folder, info.fileName()).found = false;
            return;
        }
        const QString folder = QDir::cleanPath(path);
        if (isOutputFolder(folder)) {
            if (m_notes)
                m_notes->outputFolders.append(folder);
            return;
        }
        const qsizetype before = pageCount();
        walk(folder);
        if (m_notes && pageCount() == before)
            m_notes->withoutPages.append(folder);
    }

    qsizetype pageCount() const
    {
        qsizetype count = 0;
        for (const PageFolder &entry : m_folders)
            count += entry.pages.size();
        return count;
    }

    // A folder with no page of its own is no run of its own.
    QList<PageFolder> folders() const
    {
        QList<PageFolder> folders;
        for (const PageFolder &entry : m_folders) {
            if (!entry.pages.isEmpty())
                folders.append(entry);
        }
        return folders;
    }

private:
    // Pre-order: the folder's own pages, then each subfolder, names sorted.
    void walk(const QString &folder)
    {
        QDir dir(folder);
        if (!dir.isReadable()) {
            if (m_notes)
                m_notes->unreadable.append(folder);
            return;
        }
        const QStringList files = sorted(dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted));
        entryFor(folder);
        for (const QString &name : files) {
            if (!isPageName(name, PageNameSource::Found) || lostItsBytes(folder, name))
                continue;
            if (tooLong(folder, name)) {
                if (m_notes)
                    m_notes->tooLong.append(JoinPath(name, folder));
                continue;
            }
            addPage(folder, name);
        }
        if (m_notes)
            noteNamesNotUtf8(folder);
        const QStringList subfolders = sorted(dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted));
        // A sibling's output ("../out") is known before any sibling is walked.
        for (const QString &name : subfolders)
            noteOutputsOf(JoinPath(name, folder));
        for (const QString &name : subfolders) {
            const QString sub = QDir::cleanPath(JoinPath(name, folder));
            if (lostItsBytes(folder, name))
                continue;
            if (tooLongToList(sub)) {
                if (m_notes)
                    notePagesBelow(folder, name, sub);
                continue;
            }
            if (QFileInfo(sub).isSymLink() || isOutputFolder(sub))
                continue;
            walk(sub);
        }
    }

    void noteOutputsOf(const QString &folder)
    {
        for (const QString &name : m_outputNames) {
            const QString output = QFileInfo(JoinPath(name, folder)).canonicalFilePath();
            if (!output.isEmpty())
                m_outputsSeen.insert(output);
        }
    }

    // A folder is one of our output folders when it is the output folder of its parent, by name
    // or through a link. Names are compared as the file system compares them: here, exactly.
    bool isOutputFolder(const QString &folder) const
    {
        const QFileInfo info(folder);
        const QString parent = QDir::cleanPath(QFileInfo(info.absoluteFilePath()).path());
        const QString canonical = info.canonicalFilePath();
        for (const QString &name : m_outputNames) {
            if (QDir::cleanPath(JoinPath(name, parent)) == QDir::cleanPath(info.absoluteFilePath()))
                return true;
            const QString output = QFileInfo(JoinPath(name, parent)).canonicalFilePath();
            if (!output.isEmpty() && output == canonical)
                return true;
        }
        return isOutputOfAnyFolder(canonical);
    }

    // A name of several levels ("out/pages") or one that leads elsewhere ("../out") makes
    // output folders that are not children of their page folder: each folder walked so far
    // tells where its own output goes.
    bool isOutputOfAnyFolder(const QString &canonical) const
    {
        return !canonical.isEmpty() && m_outputsSeen.contains(canonical);
    }

    PageFolder &entryFor(const QString &folder)
    {
        const QString k = key(folder);
        if (const auto it = m_index.constFind(k); it != m_index.cend())
            return m_folders[*it];
        noteOutputsOf(folder);
        m_index.insert(k, m_folders.size());
        m_folders.append({folder, {}});
        return m_folders.last();
    }

    PageFolder &addPage(const QString &folder, const QString &name)
    {
        PageFolder &entry = entryFor(folder);
        QSet<QString> &seen = m_pagesSeen[key(folder)];
        if (!seen.contains(name)) {
            seen.insert(name);
            entry.pages.append(name);
        }
        return entry;
    }

#ifdef _WIN32
    // Windows names files in UTF-16, which Qt keeps as it is, and the program reaches paths of any
    // length through their "\\?\" form: no name is lost and none is too long.
    bool tooLong(const QString &, const QString &) const { return false; }
    static bool tooLongToList(const QString &) { return false; }
    static bool lostItsBytes(const QString &, const QString &) { return false; }
    void noteNamesNotUtf8(const QString &) {}
    void notePagesBelow(const QString &, const QString &, const QString &) {}
#else
    // Bytes of a path as the system takes it, counted from the root.
    static qsizetype absoluteLength(const QString &path)
    {
        return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size();
    }

    // The page's path, its output's and the temporary beside it must each fit PATH_MAX with its
    // terminating zero; a temporary's name (".sv-XXXXXX") is ten bytes.
    bool tooLong(const QString &folder, const QString &name) const
    {
        const qsizetype nameBytes = std::max<qsizetype>(QFile::encodeName(name).size(), 10);
        const qsizetype folderBytes = absoluteLength(folder);
        const qsizetype output = folderBytes + 1 + QFile::encodeName(m_currentOutput).size() + 1 + nameBytes;
        return std::max(folderBytes + 1 + nameBytes, output) >= PATH_MAX;
    }

    static bool tooLongToList(const QString &folder) { return absoluteLength(folder) + 2 >= PATH_MAX; }

    // The pages below a folder too deep to name, found through file descriptors relative to its
    // parent, so that each one is counted and named in the log. Links are not followed, output
    // folders are passed over, as in the walk.
    // A name QDir gave with U+FFFD for bytes that are not UTF-8 names no file; noteNamesNotUtf8
    // accounts for it.
    static bool lostItsBytes(const QString &folder, const QString &name)
    {
        struct stat st;
        return name.contains(QChar::ReplacementCharacter)
            && ::lstat(QFile::encodeName(JoinPath(name, folder)).constData(), &st) != 0;
    }

    // Names Qt cannot give back as they are: a page among them, or every page below such a
    // folder, is one that fails, shown with its odd bytes escaped. QDir lists them with U+FFFD,
    // which opens nothing, so they are left out of the walk itself.
    void noteNamesNotUtf8(const QString &folder)
    {
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return;
        QList<QByteArray> names;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (!keepsItsBytes(name))
                names.append(name);
        }
        std::sort(names.begin(), names.end());
        for (const QByteArray &name : names) {
            struct stat st;
            if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const QString shown = JoinPath(shownName(name), folder);
            if (S_ISDIR(st.st_mode))
                notePagesAt(::dirfd(dir), name, shown, 0, m_notes->notUtf8);
            else if (isPageName(shownName(name), PageNameSource::Found))
                m_notes->notUtf8.append(shown);
        }
        ::closedir(dir);
    }

    void notePagesBelow(const QString &parent, const QString &name, const QString &shown)
    {
        const int parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd < 0)
            return;
        notePagesAt(parentFd, QFile::encodeName(name), shown, 0, m_notes->tooLong);
        ::close(parentFd);
    }

    void notePagesAt(int parentFd, const QByteArray &name, const QString &shown, int depth, QStringList &list)
    {
        if (depth > 4096)
            return;
        const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        QStringList pages;
        QList<QByteArray> subfolders;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray entryName(entry->d_name);
            if (entryName == "." || entryName == "..")
                continue;
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const QString decoded = shownName(entryName);
            if (S_ISDIR(st.st_mode)) {
                if (!m_outputNames.contains(decoded))
                    subfolders.append(entryName);
            } else if (isPageName(decoded, PageNameSource::Found)) {
                pages.append(decoded);
            }
        }
        for (const QString &page : sorted(pages))
            list.append(JoinPath(page, shown));
        std::sort(subfolders.begin(), subfolders.end());
        for (const QByteArray &sub : subfolders)
            notePagesAt(::dirfd(dir), sub, JoinPath(shownName(sub), shown), depth + 1, list);
        ::closedir(dir);
    }
#endif

    static QString key(const QString &folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

    QStringList m_outputNames;
    QString m_currentOutput;
    PageTreeNotes *m_notes;
    QList<PageFolder> m_folders;
    QHash<QString, qsizetype> m_index;
    QHash<QString, QSet<QString>> m_pagesSeen;
    QSet<QString> m_outputsSeen;
};

} // namespace

QList<PageFolder> collectPages(const QStringList &paths, const QString &outputDirName, PageTreeNotes *notes)
{
    Collector collector(outputDirName, notes);
    for (const QString &path : paths)
        collector.addPath(path);
    return collector.folders();
}

} // namespace sorvane
