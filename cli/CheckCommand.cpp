#include "Commands.h"

#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/PageName.h"
#include "analyze/PageTree.h"
#include "analyze/SizeCheck.h"

#include "core/Paths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>

namespace sorvane::cli {

namespace {

constexpr std::array AllKinds = {SizeFinding::Kind::MissingSize, SizeFinding::Kind::StaleSize,
                                 SizeFinding::Kind::MissingImage, SizeFinding::Kind::UnknownImage,
                                 SizeFinding::Kind::Skipped};

// The pages to check: a named page as it is, a folder as the pages below it, in the order the
// analysis takes them; what collecting passed over goes to stderr, as the analysis logs it.
QStringList pagesToCheck(const QStringList &files, const QString &outputFolderName, QStringList &notPages)
{
    PageTreeNotes notes;
    const QList<PageFolder> folders = collectPages(files, outputFolderName, &notes);
    QString passedOver;
    for (const QString &folder : notes.outputFolders)
        passedOver += AnalysisMessages::outputFolderSkipped(folder);
    for (const QString &folder : notes.unreadable)
        passedOver += AnalysisMessages::folderUnreadable(folder);
    for (const QString &folder : notes.withoutPages)
        passedOver += AnalysisMessages::folderWithoutPages(folder);
    for (const QString &page : notes.tooLong)
        passedOver += AnalysisMessages::pathTooLong(page);
    for (const QString &page : notes.notUtf8)
        passedOver += AnalysisMessages::nameNotUtf8(page);
    if (!passedOver.isEmpty())
        printError(passedOver.remove(u'\r').trimmed());
    QStringList pages;
    for (const PageFolder &folder : folders) {
        for (const QString &page : folder.pages) {
            const QString path = folder.folder == u"." ? page : JoinPath(page, folder.folder);
            // A file named one by one is a page by the rule the analysis applies to it, so the
            // check reports nothing the analysis would never touch.
            if (!folder.found && !isPageName(page, PageNameSource::Selected))
                notPages.append(path);
            else
                pages.append(path);
        }
    }
    return pages;
}

QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

QJsonObject toJson(const SizeFinding &f)
{
    return {
        {u"path"_qs, f.page},
        {u"line"_qs, f.line},
        {u"column"_qs, f.column},
        {u"kind"_qs, kindName(f.kind)},
        {u"message"_qs, f.message},
        {u"tag"_qs, textOrNull(f.tag)},
        {u"image"_qs, f.image.isEmpty() ? QJsonValue() : QJsonValue(f.image)},
        {u"imageSize"_qs, f.kind == SizeFinding::Kind::MissingSize || f.kind == SizeFinding::Kind::StaleSize
             ? QJsonValue(QJsonObject{{u"width"_qs, f.imageWidth}, {u"height"_qs, f.imageHeight}})
             : QJsonValue()},
        {u"tagSize"_qs, QJsonObject{{u"width"_qs, textOrNull(f.tagWidth)}, {u"height"_qs, textOrNull(f.tagHeight)}}},
    };
}

// Findings as lines, written as they come, so that a long check shows its progress.
class TextReport
{
public:
    void add(const SizeFinding &finding)
    {
        m_buffer += forStdout(findingLine(finding)) + '\n';
        if (m_buffer.size() > (1 << 16))
            flush();
    }
    void finish(const QString &summary)
    {
        m_buffer += forStdout(summary) + '\n';
        flush();
    }

private:
    void flush()
    {
        std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), stdout);
        m_buffer.clear();
    }
    QByteArray m_buffer;
};

} // namespace

int checkCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args, {.format = true, .jobs = true});
    if (parsed.failed())
        return usageError(u"check"_qs, parsed.error());
    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed())
        return usageError(u"check"_qs, applied.error());

    SizeCheck check(options);
    std::array<int, AllKinds.size()> counts{};
    QJsonArray json;
    TextReport text;
    const auto take = [&](const QList<SizeFinding> &findings) {
        for (const SizeFinding &finding : findings) {
            ++counts[size_t(finding.kind)];
            if (parsed->json)
                json.append(toJson(finding));
            else
                text.add(finding);
        }
    };
    QStringList notPages;
    const QStringList pages = pagesToCheck(parsed->files, strings.AnalysisOutDir, notPages);
    QList<SizeFinding> passedOver;
    for (const QString &path : notPages)
        passedOver.append({path, 1, 1, SizeFinding::Kind::Skipped, AnalysisMessages::notAPageName(), {}, {}, 0, 0, {}, {}});
    take(passedOver);
    check.checkPages(pages, parsed->jobs.value_or(0), take);

    QList<std::pair<QString, int>> perKind;
    for (const SizeFinding::Kind kind : AllKinds)
        perKind.append({kindName(kind), counts[size_t(kind)]});
    if (parsed->json) {
        QJsonObject summary{{u"pages"_qs, check.pagesChecked()}, {u"tags"_qs, check.tagsChecked()}};
        for (const auto &[kind, count] : perKind)
            summary.insert(kind, count);
        printOut(QString::fromUtf8(
            QJsonDocument(QJsonObject{{u"findings"_qs, json}, {u"summary"_qs, summary}}).toJson(QJsonDocument::Indented)));
    } else {
        text.finish(AnalysisMessages::checkSummary(check.pagesChecked(), check.tagsChecked(), perKind));
    }
    std::fflush(stdout);
    const bool found = std::any_of(counts.begin(), counts.end(), [](int count) { return count > 0; });
    return found ? 1 : 0;
}

} // namespace sorvane::cli
