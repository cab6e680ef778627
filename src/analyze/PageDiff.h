#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sorvane {

struct TagSplice;
struct DryRunPage;

// A unified diff ("--- a/PATH", "+++ b/PATH", hunks with three lines of context) between a page
// and the page with the splices made, in UTF-8 with each line's own end kept, as diff and patch
// read lines: up to and including each line feed. `before` is the page text the splices index
// (the text of a page as read, without its last line break), `ending` the line break the page
// file ends with (empty when it ends without one), `lineBreak` the one a written page ends with.
// Empty when the splices change nothing.
QByteArray pageDiff(const QString &path, const QString &before, const QString &ending, const QString &lineBreak,
                    const QList<TagSplice> &splices);
// The diff of a page a dry run handed over, named `path` in its header lines.
QByteArray pageDiff(const DryRunPage &page, const QString &path);

} // namespace sorvane
