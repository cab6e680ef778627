/*
 * Runs the saving code against real files in temporary folders and checks both what it returns and
 * what is on disk afterwards. SaveTextFile is the upper layer: it encodes text, asks through a
 * prompter before overwriting and shows failures there. writeFileWhole, writeAll and StagedWrites
 * are tested without a prompter and report through Status or a list of failures. FolderLock is
 * held to the same form of error. Most tests share one folder, so each uses file names of its own.
 */
#include "common/ScriptedPrompter.h"
#include "core/FileErrors.h"
#include "core/FileWriter.h"
#include "core/FolderLock.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvane;

namespace {

// An unreadable file gives "<missing>", so a comparison can tell it from an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the file or empties an existing one before writing. It has to return void, because
// QVERIFY leaves with a plain return, and that ends this helper and not the calling test.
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
    void failureSaysWhy_data();
    void failureSaysWhy();
    void fullDiskSaysSo();
    void folderLockSaysWhy_data();
    void folderLockSaysWhy();
    void errorWords_data();
    void errorWords();
    void longNamesAreReplaced_data();
    void longNamesAreReplaced();
    void linkIsReplacedNotFollowed();
    void permissionsAndTimes();
    void keepExistingLeavesTheFile();
    void stagedWritesAppearOnCommit();
    void stagedWritesOverFolders();

private:
    QTemporaryDir m_dir;
};

void TestTextFile::existingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<Answer>>("answers");
    // Whether the question appears at all. `answers` holds what the scripted prompter will reply,
    // so it is empty where no question is expected.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("after");

    const QByteArray old("old");
    const QByteArray fresh("new\r\n");
    QTest::newRow("check, answer no") << "a.htm" << "Check" << QList<Answer>{Answer::No} << true << old;
    QTest::newRow("check, answer yes") << "b.htm" << "Check" << QList<Answer>{Answer::Yes} << true << fresh;
    QTest::newRow("force asks nothing") << "c.htm" << "Force" << QList<Answer>{} << false << fresh;
    // The mode is compared with its case: "force" is not "Force" and is handled as a request to
    // check.
    QTest::newRow("force in other case asks") << "d.htm" << "force" << QList<Answer>{Answer::No} << true << old;
    QTest::newRow("hidden file is asked about too") << ".e.htm" << "Check" << QList<Answer>{Answer::No} << true << old;
}

// Saves over a file holding "old" and judges by the number of prompts and the bytes left behind.
// The question must offer No as default, so that a careless Enter keeps the old file. Its wording
// is compared exactly, half-width katakana included.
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

// The line break is appended whatever the text ends in, so an empty text still gives two bytes and
// "a" with a break ends in two breaks.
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
    // The row's name becomes the file name, so each row meets a path that does not exist yet and
    // no question is due, although the mode is Check.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    ScriptedPrompter prompter;
    QCOMPARE(SaveTextFile(path, text, QStringLiteral("Check"), prompter), SaveOutcome::Written);
    QVERIFY(prompter.asked().isEmpty());
    QTEST(contents(path), "written");
}

// A failed save is told to the user in one prompt, even with Force, which asks nothing beforehand.
// An empty path is different: it returns NoPath silently.
void TestTextFile::failures()
{
    ScriptedPrompter prompter;
    const QString missingFolder = m_dir.filePath(QStringLiteral("no/such/a.htm"));
    QCOMPARE(SaveTextFile(missingFolder, QStringLiteral("x"), QStringLiteral("Force"), prompter), SaveOutcome::Failed);
    QCOMPARE(prompter.askedTexts().size(), 1);
    QVERIFY(prompter.askedTexts().first().startsWith(
        QStringLiteral("ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。\r\n")));
    QCOMPARE(prompter.asked().first().icon, Icon::Exclamation);
    // The save must not create the missing folders on its way to failing.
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
    // The encoding and the line break replace the defaults, UTF-8 and CR LF: 画 is 89 E6 and 像 is
    // 91 9C in Shift_JIS, followed by a single line feed.
    QCOMPARE(SaveTextFile(path, QStringLiteral("画像"), QStringLiteral("Force"), prompter, "Shift_JIS",
                          QStringLiteral("\n")),
             SaveOutcome::Written);
    QCOMPARE(contents(path), QByteArray("\x89\xE6\x91\x9C\n"));

    // A character the encoding cannot hold must not be written as a question mark.
    put(path, "old");
    // The old content must survive, so the text has to be encoded in full before the target is
    // replaced.
    QCOMPARE(SaveTextFile(path, QStringLiteral("\U0001F600"), QStringLiteral("Force"), prompter, "Shift_JIS"),
             SaveOutcome::Failed);
    QCOMPARE(contents(path), QByteArray("old"));
}

void TestTextFile::failureSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "no/such/a.htm" << "ファイルまたはフォルダがありません";
    QTest::newRow("a folder of that name") << "dir.htm" << "フォルダです";
    // Linux file systems commonly allow 255 bytes in a name, and 256 is the first length beyond
    // that.
    QTest::newRow("name longer than 255 bytes") << QString(256, u'n') << "名前が長すぎます";
    QTest::newRow("file in the way of a folder") << "plain/a.htm" << "パスの途中にフォルダでないものがあります";
}

// Each cause is checked twice: in the prompt of SaveTextFile, which puts a fixed sentence and a
// line break before path and reason, and in the Status of writeFileWhole, which gives path and
// reason alone. Both must use the same words.
void TestTextFile::failureSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // This runs for each row in the same folder, so from the second row on the folder is already
    // there and mkdir returns false. The result is therefore not checked.
    QDir(m_dir.path()).mkdir(QStringLiteral("dir.htm"));
    put(m_dir.filePath(QStringLiteral("plain")), "x");
    const QString path = m_dir.filePath(name);
    ScriptedPrompter prompter;
    QCOMPARE(SaveTextFile(path, QStringLiteral("x"), QStringLiteral("Force"), prompter), SaveOutcome::Failed);
    QCOMPARE(prompter.askedTexts(),
             QStringList{u"ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。\r\n"_qs + path + u": " + reason});
    // The fields are the target, its bytes, an optional stamp with permissions and times, and
    // whether an existing file must be kept.
    const Status written = writeFileWhole({path, "x", std::nullopt, false});
    QVERIFY(written.failed());
    QCOMPARE(written.fileError()->reason(), reason);
    QCOMPARE(written.error(), path + u": " + reason);
}

void TestTextFile::fullDiskSaysSo()
{
    // The cause is the one the failing write gave, not one read after the write was given up.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        QSKIP("no /dev/full here");
    // The path serves the message alone; the bytes go to the descriptor, which stays the caller's
    // to close. close() may change errno, so the checks after it rely on the code stored in the
    // Status.
    const Status written = writeAll(fd, QByteArray(100000, 'x'), u"/site/p.html"_qs);
    ::close(fd);
    QVERIFY(written.failed());
    QCOMPARE(written.fileError()->code, ENOSPC);
    QCOMPARE(written.error(), u"/site/p.html: ディスクの空き容量が足りません"_qs);
}

void TestTextFile::folderLockSaysWhy_data()
{
    QTest::addColumn<FolderLock::Kind>("kind");
    QTest::newRow("lock file") << FolderLock::Kind::LockFile;
    QTest::newRow("folder") << FolderLock::Kind::Folder;
}

// A lock not held says why as a failed write does: the folder it was given and the errno.
void TestTextFile::folderLockSaysWhy()
{
    QFETCH(FolderLock::Kind, kind);
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"gone"_qs);
    const FolderLock failed = FolderLock::tryTake(missing, kind);
    QCOMPARE(failed.state(), FolderLock::State::Failed);
    QVERIFY(failed.status().failed());
    QCOMPARE(failed.status().fileError()->path, missing);
    QCOMPARE(failed.status().fileError()->code, ENOENT);

    // Must stay alive while the next attempt is made. The second attempt is refused although it
    // comes from the same process.
    const FolderLock held = FolderLock::tryTake(dir.path(), kind);
    QCOMPARE(held.state(), FolderLock::State::Held);
    QVERIFY(held.status().ok());
    const FolderLock busy = FolderLock::tryTake(dir.path(), kind);
    QCOMPARE(busy.state(), FolderLock::State::Busy);
    QVERIFY(busy.status().failed());
    QCOMPARE(busy.status().fileError()->code, EWOULDBLOCK);
}

void TestTextFile::errorWords_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("words");
    QTest::newRow("no space") << ENOSPC << "ディスクの空き容量が足りません";
    QTest::newRow("quota") << EDQUOT << "ディスクの使用量の上限 (クォータ) を超えています";
    QTest::newRow("access") << EACCES << "アクセスが許可されていません";
    QTest::newRow("read-only") << EROFS << "読み取り専用のファイルシステムです";
    QTest::newRow("input/output") << EIO << "ディスクの読み書きでエラーが発生しました";
    QTest::newRow("exists") << EEXIST << "同じ名前のファイルがすでにあります";
    QTest::newRow("link loop") << ELOOP << "シンボリックリンクをたどりきれません (循環しているか、多すぎます)";
    // EDOM has no words of its own, so the general sentence is used with the system's text in
    // brackets. The expected value calls strerror itself and so follows the system's language.
    QTest::newRow("unknown code keeps the system's text")
        << EDOM << u"予期しないエラーが発生しました ("_qs + QString::fromLocal8Bit(strerror(EDOM)) + u')';
}

void TestTextFile::errorWords()
{
    QFETCH(int, code);
    QTEST(fileErrorReason(code), "words");
}

// Names at or near the 255-byte limit. A temporary name made by adding to the target's name would
// be too long to create, though the target itself is valid.
void TestTextFile::longNamesAreReplaced_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("249 bytes") << 249;
    QTest::newRow("255 bytes") << 255;
    // Here the number counts characters: 85 * 3 = 255 bytes. The test picks the Japanese name by
    // this value, so no other row may use 85.
    QTest::newRow("255 bytes of Japanese") << 85; // three bytes a character
}

void TestTextFile::longNamesAreReplaced()
{
    QFETCH(int, length);
    // Four characters are left for ".htm", which keeps the whole name at the row's length.
    const QString name = length == 85 ? QString(85, u'画') : QString(length - 4, u'p') + u".htm";
    QCOMPARE(QFile::encodeName(name).size(), length == 85 ? 255 : length);
    const QString path = m_dir.filePath(name);
    put(path, "old");
    ScriptedPrompter prompter;
    QCOMPARE(SaveTextFile(path, QStringLiteral("new"), QStringLiteral("Force"), prompter), SaveOutcome::Written);
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    // No temporary may remain after a success. Names that start with a dot are left out of the
    // listing unless Hidden is given.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".sv-"_qs).size(), 0);
}

// A symbolic link at the target is replaced by a regular file. Opening the path and writing
// through it would overwrite the file outside instead.
void TestTextFile::linkIsReplacedNotFollowed()
{
    const QString outside = m_dir.filePath(QStringLiteral("outside.txt"));
    put(outside, "keep me");
    const QString link = m_dir.filePath(QStringLiteral("planted.htm"));
    QVERIFY(QFile::link(outside, link));
    const Status written = writeFileWhole({link, "page", std::nullopt, false});
    QVERIFY2(written.ok(), qPrintable(written.error()));
    QCOMPARE(contents(outside), QByteArray("keep me"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(contents(link), QByteArray("page"));
}

// Two sources of permissions: without a stamp they come from the file being replaced, and with one
// from the file it was taken of.
void TestTextFile::permissionsAndTimes()
{
    // A replaced file keeps its permissions.
    const QString path = m_dir.filePath(QStringLiteral("private.htm"));
    put(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    const Status written = writeFileWhole({path, "new", std::nullopt, false});
    QVERIFY2(written.ok(), qPrintable(written.error()));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask removes the file type, which st_mode holds along with the permission bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));

    // A copy takes the permissions and times of what it copies.
    const QString source = m_dir.filePath(QStringLiteral("source.htm"));
    put(source, "original");
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0640) == 0);
    // The first entry is the access time, the second the modification time. The 500 nanoseconds
    // would be lost by code that copies whole seconds.
    const timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0) == 0);
    const QString copy = m_dir.filePath(QStringLiteral("copy.htm"));
    QVERIFY(writeFileWhole({copy, "original", stampOf(source), false}).ok());
    QVERIFY(::stat(QFile::encodeName(copy).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(st.st_mtim.tv_sec, time_t(1200000000));
    QCOMPARE(st.st_mtim.tv_nsec, 500L);
}

// With the last field true, an existing target is reported as EEXIST and left alone, while a free
// path is written as usual.
void TestTextFile::keepExistingLeavesTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("first-copy.htm"));
    put(path, "first");
    const Status failure = writeFileWhole({path, "second", std::nullopt, true});
    QVERIFY(failure.failed());
    QCOMPARE(failure.fileError()->code, EEXIST);
    QCOMPARE(contents(path), QByteArray("first"));
    const QString fresh = m_dir.filePath(QStringLiteral("fresh-copy.htm"));
    QVERIFY(writeFileWhole({fresh, "only", std::nullopt, true}).ok());
    QCOMPARE(contents(fresh), QByteArray("only"));
}

// Staging writes nothing visible at the target; commit() puts the files in place. The same object
// can stage again after a commit, and what is still staged when it is destroyed is dropped. The
// inner block ends its life before the final checks.
void TestTextFile::stagedWritesAppearOnCommit()
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.htm"));
    put(kept, "old");
    {
        StagedWrites writes;
        QVERIFY(writes.stage({kept, "new", std::nullopt, false}).ok());
        QVERIFY(writes.stage({dir.filePath(QStringLiteral("b.htm")), "b", std::nullopt, false}).ok());
        QCOMPARE(contents(kept), QByteArray("old"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.htm"))));
        QVERIFY(writes.commit().isEmpty());
        QCOMPARE(contents(kept), QByteArray("new"));
        QCOMPARE(contents(dir.filePath(QStringLiteral("b.htm"))), QByteArray("b"));

        // Given up: the target stays as it was and no temporary is left behind.
        QVERIFY(writes.stage({kept, "abandoned", std::nullopt, false}).ok());
    }
    QCOMPARE(contents(kept), QByteArray("new"));
    // Hidden and system entries are listed too, so a leftover temporary would make the list longer
    // than these two names.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{u"b.htm"_qs, u"kept.htm"_qs}));
}

// A commit over many folders places them side by side; what fails is still told by the index it
// was staged at, in that order, and every other file is placed.
void TestTextFile::stagedWritesOverFolders()
{
    QTemporaryDir dir;
    StagedWrites writes;
    QStringList targets;
    // Makes 12 * 5 = 60 targets, where index = folder * 5 + page. Index 31 is f6/p1.htm.
    for (int folder = 0; folder < 12; ++folder) {
        const QString sub = dir.filePath(u"f"_qs + QString::number(folder));
        QVERIFY(QDir().mkpath(sub));
        for (int page = 0; page < 5; ++page)
            targets.append(sub + u"/p"_qs + QString::number(page) + u".htm"_qs);
    }
    // A folder where a page is to go: that rename fails, the others do not.
    const QList<qsizetype> blocked = {7, 31, 58};
    for (const qsizetype i : blocked)
        QVERIFY(QDir().mkpath(targets.at(i)));
    // Staging succeeds for the blocked targets as well; the folder in the way is met at the
    // commit. Each page holds its own path, so content placed at the wrong target would show.
    for (const QString &target : std::as_const(targets))
        QVERIFY(writes.stage({target, target.toUtf8(), std::nullopt, false}).ok());
    const QList<StagedWrites::Failure> failures = writes.commit();
    QList<qsizetype> failed;
    for (const StagedWrites::Failure &failure : failures) {
        failed.append(failure.index);
        QCOMPARE(failure.error.path, targets.at(failure.index));
    }
    QCOMPARE(failed, blocked);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!blocked.contains(i))
            QCOMPARE(contents(targets.at(i)), targets.at(i).toUtf8());
        // Checked for blocked targets too: a rename that failed must not leave its temporary in
        // the folder.
        const QDir folder = QFileInfo(targets.at(i)).dir();
        QVERIFY(folder.entryList({u".sv-*"_qs}, QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    }
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "TestTextFile.moc"
