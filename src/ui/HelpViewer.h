#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace sorvane {

// An entry of the help file's contents or of its keyword index: the text and the anchor it
// leads to.
struct HelpEntry {
    QString text;
    QString anchor;
    int level = 0; // contents only: 0 for a chapter, 1 for a section under it
};

struct HelpIndex {
    QList<HelpEntry> contents; // from the h2 and h3 headings that carry an id
    QList<HelpEntry> keywords; // from the links of class "keyword", in the order of the file
};

HelpIndex parseHelpIndex(const QString &html);

// The program's own help window for "Sorvane.hlp", an HTML file with a contents list and a
// keyword index. It opens beside the main window and stays open until the program ends.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows the file from its start, loading it first if another or none is shown.
    void showContents(const QString &helpFile);
    // Opens the keyword search; an empty keyword lists every keyword.
    void showKeywordSearch(const QString &helpFile, const QString &keyword = {});

    const HelpIndex &index() const { return m_index; }
    QTextBrowser *page() const { return m_page; }

private:
    void ensureLoaded(const QString &helpFile);
    // The first time it opens, beside the main window, never over that window's menu bar.
    void placeBesideOwner();
    void filterKeywords(const QString &text);
    void showAnchor(const QString &anchor);
    void openItem(QListWidgetItem *item);
    void openFirstKeyword();

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_contentsList = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_keywordList = nullptr;
    QTextBrowser *m_page = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QString m_loadedFile;
    HelpIndex m_index;
    bool m_placed = false;
};

} // namespace sorvane
