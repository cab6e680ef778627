// sorvane-cli under an English locale: every command, its usage and its errors speak English.
// Japanese may remain only where it is the user's own: file names and the pages' text.
#include "common/ImageFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of the program left behind. The status is the exit code, or -1 when there is none
// to use: the program did not start, ran past the time limit or crashed.
struct Run {
    int status = -1;
    QString out;
};

// Runs the program once under the given locale and waits for it to end. LANGUAGE is set only when
// language is not empty; otherwise the program sees no such variable at all.
Run runCli(const QStringList &args, const QString &folder, const QByteArray &lang, const QByteArray &language = {})
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These outrank LANG when the language of messages is chosen, so one inherited from the shell
    // that runs the tests would override the locale under test.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"LANG"_qs, QString::fromLatin1(lang));
    if (!language.isEmpty())
        env.insert(u"LANGUAGE"_qs, QString::fromLatin1(language));
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(folder);
    // A command that reads standard input meets its end at once instead of waiting until the time
    // limit.
    cli.setStandardInputFile(QProcess::nullDevice());
    // Errors join the normal output in one text, so both are searched for Japanese.
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(QStringLiteral(SORVANE_CLI), args);
    // The wait also fails when the program could not be started. After a kill, the second wait
    // lets the process end before the QProcess is destroyed; the default Run then carries status
    // -1.
    if (!cli.waitForFinished(20000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, QString::fromUtf8(cli.readAll())};
}

// Kana, CJK ideographs and punctuation, full-width and half-width forms.
const QRegularExpression Japanese(u"[\\x{3000}-\\x{30ff}\\x{31f0}-\\x{31ff}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}"
                                  u"\\x{f900}-\\x{faff}\\x{ff00}-\\x{ffef}]"_qs);

const QString PhotoName = u"写真.gif"_qs;
const QString PageProse = u"日本語の説明"_qs;

// The output less the user's own words; what is left must hold no Japanese.
QString japaneseLeft(QString out)
{
    // Only whole occurrences are removed: "写真.gif" disappears, but a name cut short to "写真" would
    // stay and its line would be reported.
    out.remove(PhotoName);
    out.remove(PageProse);
    QStringList lines;
    for (const QString &line : out.split(u'\n')) {
        if (line.contains(Japanese))
            lines.append(line);
    }
    return lines.join(u'\n');
}

} // namespace

class TestCliEnglish : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void speaksEnglish_data();
    void speaksEnglish();
    void japaneseStaysJapanese_data();
    void japaneseStaysJapanese();

private:
    // With no name this is the site folder itself, ending in a slash, which the tests use as the
    // working directory.
    QString site(const QString &name = {}) const { return m_dir->filePath(u"site/"_qs + name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every data row, so each row starts from a fresh folder and the changes
// its commands make to the pages cannot reach the next row.
void TestCliEnglish::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    fixtures::write(site(u"a.gif"_qs), fixtures::gif(32, 16));
    fixtures::write(site(PhotoName), fixtures::gif(8, 4));
    fixtures::write(site(u"broken.gif"_qs), "GIF89a");
    fixtures::write(site(u"wide.svg"_qs), "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 1\"/>");
    // The images cover different cases: one without sides, a missing file, a photo of 8 by 4
    // declared as 1 by 1, a GIF that ends after its signature, an SVG, and sources that are
    // remote, root-relative, protocol-relative or empty.
    const QString page = u"<p>"_qs + PageProse + u"</p>\r\n<img src=\"a.gif\">\r\n<img src=\"none.gif\">\r\n<img src=\""_qs
        + PhotoName + u"\" width=\"1\" height=\"1\">\r\n"
                      u"<img src=\"broken.gif\"><img src=\"wide.svg\"><img src=\"http://x/a.gif\">\r\n"
                      u"<img src=\"/root.gif\"><img src=\"//host/a.gif\"><img src=\"\">\r\n"_qs;
    fixtures::write(site(u"p.html"_qs), page.toUtf8());
    // Shift_JIS text, which the diff shows as UTF-8.
    fixtures::write(site(u"sub/q.htm"_qs), "<meta charset=\"Shift_JIS\">\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x90\xe0\x96\xbe"
                                           "<img src=\"../a.gif\" width=\"9\" height=\"9\">\n");
    fixtures::write(site(u"sub/b.gif"_qs), fixtures::gif(2, 2));
    fixtures::write(site(u"bad.ini"_qs), "not a settings file\r\n");
}

void TestCliEnglish::speaksEnglish_data()
{
    QTest::addColumn<QList<QStringList>>("commands"); // run in turn; each one's output is checked
    const auto row = [](const char *name, const QList<QStringList> &commands) { QTest::newRow(name) << commands; };
    // Splits at every space, so it suits only arguments that hold none themselves.
    const auto words = [](const QString &line) { return line.split(u' '); };

    row("usage", {{}, {u"--help"_qs}, {u"fix"_qs}, {u"--version"_qs}});
    row("each command's --help", {words(u"probe --help"_qs), words(u"output --help"_qs), words(u"analyze --help"_qs),
                                  words(u"check --help"_qs), words(u"restore --help"_qs)});
    row("probe", {{u"probe"_qs, u"a.gif"_qs, PhotoName, u"wide.svg"_qs, u"nosuch.gif"_qs}, words(u"probe --bogus"_qs)});
    row("output", {{u"output"_qs, u"a.gif"_qs, PhotoName, u"broken.gif"_qs, u"p.html"_qs}, words(u"output a.gif sub/b.gif"_qs),
                   words(u"output"_qs), words(u"output --set TextRowImages=0 --set ChkTable=1 a.gif"_qs)});
    row("analyze --dry-run", {words(u"analyze --dry-run p.html sub"_qs), words(u"analyze --dry-run --jobs 2 ."_qs)});
    row("analyze", {words(u"analyze p.html sub nosuch.html"_qs), words(u"analyze p.html"_qs)});
    row("check", {words(u"check p.html sub nosuch.html wide.svg"_qs), words(u"check --format=json p.html"_qs),
                  words(u"check --set TxtSiteRoot=/nowhere/ p.html"_qs), words(u"check --format=sarif p.html"_qs),
                  words(u"check --format=github p.html sub"_qs), words(u"check -q p.html nosuch.html"_qs),
                  words(u"check --exclude=sub --fail-on=skipped ."_qs), words(u"check -"_qs)});
    // The order matters, since the commands of a row share one folder: the analysis comes first so
    // that the restores follow its changes, and the last restore meets the folder as --yes left
    // it.
    row("replacing, then restore", {words(u"analyze --set ChkAnlyzeOutDir=1 p.html sub"_qs),
                                    words(u"restore --dry-run p.html sub"_qs), words(u"restore --yes p.html sub"_qs),
                                    words(u"restore p.html"_qs)});
    row("usage errors", {words(u"check"_qs), words(u"check --jobs 0 p.html"_qs), words(u"check --format=xml p.html"_qs),
                         words(u"check --fast p.html"_qs), words(u"analyze --set NoSuchOption=1 p.html"_qs),
                         words(u"analyze --set ChkDQwh=7 p.html"_qs), words(u"analyze --settings"_qs),
                         words(u"analyze --settings nosuch.ini p.html"_qs), words(u"analyze --settings sub p.html"_qs),
                         words(u"output --settings bad.ini a.gif"_qs), words(u"check --fail-on=bogus p.html"_qs),
                         words(u"check --quiet=1 p.html"_qs), words(u"probe --jobs 2 a.gif"_qs), words(u"probe nosuch.gif"_qs),
                         words(u"output --dry-run a.gif"_qs)});
}

void TestCliEnglish::speaksEnglish()
{
    QFETCH(QList<QStringList>, commands);
    for (const QStringList &args : commands) {
        const Run run = runCli(args, site(), "en_US.UTF-8");
        // Any exit code passes, because the rows include bad usage on purpose; only a crash, a
        // timeout or a failed start stops the row here.
        QVERIFY2(run.status >= 0, qPrintable(args.join(u' ')));
        // Without this a silent command would pass, as empty output holds no Japanese.
        QVERIFY2(!run.out.isEmpty(), qPrintable(args.join(u' ')));
        const QString left = japaneseLeft(run.out);
        QVERIFY2(left.isEmpty(), qPrintable(u"sorvane-cli "_qs + args.join(u' ') + u":\n"_qs + left));
    }
}

// The same program under other locales keeps the program's language, and the check above sees it.
void TestCliEnglish::japaneseStaysJapanese_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<bool>("english");
    QTest::newRow("C") << QByteArray("C") << QByteArray() << false;
    QTest::newRow("ja_JP.UTF-8") << QByteArray("ja_JP.UTF-8") << QByteArray() << false;
    // By gettext's convention LANGUAGE is a priority list that outranks LANG, except in the C
    // locale, where it is ignored. This row and the next expect one half of that rule each.
    QTest::newRow("LANGUAGE=en under ja_JP") << QByteArray("ja_JP.UTF-8") << QByteArray("en:ja") << true;
    QTest::newRow("LANGUAGE=en under C is ignored") << QByteArray("C") << QByteArray("en") << false;
}

void TestCliEnglish::japaneseStaysJapanese()
{
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(bool, english);
    for (const QStringList &args : {QStringList{u"--help"_qs}, QStringList{u"check"_qs, u"p.html"_qs}}) {
        const Run run = runCli(args, site(), lang, language);
        // In the rows that expect Japanese, empty output fails too: nothing is left, so isEmpty()
        // is true where english is false.
        QCOMPARE(japaneseLeft(run.out).isEmpty(), english);
    }
}

QTEST_GUILESS_MAIN(TestCliEnglish)
#include "TestCliEnglish.moc"
