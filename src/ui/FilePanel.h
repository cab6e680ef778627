#pragma once

#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemWatcher;
class QTimer;
class QLabel;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStringListModel;

namespace sorvane {

class TwipsLayout;

// The frame "ファイル選択": drive box, folder list, file list with its pattern, and the button
// that selects every listed file. The three lists always agree after a change: a change that
// fails puts the list that changed back where the others still stand.
class FilePanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FilePanel(TwipsLayout &layout, QWidget *parent = nullptr);

    // The folder the folder list shows.
    QString folderPath() const { return m_folderPath; }
    // The folder of the listed files; it ends in a separator only at a root.
    QString filePath() const { return m_filePath; }
    QString pattern() const { return m_pattern; }
    QString patternText() const; // the text of CmbFileName

    // Sets the folder list's path (and through it the file list's); false when the folder
    // cannot be opened, in which case all three lists keep where they stood.
    bool setFolder(const QString &path);
    // Chooses a drive by its root; when it cannot be opened the drive box goes back.
    bool chooseDrive(const QString &root);
    void setPatternText(const QString &text);
    // Sets the file list's pattern, semicolon-separated, and lists the folder again.
    void setPattern(const QString &pattern);
    void selectAll();
    // Lists the shown folder again (a job may have made files or folders there), keeping the
    // selected files selected.
    void refresh();
    // As choosing entry `index` of CmbFileName's list.
    void choosePattern(int index);

    int entryCount() const;
    QString entryName(int index) const;
    bool isSelected(int index) const;
    QStringList drives() const;

    QListView *fileList() const { return m_fileList; }

signals:
    // The folder shown changed (the program-wide CurrentDir follows it).
    void folderChanged(const QString &path);
    // A double click in the file list, after the selection took the clicked entry.
    void fileDoubleClicked();

private:
    void buildControls(TwipsLayout &layout);
    void fillDrives();
    void showDrive(const QString &path);
    bool listFiles(const QString &path);
    void watchFolder(const QString &path);
    void showFolders();
    void onFolderActivated(QListWidgetItem *item);
    void onDriveActivated(int index);
    void onPatternActivated(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QListWidget *m_dirList = nullptr;
    QComboBox *m_drvList = nullptr;
    QComboBox *m_cmbFileName = nullptr;
    QListView *m_fileList = nullptr;
    QStringListModel *m_files = nullptr;
    QPushButton *m_selectAll = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_changeSettle = nullptr; // a burst of changes lists the folder once
    // Looked up once: each look-up of a theme icon searches every folder of the icon theme.
    QIcon m_openIcon;
    QIcon m_closedIcon;

    QString m_folderPath;
    QString m_filePath;
    QString m_pattern = ProgramWords::ImageFilter;
    QHash<QString, QString> m_lastFolderOfDrive;
    // Set while an entry is being chosen from the combo box's list (or stepped to by key or
    // wheel), so that a text that was only typed never changes the pattern.
    bool m_choosingPattern = false;
};

// The wildcard patterns of a semicolon-separated pattern text; "*.*" stands for every name.
QStringList patternList(const QString &pattern);

} // namespace sorvane
