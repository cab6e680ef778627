#pragma once

#include "SizeFit.h"
#include "Srcset.h"
#include "core/ImageProbe.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane {

class OptionSet;
struct ScannedTag;
struct TagAttribute;

// The options a tag's new form depends on, read from the option set once per page.
struct DecisionRules {
    bool sizeRefresh = false; // a size as written stays while it fits the image
    bool querySize = false;   // the user is asked before a size changes
    bool quotedSize = false;  // WIDTH="..." rather than WIDTH=...
    bool force = false;       // the options' own size, ALT, BORDER and ALIGN replace the tag's
    bool fileNameAlt = false; // ALT is the image's file name rather than the options' text
    QString altAttr;
    QString borderAttr;
    QString alignAttr;
    bool keepMarkup = false;          // only the size (and loading) is written into the author's tag
    bool sizeSources = false;         // a <source> of another aspect ratio than its IMG gets a size
    std::optional<int> eagerImages;   // set when the IMG tags after that many are made lazy

    static DecisionRules from(const OptionSet &options, const QString &alignAttr);
};

// One candidate of a srcset and what its file is.
struct SrcsetImage {
    enum class Found { NotLookedUp, Missing, NotAnImage, Measured };

    SrcsetCandidate candidate;
    Found found = Found::NotLookedUp;
    ProbeResult probe;
    QString path; // the file looked up
};

// What was found of a tag's image before its tag is decided on.
struct TagImage {
    bool lookedUp = false; // false: the lookup refused it
    ProbeResult probe;     // when looked up; a kind of Unknown or EmptyFile, or no intrinsic size, gives none
    QString path;          // the file looked up
    QString fileName;      // as the SRC names it
    qsizetype indexInPage = 0; // of the tag among the page's IMG tags
    QList<SrcsetImage> srcset; // the candidates of its SRCSET, when it has one
};

// Whether a probe gives a size to write: the probe by name gives only GIF and JPG; the probe by
// content any kind, or no image at all, or an SVG a browser sizes by its container.
bool hasSize(const ProbeResult &probe);

// The size a tag with these candidates is laid out at (srcsetLayoutSize over their files).
std::optional<PixelSize> layoutSizeOf(const QList<SrcsetImage> &srcset, std::optional<PixelSize> src = {});

// The image's size as the analysis writes it: the layout size of its SRCSET's candidates when it
// has one, else the SRC's own. A kind of Unknown when there is none.
ProbeResult sizingProbe(const TagImage &image);

// What the check finds wrong with one candidate of a srcset.
struct SrcsetProblem {
    enum class Kind { Missing, Width, Ratio };

    Kind kind = Kind::Missing;
    qsizetype at = 0; // the candidate's URL in the page
    QString url;
    QString image; // the file looked up
    PixelSize file;
    int descriptorWidth = 0;
    PixelSize tagSize; // the size whose aspect ratio the candidate was held to
};

// The candidates whose file is missing, whose width descriptor is not the file's width, or whose
// aspect ratio is not `tagSize`'s within one pixel of the height.
QList<SrcsetProblem> srcsetProblems(const QList<SrcsetImage> &srcset, std::optional<PixelSize> tagSize);

// The size a tag has written, when both sides are whole numbers of pixels.
std::optional<PixelSize> writtenPixels(QStringView page, const ScannedTag &tag);

// What becomes of one IMG tag with a SRC, or with a SRCSET alone while the author's markup is
// kept (a rebuilt tag begins with a SRC such a tag has not).
struct TagDecision {
    // The new tag, or null when the tag, its attributes moved, would read otherwise than built
    // and is kept as written.
    QString newTag;
    SizeFit fit = SizeFit::Unjudged;
    bool measured = false;    // the image's size is known
    bool asWritten = false;   // the tag keeps its own WIDTH and HEIGHT
    bool asks = false;        // query mode asks about this tag before its size is changed
    std::optional<QString> fileNameAlt; // what the options' ALT becomes when it follows the file name
};

// What the analysis found for one IMG tag with a SRC: the check reports from these what the
// analysis would do, without doing it.
struct TagReport {
    // CandidatesOnly: an IMG without a SRC that is not sized, or none of whose candidates has a
    // size; its candidates' findings say what is wrong.
    enum class Lookup { NotLookedUp, Missing, NotAnImage, NoIntrinsicSize, Measured, CandidatesOnly };

    qsizetype tagStart = 0;
    qsizetype tagEnd = 0; // the '>'
    qsizetype at = 0;     // what a finding points at: the SRC (else SRCSET) value, or the size as written
    Lookup lookup = Lookup::NotLookedUp;
    QString whyNotLookedUp;
    QString image; // the file looked up
    ProbeResult probe;
    SizeFit fit = SizeFit::None;
    QString width; // as written; null when the tag has none
    QString height;
    bool source = false; // a <source>: only its srcset is reported
    QList<SrcsetProblem> srcsetProblems;
};

// The report of a tag whose image was not looked at, and why.
TagReport notLookedUpReport(QStringView page, const ScannedTag &tag, const QString &why);
// The report of a tag as decided; `whyNotLookedUp` serves when the lookup refused the image.
TagReport reportOf(QStringView page, const ScannedTag &tag, const TagImage &image, const TagDecision &decision,
                   const QString &whyNotLookedUp);

// The SRC a browser reads: the first attribute of that name, in any case.
const TagAttribute *srcOf(QStringView page, const ScannedTag &tag);
// The report of an IMG without a SRC that the analysis does not size: its tag, for the count, and
// its candidates held to the size as written, else to the size they give.
TagReport candidatesOnlyReport(QStringView page, const ScannedTag &tag, const QList<SrcsetImage> &srcset);

// Whether query mode asks about every tag, as it does without the refresh rule.
bool asksAboutEveryTag(const DecisionRules &rules);

// The size, the attributes and the text of the new tag, from the tag as written, its image and
// the rules; `update` is the answer of query mode (Yes: the size is written anew), when it asked.
// Nothing is logged, asked or changed: the caller does that with what comes back.
TagDecision decide(QStringView page, const ScannedTag &tag, const TagImage &image, const DecisionRules &rules,
                   std::optional<bool> update = std::nullopt);

// The new <source> tag, or null when it stays as written: a source in a <picture> gets the size
// of its own candidates only when their aspect ratio is not the IMG's (`imgSize`), when it has no
// size or the refresh rule finds its size stale, and only while `rules.sizeSources` is on. The
// author's tag is kept: the size goes in as the kept-markup edit writes it.
QString decideSource(QStringView page, const ScannedTag &tag, const QList<SrcsetImage> &srcset,
                     std::optional<PixelSize> imgSize, const DecisionRules &rules);

} // namespace sorvane
