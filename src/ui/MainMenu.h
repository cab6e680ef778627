#pragma once

#include "EditorLaunch.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace sorvane {

class FilePicker;
class HelpViewer;
class MenuHost;

// The main window's menu bar and every command it and the buttons of the "HTML" page carry.
class MainMenu : public QObject
{
    Q_OBJECT

public:
    explicit MainMenu(MenuHost &host, QObject *parent = nullptr);
    ~MainMenu() override;

    // Tests answer the choosers and record the started programs; neither is owned.
    void setFilePicker(FilePicker *picker);
    void setProgramStarter(ProgramStarter starter);

    HelpViewer *helpViewer() const;

public slots:
    void saveHtml();
    void saveLog();
    void exitProgram();
    void refreshEditMenu();
    void cut();
    void copy();
    void paste();
    void copyAll();
    void startEditor();
    // The editor on one page, at `line` where EditorPath has a "{line}".
    void openInEditor(const QString &path, int line);
    void showEnvSetup();
    // The folder chooser beside TxtSiteRoot.
    void pickSiteRoot();
    void helpContents();
    void helpSearch();
    void closeHelp();
    void showReadMe();
    void showAbout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QAction *addItem(QMenu *menu, const QString &name, int index, const QString &caption,
                     void (MainMenu::*command)(), const QKeySequence &shortcut = {});
    void saveBox(QPlainTextEdit *box, const QString &filter);
    QString pickSavePath(const QString &filter);
    QString helpFile() const;
    HelpViewer *ensureHelpViewer();
    FilePicker &picker();

    MenuHost &m_host;
    std::unique_ptr<FilePicker> m_ownPicker;
    FilePicker *m_picker = nullptr;
    ProgramStarter m_starter;
    QList<QAction *> m_shortcutActions;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QPointer<HelpViewer> m_helpViewer;
};

} // namespace sorvane
