#pragma once

#include "analyze/PageTree.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QTextEdit;

namespace sorvane {

class JobHost;
class OptionSet;
struct ProgramStrings;

// One page the analysis would change: its name below the shown folder and its diff.
struct PageChange {
    QString page;
    QByteArray diff;
};

// "変更の確認": the analysis run without writing, over the pages HTML解析 would take (the
// selection, or the pages of the subfolders), its diff per page shown before the user decides.
// Questions a run would ask (query mode, the sub-folder question) take their default answers
// here, and the log and the result box are left as they are.
class ChangePreview
{
public:
    ChangePreview(OptionSet &options, JobHost &host, const ProgramStrings &strings, QList<PageFolder> subFolders);

    // Runs the analysis without writing; false when it ended early (its message was shown).
    bool collect();
    // Shows the changes; true when the user chose to run the analysis.
    bool ask(QWidget *parent);

    const QList<PageChange> &changes() const { return m_changes; }
    int unchanged() const { return m_unchanged; }
    int failed() const { return m_failed; }

private:
    OptionSet &m_options;
    JobHost &m_host;
    const ProgramStrings &m_strings;
    QList<PageFolder> m_subFolders;
    QList<PageChange> m_changes;
    int m_unchanged = 0;
    int m_failed = 0;
};

// The dialog of the preview: the pages that would change, the diff of the chosen one coloured
// (added lines green, removed red, hunk headers blue), and the choice to run or not.
class ChangePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    ChangePreviewDialog(const QList<PageChange> &changes, const QString &summary, QWidget *parent = nullptr);

    // The diff as rich text, each line coloured by its first character.
    static QString diffHtml(const QByteArray &diff);

private:
    void showPage(int row);

    const QList<PageChange> &m_changes;
    QListWidget *m_pages = nullptr;
    QTextEdit *m_diff = nullptr;
};

} // namespace sorvane
