#pragma once

#include <QString>
#include <QStringView>

namespace sorvane {

struct SrcPath;

// Where the image a tag names lies on disk, as a browser showing the page from its folder would
// find it: relative paths below the page's folder, paths from the root below the site root, both
// after the page's <base href>. A ".." never climbs above the site root, or without one above
// the top of the file system: there it stays, as at a URL's root. One object serves one run; each page starts it afresh.
class ImageLookup
{
public:
    struct Place {
        enum class Outcome {
            File,            // look at `path`
            NoSiteRoot,      // a path from the root, and no site root is set
            SiteRootMissing, // a path from the root, and the site root is no folder
            Scheme,          // a URL with a scheme (`detail`), never looked up
            OtherHost,       // "//host...", never looked up
            RemoteBase,      // the page's <base href> is such a URL
            OutsideRoot,     // the path leaves the site root
        };
        Outcome outcome = Outcome::File;
        QString path; // File: absolute, its "." and ".." taken away as in a URL
        QString detail;
    };

    // The site root as the option gives it; empty for none.
    explicit ImageLookup(const QString &siteRoot);

    void startPage(const QString &pageFolder);
    // The first <base href> of the page counts, for the tags after it; a later one changes
    // nothing (HTML, "the base element": the first with an href).
    void setBase(QStringView href);

    Place locate(const SrcPath &src) const;
    // Whether a file, every link followed, may be looked at: below the site root when there is
    // one (a folder), anywhere otherwise.
    bool allows(const QString &resolvedPath) const;

    const QString &siteRoot() const { return m_root; }

private:
    Place resolve(const QString &start, const SrcPath &src) const;
    QString floorFor(const QString &start) const;

    QString m_root;          // absolute and cleaned; empty for none
    QString m_resolvedRoot;  // links followed; empty when the root is no folder
    bool m_baseSeen = false;
    Place m_base; // File: `path` is the folder relative paths start from
    // The last page folder and its absolute path: the pages of a folder come one after another.
    QString m_pageFolder;
    QString m_absolutePageFolder;
};

} // namespace sorvane
