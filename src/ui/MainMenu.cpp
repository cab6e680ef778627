/*
 * Builds the main window's menu bar and carries out its commands on what the MenuHost lends: the
 * window, the HTML and log boxes, the options, the strings and the prompter. build() runs once
 * from the constructor and gathers the entries with keys in m_shortcutActions, which eventFilter
 * reads to claim those keys from the focused widget. Saving leads from the chooser through the
 * box's text to SaveTextFile, and the editor commands from EditorPath to m_starter. Chooser and
 * starter can be replaced from outside, and the help window is made when it is first asked for.
 */
#include "MainMenu.h"

#include "BoxText.h"

#include "AboutDialog.h"
#include "EnvSetupDialog.h"
#include "FilePicker.h"
#include "HelpViewer.h"
#include "MenuHost.h"
#include "MenuTexts.h"
#include "OptionBinding.h"
#include "analyze/PageEncoding.h"
#include "core/Paths.h"
#include "core/OptionSet.h"
#include "core/Prompter.h"
#include "core/TextFile.h"
#include "settings/ProgramStrings.h"
#include "settings/ReadMe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTextBlock>

namespace sorvane {

namespace {

// A page's <meta> charset counts within its first kilobyte, as a browser looks for it.
constexpr qsizetype MetaSearchLength = 1024;

// Cleared first, so an empty text leaves the clipboard empty and not with what it held before.
void putOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!text.isEmpty())
        clipboard->setText(text);
}

} // namespace

// The host is kept by reference and must outlive the menu, and its window must already exist, as
// build() adds to it. m_picker takes its value from m_ownPicker, so m_ownPicker has to stay
// declared before it.
MainMenu::MainMenu(MenuHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_ownPicker(std::make_unique<DialogFilePicker>())
    , m_picker(m_ownPicker.get())
    , m_starter(detachedStarter())
{
    build();
    // The menu's keys win over the text boxes' own (Ctrl+C copies from TextHTML wherever the
    // focus is, Ctrl+A starts the analysis).
    qApp->installEventFilter(this);
}

// The viewer is a child of the host's window, not of this object. If the window went first, the
// QPointer is null and nothing is deleted twice.
MainMenu::~MainMenu()
{
    if (m_helpViewer)
        delete m_helpViewer.data();
}

// Null brings back the built-in chooser, so m_picker always points to one and picker() may
// dereference it.
void MainMenu::setFilePicker(FilePicker *picker)
{
    m_picker = picker ? picker : m_ownPicker.get();
}

void MainMenu::setProgramStarter(ProgramStarter starter)
{
    m_starter = std::move(starter);
}

HelpViewer *MainMenu::helpViewer() const
{
    return m_helpViewer;
}

FilePicker &MainMenu::picker()
{
    return *m_picker;
}

// The menu owns the action. A null command means that the caller connects the action itself; a
// non-empty shortcut also enters it in m_shortcutActions, without which eventFilter would leave
// the key to the text boxes.
QAction *MainMenu::addItem(QMenu *menu, const QString &name, int index, const QString &caption,
                           void (MainMenu::*command)(), const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    // Entries of one menu share its array's name and carry their index, as control arrays do.
    action->setObjectName(name);
    action->setProperty(GroupIndexProperty, index);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        m_shortcutActions.append(action);
    }
    if (command)
        connect(action, &QAction::triggered, this, command);
    return action;
}

// The order of the calls is the order on screen, and the index passed with each entry is its place
// in its own menu.
void MainMenu::build()
{
    QMenuBar *bar = m_host.window()->menuBar();
    const auto menu = [bar](const QString &name, const QString &caption) {
        QMenu *entry = bar->addMenu(caption);
        entry->setObjectName(name);
        return entry;
    };
    const QString fileItem = QStringLiteral("menuFileItem");
    const QString editItem = QStringLiteral("menuEditItem");
    const QString actionItem = QStringLiteral("menuActionItem");
    const QString helpItem = QStringLiteral("menuHelpItem");

    QMenu *file = menu(QStringLiteral("menuFile"), QStringLiteral("ファイル(&F)"));
    addItem(file, fileItem, 0, QStringLiteral("HTMLファイルの保存(&S)"), &MainMenu::saveHtml, QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(file, fileItem, 1, QStringLiteral("ログファイルの保存(&L)"), &MainMenu::saveLog);
    addItem(file, fileItem, 2, QStringLiteral("終了(&X)"), &MainMenu::exitProgram);

    QMenu *edit = menu(QStringLiteral("menuEdit"), QStringLiteral("HTML編集(&E)"));
    // Cut and copy are kept as members because refreshEditMenu switches them as the menu opens.
    m_cut = addItem(edit, editItem, 0, QStringLiteral("切り取り(&W)"), &MainMenu::cut, QKeySequence(Qt::CTRL | Qt::Key_W));
    m_copy = addItem(edit, editItem, 1, QStringLiteral("コピー(&C)"), &MainMenu::copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, editItem, 2, QStringLiteral("張り付け(&P)"), &MainMenu::paste, QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(edit, editItem, 3, QStringLiteral("エディタの起動"), &MainMenu::startEditor, QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(edit, &QMenu::aboutToShow, this, &MainMenu::refreshEditMenu);

    QMenu *action = menu(QStringLiteral("menuAction"), QStringLiteral("動作(&M)"));
    // addItem connects only to methods of this class. The runs belong to the host, so these
    // entries pass no command and are connected through lambdas.
    QAction *output = addItem(action, actionItem, 0, QStringLiteral("HTML 出力(&O)"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(output, &QAction::triggered, this, [this] { m_host.runOutput(); });
    QAction *analysis = addItem(action, actionItem, 1, QStringLiteral("HTML解析(&K)"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(analysis, &QAction::triggered, this, [this] { m_host.runAnalysis(); });
    // Ctrl+T: no key the menus have always had, and no access key of the window's.
    QAction *check = addItem(action, actionItem, 2, QStringLiteral("HTML検査(&C)"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(check, &QAction::triggered, this, [this] { m_host.runCheck(); });
    QAction *preview = addItem(action, actionItem, 3, QStringLiteral("変更の確認(&V)..."), nullptr);
    connect(preview, &QAction::triggered, this, [this] { m_host.previewAnalysis(); });
    QAction *restore = addItem(action, actionItem, 4, QStringLiteral("元に戻す(&U)"), nullptr);
    connect(restore, &QAction::triggered, this, [this] { m_host.runRestore(); });

    // Stands on the bar itself with no menu below it, so a click on it opens the dialog at once.
    QAction *env = bar->addAction(QStringLiteral("環境設定(&S)"));
    env->setObjectName(QStringLiteral("menuEnv"));
    connect(env, &QAction::triggered, this, &MainMenu::showEnvSetup);

    QMenu *help = menu(QStringLiteral("menuHelp"), QStringLiteral("ヘルプ(&H)"));
    addItem(help, helpItem, 0, QStringLiteral("目次(&C)..."), &MainMenu::helpContents);
    addItem(help, helpItem, 1, QStringLiteral("ﾄﾋﾟｯｸの検索(&S)..."), &MainMenu::helpSearch);
    addItem(help, helpItem, 2, QStringLiteral("Read Meをﾛｸﾞｳｲﾝﾄﾞｳに開く"), &MainMenu::showReadMe);
    // The separator takes index 3 of the help group, which is why the entry after it is numbered
    // 4.
    QAction *separator = help->addSeparator();
    separator->setObjectName(helpItem);
    separator->setProperty(GroupIndexProperty, 3);
    addItem(help, helpItem, 4, QStringLiteral("バージョン情報(&A)"), &MainMenu::showAbout);

    // A shortcut lives in the window, so it works while its menu is closed.
    for (QAction *shortcutAction : std::as_const(m_shortcutActions)) {
        shortcutAction->setShortcutContext(Qt::WindowShortcut);
        m_host.window()->addAction(shortcutAction);
    }
}

// Qt sends ShortcutOverride to the focused widget before it looks for a shortcut, and a widget
// that accepts it keeps the key. Returning true on an ignored event hides it from the widget, so
// the menu gets the key. The filter sits on the application and sees the events of all objects,
// hence the early returns; the window test leaves dialogs and the help window their own keys.
bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_host.window())
        return false;
    // Holds key and modifiers together, so Ctrl+Shift+S does not match Ctrl+S. A disabled entry
    // does not match either, and its key goes on to the widget.
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *action : std::as_const(m_shortcutActions)) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            event->ignore(); // not taken by the widget: the menu's shortcut runs
            return true;
        }
    }
    return false;
}

// Chooses the encoding in steps: the one declared near the top of the text, else the one the
// analysed page was read in, else UTF-8. If the text cannot be written in the result, the whole
// page goes out as UTF-8 and the user is told.
void MainMenu::saveHtml()
{
    const QString path = pickSavePath(MenuTexts::htmlSaveFilter());
    if (path.isEmpty())
        return;
    // An analysed page is saved with its own line ends (an LF page stays LF); anything else CR LF.
    const QString ownBreak = m_host.htmlPageLineBreak();
    const QString lineBreak = ownBreak.isEmpty() ? QStringLiteral("\r\n") : ownBreak;
    const QString text = boxText(m_host.htmlBox()).replace(u'\n', lineBreak);
    // A page says in its <meta> how it is to be read, and an analysed page was read in its own
    // encoding: writing either as UTF-8 would turn its Japanese into mojibake.
    QString head = text.left(MetaSearchLength);
    const bool declares = head.contains(u"charset", Qt::CaseInsensitive);
    // The declaration is ASCII; the characters around it only need to keep their places.
    for (QChar &c : head) {
        if (c.unicode() > 0x7F)
            c = u'?';
    }
    // The text's own declaration wins over the encoding of the page on disk, because a reader of
    // the saved file will follow the declaration. The host's answer is empty when the box holds no
    // analysed page.
    QByteArray encoding = declares ? detectPageEncoding(head.toLatin1()) : m_host.htmlPageEncoding();
    if (encoding.isEmpty())
        encoding = QByteArrayLiteral("UTF-8");
    QStringEncoder encoder(encoding.constData());
    // hasError() tells something only after encoding, so the text is encoded once as a trial and
    // the result dropped. Kana in a page declared as ISO-8859-1 set the error and make fits false.
    // An encoding Qt does not know fails isValid() first and is not tried.
    const bool fits = encoder.isValid() && (void(QByteArray(encoder.encode(text))), !encoder.hasError());
    const SaveOutcome outcome =
        SaveTextFile(path, text, QStringLiteral("Check"), m_host.prompter(), fits ? encoding : QByteArrayLiteral("UTF-8"),
                     lineBreak);
    // Said only when the file was written; after any other outcome there is no file in another
    // encoding to explain.
    if (!fits && outcome == SaveOutcome::Written)
        m_host.prompter().ask({MenuTexts::savedAsUtf8(QString::fromLatin1(encoding)), {}, Buttons::Ok,
                               Icon::Information, Answer::Ok});
}

void MainMenu::saveLog()
{
    saveBox(m_host.logBox(), MenuTexts::logSaveFilter());
}

// Both save commands start in the folder the main window shows, and an empty result means that the
// chooser was cancelled.
QString MainMenu::pickSavePath(const QString &filter)
{
    return picker().pick(m_host.window(), {PickRequest::Kind::SaveFile, MenuTexts::saveCaption(), filter,
                                           m_host.shownFolder()});
}

void MainMenu::saveBox(QPlainTextEdit *box, const QString &filter)
{
    const QString path = pickSavePath(filter);
    if (path.isEmpty())
        return;
    SaveTextFile(path, crLfText(*box), QStringLiteral("Check"), m_host.prompter());
}

// Ends in the window's close(), so leaving by the menu passes through the same closeEvent as the
// title bar's button.
void MainMenu::exitProgram()
{
    m_host.shutDown();
}

void MainMenu::refreshEditMenu()
{
    const bool selected = m_host.htmlBox()->textCursor().hasSelection();
    m_cut->setEnabled(selected);
    m_copy->setEnabled(selected);
}

// The text goes to the clipboard before it is removed. textCursor() returns a copy, so the changed
// cursor has to be set back on the box.
void MainMenu::cut()
{
    QPlainTextEdit *box = m_host.htmlBox();
    putOnClipboard(selectedBoxText(box));
    QTextCursor cursor = box->textCursor();
    cursor.removeSelectedText();
    box->setTextCursor(cursor);
}

void MainMenu::copy()
{
    putOnClipboard(selectedBoxText(m_host.htmlBox()));
}

// Inserting replaces the selection, if there is one. Only plain text is taken from the clipboard.
void MainMenu::paste()
{
    QPlainTextEdit *box = m_host.htmlBox();
    QTextCursor cursor = box->textCursor();
    cursor.insertText(QGuiApplication::clipboard()->text());
    box->setTextCursor(cursor);
}

// The selection is set on the box before it is read, because selectedBoxText works on the box's
// own cursor; the user also sees what was copied.
void MainMenu::copyAll()
{
    QPlainTextEdit *box = m_host.htmlBox();
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    box->setTextCursor(cursor);
    putOnClipboard(selectedBoxText(box));
}

// The command is built from EditorPath, the shown folder and the output file's name in the
// options. No command and a failed start have messages of their own, and the second gives the
// program and the reason.
void MainMenu::startEditor()
{
    const QString editorPath = m_host.strings().EditorPath;
    const std::optional<EditorCommand> command =
        editorCommand(editorPath, m_host.shownFolder(), m_host.options().text(Option::TxtOutHTML));
    if (!command) {
        m_host.prompter().ask({MenuTexts::editorNotSet(), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
        return;
    }
    if (const Status started = m_starter(command->program, command->arguments); started.failed())
        m_host.prompter().ask(
            {MenuTexts::editorFailed(command->program, started.error()), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
}

// Works as startEditor does, but for the page and line the caller names. The list of check
// findings calls it when an entry is to be opened.
void MainMenu::openInEditor(const QString &path, int line)
{
    const std::optional<EditorCommand> command = editorCommandFor(m_host.strings().EditorPath, path, line);
    if (!command) {
        m_host.prompter().ask({MenuTexts::editorNotSet(), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
        return;
    }
    if (const Status started = m_starter(command->program, command->arguments); started.failed())
        m_host.prompter().ask(
            {MenuTexts::editorFailed(command->program, started.error()), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
}

// The chooser starts at the present root, or at the shown folder while none is set. Cancelling
// leaves the option as it was.
void MainMenu::pickSiteRoot()
{
    OptionSet &options = m_host.options();
    const QString current = options.text(Option::TxtSiteRoot);
    const QString picked = picker().pick(m_host.window(), {PickRequest::Kind::Folder, MenuTexts::siteRootPickCaption(),
                                                           QString(), current.isEmpty() ? m_host.shownFolder() : current});
    if (!picked.isEmpty())
        options.setText(Option::TxtSiteRoot, folderWithSeparator(picked));
}

// The dialog gets the same chooser as the menu, so one put in by setFilePicker answers its
// questions too.
void MainMenu::showEnvSetup()
{
    EnvSetupDialog dialog(m_host, picker(), m_host.window());
    dialog.exec();
}

// A path in the settings wins; without one the file is looked for in the program's folder. It is
// worked out at each call, so a changed setting counts the next time help is opened.
QString MainMenu::helpFile() const
{
    const QString path = m_host.strings().HelpFilePath;
    return path.isEmpty() ? JoinPath(ProgramWords::HelpFileName, m_host.programDir()) : path;
}

// One viewer serves both help commands. Closing it only hides it, so page and position are still
// there later; if it has been destroyed, the QPointer is null and a new one is made.
HelpViewer *MainMenu::ensureHelpViewer()
{
    if (!m_helpViewer) {
        m_helpViewer = new HelpViewer(m_host.window());
        m_helpViewer->setWindowIcon(programIcon());
    }
    return m_helpViewer;
}

void MainMenu::helpContents()
{
    ensureHelpViewer()->showContents(helpFile());
}

void MainMenu::helpSearch()
{
    ensureHelpViewer()->showKeywordSearch(helpFile());
}

void MainMenu::closeHelp()
{
    if (m_helpViewer)
        m_helpViewer->close();
}

void MainMenu::showReadMe()
{
    QPlainTextEdit *log = m_host.logBox();
    // A read-me that cannot be read leaves the log empty, as an empty one would.
    const auto show = [log](const QString &text) { log->setPlainText(text); };
    // The qualifier is needed: inside this method the plain name would mean the member function
    // itself.
    if (sorvane::showReadMe(m_host.programDir(), m_host.prompter(), show).failed())
        log->clear();
}

void MainMenu::showAbout()
{
    AboutDialog dialog(m_host.window(), m_host.strings().SettingsPath);
    dialog.exec();
}

} // namespace sorvane
