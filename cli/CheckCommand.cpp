/*
 * Checks the image sizes in pages and prints the findings as text lines, GitHub workflow commands,
 * JSON or SARIF. checkCommand settles which kinds of finding fail, then sends those from standard
 * input, from names that are not pages and from the pages themselves through one lambda, which
 * counts each, updates the status flags and hands it to the chosen format. SARIF results are held
 * to the end, while the other formats print as they go. Each format needs its closing step after
 * the last finding, or its output is incomplete.
 */
#include "Commands.h"

#include "CliFlags.h"
#include "CliOptions.h"
#include "CliTexts.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/PageEncoding.h"
#include "analyze/PageName.h"
#include "analyze/PageTree.h"
#include "analyze/SizeCheck.h"

#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/ImageProbe.h"
#include "core/QtJapanese.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sorvane::cli {

namespace {

// Fixes both the size of the counter array in checkCommand and the order of the summary. Counters
// are indexed by the numeric value of the kind, so with nine entries each value must lie in 0 to
// 8. A kind added to the enumeration but not here would be missing from the summary and could
// index past the array.
constexpr std::array AllKinds = {SizeFinding::Kind::MissingSize, SizeFinding::Kind::StaleSize,
                                 SizeFinding::Kind::MissingImage, SizeFinding::Kind::UnknownImage,
                                 SizeFinding::Kind::NoIntrinsicSize, SizeFinding::Kind::SrcsetMissing,
                                 SizeFinding::Kind::SrcsetWidth, SizeFinding::Kind::SrcsetRatio,
                                 SizeFinding::Kind::Skipped};

// The pages to check: a named page as it is, a folder as the pages below it, in the order the
// analysis takes them; what collecting passed over goes to stderr, as the analysis logs it.
QStringList pagesToCheck(const QStringList &files, const JobArguments &args, const QString &outputFolderName,
                         QStringList &notPages)
{
    PageTreeNotes notes;
    QList<PageFolder> folders = collectPages(files, outputFolderName, &notes);
    // Excluding comes before the names are judged, so an excluded file is not reported as a name
    // that is no page either.
    excludePages(folders, args.excludes);
    QString passedOver;
    for (const QString &folder : notes.outputFolders)
        passedOver += AnalysisMessages::outputFolderSkipped(folder);
    for (const QString &folder : notes.unreadable)
        passedOver += AnalysisMessages::folderUnreadable(folder);
    for (const QString &folder : notes.withoutPages)
        passedOver += AnalysisMessages::folderWithoutPages(folder);
    for (const QString &page : notes.tooLong)
        passedOver += AnalysisMessages::pathTooLong(page);
    if (!passedOver.isEmpty() && !args.quiet)
        printError(passedOver.remove(u'\r').trimmed());
    QStringList pages;
    for (const PageFolder &folder : folders) {
        for (const QString &page : folder.pages) {
            // A page of the current folder keeps its bare name, so reports say "index.htm" and not
            // "./index.htm".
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

// Keeps absent and empty apart: a null string becomes JSON null, while an empty one stays "".
QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

// How a finding weighs: an error when it fails the check, else a note.
QString severity(bool fails)
{
    return fails ? u"error"_qs : u"note"_qs;
}

// Fields that do not apply are written as null and not left out, so each finding has the same
// keys. The image's size is given only for the four kinds that compare against it.
QJsonObject toJson(const SizeFinding &f, bool fails)
{
    return {
        // A name that is not UTF-8 as the text lines show it: JSON holds text only.
        {u"path"_qs, shownName(f.page)},
        {u"line"_qs, f.line},
        {u"column"_qs, f.column},
        {u"kind"_qs, kindName(f.kind)},
        {u"rule"_qs, kindName(f.kind)},
        {u"severity"_qs, severity(fails)},
        {u"message"_qs, f.message},
        {u"tag"_qs, textOrNull(f.tag)},
        {u"image"_qs, f.image.isEmpty() ? QJsonValue() : QJsonValue(f.image)},
        {u"imageSize"_qs, f.kind == SizeFinding::Kind::MissingSize || f.kind == SizeFinding::Kind::StaleSize
                 || f.kind == SizeFinding::Kind::SrcsetWidth || f.kind == SizeFinding::Kind::SrcsetRatio
             ? QJsonValue(QJsonObject{{u"width"_qs, f.imageWidth}, {u"height"_qs, f.imageHeight}})
             : QJsonValue()},
        {u"tagSize"_qs, QJsonObject{{u"width"_qs, textOrNull(f.tagWidth)}, {u"height"_qs, textOrNull(f.tagHeight)}}},
    };
}

// A path as a relative URI reference (an absolute one as a file: URI).
QString artifactUri(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Slashes stay as separators and the rest is escaped, colons included: "a:b.htm" becomes
    // "a%3Ab.htm", which cannot be read as a URI with the scheme "a".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// The JSON report written as its findings come, byte for byte as QJsonDocument indents the
// whole document: a page dense in tags has its findings printed, not held.
class JsonFindings
{
public:
    // The first finding also opens the document and its array; each later one first writes the
    // comma that ends its predecessor. Nothing closes the array until finish is called, once,
    // after the last add.
    void add(const QJsonObject &finding)
    {
        QByteArray item = m_count == 0 ? QByteArray("{\n    \"findings\": [\n") : QByteArray(",\n");
        item += indented(QJsonDocument(finding).toJson(QJsonDocument::Indented), "        ", true);
        put(item);
        ++m_count;
    }
    // A report without findings is written whole.
    void finish(const QJsonObject &summary)
    {
        if (m_count == 0) {
            put(QJsonDocument(QJsonObject{{u"version"_qs, 1}, {u"findings"_qs, QJsonArray()}, {u"summary"_qs, summary}})
                    .toJson(QJsonDocument::Indented));
            return;
        }
        // The summary and version come after the findings because QJsonObject keeps its keys
        // sorted, and the hand-written text has to match that order. The summary's first line
        // follows its key, so only its later lines are indented.
        put("\n    ],\n    \"summary\": " + indented(QJsonDocument(summary).toJson(QJsonDocument::Indented), "    ", false)
            + ",\n    \"version\": 1\n}\n");
    }

private:
    // Puts the indent after each line break, and before the first line if `firstToo` is set. The
    // final line break is dropped first, so that the caller's comma or bracket follows the closing
    // brace directly and no stray indent is left.
    static QByteArray indented(const QByteArray &json, const QByteArray &indent, bool firstToo)
    {
        QByteArray out = firstToo ? indent : QByteArray();
        const QByteArray body = json.endsWith('\n') ? json.chopped(1) : json;
        for (const char c : body) {
            out += c;
            if (c == '\n')
                out += indent;
        }
        return out;
    }
    static void put(const QByteArray &bytes)
    {
        const QByteArray out = forStdout(QString::fromUtf8(bytes));
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    }

    // Zero also means that the opening of the array has not been printed yet, which finish relies
    // on.
    qsizetype m_count = 0;
};

QJsonObject toSarif(const SizeFinding &f, bool fails)
{
    QJsonObject region{{u"startLine"_qs, f.line}, {u"startColumn"_qs, f.column}};
    if (!f.tag.isEmpty()) {
        region.insert(u"charLength"_qs, f.tag.size());
        region.insert(u"snippet"_qs, QJsonObject{{u"text"_qs, f.tag}});
    }
    // The index points into the rule list that sarifLog builds, so both must walk findingKinds()
    // in the same order. A finding of the third kind there gets index 2.
    int ruleIndex = 0;
    for (const FindingKind &kind : findingKinds()) {
        if (kindName(f.kind) == QLatin1String(kind.name))
            break;
        ++ruleIndex;
    }
    return {
        {u"ruleId"_qs, kindName(f.kind)},
        {u"ruleIndex"_qs, ruleIndex},
        {u"level"_qs, severity(fails)},
        {u"message"_qs, QJsonObject{{u"text"_qs, f.message}}},
        {u"locations"_qs, QJsonArray{QJsonObject{{u"physicalLocation"_qs,
                                                  QJsonObject{{u"artifactLocation"_qs, QJsonObject{{u"uri"_qs, artifactUri(f.page)}}},
                                                              {u"region"_qs, region}}}}}},
    };
}

// The rules carry the levels of this run: a kind in `failing` is listed as "error", the others as
// "note", in step with the level toSarif gives each result.
QJsonObject sarifLog(const QJsonArray &results, const QStringList &failing)
{
    QJsonArray rules;
    // A reader of English gets the rules in English only.
    const bool english = englishInForce();
    for (const FindingKind &kind : findingKinds()) {
        rules.append(QJsonObject{
            {u"id"_qs, QLatin1String(kind.name)},
            {u"shortDescription"_qs, QJsonObject{{u"text"_qs, QString::fromUtf8(kind.helpEn)}}},
            {u"fullDescription"_qs, QJsonObject{{u"text"_qs, QString::fromUtf8(english ? kind.helpEn : kind.helpJa)}}},
            {u"help"_qs, QJsonObject{{u"text"_qs, english ? QString::fromUtf8(kind.helpEn)
                                                          : QString(QString::fromUtf8(kind.helpJa) + u" / " + QString::fromUtf8(kind.helpEn))}}},
            {u"defaultConfiguration"_qs,
             QJsonObject{{u"level"_qs, severity(failing.contains(QLatin1String(kind.name)))}}},
        });
    }
    const QJsonObject driver{{u"name"_qs, u"sorvane-cli"_qs}, {u"version"_qs, QStringLiteral(SORVANE_VERSION)}, {u"rules"_qs, rules}};
    const QJsonObject run{{u"tool"_qs, QJsonObject{{u"driver"_qs, driver}}},
                          {u"columnKind"_qs, u"unicodeCodePoints"_qs},
                          {u"results"_qs, results}};
    return {{u"$schema"_qs, u"https://json.schemastore.org/sarif-2.1.0.json"_qs},
            {u"version"_qs, u"2.1.0"_qs},
            {u"runs"_qs, QJsonArray{run}}};
}

// A workflow command of GitHub Actions: its properties and message escaped as the runner reads them.
QString githubEscaped(QString text, bool property)
{
    // The percent sign has to go first. Done last, it would escape the escapes: a line break
    // turned into "%0A" would end up as "%250A".
    text.replace(u'%', u"%25"_qs);
    text.replace(u'\r', u"%0D"_qs);
    text.replace(u'\n', u"%0A"_qs);
    // Colons and commas separate the properties of a command, so a file "a,b.htm" must be written
    // "a%2Cb.htm". In the message they are plain text.
    if (property) {
        text.replace(u':', u"%3A"_qs);
        text.replace(u',', u"%2C"_qs);
    }
    return text;
}

// A finding that fails the check is shown as a warning, any other as a notice; the failure itself
// is told by the exit status.
QString githubLine(const SizeFinding &f, bool fails)
{
    return (fails ? u"::warning file="_qs : u"::notice file="_qs) + githubEscaped(f.page, true) + u",line="
        + QString::number(f.line) + u",col=" + QString::number(f.column) + u",title=" + kindName(f.kind) + u"::"
        + githubEscaped(kindName(f.kind) + u": " + f.message, false);
}

// Findings as lines, written as they come, so that a long check shows its progress.
class LineReport
{
public:
    // Holds lines back until more than 65,536 bytes have gathered, which spares a write per
    // finding. The rest stays in the buffer until flush is called; nothing does so on destruction.
    void add(const QString &line)
    {
        m_buffer += forStdout(line) + '\n';
        if (m_buffer.size() > (1 << 16))
            flush();
    }
    void flush()
    {
        std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), stdout);
        m_buffer.clear();
    }

private:
    QByteArray m_buffer;
};

QByteArray readStandardInput()
{
    QByteArray bytes;
    char chunk[1 << 16];
    // A count of zero ends the loop both at the end of input and on a read error, so the caller
    // has to ask ferror which it was.
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, stdin))
        bytes.append(chunk, qsizetype(got));
    return bytes;
}

SizeFinding unreadPage(const QString &path, const QString &why)
{
    SizeFinding finding{path, 1, 1, SizeFinding::Kind::Skipped, AnalysisMessages::pageNotChecked(why), {}, {}, 0, 0, {}, {}};
    finding.pageUnread = true;
    return finding;
}

} // namespace

int checkCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args, CliCommand::Check);
    if (parsed.failed())
        return usageError(u"check"_qs, parsed.error());
    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed())
        return usageError(u"check"_qs, applied.error());

    // Kinds named by the user replace the defaults, they are not added to them.
    QStringList failing;
    if (parsed->failOn) {
        failing = *parsed->failOn;
    } else {
        for (const FindingKind &kind : findingKinds()) {
            if (kind.failsByDefault)
                failing.append(QLatin1String(kind.name));
        }
    }

    SizeCheck check(options);
    std::array<int, AllKinds.size()> counts{};
    bool failed = false;
    bool unread = false;
    QJsonArray documentFindings;
    JsonFindings jsonFindings;
    LineReport lines;
    const ReportFormat format = parsed->format;
    // Changes the counters, flags and report buffers without a lock, so it must not be called from
    // two threads at once. The flags only ever go from false to true: one failing finding decides
    // the status, whatever follows it.
    const auto take = [&](const QList<SizeFinding> &findings) {
        for (const SizeFinding &finding : findings) {
            ++counts[size_t(finding.kind)];
            const bool fails = failing.contains(kindName(finding.kind));
            failed = failed || fails;
            unread = unread || finding.pageUnread;
            switch (format) {
            case ReportFormat::Text:
                lines.add(findingLine(finding));
                break;
            case ReportFormat::Github:
                lines.add(githubLine(finding, fails));
                break;
            case ReportFormat::Json:
                jsonFindings.add(toJson(finding, fails));
                break;
            case ReportFormat::Sarif:
                documentFindings.append(toSarif(finding, fails));
                break;
            }
        }
    };

    QStringList files = parsed->files;
    // A page on standard input is read once, however often "-" is named.
    if (files.removeAll(CliTexts::stdinName()) > 0) {
        const QByteArray bytes = readStandardInput();
        const PageText page = decodePage(bytes);
        // A read error is asked about first, since the bytes read before it may still decode as a
        // page. A page that decoded to text but is not ok() is checked all the same; only one
        // without text is reported as unread.
        if (std::ferror(stdin))
            take({unreadPage(CliTexts::stdinName(), QString::fromLocal8Bit(std::strerror(errno)))});
        else if (page.text.isEmpty() && !page.ok())
            take({unreadPage(CliTexts::stdinName(), page.rewritable.error())});
        else
            take(check.checkText(page.text, u"."_qs, CliTexts::stdinName()));
    }
    QStringList notPages;
    const QStringList pages = files.isEmpty() ? QStringList() : pagesToCheck(files, *parsed, strings.AnalysisOutDir, notPages);
    for (const QString &path : notPages) {
        SizeFinding finding{path, 1, 1, SizeFinding::Kind::Skipped, AnalysisMessages::notAPageName(), {}, {}, 0, 0, {}, {}};
        // What is not there is an input that cannot be read, whatever its name.
        finding.pageUnread = fileKindAt(path) == FileKind::Missing;
        take({finding});
    }
    // Findings on refused names are out already, so they precede those of the pages. Without a
    // number of jobs from the user, 0 is passed.
    check.checkPages(pages, parsed->jobs.value_or(0), take);

    QList<std::pair<QString, int>> perKind;
    // Kinds that were not found are listed too, with a count of 0.
    for (const SizeFinding::Kind kind : AllKinds)
        perKind.append({kindName(kind), counts[size_t(kind)]});
    switch (format) {
    case ReportFormat::Text:
    case ReportFormat::Github:
        if (!parsed->quiet)
            lines.add(AnalysisMessages::checkSummary(check.pagesChecked(), check.tagsChecked(), perKind));
        // Needed even when the summary is suppressed, or the last findings would stay in the
        // buffer.
        lines.flush();
        break;
    case ReportFormat::Json: {
        QJsonObject summary{{u"pages"_qs, check.pagesChecked()}, {u"tags"_qs, check.tagsChecked()}};
        for (const auto &[kind, count] : perKind)
            summary.insert(kind, count);
        jsonFindings.finish(summary);
        break;
    }
    case ReportFormat::Sarif:
        printOut(QString::fromUtf8(QJsonDocument(sarifLog(documentFindings, failing)).toJson(QJsonDocument::Indented)));
        break;
    }
    std::fflush(stdout);
    // Unread input outranks failing findings: a run with both returns 2, not 1.
    if (unread)
        return 2;
    return failed ? 1 : 0;
}

} // namespace sorvane::cli
