/*
 * Tests the settings dialog against a fake host: how stored strings choose its buttons and fields,
 * and which of its choices reach the host at once, on OK, on saving at once or not at all. All
 * tests share one host and one scripted file picker, which init() puts back to known values. The
 * dialog loads the strings while it is built, so a test changes the host first, then calls open(),
 * works the controls by name and compares the host's strings and records. The last test covers the
 * conversion of file filters to Qt's form and needs no dialog.
 */
#include "common/ScriptedFilePicker.h"
#include "common/ScriptedPrompter.h"
#include "FakeMenuHost.h"
#include "common/IndexedChild.h"

#include "ui/EnvSetupDialog.h"
#include "ui/FilePicker.h"
#include "ui/MenuTexts.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace sorvane;

class TestEnvSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void captionsAndStartState();
    void loadRules_data();
    void loadRules();
    void cancelKeepsOnlyTheImmediateChoices();
    void okTakesTheEntries_data();
    void okTakesTheEntries();
    void saveAtOnceWritesTheFolderShown();
    void saveAtOnceThatFails();
    void pickEditor_data();
    void pickEditor();
    void pickStartFolder_data();
    void pickStartFolder();
    void filterForm_data();
    void filterForm();

private:
    // The caller owns the dialog, although it also has the host's window as parent. Destroying it
    // at the end of the test takes it out of that window again, so it is not deleted twice.
    std::unique_ptr<EnvSetupDialog> open()
    {
        return std::make_unique<EnvSetupDialog>(m_host, m_picker, m_host.window());
    }
    template<typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        // Accepts both plain names and names with an index, such as CmdSelDir(1). A missing
        // control ends the run with its name, because QVERIFY can only leave a function that
        // returns void.
        T *widget = indexedChild<T>(dialog, QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    // Works for radio and push buttons alike. As with a real click, a disabled button does not
    // react, so the test has to bring the dialog into the right mode first.
    static void click(QWidget *dialog, const char *name) { child<QAbstractButton>(dialog, name)->click(); }

    FakeMenuHost m_host;
    ScriptedFilePicker m_picker;
};

void TestEnvSetup::init()
{
    // The host outlives the single tests, so whatever one test changed or recorded has to be reset
    // here. Otherwise the checks for an empty list or exactly one snapshot would depend on the
    // order of the tests.
    m_host.strings() = ProgramStrings();
    m_host.strings().EditorPath = QStringLiteral("gedit");
    m_host.strings().StartDir = QStringLiteral("/home/user/web/");
    // The folder shown differs from StartDir, so a test can tell which of the two the dialog
    // stored.
    m_host.folder = QStringLiteral("/srv/shown");
    m_host.appliedFilters.clear();
    m_host.savedSnapshots.clear();
    m_host.saveFailure.reset();
    m_host.scripted() = ScriptedPrompter();
    m_picker = ScriptedFilePicker();
}

void TestEnvSetup::captionsAndStartState()
{
    const auto dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("環境設定"));
    // The captions are written for reading and are not the stored patterns: the button "*.gif;
    // *.jpg" stands for the string *.jpg;*.gif, with another order and no space.
    const QList<std::pair<const char *, QString>> captions = {
        {"OptStartDir(0)", QStringLiteral("前回終了したときのディレクトリ")},
        {"OptStartDir(1)", QStringLiteral("指定")},
        {"OptFileFilter(0)", QStringLiteral("*.gif; *.jpg")},
        {"OptFileFilter(1)", QStringLiteral("*.htm; *.html")},
        {"OptTagVal(0)", QStringLiteral("規定値")},
        {"OptTagVal(1)", QStringLiteral("前回終了時の状態")},
        {"OptTagVal(2)", QStringLiteral("現在の設定")},
        {"CmdSelDir(0)", QStringLiteral("参照")},
        {"CmdSelDir(1)", QStringLiteral("参照")},
        {"CmdSaveOption", QStringLiteral("OK")},
        {"CmdSaveAtOnce", QStringLiteral("即保存")},
        {"CmdCancel", QStringLiteral("キャンセル")},
    };
    for (const auto &[name, caption] : captions)
        QCOMPARE(child<QAbstractButton>(dialog.get(), name)->text(), caption);
    QVERIFY(child<QPushButton>(dialog.get(), "CmdSaveOption")->isDefault());
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize()); // fixed frame
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
}

void TestEnvSetup::loadRules_data()
{
    QTest::addColumn<QString>("startDirMode");
    QTest::addColumn<QString>("startFilter");
    QTest::addColumn<QString>("settingsMode");
    QTest::addColumn<int>("startDirButton");
    QTest::addColumn<int>("filterButton");
    QTest::addColumn<QString>("filterAfter");
    QTest::addColumn<int>("tagValButton");
    QTest::newRow("defaults") << "Current" << "*.jpg;*.gif" << "Default" << 0 << 0 << "*.jpg;*.gif" << 0;
    QTest::newRow("specific folder, pages, last exit")
        << "Specific" << "*.htm;*.html" << "LastExit" << 1 << 1 << "*.htm;*.html" << 1;
    // Only the exact string *.jpg;*.gif selects the first filter button. *.gif alone falls to the
    // second button, and the stored filter is rewritten to *.htm;*.html to match it.
    QTest::newRow("another pattern becomes the pages' pattern")
        << "Current" << "*.gif" << "Now" << 0 << 1 << "*.htm;*.html" << 2;
    // The comparison respects case, so *.JPG;*.GIF also counts as another pattern and is replaced.
    QTest::newRow("pattern compared letter for letter")
        << "Current" << "*.JPG;*.GIF" << "Default" << 0 << 1 << "*.htm;*.html" << 0;
    // "lastexit" differs from "LastExit" in case and matches no mode. The first button stays
    // checked as it was, and the stored string is left alone, unlike an unknown filter.
    QTest::newRow("an unknown mode selects nothing and stays")
        << "Current" << "*.jpg;*.gif" << "lastexit" << 0 << 0 << "*.jpg;*.gif" << 0;
}

void TestEnvSetup::loadRules()
{
    QFETCH(QString, startDirMode);
    QFETCH(QString, startFilter);
    QFETCH(QString, settingsMode);
    QFETCH(int, startDirButton);
    QFETCH(int, filterButton);
    QFETCH(QString, filterAfter);
    QFETCH(int, tagValButton);
    m_host.strings().StartDirMode = startDirMode;
    m_host.strings().StartFilter = startFilter;
    m_host.strings().SettingsMode = settingsMode;
    const auto dialog = open();
    QCOMPARE(child<QLineEdit>(dialog.get(), "TextEditor")->text(), QStringLiteral("gedit"));
    QCOMPARE(child<QLineEdit>(dialog.get(), "TextStartDir")->text(), QStringLiteral("/home/user/web/"));
    const auto checked = [&](const char *name, int index) {
        // Joins the array name and the index into the form the lookup expects, such as
        // OptStartDir(1).
        return child<QRadioButton>(dialog.get(), qPrintable(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index)))->isChecked();
    };
    QVERIFY(checked("OptStartDir", startDirButton));
    QVERIFY(checked("OptFileFilter", filterButton));
    QVERIFY(checked("OptTagVal", tagValButton));
    // The folder field and its browse button can be used only in the Specific mode, which is
    // button 1.
    QCOMPARE(child<QLineEdit>(dialog.get(), "TextStartDir")->isEnabled(), startDirButton == 1);
    QCOMPARE(child<QPushButton>(dialog.get(), "CmdSelDir(1)")->isEnabled(), startDirButton == 1);
    // The filter is compared with its own column because loading may rewrite it, while the mode
    // below must come back exactly as it was set.
    QCOMPARE(m_host.strings().StartFilter, filterAfter);
    QCOMPARE(m_host.strings().SettingsMode, settingsMode);
    // Loading may correct the stored filter, but the file list must not change before the user
    // presses OK.
    QVERIFY(m_host.appliedFilters.isEmpty());
}

void TestEnvSetup::cancelKeepsOnlyTheImmediateChoices()
{
    const auto dialog = open();
    child<QLineEdit>(dialog.get(), "TextEditor")->setText(QStringLiteral("kate"));
    click(dialog.get(), "OptStartDir(1)");
    QVERIFY(child<QLineEdit>(dialog.get(), "TextStartDir")->isEnabled());
    child<QLineEdit>(dialog.get(), "TextStartDir")->setText(QStringLiteral("/elsewhere/"));
    click(dialog.get(), "OptTagVal(2)");
    click(dialog.get(), "OptFileFilter(1)");
    // Checked before Cancel is pressed, to show that the mode is stored by the click on the button
    // itself.
    QCOMPARE(m_host.strings().SettingsMode, QStringLiteral("Now"));
    click(dialog.get(), "CmdCancel");
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // Mode and filter were stored when their buttons were clicked, so Cancel does not take them
    // back. Editor, folder and folder mode are stored by OK or by saving at once, so here they
    // keep their old values.
    QCOMPARE(m_host.strings().SettingsMode, QStringLiteral("Now"));
    QCOMPARE(m_host.strings().StartFilter, QStringLiteral("*.htm;*.html"));
    QCOMPARE(m_host.strings().EditorPath, QStringLiteral("gedit"));
    QCOMPARE(m_host.strings().StartDir, QStringLiteral("/home/user/web/"));
    QCOMPARE(m_host.strings().StartDirMode, QStringLiteral("Current"));
    QVERIFY(m_host.appliedFilters.isEmpty());
    QVERIFY(m_host.savedSnapshots.isEmpty());

    // The frame's close box is a cancel too.
    const auto again = open();
    child<QLineEdit>(again.get(), "TextEditor")->setText(QStringLiteral("kate"));
    // The dialog has to be visible, because QDialog turns a close into a rejection only while it
    // is shown.
    again->show();
    again->close();
    QCOMPARE(m_host.strings().EditorPath, QStringLiteral("gedit"));
}

void TestEnvSetup::okTakesTheEntries_data()
{
    QTest::addColumn<bool>("specific");
    QTest::addColumn<QString>("typedFolder");
    QTest::addColumn<QString>("startDir");
    QTest::addColumn<QString>("startDirMode");
    // With the first button the typed text is ignored and the folder the program shows now,
    // /srv/shown, is stored in its place.
    QTest::newRow("last folder: the one shown now") << false << "/ignored/" << "/srv/shown" << "Current";
    QTest::newRow("specific folder as typed") << true << "/my pics/" << "/my pics/" << "Specific";
    // An empty folder is stored as it is, without a message or a fallback to the folder shown.
    QTest::newRow("specific and empty, unchecked") << true << "" << "" << "Specific";
}

void TestEnvSetup::okTakesTheEntries()
{
    QFETCH(bool, specific);
    QFETCH(QString, typedFolder);
    QFETCH(QString, startDir);
    QFETCH(QString, startDirMode);
    const auto dialog = open();
    child<QLineEdit>(dialog.get(), "TextEditor")->setText(QStringLiteral("mousepad"));
    click(dialog.get(), specific ? "OptStartDir(1)" : "OptStartDir(0)");
    // setText() also works on a disabled field, so in the first row the ignored text really is in
    // the field when OK is pressed.
    child<QLineEdit>(dialog.get(), "TextStartDir")->setText(typedFolder);
    click(dialog.get(), "OptFileFilter(1)");
    click(dialog.get(), "CmdSaveOption");

    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_host.strings().EditorPath, QStringLiteral("mousepad"));
    QCOMPARE(m_host.strings().StartDir, startDir);
    QCOMPARE(m_host.strings().StartDirMode, startDirMode);
    // OK is the point where the chosen pattern reaches the file list, and it is applied exactly
    // once.
    QCOMPARE(m_host.appliedFilters, QStringList{QStringLiteral("*.htm;*.html")});
    QVERIFY(m_host.savedSnapshots.isEmpty()); // OK leaves writing to shut-down
}

void TestEnvSetup::saveAtOnceWritesTheFolderShown()
{
    const auto dialog = open();
    dialog->show();
    child<QLineEdit>(dialog.get(), "TextEditor")->setText(QStringLiteral("kate"));
    click(dialog.get(), "OptTagVal(0)"); // "規定値": the snapshot is taken all the same
    click(dialog.get(), "CmdSaveAtOnce");

    // The snapshot holds what the strings were at the moment of saving, so it shows that the
    // entries were taken over before the write and not after it.
    QCOMPARE(m_host.savedSnapshots.size(), 1);
    const ProgramStrings &written = m_host.savedSnapshots.first();
    // The folder mode is Current here, so the folder shown is written and not the text of the
    // folder field.
    QCOMPARE(written.StartDir, QStringLiteral("/srv/shown"));
    QCOMPARE(written.StartDirMode, QStringLiteral("Current"));
    QCOMPARE(written.EditorPath, QStringLiteral("kate"));
    QVERIFY(dialog->isVisible()); // stays open
    QVERIFY(m_host.appliedFilters.isEmpty()); // and the browser keeps its pattern
    QVERIFY(m_host.scripted().asked().isEmpty());

    // Cancel afterwards keeps what "即保存" set.
    click(dialog.get(), "CmdCancel");
    QCOMPARE(m_host.strings().EditorPath, QStringLiteral("kate"));
}

void TestEnvSetup::saveAtOnceThatFails()
{
    m_host.saveFailure = QStringLiteral("設定を保存できませんでした。\n/opt/sorvane/Sorvane.ini\n(Permission denied)");
    const auto dialog = open();
    dialog->show();
    click(dialog.get(), "CmdSaveAtOnce");
    // The error text from the host has to appear unchanged and as the only message, with its line
    // breaks, so the user sees the path and the reason.
    QCOMPARE(m_host.scripted().askedTexts(), QStringList{*m_host.saveFailure});
    QCOMPARE(m_host.scripted().asked().first().icon, Icon::Exclamation);
    QVERIFY(dialog->isVisible());
}

void TestEnvSetup::pickEditor_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain path") << "/usr/bin/gedit" << "/usr/bin/gedit";
    // The field holds a command line, not a bare path. Without the quotes, /opt/My Editor/edit
    // would later be split into the program /opt/My and the argument Editor/edit.
    QTest::newRow("path with spaces is quoted") << "/opt/My Editor/edit" << "\"/opt/My Editor/edit\"";
    QTest::newRow("cancelled keeps the text") << "" << "gedit";
}

void TestEnvSetup::pickEditor()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    // The answer is queued before the click, since the picker replies at once instead of opening a
    // window. An empty string stands for a cancelled dialog.
    m_picker.queue(answer);
    const auto dialog = open();
    click(dialog.get(), "CmdSelDir(0)");
    QCOMPARE(m_picker.requests().size(), 1);
    QCOMPARE(m_picker.requests().first().kind, PickRequest::Kind::OpenFile);
    // The request carries the filter in its stored form, with descriptions and patterns separated
    // by bars. Turning it into Qt's form is left to qtFileFilter(), tested at the end.
    QCOMPARE(m_picker.requests().first().filter, QStringLiteral("実行ﾌｧｲﾙ (*.exe)|*.exe|すぺてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(child<QLineEdit>(dialog.get(), "TextEditor")->text(), text);
    // Splitting the text must give the picked path back as one word. The cancelled row is left
    // out, as its text is the old command and not the answer.
    if (!answer.isEmpty())
        QCOMPARE(QProcess::splitCommand(text), QStringList{answer}); // one program, whole
    QVERIFY(m_host.scripted().asked().isEmpty());
}

void TestEnvSetup::pickStartFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("a folder gets its separator") << "/home/user/pics" << "/home/user/pics/";
    // A separator is added only when the path does not end in one, so the root does not turn into
    // two slashes.
    QTest::newRow("the root keeps its one separator") << "/" << "/";
    QTest::newRow("already ending in one") << "/srv/" << "/srv/";
    QTest::newRow("cancelled keeps the text") << "" << "/home/user/web/";
}

void TestEnvSetup::pickStartFolder()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    // Needed because the browse button for the folder is disabled in the Current mode, and a click
    // on it would then ask for nothing.
    m_host.strings().StartDirMode = QStringLiteral("Specific");
    m_picker.queue(answer);
    const auto dialog = open();
    click(dialog.get(), "CmdSelDir(1)");
    QCOMPARE(m_picker.requests().size(), 1);
    QCOMPARE(m_picker.requests().first().kind, PickRequest::Kind::Folder);
    // The picker starts at the folder that stands in the field, so the user continues from the
    // present choice.
    QCOMPARE(m_picker.requests().first().startFolder, QStringLiteral("/home/user/web/"));
    QCOMPARE(child<QLineEdit>(dialog.get(), "TextStartDir")->text(), text);
    QVERIFY(m_host.scripted().asked().isEmpty());
}

void TestEnvSetup::filterForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // The stored form is a row of pairs, description then pattern. Qt wants the pattern in
    // brackets after the description and two semicolons between the filters. A description that
    // already ends in its pattern does not get it a second time.
    QTest::newRow("HTML save") << MenuTexts::htmlSaveFilter()
                               << "HTMLﾌｧｲﾙ (*.htm);;HTML ﾌｧｲﾙ (*.html);;ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)";
    // Here the description lacks the pattern, so it is added in brackets. The semicolon between
    // the two patterns is kept as it is.
    QTest::newRow("description without its pattern") << "Pages|*.htm;*.html" << "Pages (*.htm;*.html)";
    // Both *.exe and *.* become a plain *, in the brackets of the description too, because
    // programs and other files need not have an extension here.
    QTest::newRow("any file and programs need no extension here")
        << MenuTexts::editorFilter() << "実行ﾌｧｲﾙ (*);;すぺてのﾌｧｲﾙ(*)";
    // Three parts make one full pair and a description without a pattern. The last part is left
    // out, as a filter made from it would have nothing to match.
    QTest::newRow("a lone description is dropped") << "logﾌｧｲﾙ (*.log)|*.log|odd" << "logﾌｧｲﾙ (*.log)";
}

void TestEnvSetup::filterForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(qtFileFilter(filter), qt);
}

QTEST_MAIN(TestEnvSetup)
#include "TestEnvSetup.moc"
