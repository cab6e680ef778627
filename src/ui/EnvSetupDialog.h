#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvane {

class FilePicker;
class MenuHost;

// FrmEnvSetup: the editor, the start-folder rule, the start pattern and the settings mode.
// The pattern and the mode take effect the moment they are chosen; the editor and the start
// folder only through "OK" or "即保存".
class EnvSetupDialog : public QDialog
{
    Q_OBJECT

public:
    EnvSetupDialog(MenuHost &host, FilePicker &picker, QWidget *parent = nullptr);

private:
    void buildFrames();
    void load();
    void chooseStartDir(int index);
    void chooseFileFilter(int index);
    void chooseTagVal(int index);
    void pickEditor();
    void pickStartFolder();
    void takeEntries();
    void saveOption();
    void saveAtOnce();

    MenuHost &m_host;
    FilePicker &m_picker;
    QLineEdit *m_editor = nullptr;
    QLineEdit *m_startDirText = nullptr;
    QPushButton *m_pickEditor = nullptr;
    QPushButton *m_pickFolder = nullptr;
    QButtonGroup *m_startDir = nullptr;
    QButtonGroup *m_fileFilter = nullptr;
    QButtonGroup *m_tagVal = nullptr;
};

// A picked program as a command line word: a path with spaces is quoted so that it stays one.
QString editorCommandWord(const QString &path);

} // namespace sorvane
