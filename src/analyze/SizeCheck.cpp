/*
 * Checks the IMG and <source> tags of pages without changing them, and turns what it finds into
 * findings with a line and a column. A page file is read and decoded, then a tag reader and a line
 * cursor are set up over the same text or bytes. The walker takes the tags in page order, looks up
 * their images and passes on reports, which checkTags() turns into findings one tag at a time. A
 * run over several pages can use several threads: each has a walker of its own, while the image
 * sizes and the two atomic counters are shared. Findings still reach the caller on its own thread
 * and in page order.
 */
#include "SizeCheck.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"
#include "PageEncoding.h"
#include "TagDecision.h"
#include "TagImageFinder.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/WorkerPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace sorvane {

// Lines and columns of positions met in page order, in one pass over the text.
class LineCursor
{
public:
    explicit LineCursor(QStringView text)
        : m_text(text)
    {
        // A byte-order mark is no column of the first line.
        if (m_text.startsWith(QChar(0xFEFF)))
            m_at = 1;
    }
    // A page's bytes, positions in bytes: each character counts at its first byte.
    explicit LineCursor(Utf8Bytes bytes)
        : m_bytes(bytes.bytes())
        , m_view(bytes)
        , m_inBytes(true)
    {
        if (!bytes.encoding() && m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }

    // Counts on from where the last call stopped, so a page costs one pass however many findings
    // it has. Positions must therefore not decrease between calls: one that lies behind the cursor
    // gets the line and column already reached. A position must also lie within the text, as the
    // characters before it are read without another check.
    std::pair<int, int> at(qsizetype position)
    {
        if (m_inBytes) {
            for (; m_at < position; ++m_at) {
                const char c = m_bytes[m_at];
                if (c == '\n' || (c == '\r' && (m_at + 1 >= m_bytes.size() || m_bytes[m_at + 1] != '\n'))) {
                    ++m_line;
                    m_column = 1;
                } else if (c != '\r' && !m_view.later(m_at)) {
                    ++m_column;
                }
            }
            return {m_line, m_column};
        }
        while (m_at < position) {
            // Four characters at a time while none of them is a line break or a surrogate.
            while (position - m_at >= 4 && isPlain(m_text.sliced(m_at, 4))) {
                // The column can grow by the same four because isPlain() has ruled out line breaks
                // and surrogates, the only characters that do not count as exactly one column.
                m_at += 4;
                m_column += 4;
            }
            // The fast loop can land exactly on the position, which may be the end of the text;
            // reading a character there would go out of range.
            if (m_at >= position)
                break;
            const QChar c = m_text[m_at];
            if (c == u'\n' || (c == u'\r' && (m_at + 1 >= m_text.size() || m_text[m_at + 1] != u'\n'))) {
                ++m_line;
                m_column = 1;
            } else if (c != u'\r' && !c.isLowSurrogate()) {
                // A surrogate pair is one character to the reader, so only its first half adds a
                // column.
                ++m_column;
            }
            ++m_at;
        }
        return {m_line, m_column};
    }

private:
    // Tests four UTF-16 units at once in a 64-bit word. It may say no to a harmless character but
    // must never say yes to a line break or a surrogate; a no only sends the caller to the slower
    // path, which counts the same.
    static bool isPlain(QStringView four)
    {
        quint64 x;
        // Copying the bytes avoids reading the text through a pointer of another type or
        // alignment. All four lanes are tested alike, so byte order does not matter.
        std::memcpy(&x, four.utf16(), sizeof x);
        constexpr quint64 Ones = 0x0001000100010001ULL;
        constexpr quint64 Highs = 0x8000800080008000ULL;
        // Nonzero exactly when one of the 16-bit lanes is zero: taking 1 from a zero lane sets its
        // top bit, while ~v shows that the bit was not set before. A borrow can mark a further
        // lane falsely, but only when there is a real zero below it.
        const auto hasZero = [](quint64 v) { return (v - Ones) & ~v & Highs; };
        // XOR turns a lane equal to the line break into zero, which hasZero() then finds.
        // Surrogates start at 0xD800 and so have the top bit set; other characters from 0x8000 up
        // are turned away with them.
        return ((x & Highs) | hasZero(x ^ (Ones * u'\n')) | hasZero(x ^ (Ones * u'\r'))) == 0;
    }

    QStringView m_text;
    QByteArrayView m_bytes;
    Utf8Bytes m_view;
    bool m_inBytes = false;
    // The first position not yet counted; m_line and m_column are its place. It indexes m_bytes
    // when m_inBytes is set and m_text otherwise.
    qsizetype m_at = 0;
    int m_line = 1;
    int m_column = 1;
};

namespace {

// Gives the one finding an IMG's own lookup and size lead to, or nothing when there is none to
// report. Problems of its SRCSET are not seen here; they become findings of their own.
std::optional<SizeFinding::Kind> kindOf(const TagReport &report)
{
    using Lookup = TagReport::Lookup;
    switch (report.lookup) {
    case Lookup::NotLookedUp:
        return SizeFinding::Kind::Skipped;
    case Lookup::Missing:
        return SizeFinding::Kind::MissingImage;
    case Lookup::NotAnImage:
        return SizeFinding::Kind::UnknownImage;
    case Lookup::NoIntrinsicSize:
        // A size the author wrote is theirs to choose: nothing would change it.
        if (report.width.isNull() && report.height.isNull())
            return SizeFinding::Kind::NoIntrinsicSize;
        return std::nullopt;
    case Lookup::CandidatesOnly:
        return std::nullopt;
    // Only a measured image gets past the switch, since the size fit is judged for no other lookup
    // result.
    case Lookup::Measured:
        break;
    }
    // A tag with only one of the two sides counts as missing its size, not as stale.
    if (report.fit == SizeFit::None || report.fit == SizeFit::OneSide)
        return SizeFinding::Kind::MissingSize;
    if (isStale(report.fit))
        return SizeFinding::Kind::StaleSize;
    return std::nullopt;
}

QString messageOf(SizeFinding::Kind kind, const TagReport &report, const QString &image)
{
    using Kind = SizeFinding::Kind;
    switch (kind) {
    case Kind::MissingSize:
        return AnalysisMessages::sizeMissing(report.width.isNull(), report.height.isNull(), report.probe.width,
                                             report.probe.height);
    case Kind::StaleSize:
        return AnalysisMessages::sizeStale(report.width, report.height, report.probe.width, report.probe.height);
    case Kind::MissingImage:
        return AnalysisMessages::imageMissing(image);
    case Kind::UnknownImage:
        return AnalysisMessages::imageUnreadable(image);
    case Kind::NoIntrinsicSize:
        return AnalysisMessages::imageWithoutSize(image);
    case Kind::SrcsetMissing:
    case Kind::SrcsetWidth:
    case Kind::SrcsetRatio:
    // Skipped shares the return below the switch. The srcset kinds are listed only to complete the
    // switch: kindOf(report) does not return them, and their messages come from the overload that
    // takes a SrcsetProblem.
    case Kind::Skipped:
        break;
    }
    return AnalysisMessages::notLookedUp(report.whyNotLookedUp);
}

SizeFinding::Kind kindOf(const SrcsetProblem &problem)
{
    switch (problem.kind) {
    case SrcsetProblem::Kind::Missing:
        return SizeFinding::Kind::SrcsetMissing;
    case SrcsetProblem::Kind::Width:
        return SizeFinding::Kind::SrcsetWidth;
    case SrcsetProblem::Kind::Ratio:
        break;
    }
    return SizeFinding::Kind::SrcsetRatio;
}

QString messageOf(const SrcsetProblem &problem, const QString &image)
{
    switch (problem.kind) {
    case SrcsetProblem::Kind::Missing:
        return AnalysisMessages::srcsetMissing(problem.url, image);
    case SrcsetProblem::Kind::Width:
        return AnalysisMessages::srcsetWidth(problem.url, problem.descriptorWidth, problem.file.width);
    case SrcsetProblem::Kind::Ratio:
        break;
    }
    return AnalysisMessages::srcsetRatio(problem.url, problem.file.width, problem.file.height, problem.tagSize.width,
                                         problem.tagSize.height);
}

// Query mode never asks during a check: each tag is decided as its rules alone decide it.
DecisionRules checkRules(const OptionSet &options)
{
    DecisionRules rules = DecisionRules::from(options, options.alignAttr());
    rules.querySize = false;
    return rules;
}

} // namespace

// Each thread has its own: a finder keeps the page it is in; only the image sizes are shared.
class SizeCheck::TagWalker
{
public:
    TagWalker(const QString &siteRoot, bool allFormats, const DecisionRules &rules, ImageSizes &sizes)
        : rules(rules)
        , finder(siteRoot, allFormats, sizes)
    {
    }

    // What the analysis would do with each tag with a SRC or a SRCSET, handed on in page order as
    // each tag is read; a <source> with a SRCSET is reported for its candidates alone.
    using GiveReport = std::function<void(const TagReport &, const PageTags &)>;

    // Reads the tags in one pass. `give` is called before the reader moves on, so the callback can
    // still use the reader's text and positions for the tag in the report; it must take what it
    // needs before it returns.
    void walk(PageTags &tags, const QString &pageFolder, const GiveReport &give)
    {
        finder.startPage(pageFolder);
        qsizetype imgIndex = -1;
        while (tags.next()) {
            // A tag's positions index this text, which is asked for anew with each tag; inPage()
            // turns them into positions in the page.
            const QStringView page = tags.text();
            const ScannedTag &tag = tags.tag();
            if (tag.kind == ScannedTag::Kind::Base) {
                // The base is set when the scan reaches it, so it plays no part in the lookups of
                // tags before it. An HREF in a tag with an unclosed quote is not used.
                if (const TagAttribute *href = tag.anyCase(page, u"href"); href && !tag.openQuote)
                    finder.setBase(href->value(page));
                continue;
            }
            if (tag.kind == ScannedTag::Kind::Source) {
                if (!tag.ignored)
                    walkSource(page, tag, tags, give);
                continue;
            }
            // Counted before the ignored tags are left out, so that the index is the place among
            // all IMG tags the scan reports: with the second of three ignored, the third still
            // gets index 2.
            ++imgIndex;
            // What the author marked is theirs.
            if (tag.ignored)
                continue;
            if (!srcOf(page, tag)) {
                walkCandidatesOnly(page, tag, imgIndex, tags, give);
                continue;
            }
            const TagImageFinder::Located located = finder.locate(page, tag);
            if (located.keptAsItIs) {
                // A tag that is kept as it is yields just the reason; neither its image nor its
                // SRCSET is looked up.
                give(notLookedUpReport(page, tag, located.whyNotLookedUp), tags);
                continue;
            }
            TagImageFinder::Looked looked = finder.lookUp(located);
            // These two are filled in before decided() runs, because both decide() and the
            // candidate check work from the TagImage.
            looked.image.indexInPage = imgIndex;
            looked.image.srcset = finder.lookUpSrcset(page, tag);
            give(decided(page, tag, looked.image, looked.whyNotLookedUp), tags);
        }
    }

    // Runs the rules on one tag and turns the outcome into a report, adding the problems of the
    // SRCSET candidates when there are any.
    TagReport decided(QStringView page, const ScannedTag &tag, const TagImage &image, const QString &whyNotLookedUp)
    {
        const TagDecision decision = decide(page, tag, image, rules);
        TagReport report = reportOf(page, tag, image, decision, whyNotLookedUp);
        if (!image.srcset.isEmpty()) {
            // The candidates are held to the size as written, unless that is itself stale.
            std::optional<PixelSize> size = writtenPixels(page, tag);
            // The written size is used only if the image was measured and the size is not stale.
            // If it is stale or absent, the measured size takes its place: with a stale 400 by 300
            // on a file of 800 by 500, the candidates are held to 800 by 500. Without a
            // measurement there is no size to hold them to, even if the tag has one.
            if (!size || isStale(decision.fit) || !decision.measured)
                size = decision.measured ? std::optional<PixelSize>(PixelSize{report.probe.width, report.probe.height})
                                         : std::nullopt;
            report.srcsetProblems = srcsetProblems(image.srcset, size);
        }
        return report;
    }

    // An IMG with a SRCSET and no SRC: sized as the analysis sizes it while the author's markup is
    // kept; otherwise only its candidates are held to their files.
    void walkCandidatesOnly(QStringView page, const ScannedTag &tag, qsizetype imgIndex, const PageTags &tags,
                            const GiveReport &give)
    {
        // A tag without usable candidates gets no report at all, and so is not counted among the
        // checked tags either.
        TagImage image = finder.candidatesOnly(page, tag);
        if (image.srcset.isEmpty())
            return;
        image.indexInPage = imgIndex;
        give(rules.keepMarkup ? decided(page, tag, image, {}) : candidatesOnlyReport(page, tag, image.srcset), tags);
    }

    void walkSource(QStringView page, const ScannedTag &tag, const PageTags &tags, const GiveReport &give)
    {
        const QList<SrcsetImage> srcset = finder.lookUpSrcset(page, tag);
        if (srcset.isEmpty())
            return;
        // A <source> has no measured image of its own to fall back on, so without a written size
        // the candidates themselves supply one.
        std::optional<PixelSize> size = writtenPixels(page, tag);
        if (!size)
            size = layoutSizeOf(srcset);
        TagReport report;
        // Marks the report so that checkTags() neither counts it as an IMG tag nor derives a
        // finding from its lookup fields, which keep their defaults here.
        report.source = true;
        report.tagStart = tag.start;
        report.tagEnd = tag.end;
        report.srcsetProblems = srcsetProblems(srcset, size);
        // A <source> is reported only when something is wrong with its candidates, whereas an IMG
        // that fits is still reported so that it can be counted.
        if (!report.srcsetProblems.isEmpty())
            give(report, tags);
    }

    const DecisionRules rules;
    TagImageFinder finder;
};

QString kindName(SizeFinding::Kind kind)
{
    switch (kind) {
    case SizeFinding::Kind::MissingSize:
        return QStringLiteral("missing-size");
    case SizeFinding::Kind::StaleSize:
        return QStringLiteral("stale-size");
    case SizeFinding::Kind::MissingImage:
        return QStringLiteral("missing-image");
    case SizeFinding::Kind::UnknownImage:
        return QStringLiteral("unknown-image");
    case SizeFinding::Kind::NoIntrinsicSize:
        return QStringLiteral("no-intrinsic-size");
    case SizeFinding::Kind::SrcsetMissing:
        return QStringLiteral("srcset-missing");
    case SizeFinding::Kind::SrcsetWidth:
        return QStringLiteral("srcset-width");
    case SizeFinding::Kind::SrcsetRatio:
        return QStringLiteral("srcset-ratio");
    case SizeFinding::Kind::Skipped:
        break;
    }
    return QStringLiteral("skipped");
}

// A page that could not be read has line and column 1 and the kind Skipped, so its line starts
// like "a.html:1:1: skipped: ".
QString findingLine(const SizeFinding &finding)
{
    return finding.page + u':' + QString::number(finding.line) + u':' + QString::number(finding.column) + u": "
        + kindName(finding.kind) + u": " + finding.message;
}

// The walker is built from the members before it, so their order in the class matters: they must
// be declared ahead of m_walker. It also means that the walker is destroyed before the image sizes
// it was given.
SizeCheck::SizeCheck(const OptionSet &options)
    : m_sizes(std::make_unique<ImageSizes>())
    , m_siteRoot(options.text(Option::TxtSiteRoot))
    , m_allFormats(options.isChecked(Option::ChkAllFormats))
    , m_rules(checkRules(options))
    , m_walker(std::make_unique<TagWalker>(m_siteRoot, m_allFormats, m_rules, *m_sizes))
    , m_shownFolder(QDir::cleanPath(QDir::currentPath()))
{
}

int SizeCheck::imagesProbed() const
{
    // The sizes live as long as this object, so the number adds up over all its calls.
    return m_sizes->probes();
}

void SizeCheck::setShownFolder(const QString &folder)
{
    // shown() compares this folder with image paths as plain text, so it has to be absolute and
    // cleaned. A relative folder is resolved against the working folder at the time of this call.
    m_shownFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString SizeCheck::shown(const QString &image) const
{
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(image) ? image : QFileInfo(image).absoluteFilePath());
    // Most images lie below the folder: what follows it is the relative path, found without
    // making a folder object for each finding.
    const QString &folder = m_shownFolder;
    // The slash test keeps a folder from matching a longer name. With "/w/site" (7 characters),
    // "/w/site/img/a.png" has a slash at index 7 and gives "img/a.png", but "/w/site2/a.png" has a
    // "2" there and goes on to the slower way. The root is left out because it already ends in the
    // slash this test looks for behind the folder.
    if (folder != u"/" && path.size() > folder.size() + 1 && path.startsWith(folder) && path[folder.size()] == u'/')
        return path.sliced(folder.size() + 1);
    const QString relative = QDir(m_shownFolder).relativeFilePath(path);
    // An image outside the folder is shown by its full path, not by a chain of "../". The relative
    // path can itself come back absolute, as it does between two Windows drives.
    return relative.startsWith(u"../") || relative == u".." || QDir::isAbsolutePath(relative) ? path : relative;
}

// Defined here because the class holds unique_ptrs to TagWalker and ImageSizes, which the header
// only declares; deleting them needs the complete types.
SizeCheck::~SizeCheck() = default;

QList<SizeFinding> SizeCheck::checkPage(const QString &path)
{
    return checkPage(*m_walker, path);
}

QList<SizeFinding> SizeCheck::checkText(const QString &text, const QString &pageFolder, const QString &path)
{
    QList<SizeFinding> findings;
    checkText(*m_walker, text, pageFolder, path, [&](SizeFinding &&f) { findings.append(std::move(f)); });
    return findings;
}

// Works through the pages on the calling thread, or on a pool whose results are put back into page
// order. In both cases `take`, `pageDone` and `stop` run on the calling thread, and `stop` is
// asked only between pages.
qsizetype SizeCheck::checkPages(const QStringList &paths, int threads,
                                const std::function<void(QList<SizeFinding>)> &take,
                                const std::function<void()> &waiting, const std::function<bool()> &stop,
                                const std::function<void()> &pageDone)
{
    if (threads <= 0)
        threads = QThread::idealThreadCount();
    // There are never more threads than pages. An empty list gives 0 threads, takes the branch
    // below and returns 0 without calling anything.
    threads = int(std::min<qsizetype>(threads, paths.size()));
    if (threads <= 1) {
        constexpr qsizetype Batch = 256;
        QList<SizeFinding> batch;
        qsizetype page = 0;
        for (; page < paths.size() && !(stop && stop()); ++page) {
            checkPage(*m_walker, paths.at(page), [&](SizeFinding &&finding) {
                batch.append(std::move(finding));
                // A page with 600 findings is handed on as 256, 256 and then 88. The exchange
                // empties the batch before `take` runs.
                if (batch.size() >= Batch)
                    take(std::exchange(batch, {}));
            });
            // Hands on the rest of the page, which may be an empty list. `take` is thus called at
            // least once a page, but a page can take several calls, so its end is known only from
            // `pageDone`.
            take(std::exchange(batch, {}));
            if (pageDone)
                pageDone();
        }
        return page;
    }
    std::vector<std::unique_ptr<TagWalker>> walkers;
    // All walkers are made before a thread starts, because the threads refer to elements of this
    // vector and growing it would move them.
    for (int i = 0; i < threads; ++i)
        walkers.push_back(std::make_unique<TagWalker>(m_siteRoot, m_allFormats, m_rules, *m_sizes));

    // Pages are taken in order and their findings kept until those before them are handed on;
    // no thread runs more than a few pages ahead of the one the caller waits for.
    const qsizetype ahead = 16 * threads;
    std::mutex mutex;
    std::condition_variable room;
    std::condition_variable ready;
    // Finished pages that are not yet handed on, by page number. The limit on running ahead also
    // limits how many can pile up here when one early page is slow.
    std::map<qsizetype, QList<SizeFinding>> done;
    qsizetype nextToStart = 0;
    qsizetype nextToTake = 0;
    bool stopping = false;
    const auto work = [&](TagWalker &walker) {
        while (true) {
            qsizetype page;
            {
                std::unique_lock lock(mutex);
                // With 4 threads `ahead` is 64: while page 0 is still awaited, pages 0 to 63 may
                // be started and page 64 waits until page 0 has been taken.
                room.wait(lock, [&] {
                    return stopping || nextToStart >= paths.size() || nextToStart - nextToTake < ahead;
                });
                if (stopping || nextToStart >= paths.size())
                    return;
                page = nextToStart++;
            }
            // Runs without the lock, or the threads would check pages one after another. What they
            // share here is the image sizes and the atomic counters.
            QList<SizeFinding> findings = checkPage(walker, paths.at(page));
            std::lock_guard lock(mutex);
            // A page that finishes early wakes nobody, and nothing is lost by that: the caller
            // looks into `done` before it sleeps, so it finds the page when its turn comes.
            done.emplace(page, std::move(findings));
            // Only the caller waits for pages, and only for the next one.
            if (page == nextToTake)
                ready.notify_one();
        }
    };
    // Declared after the mutex, the conditions and the map, so it is destroyed before them.
    WorkerPool workers;
    for (const std::unique_ptr<TagWalker> &walker : walkers)
        workers.start([&work, &walker] { work(*walker); });
    constexpr auto Every = std::chrono::milliseconds(30);
    qsizetype page = 0;
    for (; page < paths.size() && !(stop && stop()); ++page) {
        QList<SizeFinding> findings;
        {
            std::unique_lock lock(mutex);
            // wait_for() returns false when the time runs out with the page still not done; the
            // loop then gives the caller a turn and waits again.
            while (!ready.wait_for(lock, Every, [&] { return done.count(page) != 0; })) {
                if (!waiting)
                    continue;
                // The lock is released around the callback so that threads can store their pages
                // however long it takes.
                lock.unlock();
                waiting();
                lock.lock();
            }
            findings = std::move(done.at(page));
            done.erase(page);
            // Moves the window on by one page, which is what lets a thread waiting for room start
            // another.
            nextToTake = page + 1;
            // One page more may be started: one thread is enough to wake.
            room.notify_one();
        }
        // Called without the lock, so the threads go on while the caller works on the findings;
        // they still stop at the limit if it is slow.
        take(std::move(findings));
        if (pageDone)
            pageDone();
    }
    {
        // Set under the mutex: otherwise a thread that has just tested the condition but is not
        // yet asleep could miss the wake-up and wait for good.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    // Several threads may be waiting for room, and each has to wake to see that there is nothing
    // left to start.
    room.notify_all();
    // The threads use this function's locals by reference, so they must be finished before it
    // returns. A page in work at a stop is still checked to its end, but its findings are dropped.
    workers.waitForAll(waiting);
    // After a stop this can be less than the rise in m_pages, which also counts pages that were
    // checked ahead and not handed on.
    return page;
}

QList<SizeFinding> SizeCheck::checkPage(TagWalker &walker, const QString &path)
{
    QList<SizeFinding> findings;
    checkPage(walker, path, [&](SizeFinding &&f) { findings.append(std::move(f)); });
    return findings;
}

void SizeCheck::checkPage(TagWalker &walker, const QString &path, const Give &give)
{
    const auto unread = [&](const QString &why) {
        ++m_pages;
        SizeFinding finding;
        finding.page = path;
        finding.line = finding.column = 1;
        finding.message = AnalysisMessages::pageNotChecked(why);
        finding.pageUnread = true;
        give(std::move(finding));
    };
    if (fileKindAt(path) != FileKind::Regular)
        return unread(AnalysisMessages::noSuchPage());
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return unread(lastFileError(path).reason());
    const PageText page = decodePage(*bytes, LargePage);
    if (page.inBytes) {
        // The view points into `bytes`, which must stay alive until checkTags() returns. The tag
        // reader and the cursor are made from the same view so that both count positions in bytes.
        const Utf8Bytes text(QByteArrayView(*bytes).first(page.bytesOfText), page);
        PageTags tags(text, ScanReport::ImgBaseAndSource);
        LineCursor cursor(text);
        return checkTags(walker, tags, cursor, QFileInfo(path).path(), path, give);
    }
    // A page the analysis would not write back can still be read for the check.
    if (page.text.isEmpty() && !page.ok())
        return unread(page.rewritable.error());
    // An empty page that decoded without an error also comes here; it counts as checked and has no
    // findings.
    checkText(walker, page.text, QFileInfo(path).path(), path, give);
}

void SizeCheck::checkText(TagWalker &walker, const QString &text, const QString &pageFolder, const QString &path,
                          const Give &give)
{
    PageTags tags(text, ScanReport::ImgBaseAndSource);
    LineCursor cursor(text);
    checkTags(walker, tags, cursor, pageFolder, path, give);
}

void SizeCheck::checkTags(TagWalker &walker, PageTags &tags, LineCursor &cursor, const QString &pageFolder,
                          const QString &path, const Give &give)
{
    ++m_pages;
    // Each tag's finding is made and handed on as the tag is read; neither the new page nor the
    // tags' reports are kept.
    walker.walk(tags, pageFolder, [&](const TagReport &report, const PageTags &at) {
        // Only reported IMG tags are counted, which leaves out ignored ones and those with neither
        // a SRC nor usable candidates.
        if (!report.source)
            ++m_tags;
        const std::optional<SizeFinding::Kind> kind = report.source ? std::nullopt : kindOf(report);
        // The tag's text is made only for a finding: a tag that fits has none.
        if (!kind && report.srcsetProblems.isEmpty())
            return;
        // tagEnd is the index of the tag's last character, hence the 1: a tag from 10 to 14 is 5
        // characters long.
        const QString tag = at.text().sliced(report.tagStart, report.tagEnd + 1 - report.tagStart).toString();
        if (kind) {
            SizeFinding finding;
            finding.page = path;
            // The cursor moves forward only, so an IMG's own finding is placed before those of its
            // candidates, and the tags come in page order.
            std::tie(finding.line, finding.column) = cursor.at(at.inPage(report.at));
            finding.kind = *kind;
            finding.tag = tag;
            // Set before the message is made, since messageOf() names the image as it is shown
            // here.
            if (report.lookup != TagReport::Lookup::NotLookedUp && !report.image.isEmpty())
                finding.image = shown(report.image);
            finding.imageWidth = report.probe.width;
            finding.imageHeight = report.probe.height;
            finding.tagWidth = report.width;
            finding.tagHeight = report.height;
            finding.message = messageOf(*kind, report, finding.image);
            give(std::move(finding));
        }
        // One finding for each bad candidate, in addition to the one above, so a single tag can
        // give several.
        for (const SrcsetProblem &problem : report.srcsetProblems) {
            SizeFinding finding;
            finding.page = path;
            std::tie(finding.line, finding.column) = cursor.at(at.inPage(problem.at));
            finding.kind = kindOf(problem);
            finding.tag = tag;
            finding.image = problem.image.isEmpty() ? QString() : shown(problem.image);
            // These are the sizes of the candidate's file, while the tag's sizes come from the
            // report and stay unset for a <source>.
            finding.imageWidth = problem.file.width;
            finding.imageHeight = problem.file.height;
            finding.tagWidth = report.width;
            finding.tagHeight = report.height;
            finding.message = messageOf(problem, finding.image);
            give(std::move(finding));
        }
    });
}

} // namespace sorvane
