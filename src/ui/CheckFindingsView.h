#pragma once

#include <QString>
#include <QTreeWidget>

class QPlainTextEdit;

namespace sorvane {

struct SizeFinding;

// The check's findings as a list under TextLog: page, line, kind and message, one row each. The
// list shows only while the log holds a check's lines; a job that clears the log hides it and
// TextLog has its whole height again. A double click asks for the page at the finding's line.
class CheckFindingsView : public QTreeWidget
{
    Q_OBJECT

public:
    CheckFindingsView(QPlainTextEdit &log, QWidget *page);

    // A check begins over the pages of `folder` (the findings name them relative to it).
    void begin(const QString &folder);
    void add(const SizeFinding &finding);

    // The path of the page of row `row` and the line of its finding.
    QString pagePath(int row) const;
    int line(int row) const;

signals:
    void openRequested(const QString &path, int line);

private:
    void showList(bool shown);

    QPlainTextEdit &m_log;
    QRect m_logBox;
    QString m_folder;
};

// The kind of a finding in words, with the check's own English name after it in brackets.
QString findingKindWords(int kind);

} // namespace sorvane
