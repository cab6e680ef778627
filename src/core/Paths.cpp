/*
 * Joins, splits and tidies paths, and lets file names that are not valid UTF-8 travel through
 * QString without loss. nameFromNative turns the system's bytes into such a string, and nativeName
 * turns it back just before a system call. shownName is for display only: its result no longer
 * names the file. The functions that touch the disk exist twice, over Qt on Windows and over POSIX
 * calls elsewhere.
 */
#include "Paths.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#ifndef _WIN32
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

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
    // An empty folder stays empty, since a lone separator would name the root.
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
    // "page.htm" gives "." and "page.htm", so the folder part is never empty.
    if (slash < 0)
        return {QStringLiteral("."), path};
    // Cutting at position 0 would leave an empty folder for "/page.htm"; the root keeps its slash.
    if (slash == 0)
        return {QStringLiteral("/"), path.mid(1)};
    return {path.left(slash), path.mid(slash + 1)};
}

namespace {

constexpr char16_t FirstEscape = 0xDC80;
constexpr char16_t LastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at data[i], or 0 (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF).
qsizetype utf8Length(const QByteArray &data, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // Without the lower limit, 0xED 0xA0 0x80 would pass as U+D800, a surrogate.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid, and this test keeps the reads below
    // inside the data.
    if (i + length > data.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

QString nameFromNative(const QByteArray &name)
{
    QString out;
    out.reserve(name.size());
    qsizetype plain = 0; // start of the valid run not yet decoded
    qsizetype i = 0;
    while (i < name.size()) {
        if (const qsizetype length = utf8Length(name, i)) {
            i += length;
            continue;
        }
        out += QString::fromUtf8(name.constData() + plain, i - plain);
        // ASCII bytes are always valid, so only 0x80 to 0xFF get here and the result stays within
        // U+DC80 to U+DCFF.
        out += QChar(char16_t(0xDC00 + static_cast<unsigned char>(name[i])));
        // Only one byte is given up: in 0xE3 0x81 "a" both bytes are escaped singly and the "a"
        // survives as text.
        plain = ++i;
    }
    out += QString::fromUtf8(name.constData() + plain, name.size() - plain);
    return out;
}

QByteArray nativeName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    qsizetype plain = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < FirstEscape || c > LastEscape)
            continue;
        // An escape that follows a high surrogate is that surrogate's pair, not a byte.
        if (i > 0 && name[i - 1].isHighSurrogate())
            continue;
        // The text before the escape goes out first, keeping the bytes in order.
        out += QFile::encodeName(name.mid(plain, i - plain));
        out += char(c - 0xDC00);
        plain = i + 1;
    }
    out += QFile::encodeName(name.mid(plain));
    return out;
}

QString shownName(const QString &name)
{
    // Nearly every line of a log has nothing to escape: it is handed on as it is, uncopied.
    const auto escaped = [](QChar c) { return c.unicode() >= FirstEscape && c.unicode() <= LastEscape; };
    if (std::none_of(name.cbegin(), name.cend(), escaped))
        return name;
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // U+1F480 is stored as D83D DC80; its second half lies in the escape range, but the high
        // surrogate before it keeps it as text.
        if (c >= FirstEscape && c <= LastEscape && !(i > 0 && name[i - 1].isHighSurrogate()))
            out += u"\\x" + QString::number(c - 0xDC00, 16).toUpper();
        else
            out += name[i];
    }
    return out;
}

#ifdef _WIN32
// Windows names files in UTF-16, which Qt keeps as it is.
bool makeFolders(const QString &path)
{
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString canonicalPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool removeFile(const QString &path)
{
    return QFile::remove(path);
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Callers read errno on failure, so any failed open is reported as a missing file.
        errno = ENOENT;
        return std::nullopt;
    }
    return file.readAll();
}
#else
bool makeFolders(const QString &path)
{
    // Cleaning removes doubled and trailing slashes and "." parts, so each cut below ends at a
    // real folder name.
    const QByteArray native = nativeName(QDir::cleanPath(path));
    struct stat st;
    // An existing folder succeeds at once; an empty path fails.
    if (native.isEmpty() || (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)))
        return !native.isEmpty();
    // Each folder from the top, as mkdir -p makes them.
    for (qsizetype slash = native.indexOf('/', 1); ; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        // For "a/b/c" this makes "a", "a/b" and then the whole path. Folders already there are no
        // failure.
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    // EEXIST may also have meant a plain file of that name, so the end result is checked.
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    char resolved[PATH_MAX];
    // realpath fails for a path that does not exist, which gives an empty string.
    if (!::realpath(nativeName(path).constData(), resolved))
        return {};
    return nameFromNative(QByteArray(resolved));
}

bool removeFile(const QString &path)
{
    return ::unlink(nativeName(path).constData()) == 0;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // The size is passed as 0 when fstat fails; the descriptor is closed whether or not the read
    // succeeded.
    std::optional<QByteArray> bytes = readToEnd(fd, ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0);
    ::close(fd);
    // Set after close, which could itself change errno.
    if (!bytes)
        errno = EIO;
    return bytes;
}
#endif

} // namespace sorvane
