#pragma once

#include <QStringView>

namespace sorvane {

// Where a file's name comes from decides how it is read as a page's name.
enum class PageNameSource {
    // Picked by the user, in the window's list or on the command line: a name that holds ".htm",
    // in exactly that case and anywhere in it (".html" holds it, and so does "notes.htm.txt").
    Selected,
    // Found in a folder that stands for the pages below it: a name that ends in ".htm" or
    // ".html", in any case.
    Found,
};

// Whether a file is a page, the one rule for the window, the command line, the analysis and the
// check.
bool isPageName(QStringView name, PageNameSource source);

} // namespace sorvane
