#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sorvane {

// One folder of pages: what a single analysis run covers, as if these pages were selected there.
struct PageFolder {
    QString folder;    // as it was named, cleaned ("site/a", not "site//a/")
    QStringList pages; // names without folder
    // Every page was found in a folder, so each is a page whatever the case of its name; a page
    // named one by one is judged by the run as a selected file is.
    bool found = true;

    bool operator==(const PageFolder &other) const = default;
};

// What collecting passed over, for the log.
struct PageTreeNotes {
    QStringList outputFolders; // output folders named as folders of pages
    QStringList withoutPages;  // folders named that hold no page at all
    QStringList unreadable;    // folders whose list of files could not be read
    // Pages whose path, or their output's, is longer than the system opens (PATH_MAX): each one
    // is a page that fails, not one passed over in silence.
    QStringList tooLong;
    // Pages whose names, or their folders' names, are bytes that are not UTF-8, which the program
    // cannot open by name yet: shown with those bytes escaped ("bad\\xFF.html"), each a failure.
    QStringList notUtf8;
};

// Turns pages and folders, as a user names them, into page folders.
//
// A folder stands for every page below it, subfolders included: a file whose name ends in ".htm"
// or ".html", in any case. Never the analysis output folders: neither a folder named
// `outputDirName` (nor "SorvaneOut", the name our output has when none is set) in any folder, nor
// any folder that one of those names leads to through a link, so that a second run never
// analyses the first one's output; links to folders are not followed otherwise. A named output
// folder is skipped too, and noted in `notes` when it is given, as is a named folder that holds
// no page.
// A page whose path or whose output's path would be too long for the system to open, and every
// page below a folder too deep to be listed by its path, goes to `notes.tooLong` instead.
// Anything else named (a page, or a path that is not there) is a page in its folder, whatever its
// name, and the run decides about it as it does about a selected file.
//
// The order is stable: folders in the order the arguments first reach them, each folder's tree
// in pre-order (a folder, then its subfolders), and the names within a folder sorted by their
// characters' codes. A folder reached twice keeps its first place, and a page reached twice is
// listed once.
QList<PageFolder> collectPages(const QStringList &paths, const QString &outputDirName,
                               PageTreeNotes *notes = nullptr);


} // namespace sorvane
