#include "ChangePreview.h"
#include "core/Translate.h"

#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/PageDiff.h"
#include "analyze/PageFolderRuns.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"
#include "core/ProgramWords.h"
#include "settings/ProgramStrings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace sorvane {

namespace {

// Messages still reach the user; a question takes its default button, as the preview must not
// ask what the real run will ask again.
class DefaultAnswers : public Prompter
{
public:
    explicit DefaultAnswers(Prompter &messages)
        : m_messages(messages)
    {
    }

    // A prompt with just an OK button is a message and is shown through the window's own prompter.
    // With any other set of buttons the prompt is a question: it returns its defaultButton at once
    // and the user never sees it.
    Answer ask(const Prompt &prompt) override
    {
        return prompt.buttons == Buttons::Ok ? m_messages.ask(prompt) : prompt.defaultButton;
    }

private:
    Prompter &m_messages;
};

// The window's selection and progress; its log and result box stay as they were.
class PreviewHost : public JobHost
{
public:
    // Keeps references to the window and to its prompter, so both have to outlive this host;
    // collect() holds it as a local for the length of one run.
    explicit PreviewHost(JobHost &window)
        : m_window(window)
        , m_answers(window.prompter())
    {
    }

    QString folder() const override { return m_window.folder(); }
    int entryCount() const override { return m_window.entryCount(); }
    QString entryName(int index) const override { return m_window.entryName(index); }
    bool isSelected(int index) const override { return m_window.isSelected(index); }
    void clearLog() override {}
    void appendLog(const QString &) override {}
    // What the run hands to setResultText() is dropped, so reading it back gives an empty text,
    // and showsResultText() tells the run that no result box is in view.
    QString resultText() const override { return {}; }
    void setResultText(const QString &) override {}
    bool showsResultText() const override { return false; }
    void setProgressMaximum(int maximum) override { m_window.setProgressMaximum(maximum); }
    void setProgressValue(int value) override { m_window.setProgressValue(value); }
    int progressValue() const override { return m_window.progressValue(); }
    void setProgressCaption(const QString &caption) override { m_window.setProgressCaption(caption); }
    // Hands out the filtering prompter instead of the window's; this is how the questions of a run
    // come to be answered without the user.
    Prompter &prompter() override { return m_answers; }
    void waitingForWork() override { m_window.waitingForWork(); }
    bool cancelRequested() const override { return m_window.cancelRequested(); }

private:
    JobHost &m_window;
    DefaultAnswers m_answers;
};

// Escaping has to come before the spaces are replaced, or the ampersand of each "&nbsp;" would
// itself be escaped and show as text. "a < b" first becomes "a &lt; b" and then
// "a&nbsp;&lt;&nbsp;b".
QString escaped(const QString &line)
{
    return line.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
}

} // namespace

ChangePreview::ChangePreview(OptionSet &options, JobHost &host, const ProgramStrings &strings,
                             QList<PageFolder> subFolders)
    : m_options(options)
    , m_host(host)
    , m_strings(strings)
    , m_subFolders(std::move(subFolders))
{
}

// Meant for one call per object: the changes and the unchanged count add up from page to page and
// are not reset at the start.
bool ChangePreview::collect()
{
    PreviewHost host(m_host);
    const QDir shown(m_host.folder());
    // Called once for each page the run reports. Pages are named relative to the shown folder, so
    // /site/sub/a.htm under /site is listed as "sub/a.htm", and the same name goes into the diff.
    // An empty diff means the page would stay as it is.
    const DryRunSink sink = [&](const DryRunPage &page) {
        const QString name = shown.relativeFilePath(page.path);
        QByteArray diff = pageDiff(page, name);
        if (diff.isEmpty())
            ++m_unchanged;
        else
            m_changes.append({name, std::move(diff)});
    };
    // The run may set an empty output folder name to its default; the preview changes nothing.
    QString outDir = m_strings.AnalysisOutDir;
    if (!m_subFolders.isEmpty()) {
        const PageFolderOutcome outcome =
            analysePageFolders(m_options, host, m_subFolders, outDir, m_strings.ReplaceInPlace, sink);
        m_failed = outcome.tally.failed;
        // With subfolders, a run that did not finish still counts as collected once it has found a
        // change; the run over the selection below has to finish.
        return outcome.result.finished() || !m_changes.isEmpty();
    }
    AnalysisRun run(m_options, host, outDir, m_strings.ReplaceInPlace);
    // Has to be set before run(), as it is what makes the run report its pages to the sink.
    run.setDryRun(sink);
    const bool wentToEnd = run.run().finished();
    m_failed = run.tally().failed;
    return wentToEnd;
}

bool ChangePreview::ask(QWidget *parent)
{
    QString summary = AnalysisMessages::dryRunSummary(int(m_changes.size()), m_unchanged, m_failed);
    if (ProgramWords::isReplaceInPlace(m_strings.ReplaceInPlace)) {
        // An empty folder name stands for the default one, so the note names a folder in either
        // case.
        const QString outDir = m_strings.AnalysisOutDir.isEmpty() ? ProgramWords::AnalysisOutDir : m_strings.AnalysisOutDir;
        summary += u'\n' + AnalysisMessages::replacingNote(outDir);
    }
    ChangePreviewDialog dialog(m_changes, summary, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Keeps a reference to `changes`, not a copy, because showPage() reads the diffs later; the list
// has to outlive the dialog and stay unchanged while it is open.
ChangePreviewDialog::ChangePreviewDialog(const QList<PageChange> &changes, const QString &summary, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_changes(changes)
{
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(translate("ChangePreview", "変更の確認"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(summary, this);
    note->setObjectName(QStringLiteral("LblPreviewSummary"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *panes = new QHBoxLayout;
    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("LstPreviewPages"));
    for (const PageChange &change : changes)
        m_pages->addItem(change.page);
    m_pages->setMaximumWidth(220);
    panes->addWidget(m_pages);
    m_diff = new QTextEdit(this);
    m_diff->setObjectName(QStringLiteral("TxtPreviewDiff"));
    m_diff->setReadOnly(true);
    m_diff->setLineWrapMode(QTextEdit::NoWrap);
    if (changes.isEmpty())
        m_diff->setPlainText(translate("ChangePreview", "HTML解析で変わるページはありません。"));
    panes->addWidget(m_diff, 1);
    layout->addLayout(panes, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *run = buttons->addButton(translate("ChangePreview", "HTML解析を実行(&R)"), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("CmdPreviewRun"));
    QPushButton *stop = buttons->addButton(translate("ChangePreview", "キャンセル"), QDialogButtonBox::RejectRole);
    stop->setObjectName(QStringLiteral("CmdPreviewCancel"));
    // Nothing to write: Enter closes the preview rather than running.
    (changes.isEmpty() ? stop : run)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected before the first row is chosen, so that choosing it already fills the diff pane.
    connect(m_pages, &QListWidget::currentRowChanged, this, &ChangePreviewDialog::showPage);
    if (!changes.isEmpty())
        m_pages->setCurrentRow(0);
    resize(820, 520);
}

void ChangePreviewDialog::showPage(int row)
{
    // The row is -1 when the list has no current item; the pane then keeps its text.
    if (row < 0 || row >= m_changes.size())
        return;
    m_diff->setHtml(diffHtml(m_changes.at(row).diff));
}

QString ChangePreviewDialog::diffHtml(const QByteArray &diff)
{
    QString html = QStringLiteral("<pre style=\"font-family: monospace;\">");
    const QStringList lines = QString::fromUtf8(diff).split(u'\n');
    for (QString line : lines) {
        // Pages with CR LF line ends leave a CR at the end of each diff line after the split at
        // "\n".
        while (line.endsWith(u'\r'))
            line.chop(1);
        QString colour;
        // The file headers are tested first, since "+++" and "---" would otherwise match the
        // single "+" and "-" below. The weight travels inside the colour string: the style becomes
        // "color: #000000; font-weight: bold".
        if (line.startsWith(u"+++") || line.startsWith(u"---"))
            colour = QStringLiteral("#000000; font-weight: bold");
        else if (line.startsWith(u"@@"))
            colour = QStringLiteral("#1f4fbf");
        else if (line.startsWith(u'+'))
            colour = QStringLiteral("#107010");
        else if (line.startsWith(u'-'))
            colour = QStringLiteral("#b01010");
        html += colour.isEmpty() ? escaped(line) : u"<span style=\"color: " + colour + u"\">" + escaped(line) + u"</span>";
        html += u'\n';
    }
    return html + u"</pre>";
}

} // namespace sorvane
