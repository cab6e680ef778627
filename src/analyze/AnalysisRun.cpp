#include "AnalysisRun.h"

#include "AnalysisMessages.h"
#include "RewriteImgTags.h"
#include "core/ImageProbe.h"
#include "core/PageEncoding.h"
#include "core/ProgramWords.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace sorvane {

namespace {

// An encoder does its work, and moves its state on, only when its result is converted.
QByteArray encodeNow(QStringEncoder &encoder, QStringView text)
{
    return encoder.encode(text);
}

} // namespace

AnalysisRun::AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir,
                         const QString &replaceInPlace)
    : m_options(options)
    , m_host(host)
    , m_analysisOutDir(analysisOutDir)
    , m_replaceInPlace(replaceInPlace)
{
}

bool AnalysisRun::run()
{
    m_host.clearLog();
    const QStringList pages = pageList();
    const QString alignAttr = m_options.alignAttr();
    if (pages.isEmpty()) {
        message(AnalysisMessages::noPages(), Icon::None);
        return false;
    }
    const std::optional<QString> outputFolder = prepareOutputFolder();
    if (!outputFolder)
        return false;

    m_host.setProgressMaximum(int(2 * pages.size()));
    m_host.setProgressValue(0);
    m_host.setProgressCaption(AnalysisMessages::processing());
    RewriteImgTags rewrite(m_options, m_host);
    for (const QString &name : pages) {
        m_host.setProgressValue(m_host.progressValue() + 1);
        m_host.appendLog(AnalysisMessages::fileHeader(name));
        analysePage(rewrite, name, *outputFolder, alignAttr, pages.size() == 1);
        m_host.setProgressValue(m_host.progressValue() + 1);
    }
    m_host.setProgressCaption(AnalysisMessages::finished());
    return true;
}

QStringList AnalysisRun::pageList()
{
    QStringList pages;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        if (!m_host.isSelected(i))
            continue;
        const QString name = m_host.entryName(i);
        if (name.contains(u".htm")) // ".html" holds ".htm"
            pages.append(name);
        else
            m_host.appendLog(AnalysisMessages::unknownHtml(name));
    }
    return pages;
}

std::optional<QString> AnalysisRun::prepareOutputFolder()
{
    if (m_analysisOutDir.isEmpty())
        m_analysisOutDir = ProgramWords::AnalysisOutDir;
    const QString folder = JoinPath(m_analysisOutDir, m_host.folder());
    QFileInfo info(folder);
    if (!info.exists())
        QDir().mkpath(folder);
    info.refresh();
    if (!info.isDir()) {
        message(AnalysisMessages::outputNotCreated(folder), Icon::Exclamation);
        return std::nullopt;
    }
    // Writing the pages over themselves would leave no copy of them anywhere.
    if (info.canonicalFilePath() == QFileInfo(m_host.folder()).canonicalFilePath()) {
        message(AnalysisMessages::outputIsPageFolder(folder), Icon::Exclamation);
        return std::nullopt;
    }
    return folder;
}

void AnalysisRun::analysePage(RewriteImgTags &rewrite, const QString &name, const QString &outputFolder,
                              const QString &alignAttr, bool onlyPage)
{
    const QString pagePath = JoinPath(name, m_host.folder());
    if (!QFileInfo(pagePath).isFile()) {
        message(AnalysisMessages::pageMissing(name), Icon::Information);
        m_host.appendLog(AnalysisMessages::missingPageSkipped());
        return;
    }
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_host.appendLog(AnalysisMessages::unreadable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const PageText page = decodePage(bytes);
    if (!page.ok()) {
        m_host.appendLog(AnalysisMessages::notWritten(page.error));
        return;
    }
    rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    const QString rewritten = rewrite(page.text, m_host.folder(), alignAttr);
    if (onlyPage)
        m_host.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
    if (!keepsBytesOutsideTags(page, rewritten, rewrite.splices())) {
        m_host.appendLog(AnalysisMessages::bytesWouldChange());
        return;
    }
    // Written, the page must read back in the encoding it was read in, by this reader and a browser.
    if (const QString problem = readBackProblem(rewritten, page); !problem.isEmpty()) {
        m_host.appendLog(AnalysisMessages::notWritten(problem));
        return;
    }
    placePage(pagePath, JoinPath(name, outputFolder), bytes, page, rewritten);
}

void AnalysisRun::placePage(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                            const PageText &page, const QString &rewritten)
{
    Prompter &prompter = m_host.prompter();
    if (!ProgramWords::isReplaceInPlace(m_replaceInPlace)) {
        if (savePage(targetPath, rewritten, page, prompter) != SaveOutcome::Written)
            m_host.appendLog(AnalysisMessages::writeFailed(targetPath));
        return;
    }
    // A second run must not put the rewritten page over the only copy of the original.
    if (rewritten == page.text) {
        m_host.appendLog(AnalysisMessages::unchangedLeftAlone());
        return;
    }
    if (const std::optional<QString> failure = writeWholeFile(targetPath, original)) {
        m_host.appendLog(AnalysisMessages::copyFailed(*failure));
        return;
    }
    if (savePage(pagePath, rewritten, page, prompter) != SaveOutcome::Written)
        m_host.appendLog(AnalysisMessages::writeFailed(pagePath));
}

void AnalysisRun::message(const QString &text, Icon icon)
{
    m_host.prompter().ask({text, {}, Buttons::Ok, icon, Answer::Ok});
}

bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices)
{
    // These write each character on its own, so a text that is the same outside the tags is the
    // same bytes there; any other encoding may carry a state from piece to piece and is checked.
    static const QList<QByteArray> Stateless = {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
                                                "Shift_JIS", "EUC-JP"};
    if (Stateless.contains(page.encoding))
        return true;

    // Both texts go through one encoder each, piece by piece, so that each piece is written in
    // the state the whole text would put it in.
    QStringEncoder before(page.encoding.constData());
    QStringEncoder after(page.encoding.constData());
    const QStringView source(page.text);
    const QStringView target(rewritten);
    qsizetype from = 0;
    qsizetype to = 0;
    const auto samePiece = [&](qsizetype length, QStringView extra) {
        QByteArray a = before.encode(source.sliced(from, length));
        a += QByteArray(before.encode(extra));
        QByteArray b = after.encode(target.sliced(to, length));
        b += QByteArray(after.encode(extra));
        return a == b;
    };
    for (const TagSplice &splice : splices) {
        const qsizetype length = splice.sourceStart - from;
        if (length < 0 || to + length + splice.newTag.size() > target.size() || !samePiece(length, {})
            || target.sliced(to + length, splice.newTag.size()) != splice.newTag)
            return false;
        encodeNow(before, source.sliced(splice.sourceStart, splice.sourceLength));
        encodeNow(after, splice.newTag);
        from = splice.sourceStart + splice.sourceLength;
        to += length + splice.newTag.size();
    }
    const qsizetype rest = source.size() - from;
    return target.size() - to == rest && samePiece(rest, page.lineBreak) && !after.hasError() && !before.hasError();
}

} // namespace sorvane
