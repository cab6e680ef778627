#include "ImageLookup.h"

#include "SrcPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <variant>

namespace sorvane {

namespace {

QString absoluteClean(const QString &path)
{
#ifdef Q_OS_UNIX
    // Made by hand: QFileInfo names a file in UTF-8, which loses the bytes of a name that is not.
    if (!path.isEmpty())
        return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
#endif
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The top of the file system a path lies in: "/" here, a drive ("C:/") on Windows.
QString topOf(const QString &absolute)
{
    const qsizetype slash = absolute.indexOf(u'/');
    return slash < 0 ? absolute : absolute.left(slash + 1);
}

bool isAtOrBelow(const QString &path, const QString &folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

ImageLookup::ImageLookup(const QString &siteRoot)
{
    if (siteRoot.isEmpty())
        return;
    m_root = absoluteClean(siteRoot);
    const QFileInfo info(m_root);
    if (info.isDir())
        m_resolvedRoot = info.canonicalFilePath();
}

void ImageLookup::startPage(const QString &pageFolder)
{
    m_baseSeen = false;
    if (pageFolder != m_pageFolder || m_absolutePageFolder.isEmpty()) {
        m_pageFolder = pageFolder;
        m_absolutePageFolder = absoluteClean(pageFolder);
    }
    m_base = {Place::Outcome::File, m_absolutePageFolder, {}};
}

void ImageLookup::setBase(QStringView href)
{
    if (m_baseSeen)
        return;
    m_baseSeen = true;
    const auto parsed = SrcPath::fromSrc(href, SrcPath::RootPaths::Kept);
    // A base of only a query or a fragment is the page itself.
    if (!std::holds_alternative<SrcPath>(parsed))
        return;
    SrcPath base = std::get<SrcPath>(parsed);
    // The base names a file, and relative paths start from its folder; "." and ".." name folders.
    if (base.fileName == u"." || base.fileName == u"..")
        base.folder = base.folder.isEmpty() ? base.fileName : base.folder + u'/' + base.fileName;
    base.fileName = QStringLiteral(".");
    const Place place = locate(base);
    m_base = place;
    if (place.outcome == Place::Outcome::Scheme || place.outcome == Place::Outcome::OtherHost)
        m_base.outcome = Place::Outcome::RemoteBase;
}

ImageLookup::Place ImageLookup::locate(const SrcPath &src) const
{
    using O = Place::Outcome;
    switch (src.reach) {
    case SrcPath::Reach::Scheme:
        return {O::Scheme, {}, src.scheme};
    case SrcPath::Reach::OtherHost:
        return {O::OtherHost, {}, {}};
    case SrcPath::Reach::FromRoot:
        // A base elsewhere takes the path from the root there too.
        if (m_base.outcome == O::RemoteBase)
            return m_base;
        if (m_root.isEmpty())
            return {O::NoSiteRoot, {}, {}};
        if (m_resolvedRoot.isEmpty())
            return {O::SiteRootMissing, {}, m_root};
        return resolve(m_root, src);
    case SrcPath::Reach::Relative:
        break;
    }
    if (m_base.outcome != O::File)
        return m_base;
    return resolve(m_base.path, src);
}

// The segments of the path taken one by one from `start`, as a URL's path is resolved: a ".."
// at the floor (the site root, which is the URL's root, or the top of the file system) stays
// there, as a ".." at a URL's root does.
ImageLookup::Place ImageLookup::resolve(const QString &start, const SrcPath &src) const
{
    using O = Place::Outcome;
    const QString floor = src.reach == SrcPath::Reach::FromRoot ? m_root : floorFor(start);
    QString path = start;
    const QString relative = src.folder.isEmpty() ? src.fileName : src.folder + u'/' + src.fileName;
    for (const QString &segment : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (path != floor && isAtOrBelow(path, floor))
                path = QFileInfo(path).path();
            continue;
        }
        path = path.endsWith(u'/') ? QString(path + segment) : QString(path + u'/' + segment);
    }
    // A page outside the site root may name images only below it too; said as such, since no
    // link is involved.
    if (!m_resolvedRoot.isEmpty() && !isAtOrBelow(path, m_root))
        return {O::OutsideRoot, {}, {}};
    return {O::File, path, {}};
}

// A page below the site root may not look above it; any other page not above the top. A site
// root that is no folder confines nothing: paths from the root are skipped, the others looked
// up as without one.
QString ImageLookup::floorFor(const QString &start) const
{
    if (!m_resolvedRoot.isEmpty() && isAtOrBelow(start, m_root))
        return m_root;
    return topOf(start);
}

bool ImageLookup::allows(const QString &resolvedPath) const
{
    return m_resolvedRoot.isEmpty() || isAtOrBelow(resolvedPath, m_resolvedRoot);
}

} // namespace sorvane
