/*
 * Judges a file by its name alone, with a rule for each source.
 */
#include "PageName.h"

namespace sorvane {

bool isPageName(QStringView name, PageNameSource source)
{
    if (source == PageNameSource::Selected)
        return name.contains(u".htm");
    // "a.html" does not end in ".htm", so both endings are tested.
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

} // namespace sorvane
