#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace sorvane {

class PageDiffStream;
struct PageText;

// One tag the rewrite replaced: where it stood in the page text, and what stands there now.
struct TagSplice {
    qsizetype sourceStart = 0;
    qsizetype sourceLength = 0;
    QString newTag;
};

// What became of the pages of a run.
struct AnalysisTally {
    int written = 0;   // rewritten into the output folder, or replaced
    int unchanged = 0; // nothing to change, so the page and its copy were left alone
    int failed = 0;    // not written, not replaced, or skipped for an error
    QString firstWritten; // the path of the first page written, for the window to open

    AnalysisTally &operator+=(const AnalysisTally &other)
    {
        written += other.written;
        unchanged += other.unchanged;
        failed += other.failed;
        if (firstWritten.isEmpty())
            firstWritten = other.firstWritten;
        return *this;
    }
};

// A page as a run that writes nothing leaves it: the diff of what the run would write, made as
// its tags were rebuilt.
struct DryRunPage {
    QString path;
    const PageDiffStream &diff;
    // Replacing, a page with no tag to change is left as it is, line break or none; into the
    // output folder it is written all the same, with the line break a page without one gets.
    bool leftAlone = false;
};

// Where a run that writes nothing hands each page it would place.
using DryRunSink = std::function<void(const DryRunPage &)>;

} // namespace sorvane
