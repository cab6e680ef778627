#include "SettingsFixture.h"

#include "common/SettingsStrings.h"
#include "core/Interlocks.h"
#include "settings/SettingsFile.h"
#include "settings/Startup.h"

#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace sorvane;

// Lets QVariant carry the enum, which is how Qt Test stores the "form" column. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(sorvane::SavedValue::Form)

namespace {

// The break after the last line makes split() return one empty string too many, and exactly that
// one is dropped. Empty option lines before it stay: "a", CR LF, CR LF gives "a" and one empty
// line.
QStringList lines(const QByteArray &bytes)
{
    QStringList out = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// A record with the values a new OptionSet starts with. It differs from SavedOptions(), whose
// fields are unset: applying that one sets the options up to LastBasicSettingsLine to 0 or to an
// empty text.
SavedOptions capturedInitialOptions()
{
    OptionSet options;
    SavedOptions record;
    CaptureOptions(options, record);
    return record;
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so a Sorvane.ini written for one row is gone when the
    // next one starts.
    void init();

    void textLines_data();
    void textLines();
    void readLine_data();
    void readLine();

    void writtenBackUnchanged_data();
    void writtenBackUnchanged();
    void firstRunWritesEmptyRecord();
    void unsetAndEmptyTextDifferOnDiskOnly();
    void shortFile_data();
    void shortFile();
    void linesAfterTheLastAreIgnored();
    void sizeLimit_data();
    void sizeLimit();
    void addedOptions_data();
    void addedOptions();
    void olderBuildDropsTheAddedLines();
    void encodingsAndLineEnds_data();
    void encodingsAndLineEnds();
    void failedWrite();

    void applyUnsetRecord();
    void applyRunsTheRulesInTableOrder();
    void tableAlignmentFollowsOrder_data();
    void tableAlignmentFollowsOrder();
    void applyStopsAtBadValue_data();
    void applyStopsAtBadValue();
    void captureTakesEveryControl();

private:
    QString path(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsFile::textLines_data()
{
    // "text" is the value in memory and "line" its form on disk. Plain quotes are enough until the
    // text has a double quote, CR or LF; then the line starts with E and backslashes, quotes, CR
    // and LF are escaped.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << "Image Collection" << "\"Image Collection\"";
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("comma stays inside the quotes") << "C:\\My Pages, old\\" << "\"C:\\My Pages, old\\\"";
    // Without the leading E a backslash stands for itself, so a text that merely looks like
    // escapes must come back character for character.
    QTest::newRow("backslashes are plain without quotes") << "\\r\\n\\\\" << "\"\\r\\n\\\\\"";
    QTest::newRow("Japanese") << "写真集　その１" << "\"写真集　その１\"";
    QTest::newRow("double quote") << "<A HREF=\"x.htm\">" << "E\"<A HREF=\\\"x.htm\\\">\"";
    QTest::newRow("CR LF") << "<H1>写真</H1>\r\n<HR>\r\n" << "E\"<H1>写真</H1>\\r\\n<HR>\\r\\n\"";
    QTest::newRow("lone LF and CR") << "a\nb\rc" << "E\"a\\nb\\rc\"";
    // Once one character forces the escaped form, the backslashes are doubled too. The backslash
    // and quote after "C:" become two backslashes and an escaped quote, three backslashes in a row
    // before the quote.
    QTest::newRow("backslash beside a quote") << "C:\\\"x\"\\\r\n" << "E\"C:\\\\\\\"x\\\"\\\\\\r\\n\"";
    QTest::newRow("starts like the escaped form") << "E\"" << "E\"E\\\"\"";
}

void TestSettingsFile::textLines()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(settingsTextLine(text), line);
    // Reading back must give the text again, so a change to the escaping has to be made in the
    // writer and the parser together.
    const SavedValue back = parseSettingsLine(line);
    QVERIFY(back.isText());
    QCOMPARE(back.textValue(), text);
}

void TestSettingsFile::readLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<SavedValue::Form>("form");
    QTest::addColumn<QString>("value");
    // Qt Test checks the type of a value against its column, so the zeros in the rows have to be
    // qint64 and not int.
    QTest::addColumn<qint64>("number");

    using F = SavedValue::Form;
    QTest::newRow("empty line is unset") << "" << F::Unset << "" << qint64(0);
    QTest::newRow("bare number") << "3" << F::Number << "3" << qint64(3);
    QTest::newRow("number keeps its spelling") << "007" << F::Number << "007" << qint64(7);
    QTest::newRow("negative number") << "-1" << F::Number << "-1" << qint64(-1);
    QTest::newRow("quoted number is a text") << "\"0\"" << F::Text << "0" << qint64(0);
    // In the plain form the first quote after the opening one ends the text, and the rest of the
    // line is dropped.
    QTest::newRow("text ends at the next quote") << "\"abc\"def" << F::Text << "abc" << qint64(0);
    QTest::newRow("unclosed text") << "\"abc" << F::Text << "abc" << qint64(0);
    QTest::newRow("bare word is a text") << "Default" << F::Text << "Default" << qint64(0);
    QTest::newRow("fraction is a text") << "1.5" << F::Text << "1.5" << qint64(0);
    // The 20 digits exceed the largest qint64, 9223372036854775807, so the line falls back to a
    // text instead of a wrapped number.
    QTest::newRow("too long for a number") << "99999999999999999999" << F::Text << "99999999999999999999"
                                           << qint64(0);
    // A backslash before a letter the format does not know stays in the text together with that
    // letter, giving four characters here. In the next row the escaped quote does not close the
    // text; the end of the line does.
    QTest::newRow("unknown escape kept") << "E\"a\\tb\"" << F::Text << "a\\tb" << qint64(0);
    QTest::newRow("escaped form unclosed") << "E\"a\\\"b" << F::Text << "a\"b" << qint64(0);
}

void TestSettingsFile::readLine()
{
    QFETCH(QString, line);
    const SavedValue value = parseSettingsLine(line);
    QTEST(value.form(), "form");
    QTEST(value.textValue(), "value");
    QTEST(value.numberValue(), "number");
    // An empty line is kept for an unset value; an empty text is written as two quotes and so
    // stays distinct.
    QCOMPARE(settingsLine(value).isEmpty(), value.isUnset());
    // Numbers keep their spelling, so 007 is written as 007. Texts are left out because some
    // change form: the bare word Default comes back in quotes.
    if (value.isNumber())
        QCOMPARE(settingsLine(value), line);
}

void TestSettingsFile::writtenBackUnchanged_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("emptyRecord");
    QTest::newRow("Default") << "Default" << false;
    QTest::newRow("Now") << "Now" << false;
    QTest::newRow("Now, record never saved") << "Now" << true;
    // The mode word is handed on as it stands in the file; its case is neither corrected nor
    // rejected.
    QTest::newRow("edited mode word") << "lastexit" << false;
}

void TestSettingsFile::writtenBackUnchanged()
{
    QFETCH(QString, mode);
    QFETCH(bool, emptyRecord);
    QStringList file = fixture::savedFile();
    file[1] = QStringLiteral("\"C:\\Web\\\"");
    file[6] = u'"' + mode + u'"';
    if (emptyRecord) {
        for (int i = 7; i < file.size(); ++i)
            file[i].clear();
    }
    const QByteArray bytes = crlfFile(file);
    QVERIFY(fixture::put(path("Sorvane.ini"), bytes));

    QString readMode;
    SavedOptions record;
    const auto read = ReadSettingsFile(path("Sorvane.ini"), readMode, record);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(readMode, mode);
    QCOMPARE(read->StartDir, QStringLiteral("C:\\Web\\"));

    // The mode comes back from the read apart from the other strings, so stringsFrom() has to join
    // the two before they can be written.
    QVERIFY(WriteSettingsFile(path("again.ini"), stringsFrom(*read, readMode), record).ok());
    QCOMPARE(lines(fixture::contents(path("again.ini"))), file);
    // The comparison of lines shows which line differs; the one of bytes also covers the line ends
    // and the break after the last line.
    QCOMPARE(fixture::contents(path("again.ini")), bytes);
}

void TestSettingsFile::firstRunWritesEmptyRecord()
{
    ProgramStrings strings;
    strings.EditorPath = QStringLiteral("notepad.exe");
    strings.StartDir = QStringLiteral("/home/user/写真");
    QVERIFY(WriteSettingsFile(path("Sorvane.ini"), strings, SavedOptions()).ok());

    QByteArray expected = "\"notepad.exe\"\r\n\"/home/user/写真\"\r\n\"Current\"\r\n\"*.jpg;*.gif\"\r\n"
                          "\"SorvaneOut\"\r\n\"False\"\r\n\"Default\"\r\n";
    // The 7 lines above and 46 empty ones make 53, one for each option line even when nothing was
    // saved. Another option line means raising this count.
    for (int i = 0; i < 46; ++i)
        expected += "\r\n";
    QCOMPARE(fixture::contents(path("Sorvane.ini")), expected);
}

void TestSettingsFile::unsetAndEmptyTextDifferOnDiskOnly()
{
    SavedOptions unset = capturedInitialOptions();
    // The two records differ in this field alone: unset is written as an empty line, empty text as
    // a pair of quotes.
    unset[Option::TxtAlt] = SavedValue();
    SavedOptions empty = unset;
    empty[Option::TxtAlt] = SavedValue::text(QString());
    QCOMPARE(settingsLine(unset[Option::TxtAlt]), QString());
    QCOMPARE(settingsLine(empty[Option::TxtAlt]), QStringLiteral("\"\""));

    for (const SavedOptions *record : {&unset, &empty}) {
        QVERIFY(WriteSettingsFile(path("x.ini"), ProgramStrings(), *record).ok());
        QString mode;
        SavedOptions back;
        QVERIFY(ReadSettingsFile(path("x.ini"), mode, back).ok());
        QCOMPARE(back, *record);

        OptionSet options;
        // A text set beforehand shows that applying an unset field really clears the box and does
        // not skip it; both records must end in the same empty text.
        options.setText(Option::TxtAlt, QStringLiteral("before"));
        QVERIFY(ApplySavedOptions(back, options).ok());
        QCOMPARE(options.text(Option::TxtAlt), QString());
    }
}

void TestSettingsFile::shortFile_data()
{
    QTest::addColumn<int>("lineCount");
    // 44 is the longest length that fails, since a file needs at least its first 45 lines; with 45
    // the read succeeds, as addedOptions() checks.
    QTest::newRow("44 lines") << 44;
    QTest::newRow("20 lines") << 20;
    QTest::newRow("7 lines") << 7;
    QTest::newRow("6 lines") << 6;
    QTest::newRow("empty file") << 0;
}

void TestSettingsFile::shortFile()
{
    QFETCH(int, lineCount);
    QVERIFY(fixture::put(path("Sorvane.ini"), crlfFile(fixture::savedFile().mid(0, lineCount))));

    // The mode and the record get known values first, so the test can tell a field the read filled
    // from one it left alone.
    QString mode = QStringLiteral("Default");
    SavedOptions record;
    const SavedValue earlier = SavedValue::text(QStringLiteral("from before"));
    for (const OptionInfo &info : optionTable()) {
        // A settingsLine of 0 marks an option that has no line in the file; it is passed over in
        // these loops.
        if (info.settingsLine)
            record[info.id] = earlier;
    }
    const auto read = ReadSettingsFile(path("Sorvane.ini"), mode, record);
    QVERIFY(read.failed());
    QVERIFY(!read.error().isEmpty());

    QCOMPARE(mode, lineCount >= 7 ? QStringLiteral("LastExit") : QStringLiteral("Default"));
    for (const OptionInfo &info : optionTable()) {
        if (!info.settingsLine)
            continue;
        const SavedValue expected = info.settingsLine <= lineCount
                                        ? parseSettingsLine(fixture::savedFile().at(info.settingsLine - 1))
                                        : earlier;
        QCOMPARE(record[info.id], expected);
    }
}

void TestSettingsFile::linesAfterTheLastAreIgnored()
{
    QStringList file = fixture::savedFile();
    file[1] = QStringLiteral("\"/srv\"");
    QVERIFY(fixture::put(path("Sorvane.ini"), crlfFile(file + QStringList{QStringLiteral("\"50\""), QStringLiteral("junk")})));
    QString mode;
    SavedOptions record;
    const auto read = ReadSettingsFile(path("Sorvane.ini"), mode, record);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QVERIFY(WriteSettingsFile(path("Sorvane.ini"), stringsFrom(*read, mode), record).ok());
    QCOMPARE(lines(fixture::contents(path("Sorvane.ini"))), file);
}

void TestSettingsFile::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The limit itself is still allowed: MaxSettingsFileBytes passes and one byte more is refused.
    QTest::newRow("exactly 1 MB is read") << qint64(MaxSettingsFileBytes) << true;
    QTest::newRow("one byte over is refused") << qint64(MaxSettingsFileBytes + 1) << false;
    QTest::newRow("4 GB, sparse, is refused unread") << (qint64(4) << 30) << false;
}

// A valid file made as large as asked by blanks after its last line: past the limit it is not
// read at all, and what the record held stays.
void TestSettingsFile::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QByteArray head = crlfFile(fixture::savedFile());
    {
        QFile file(path("Sorvane.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(head), head.size());
        QVERIFY(file.resize(size)); // the rest a hole, read as zero bytes
    }
    QString mode = QStringLiteral("Default");
    SavedOptions record;
    record[Option::TxtAlt] = SavedValue::text(QStringLiteral("from before"));
    const auto result = ReadSettingsFile(path("Sorvane.ini"), mode, record);
    QCOMPARE(result.ok(), read);
    if (read)
        return;
    // The message is built from the real size of the file, and the mode and TxtAlt set above must
    // be untouched after the refusal.
    QCOMPARE(result.error(), settingsFileTooLarge(size));
    QVERIFY(result.error().contains(u"1 MB"));
    QCOMPARE(mode, QStringLiteral("Default"));
    QCOMPARE(settingsLine(record[Option::TxtAlt]), QStringLiteral("\"from before\""));
}

void TestSettingsFile::addedOptions_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("allFormats");
    QTest::addColumn<int>("subFolders");
    QTest::addColumn<QString>("siteRoot");
    QTest::addColumn<int>("sizeRefresh");
    QTest::addColumn<int>("keepMarkup");
    QTest::addColumn<int>("lazyLoad");
    QTest::addColumn<QString>("eagerImages");
    QTest::addColumn<int>("pageStyle");
    QTest::addColumn<QStringList>("writtenBack"); // lines 46 to 53

    const QStringList unset(8);
    QTest::newRow("45 lines, as an older build writes them") << 45 << 0 << 0 << "" << 0 << 0 << 0 << "3" << 0 << unset;
    QTest::newRow("46 lines") << 46 << 1 << 0 << "" << 0 << 0 << 0 << "3" << 0
                              << QStringList{QStringLiteral("1"), {}, {}, {}, {}, {}, {}, {}};
    QTest::newRow("49 lines, as the build before the page style writes them")
        << 49 << 1 << 1 << "/srv/www/" << 1 << 0 << 0 << "3" << 0 << fixture::savedFile().mid(45, 4) + QStringList(4);
    QTest::newRow("53 lines") << 53 << 1 << 1 << "/srv/www/" << 1 << 1 << 1 << "5" << 1 << fixture::savedFile().mid(45);
}

// The added options read from their lines where the file has them and keep their initial values
// where it does not; the rest of the file reads and is written back as before.
void TestSettingsFile::addedOptions()
{
    QFETCH(int, lineCount);
    const QStringList file = fixture::savedFile().mid(0, lineCount);
    QVERIFY(fixture::put(path("Sorvane.ini"), crlfFile(file)));
    QString mode;
    SavedOptions record;
    const auto read = ReadSettingsFile(path("Sorvane.ini"), mode, record);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(read->AnalysisOutDir, QStringLiteral("Out"));

    OptionSet options;
    QVERIFY(ApplySavedOptions(record, options).ok());
    QTEST(options.value(Option::ChkAllFormats), "allFormats");
    QTEST(options.value(Option::ChkSubFolders), "subFolders");
    QTEST(options.text(Option::TxtSiteRoot), "siteRoot");
    QTEST(options.value(Option::ChkSizeRefresh), "sizeRefresh");
    QTEST(options.value(Option::ChkKeepMarkup), "keepMarkup");
    QTEST(options.value(Option::ChkLazyLoad), "lazyLoad");
    QTEST(options.text(Option::TxtEagerImages), "eagerImages");
    QTEST(options.value(Option::OptPageStyle), "pageStyle");
    QCOMPARE(options.text(Option::TxtFooter), QStringLiteral("<HR>"));

    QFETCH(QStringList, writtenBack);
    QVERIFY(WriteSettingsFile(path("again.ini"), stringsFrom(*read, mode), record).ok());
    // Lines the file did not have are written as empty lines and not as initial values.
    // TxtEagerImages, for instance, applies as "3" but goes back as an empty line.
    QCOMPARE(lines(fixture::contents(path("again.ini"))), fixture::savedFile().mid(0, 45) + writtenBack);
}

// An older build keeps the 45 lines it knows and drops ours; the file still reads, and only the
// added options are back at their initial values.
void TestSettingsFile::olderBuildDropsTheAddedLines()
{
    OptionSet options;
    options.setValue(Option::ChkAllFormats, 1);
    options.setText(Option::TxtSiteRoot, QStringLiteral("C:\\Web\\"));
    options.setValue(Option::ChkSizeRefresh, 1);
    options.setValue(Option::OptPageStyle, 1);
    options.setText(Option::TxtEagerImages, QStringLiteral("0"));
    options.setText(Option::TxtFooter, QStringLiteral("<HR>"));
    SavedOptions record;
    CaptureOptions(options, record);
    QVERIFY(WriteSettingsFile(path("Sorvane.ini"), ProgramStrings(), record).ok());
    const QStringList ours = lines(fixture::contents(path("Sorvane.ini")));
    // Captured options fill all eight lines, untouched ones included: ChkSubFolders, ChkKeepMarkup
    // and ChkLazyLoad are written as 0. The parentheses around the list keep the macro from
    // splitting it at its commas.
    QCOMPARE(ours.mid(45), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("\"C:\\Web\\\""),
                                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("\"0\""), QStringLiteral("1")}));

    QVERIFY(fixture::put(path("Sorvane.ini"), crlfFile(ours.mid(0, 45))));
    QString mode;
    SavedOptions back;
    QVERIFY(ReadSettingsFile(path("Sorvane.ini"), mode, back).ok());
    // A new OptionSet is used because the first one still holds the changed values, which would
    // hide whether the initial ones come back.
    OptionSet fresh;
    QVERIFY(ApplySavedOptions(back, fresh).ok());
    QCOMPARE(fresh.value(Option::ChkAllFormats), 0);
    QCOMPARE(fresh.text(Option::TxtSiteRoot), QString());
    QCOMPARE(fresh.value(Option::ChkSizeRefresh), 0);
    QCOMPARE(fresh.value(Option::OptPageStyle), 0);
    QCOMPARE(fresh.text(Option::TxtEagerImages), QStringLiteral("3"));
    QCOMPARE(fresh.text(Option::TxtFooter), QStringLiteral("<HR>"));
}

void TestSettingsFile::encodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");

    QStringList file = fixture::savedFile();
    file[16] = QStringLiteral("\"写真～①\"");
    const QByteArray crlf = crlfFile(file);
    QByteArray lf = crlf;
    // Just the real line ends change. The breaks inside the header are stored as backslash
    // escapes, so it must still read with CR LF.
    lf.replace("\r\n", "\n");
    QByteArray noFinalBreak = crlf;
    noFinalBreak.chop(2);

    // The same title as a Shift_JIS editor saves it; the wave dash and circled digit are CP932's.
    QByteArray sjis = crlf;
    // The longer text has to be replaced first. If 写真 were converted before it, the title would no
    // longer contain the UTF-8 bytes searched for here. Any other Japanese text added to the saved
    // file needs its own replacement, or the row would mix two encodings.
    sjis.replace(QStringLiteral("写真～①").toUtf8(), QByteArray("\x8e\xca\x90\x5e\x81\x60\x87\x40"));
    sjis.replace(QStringLiteral("写真").toUtf8(), QByteArray("\x8e\xca\x90\x5e"));
    sjis.replace(QStringLiteral("見る").toUtf8(), QByteArray("\x8c\xa9\x82\xe9"));

    QTest::newRow("UTF-8, CR LF") << crlf << "写真～①";
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBF") + crlf << "写真～①";
    QTest::newRow("LF line ends") << lf << "写真～①";
    QTest::newRow("no line break after the last line") << noFinalBreak << "写真～①";
    QTest::newRow("Shift_JIS") << sjis << "写真～①";
}

void TestSettingsFile::encodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(fixture::put(path("Sorvane.ini"), bytes));
    QString mode;
    SavedOptions record;
    const auto read = ReadSettingsFile(path("Sorvane.ini"), mode, record);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // The first line shows whether a byte-order mark was skipped, since it would otherwise end up
    // in front of the opening quote.
    QCOMPARE(read->EditorPath, QStringLiteral("my-editor --new"));
    QCOMPARE(mode, QStringLiteral("LastExit"));
    QTEST(record[Option::TextTagTitle].textValue(), "title");
    QCOMPARE(record[Option::TxtAlt].textValue(), QStringLiteral("写真"));
    QCOMPARE(record[Option::TxtJavaButton].textValue(), QStringLiteral("見る"));
    QCOMPARE(record[Option::TxtHeader].textValue(), QStringLiteral("<H1 ALIGN=\"CENTER\">写真</H1>\r\n<HR>"));
    QCOMPARE(record[Option::TxtFooter].textValue(), QStringLiteral("<HR>"));
}

void TestSettingsFile::failedWrite()
{
    // A folder that already has the file's name blocks the write and must still be a folder
    // afterwards. The second case shows that missing parent folders are not created.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Sorvane.ini")));
    QVERIFY(WriteSettingsFile(path("Sorvane.ini"), ProgramStrings(), SavedOptions()).failed());
    QVERIFY(QFileInfo(path("Sorvane.ini")).isDir());
    QVERIFY(WriteSettingsFile(path("no/such/Sorvane.ini"), ProgramStrings(), SavedOptions()).failed());

#ifdef Q_OS_UNIX
    // Root may write regardless of the permission bits. QSKIP leaves the function, so the checks
    // that hold for root as well stand above it.
    if (::geteuid() == 0)
        QSKIP("a read-only folder does not stop root");
#endif
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("ro")));
    QVERIFY(fixture::put(path("ro/Sorvane.ini"), "old"));
    // The folder loses its write permission while the old file stays writable. The expected
    // failure therefore rests on the writer needing a new file in the folder, not on opening the
    // old one in place.
    QVERIFY(QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(WriteSettingsFile(path("ro/Sorvane.ini"), ProgramStrings(), SavedOptions()).failed());
    QCOMPARE(fixture::contents(path("ro/Sorvane.ini")), QByteArray("old"));
    // Write permission is given back so that QTemporaryDir can delete the folder and the file in
    // it.
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSettingsFile::applyUnsetRecord()
{
    OptionSet options;
    QVERIFY(ApplySavedOptions(SavedOptions(), options).ok());
    for (const OptionInfo &info : optionTable()) {
        if (!info.settingsLine)
            continue;
        if (info.settingsLine > LastBasicSettingsLine) { // no line: as the option starts
            QCOMPARE(options.text(info.id), QString::fromUtf8(info.initialText));
            QCOMPARE(options.value(info.id), info.initialValue);
        } else if (info.kind == OptionKind::Text)
            QCOMPARE(options.text(info.id), QString());
        else
            QCOMPARE(options.value(info.id), 0);
    }
    QCOMPARE(options.text(Option::TxtSorvaneOut), QStringLiteral("SorvaneOut"));
    QCOMPARE(options.borderAttr(), QString());
    QCOMPARE(options.altAttr(), QString());
}

void TestSettingsFile::applyRunsTheRulesInTableOrder()
{
    SavedOptions record;
    for (const OptionInfo &info : optionTable()) {
        if (info.settingsLine)
            record[info.id] = parseSettingsLine(fixture::savedFile().at(info.settingsLine - 1));
    }
    // The saved file has 0 here, with which no border is written. With 1 the "2" of TxtBorder
    // becomes visible in borderAttr().
    record[Option::OptBorder] = SavedValue::number(1);
    record[Option::ChkKeepMarkup] = SavedValue::number(0); // it would grey the ALT text

    OptionSet options;
    // The interlocks are made before the record is applied, so they see the options change one
    // after the other as they would in the window.
    Interlocks interlocks(options);
    QVERIFY(ApplySavedOptions(record, options).ok());
    // Each group is set before its text box, so the fragments see the saved texts.
    QCOMPARE(options.borderAttr(), QStringLiteral(" BORDER=\"2\""));
    QCOMPARE(options.altAttr(), QStringLiteral(" ALT=\"写真\""));
    QCOMPARE(options.afterTagText(), QStringLiteral("<BR CLEAR=ALL>"));
    QCOMPARE(options.outHtmlName(), QStringLiteral("index.html"));
    QVERIFY(interlocks.isEnabled(QStringLiteral("TxtAlt")));
    QVERIFY(interlocks.isEnabled(QStringLiteral("TxtJavaButton")));
    QVERIFY(interlocks.isEnabled(QStringLiteral("TextTblApart")));
    QVERIFY(!interlocks.isEnabled(QStringLiteral("OptTblAlign")));
    QVERIFY(interlocks.isEnabled(QStringLiteral("OptAspect")));

    // The record now equals what the options hold. Applying it again must emit no signal, because
    // setting a value that is already there is no change.
    CaptureOptions(options, record);
    QSignalSpy changes(&options, &OptionSet::optionChanged);
    QVERIFY(ApplySavedOptions(record, options).ok());
    QCOMPARE(changes.size(), 0);
}

void TestSettingsFile::tableAlignmentFollowsOrder_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("rowAlign");
    QTest::addColumn<bool>("buttonsEnabled");
    QTest::addColumn<int>("handlersRun");
    // "handlersRun" counts the optionChanged signals. The options start with ChkTable 0 and
    // ChkTblAlign 1, so a row counts just the values that differ from these: 1 and 0 give two, 0
    // and 0 give one.
    QTest::newRow("both as the window starts: nothing runs") << 0 << 1 << false << 0;
    QTest::newRow("table ticked enables the row buttons") << 1 << 1 << true << 1;
    QTest::newRow("row alignment cleared after the table") << 1 << 0 << false << 2;
    QTest::newRow("row alignment cleared without the table") << 0 << 0 << false << 1;
}

void TestSettingsFile::tableAlignmentFollowsOrder()
{
    QFETCH(int, table);
    QFETCH(int, rowAlign);
    // The other fields must equal the initial state. An unset record would change further options
    // while it is applied and spoil the count.
    SavedOptions record = capturedInitialOptions();
    record[Option::ChkTable] = SavedValue::number(table);
    record[Option::ChkTblAlign] = SavedValue::number(rowAlign);

    OptionSet options;
    Interlocks interlocks(options);
    QSignalSpy changes(&options, &OptionSet::optionChanged);
    QVERIFY(ApplySavedOptions(record, options).ok());
    QTEST(interlocks.isEnabled(QStringLiteral("OptTblAlign")), "buttonsEnabled");
    QTEST(int(changes.size()), "handlersRun");
    // The label follows the table alone: with table 1 and row alignment 0 it is enabled although
    // the buttons are not.
    QCOMPARE(interlocks.isEnabled(QStringLiteral("LblTblAlign")), table == 1);
}

void TestSettingsFile::applyStopsAtBadValue_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fails");

    QTest::newRow("OptAspect 4") << 43 << "4" << true;
    QTest::newRow("OptBorder 2") << 8 << "2" << true;
    QTest::newRow("ChkDQwh 3") << 10 << "3" << true;
    QTest::newRow("ChkLink -1") << 19 << "-1" << true;
    QTest::newRow("group given a word") << 11 << "\"three\"" << true;
    // A group takes a quoted text if it reads as a number, so "3" passes where "three" fails. A
    // check box goes up to 2, its grey state; 3 and -1 are refused.
    QTest::newRow("group given a quoted number") << 11 << "\"3\"" << false;
    QTest::newRow("check box in its grey state") << 37 << "2" << false;
    QTest::newRow("bare word for a text box") << 17 << "Photos" << false;
    QTest::newRow("number for a text box") << 41 << "0150" << false;
}

void TestSettingsFile::applyStopsAtBadValue()
{
    QFETCH(int, line);
    QFETCH(QString, value);
    QFETCH(bool, fails);
    SavedOptions record;
    for (const OptionInfo &info : optionTable()) {
        if (info.settingsLine)
            record[info.id] = parseSettingsLine(fixture::savedFile().at(info.settingsLine - 1));
    }
    const Option bad = Option(line - 8);
    record[bad] = parseSettingsLine(value);

    OptionSet options;
    const OptionSet initial;
    const Status failure = ApplySavedOptions(record, options);
    QCOMPARE(failure.failed(), fails);
    if (!fails) {
        // The bare 0150 is parsed as a number, and the text box receives that number, so the
        // leading zero is lost although the file would keep the spelling.
        if (line == 41)
            QCOMPARE(options.text(bad), QStringLiteral("150"));
        return;
    }
    QCOMPARE(failure.error(), StartupMessages::valueNotUsable(savedFieldName(bad), parseSettingsLine(value).textValue()));
    // The lines before the bad one are in the controls, the rest keep the window's start state.
    const auto shown = [](const OptionSet &set, Option option) {
        return isTextOption(option) ? set.text(option) : QString::number(set.value(option));
    };
    for (const OptionInfo &info : optionTable()) {
        if (!info.settingsLine)
            continue;
        const SavedValue &saved = record[info.id];
        const QString expected = info.settingsLine >= line ? shown(initial, info.id)
                                 : saved.isNumber()        ? QString::number(saved.numberValue())
                                                           : saved.textValue();
        QCOMPARE(shown(options, info.id), expected);
    }
}

void TestSettingsFile::captureTakesEveryControl()
{
    OptionSet options;
    options.setValue(Option::OptAspect, 1);
    options.setText(Option::TxtHeader, QStringLiteral("<P>\r\n"));
    SavedOptions record;
    CaptureOptions(options, record);
    QCOMPARE(record[Option::OptAspect], SavedValue::number(1));
    // ChkDQwh and TxtBorder were not set above, so these two show that untouched options are
    // captured with their initial values too.
    QCOMPARE(record[Option::ChkDQwh], SavedValue::number(1));
    QCOMPARE(record[Option::TxtBorder], SavedValue::text(QStringLiteral("0")));
    QCOMPARE(record[Option::TxtHeader], SavedValue::text(QStringLiteral("<P>\r\n")));
    // The type of the option decides the form and not the look of the value: the "0" of a text box
    // is saved in quotes, the index of a group without them.
    QCOMPARE(settingsLine(record[Option::TxtBorder]), QStringLiteral("\"0\""));
    QCOMPARE(settingsLine(record[Option::OptAspect]), QStringLiteral("1"));
    // The ending follows the kind of option: Index for a group, Value for a check box, Text for a
    // text box. These names appear in the message for an unusable value.
    QCOMPARE(savedFieldName(Option::OptAspect), QStringLiteral("OptAspectIndex"));
    QCOMPARE(savedFieldName(Option::ChkDQwh), QStringLiteral("ChkDQwhValue"));
    QCOMPARE(savedFieldName(Option::TxtFooter), QStringLiteral("TxtFooterText"));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "TestSettingsFile.moc"
