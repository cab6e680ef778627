/*
 * Edits the editor command, start folder, start pattern and settings mode held in the host's
 * program strings. The constructor builds the controls and connects them, then load() fills them
 * from the strings. The values travel back in two ways: the pattern and the mode are written as
 * soon as a radio button goes on, while the editor and the start folder wait for takeEntries(),
 * which both saving buttons call first. OK then closes the dialog, whereas 即保存 has the host write
 * the settings and leaves it open.
 */
#include "EnvSetupDialog.h"
#include "core/Translate.h"

#include "DialogGeometry.h"
#include "FilePicker.h"
#include "MenuHost.h"
#include "MenuTexts.h"
#include "OptionBinding.h"
#include "core/Prompter.h"
#include "settings/ProgramStrings.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sorvane {

namespace {

using ProgramWords::Current;
using ProgramWords::ImageFilter;
using ProgramWords::PageFilter;
using ProgramWords::SettingsModes;
using ProgramWords::Specific;

// The members of a control array share its name and carry their index, as on the main window.
template<typename Button>
Button *indexed(Button *button, const char16_t *name, int index)
{
    // The name alone does not single out a button, as the two CmdSelDir buttons show; it takes the
    // name together with the index property.
    button->setObjectName(QString::fromUtf16(name));
    button->setProperty(GroupIndexProperty, index);
    return button;
}

QRadioButton *radio(QButtonGroup *group, const char16_t *name, int index, const QString &caption)
{
    auto *button = indexed(new QRadioButton(caption), name, index);
    // The index is also the button's id in the group; the idToggled handlers, load() and
    // takeEntries() all go by it.
    group->addButton(button, index);
    return button;
}

QPushButton *pushButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace

// Makes a path one word of the editor command, which is split like a command line when the editor
// is started. A path with a space would otherwise fall apart into a program and an argument.
// Inside the quotes, three quotes in a row stand for a literal one, so a"b becomes "a"""b". A path
// without spaces, tabs or quotes is returned as it is.
QString editorCommandWord(const QString &path)
{
    if (!path.contains(u' ') && !path.contains(u'\t') && !path.contains(u'"'))
        return path;
    QString quoted = path;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
    return u'"' + quoted + u'"';
}

EnvSetupDialog::EnvSetupDialog(MenuHost &host, FilePicker &picker, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("FrmEnvSetup"));
    setWindowTitle(translate("EnvSetupDialog", "環境設定"));
    // The controls and their connections have to exist before load() selects anything.
    buildFrames();
    load();
}

void EnvSetupDialog::buildFrames()
{
    m_editor = new QLineEdit;
    m_editor->setObjectName(QStringLiteral("TextEditor"));
    m_editor->setMinimumWidth(280);
    m_pickEditor = indexed(new QPushButton(translate("EnvSetupDialog", "参照")), u"CmdSelDir", 0);
    auto *frame1 = new QGroupBox(translate("EnvSetupDialog", "エディタの設定"));
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *editorRow = new QHBoxLayout(frame1);
    editorRow->addWidget(m_editor, 1);
    editorRow->addWidget(m_pickEditor);

    m_startDir = new QButtonGroup(this);
    m_startDirText = new QLineEdit;
    m_startDirText->setObjectName(QStringLiteral("TextStartDir"));
    // Set by hand to match button 0, which is checked below before the handlers are connected;
    // checking it again in load() would emit nothing.
    m_startDirText->setEnabled(false);
    m_pickFolder = indexed(new QPushButton(translate("EnvSetupDialog", "参照")), u"CmdSelDir", 1);
    m_pickFolder->setEnabled(false);
    auto *frame2 = new QGroupBox(translate("EnvSetupDialog", "初期ディレクトリ"));
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *startGrid = new QGridLayout(frame2);
    startGrid->addWidget(radio(m_startDir, u"OptStartDir", 0, translate("EnvSetupDialog", "前回終了したときのディレクトリ")), 0, 0, 1, 3);
    startGrid->addWidget(radio(m_startDir, u"OptStartDir", 1, translate("EnvSetupDialog", "指定")), 1, 0);
    startGrid->addWidget(m_startDirText, 1, 1);
    startGrid->addWidget(m_pickFolder, 1, 2);
    startGrid->setColumnStretch(1, 1);
    m_startDir->button(0)->setChecked(true);

    m_fileFilter = new QButtonGroup(this);
    auto *frame3 = new QGroupBox(translate("EnvSetupDialog", "起動時ファイル形式"));
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *filterRow = new QHBoxLayout(frame3);
    filterRow->addWidget(radio(m_fileFilter, u"OptFileFilter", 0, QStringLiteral("*.gif; *.jpg")));
    filterRow->addWidget(radio(m_fileFilter, u"OptFileFilter", 1, QStringLiteral("*.htm; *.html")));
    filterRow->addStretch();
    // Checked while no handler is connected yet. With the connections made earlier, this line
    // would write ImageFilter into the host's strings before load() had read the stored pattern.
    // The same goes for the settings mode below.
    m_fileFilter->button(0)->setChecked(true);

    m_tagVal = new QButtonGroup(this);
    auto *frame4 = new QGroupBox(translate("EnvSetupDialog", "各設定値について"));
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *modeColumn = new QVBoxLayout(frame4);
    modeColumn->addWidget(radio(m_tagVal, u"OptTagVal", 0, translate("EnvSetupDialog", "規定値")));
    modeColumn->addWidget(radio(m_tagVal, u"OptTagVal", 1, translate("EnvSetupDialog", "前回終了時の状態")));
    modeColumn->addWidget(radio(m_tagVal, u"OptTagVal", 2, translate("EnvSetupDialog", "現在の設定")));
    auto *note = new QLabel(translate("EnvSetupDialog", "現在の設定にした場合は「即保存」してください。"));
    note->setObjectName(QStringLiteral("Label1"));
    modeColumn->addWidget(note);
    m_tagVal->button(0)->setChecked(true);

    auto *ok = pushButton(QStringLiteral("CmdSaveOption"), QStringLiteral("OK"));
    ok->setDefault(true);
    auto *saveNow = pushButton(QStringLiteral("CmdSaveAtOnce"), translate("EnvSetupDialog", "即保存"));
    auto *cancel = pushButton(QStringLiteral("CmdCancel"), translate("EnvSetupDialog", "キャンセル"));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton *button : {ok, saveNow, cancel}) {
        button->setMinimumWidth(88);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    for (QGroupBox *frame : {frame1, frame2, frame3, frame4})
        layout->addWidget(frame);
    layout->addLayout(buttonRow);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Programmatic selections run these too: the load relies on it.
    connect(m_startDir, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) chooseStartDir(id); });
    // Changing the choice toggles two buttons, the old one off and the new one on; testing `on`
    // keeps the handler to one call, with the new id.
    connect(m_fileFilter, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) chooseFileFilter(id); });
    connect(m_tagVal, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) chooseTagVal(id); });
    connect(m_pickEditor, &QPushButton::clicked, this, &EnvSetupDialog::pickEditor);
    connect(m_pickFolder, &QPushButton::clicked, this, &EnvSetupDialog::pickStartFolder);
    connect(ok, &QPushButton::clicked, this, &EnvSetupDialog::saveOption);
    connect(saveNow, &QPushButton::clicked, this, &EnvSetupDialog::saveAtOnce);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void EnvSetupDialog::load()
{
    const ProgramStrings &strings = m_host.strings();
    // Sized first, because centring works from the dialog's current width and height.
    adjustSize();
    centreOnScreen(this);
    m_editor->setText(strings.EditorPath);
    m_startDir->button(strings.StartDirMode == Current ? 0 : 1)->setChecked(true);
    // Any pattern other than ImageFilter selects button 1. As that is a change from button 0, the
    // handler runs and the string becomes PageFilter already on loading.
    m_fileFilter->button(strings.StartFilter == ImageFilter ? 0 : 1)->setChecked(true);
    // A mode that matches none of the three leaves button 0 checked without a toggle, so the
    // string keeps its value until the user picks another button.
    for (int index = 0; index < 3; ++index) {
        if (strings.SettingsMode == SettingsModes[index])
            m_tagVal->button(index)->setChecked(true);
    }
    m_startDirText->setText(strings.StartDir);
    // Long paths read from their start, as the user would look for them.
    m_editor->setCursorPosition(0);
    m_startDirText->setCursorPosition(0);
}

// Only the enabled state changes. A path in the box stays there when the choice goes back to
// button 0, although takeEntries() then ignores it.
void EnvSetupDialog::chooseStartDir(int index)
{
    m_startDirText->setEnabled(index == 1);
    m_pickFolder->setEnabled(index == 1);
}

void EnvSetupDialog::chooseFileFilter(int index)
{
    m_host.strings().StartFilter = index == 0 ? ImageFilter : PageFilter;
}

// The index is the button's id, so the order of the OptTagVal buttons has to match the order of
// SettingsModes; load() relies on the same pairing.
void EnvSetupDialog::chooseTagVal(int index)
{
    m_host.strings().SettingsMode = SettingsModes[index];
}

void EnvSetupDialog::pickEditor()
{
    const QString picked = m_picker.pick(this, {PickRequest::Kind::OpenFile, MenuTexts::editorPickCaption(),
                                                MenuTexts::editorFilter(), QString()});
    // An empty result means nothing was picked, and the present command stays. A picked path
    // replaces the whole text, including any arguments typed after the program.
    if (!picked.isEmpty())
        m_editor->setText(editorCommandWord(picked));
}

void EnvSetupDialog::pickStartFolder()
{
    // The picker opens at the path in the box, or at the folder the window shows when the box is
    // empty.
    const QString start = m_startDirText->text().isEmpty() ? m_host.shownFolder() : m_startDirText->text();
    const QString picked = m_picker.pick(this, {PickRequest::Kind::Folder, MenuTexts::folderPickCaption(),
                                                QString(), start});
    if (!picked.isEmpty())
        m_startDirText->setText(folderWithSeparator(picked));
}

// With button 0 the start folder comes from the host's shown folder and the text box is not read;
// with button 1 the text is taken as typed, without checking that the folder exists.
void EnvSetupDialog::takeEntries()
{
    ProgramStrings &strings = m_host.strings();
    strings.EditorPath = m_editor->text();
    if (m_startDir->checkedId() == 0) {
        strings.StartDir = m_host.shownFolder();
        strings.StartDirMode = Current;
    } else {
        strings.StartDir = m_startDirText->text();
        strings.StartDirMode = Specific;
    }
}

// The entries go into the strings and the pattern is handed to the host, but no settings file is
// written from here.
void EnvSetupDialog::saveOption()
{
    takeEntries();
    m_host.applyStartFilter(m_host.strings().StartFilter);
    accept();
}

void EnvSetupDialog::saveAtOnce()
{
    // Has to come before the save, which works from the host's strings. They keep the new entries
    // even when writing fails, and the dialog stays open either way.
    takeEntries();
    // The writer's message already names the file and the reason.
    if (const Status saved = m_host.saveSettingsNow(); saved.failed())
        m_host.prompter().ask({saved.error(), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
}

} // namespace sorvane
