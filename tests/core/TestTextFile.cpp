#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void existingFile_data();
    void existingFile();
    void newFile_data();
    void newFile();
    void failures();
    void encodingAndLineBreak();

private:
    QTemporaryDir m_dir;
};

void TestTextFile::existingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("after");

    const QByteArray old("old");
    const QByteArray fresh("new\r\n");
    QTest::newRow("check, answer no") << "a.htm" << "Check" << QList<Answer>{Answer::No} << true << old;
    QTest::newRow("check, answer yes") << "b.htm" << "Check" << QList<Answer>{Answer::Yes} << true << fresh;
    QTest::newRow("force asks nothing") << "c.htm" << "Force" << QList<Answer>{} << false << fresh;
    QTest::newRow("force in other case asks") << "d.htm" << "force" << QList<Answer>{Answer::No} << true << old;
    QTest::newRow("hidden file is asked about too") << ".e.htm" << "Check" << QList<Answer>{Answer::No} << true << old;
}

void TestTextFile::existingFile()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, asked);
    const QString path = m_dir.filePath(name);
    put(path, "old");

    ScriptedPrompter prompter(answers);
    SaveTextFile(path, QStringLiteral("new"), mode, prompter);
    QCOMPARE(prompter.asked().size(), asked ? 1 : 0);
    if (asked) {
        const Prompt &prompt = prompter.asked().first();
        QCOMPARE(prompt.text, QStringLiteral("既存のﾌｧｲﾙを上書きしますか ?"));
        QCOMPARE(prompt.buttons, Buttons::YesNo);
        QCOMPARE(prompt.icon, Icon::Question);
        QCOMPARE(prompt.defaultButton, Answer::No);
    }
    QTEST(contents(path), "after");
}

void TestTextFile::newFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("empty text") << QString() << QByteArray("\r\n");
    QTest::newRow("text ending in a line break gets one more") << QStringLiteral("a\r\n") << QByteArray("a\r\n\r\n");
    QTest::newRow("japanese as utf-8") << QStringLiteral("画像") << QByteArray("\xE7\x94\xBB\xE5\x83\x8F\r\n");
}

void TestTextFile::newFile()
{
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    ScriptedPrompter prompter;
    QCOMPARE(SaveTextFile(path, text, QStringLiteral("Check"), prompter), SaveOutcome::Written);
    QVERIFY(prompter.asked().isEmpty());
    QTEST(contents(path), "written");
}

void TestTextFile::failures()
{
    ScriptedPrompter prompter;
    const QString missingFolder = m_dir.filePath(QStringLiteral("no/such/a.htm"));
    QCOMPARE(SaveTextFile(missingFolder, QStringLiteral("x"), QStringLiteral("Force"), prompter), SaveOutcome::Failed);
    QCOMPARE(prompter.askedTexts(),
             QStringList{QStringLiteral("ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。")});
    QCOMPARE(prompter.asked().first().icon, Icon::Exclamation);
    QVERIFY(!QFile::exists(missingFolder));

    ScriptedPrompter folderPrompter;
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.htm")));
    QCOMPARE(SaveTextFile(m_dir.filePath(QStringLiteral("folder.htm")), QStringLiteral("x"), QStringLiteral("Force"),
                          folderPrompter),
             SaveOutcome::Failed);
    QCOMPARE(folderPrompter.asked().size(), 1);

    ScriptedPrompter silent;
    QCOMPARE(SaveTextFile(QString(), QStringLiteral("x"), QStringLiteral("Check"), silent), SaveOutcome::NoPath);
    QVERIFY(silent.asked().isEmpty());
}

void TestTextFile::encodingAndLineBreak()
{
    const QString path = m_dir.filePath(QStringLiteral("sjis.htm"));
    ScriptedPrompter prompter;
    QCOMPARE(SaveTextFile(path, QStringLiteral("画像"), QStringLiteral("Force"), prompter, "Shift_JIS",
                          QStringLiteral("\n")),
             SaveOutcome::Written);
    QCOMPARE(contents(path), QByteArray("\x89\xE6\x91\x9C\n"));

    // A character the encoding cannot hold must not be written as a question mark.
    put(path, "old");
    QCOMPARE(SaveTextFile(path, QStringLiteral("\U0001F600"), QStringLiteral("Force"), prompter, "Shift_JIS"),
             SaveOutcome::Failed);
    QCOMPARE(contents(path), QByteArray("old"));
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "TestTextFile.moc"
