#include "PageTree.h"

#include "PageName.h"

#include "core/FileSystem.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <QFile>

#include <algorithm>
#include <climits>
#include <optional>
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

// A folder's entries by their own bytes: QDir would read names that are not UTF-8 as U+FFFD,
// which opens nothing. As QDir::Files | QDir::System and QDir::Dirs list them: links followed,
// and a link that leads nowhere among the files.
struct Listing {
    QStringList files;
    QStringList folders;
};

#ifdef _WIN32
// Windows names files in UTF-16, which Qt keeps as it is.
std::optional<Listing> listFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.isReadable())
        return std::nullopt;
    return Listing{sorted(dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)),
                   sorted(dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted))};
}

bool isSymLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}
#else
std::optional<Listing> listFolder(const QString &folder)
{
    DIR *dir = ::opendir(nativeName(folder).constData());
    if (!dir)
        return std::nullopt;
    Listing listing;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The listing tells a plain file from a folder; only a link, or a file system that does
        // not say, costs a look at the entry itself.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG) {
            struct stat st;
            isFolder = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        (isFolder ? listing.folders : listing.files).append(nameFromNative(name));
    }
    ::closedir(dir);
    listing.files = sorted(listing.files);
    listing.folders = sorted(listing.folders);
    return listing;
}

bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(nativeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isFolder(const QString &path)
{
    struct stat st;
    return ::stat(nativeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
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
        if (!isFolder(path)) {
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
        const std::optional<Listing> listing = listFolder(folder);
        if (!listing) {
            if (m_notes)
                m_notes->unreadable.append(folder);
            return;
        }
        // The folder's absolute path is worked out once for all its pages, not once a page.
        const QString folderKey = key(folder);
        const qsizetype folderBytes = absoluteLength(folder);
        entryFor(folder, folderKey);
        for (const QString &name : listing->files) {
            if (!isPageName(name, PageNameSource::Found))
                continue;
            if (tooLong(folderBytes, name)) {
                if (m_notes)
                    m_notes->tooLong.append(JoinPath(name, folder));
                continue;
            }
            addPage(folder, folderKey, name);
        }
        const QStringList &subfolders = listing->folders;
        // A sibling's output ("../out") is known before any sibling is walked.
        for (const QString &name : subfolders)
            noteOutputsOf(JoinPath(name, folder));
        for (const QString &name : subfolders) {
            const QString sub = QDir::cleanPath(JoinPath(name, folder));
            if (tooLongToList(sub)) {
                if (m_notes)
                    notePagesBelow(folder, name, sub);
                continue;
            }
            if (isSymLink(sub) || isOutputFolder(sub))
                continue;
            walk(sub);
        }
    }

    void noteOutputsOf(const QString &folder)
    {
        for (const QString &name : m_outputNames) {
            const QString output = canonicalOf(JoinPath(name, folder));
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
        const QString canonical = canonicalOf(folder);
        for (const QString &name : m_outputNames) {
            if (QDir::cleanPath(JoinPath(name, parent)) == QDir::cleanPath(info.absoluteFilePath()))
                return true;
            const QString output = canonicalOf(JoinPath(name, parent));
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

    PageFolder &entryFor(const QString &folder) { return entryFor(folder, key(folder)); }

    PageFolder &entryFor(const QString &folder, const QString &k)
    {
        if (const auto it = m_index.constFind(k); it != m_index.cend())
            return m_folders[*it];
        noteOutputsOf(folder);
        m_index.insert(k, m_folders.size());
        m_folders.append({folder, {}});
        return m_folders.last();
    }

    PageFolder &addPage(const QString &folder, const QString &name) { return addPage(folder, key(folder), name); }

    PageFolder &addPage(const QString &folder, const QString &folderKey, const QString &name)
    {
        PageFolder &entry = entryFor(folder, folderKey);
        QSet<QString> &seen = m_pagesSeen[folderKey];
        if (!seen.contains(name)) {
            seen.insert(name);
            entry.pages.append(name);
        }
        return entry;
    }

#ifdef _WIN32
    // Windows names files in UTF-16, which Qt keeps as it is, and the program reaches paths of any
    // length through their "\\?\" form: no name is lost and none is too long.
    static qsizetype absoluteLength(const QString &) { return 0; }
    bool tooLong(qsizetype, const QString &) const { return false; }
    static bool tooLongToList(const QString &) { return false; }
    void notePagesBelow(const QString &, const QString &, const QString &) {}
#else
    // Bytes of a path as the system takes it, counted from the root.
    static qsizetype absoluteLength(const QString &path)
    {
        return nativeName(QFileInfo(path).absoluteFilePath()).size();
    }

    // The page's path, its output's and the temporary beside it must each fit PATH_MAX with its
    // terminating zero; a temporary's name (".sv-XXXXXX") is ten bytes.
    bool tooLong(qsizetype folderBytes, const QString &name) const
    {
        const qsizetype nameBytes = std::max<qsizetype>(nativeName(name).size(), 10);
        const qsizetype output = folderBytes + 1 + nativeName(m_currentOutput).size() + 1 + nameBytes;
        return std::max(folderBytes + 1 + nameBytes, output) >= PATH_MAX;
    }

    static bool tooLongToList(const QString &folder) { return absoluteLength(folder) + 2 >= PATH_MAX; }

    // The pages below a folder too deep to name, found through file descriptors relative to its
    // parent, so that each one is counted and named in the log. Links are not followed, output
    // folders are passed over, as in the walk.
    void notePagesBelow(const QString &parent, const QString &name, const QString &shown)
    {
        const int parentFd = ::open(nativeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd < 0)
            return;
        notePagesAt(parentFd, nativeName(name), shown, 0, m_notes->tooLong);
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
            const QString decoded = nameFromNative(entryName);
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
            notePagesAt(::dirfd(dir), sub, JoinPath(nameFromNative(sub), shown), depth + 1, list);
        ::closedir(dir);
    }
#endif

    static QString key(const QString &folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

    // A path resolved as canonicalPath() does, from its folder's resolved path where that is known
    // and the name itself is no link: a walk over many folders resolves each once, not once per
    // level of every path below it.
    QString canonicalOf(const QString &path) const
    {
        if (const auto known = m_canonical.constFind(path); known != m_canonical.cend())
            return *known;
        QString resolved;
        bool done = false;
#ifndef Q_OS_WIN
        const qsizetype slash = path.lastIndexOf(u'/');
        const QStringView name = slash < 0 ? QStringView() : QStringView(path).sliced(slash + 1);
        const auto parent = slash > 0 ? m_canonical.constFind(path.left(slash)) : m_canonical.cend();
        if (parent != m_canonical.cend() && !parent->isEmpty() && !name.isEmpty() && name != u"." && name != u"..") {
            const FileKind kind = statPath(path, false).kind;
            if (kind == FileKind::Folder || kind == FileKind::Regular) {
                resolved = (*parent == u"/" ? QString() : *parent) + u'/' + name;
                done = true;
            } else if (kind == FileKind::Missing) {
                done = true;
            }
        }
#endif
        if (!done)
            resolved = canonicalPath(path);
        m_canonical.insert(path, resolved);
        return resolved;
    }

    QStringList m_outputNames;
    QString m_currentOutput;
    PageTreeNotes *m_notes;
    QList<PageFolder> m_folders;
    QHash<QString, qsizetype> m_index;
    QHash<QString, QSet<QString>> m_pagesSeen;
    QSet<QString> m_outputsSeen;
    mutable QHash<QString, QString> m_canonical;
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
