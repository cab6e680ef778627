// Which locale variables make the program speak English, and the English twins of its files.
#include "core/QtJapanese.h"
#include "core/Translate.h"

#include <QtTest>

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data, whose rows it gets one at a time.
class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    void wantsEnglish_data();
    void wantsEnglish();
    void twinPath_data();
    void twinPath();
    // Last: it installs the translation for the rest of the program.
    void englishLocaleLoadsTheTranslation();
};

void TestLocale::wantsEnglish_data()
{
    // The first four columns stand in the order in which wantsEnglish() hands them to
    // localeWantsEnglish(), so a new column must not come between them.
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<bool>("english");

    // QByteArray() is a null array and plays a variable that is not set; the last row passes
    // QByteArray("") instead, for one that is set but empty.
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
    QTest::newRow("LANG=C") << QByteArray() << QByteArray() << QByteArray("C") << QByteArray() << false;
    QTest::newRow("LANG=C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << QByteArray() << false;
    QTest::newRow("LANG=ja_JP.UTF-8") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << QByteArray() << false;
    QTest::newRow("LANG=en_US.UTF-8") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray() << true;
    QTest::newRow("LANG=en") << QByteArray() << QByteArray() << QByteArray("en") << QByteArray() << true;
    QTest::newRow("LANG=en_GB@euro") << QByteArray() << QByteArray() << QByteArray("en_GB@euro") << QByteArray() << true;
    // Esperanto shares the first letter of "en", so a test of less than the whole language code
    // would get this row wrong.
    QTest::newRow("LANG=eo is not English") << QByteArray() << QByteArray() << QByteArray("eo") << QByteArray() << false;
    // The locale comes from LC_ALL, then LC_MESSAGES, then LANG, and the first one set decides.
    // Here the Japanese LC_ALL hides an English LANG.
    QTest::newRow("LC_ALL before LANG") << QByteArray("ja_JP.UTF-8") << QByteArray() << QByteArray("en_US.UTF-8")
                                        << QByteArray() << false;
    QTest::newRow("LC_ALL=en over LANG=ja") << QByteArray("en_US.UTF-8") << QByteArray() << QByteArray("ja_JP.UTF-8")
                                            << QByteArray() << true;
    QTest::newRow("LC_MESSAGES before LANG") << QByteArray() << QByteArray("ja_JP.UTF-8") << QByteArray("en_US.UTF-8")
                                             << QByteArray() << false;
    QTest::newRow("LC_MESSAGES=en") << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("ja_JP.UTF-8")
                                    << QByteArray() << true;
    // LANGUAGE is a list parted by colons and outranks the locale. In "en_GB:ja" the first entry
    // is English, so the Japanese LANG no longer counts.
    QTest::newRow("LANGUAGE's first entry wins") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8")
                                                 << QByteArray("en_GB:ja") << true;
    QTest::newRow("LANGUAGE=ja:en is Japanese") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8")
                                                << QByteArray("ja:en") << false;
    // LC_ALL=C makes C the locale, hiding the Japanese LANG, and under C the LANGUAGE list is not
    // looked at, as in gettext.
    QTest::newRow("LANGUAGE is ignored under C") << QByteArray("C") << QByteArray() << QByteArray("ja_JP.UTF-8")
                                                 << QByteArray("en") << false;
    QTest::newRow("LANGUAGE is ignored with no locale") << QByteArray() << QByteArray() << QByteArray()
                                                        << QByteArray("en") << false;
    QTest::newRow("an empty LANGUAGE leaves the locale") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8")
                                                         << QByteArray("") << true;
}

void TestLocale::wantsEnglish()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(bool, english);
    // The values go in as an argument, so these rows neither read nor change the environment of
    // the test process.
    QCOMPARE(sorvane::localeWantsEnglish({lcAll, lcMessages, lang, language}), english);
}

void TestLocale::twinPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twin");
    // The ".en" goes in front of the extension, which keeps the file type last.
    QTest::newRow("help") << u"/opt/sorvane/Sorvane.hlp"_qs << u"/opt/sorvane/Sorvane.en.hlp"_qs;
    QTest::newRow("read-me") << u"Sorvane.txt"_qs << u"Sorvane.en.txt"_qs;
    // The dot in the folder a.b is not taken for the start of an extension, so ".en" goes at the
    // very end.
    QTest::newRow("no extension") << u"/a.b/README"_qs << u"/a.b/README.en"_qs;
    // A leading dot belongs to the name and starts no extension: .hlp becomes .hlp.en, not
    // .en.hlp.
    QTest::newRow("hidden file") << u"/x/.hlp"_qs << u"/x/.hlp.en"_qs;
}

void TestLocale::twinPath()
{
    QFETCH(QString, path);
    QFETCH(QString, twin);
    QCOMPARE(sorvane::englishTwinPath(path), twin);
    // Without the English translation installed, every file is the Japanese one.
    QCOMPARE(sorvane::localisedFilePath(path), path);
}

void TestLocale::englishLocaleLoadsTheTranslation()
{
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY2(QFileInfo::exists(dir + u"/sorvane_en.qm"), "the build puts the translation beside the programs");
    // Each of these outranks LANG, so a value inherited from the shell that runs the tests could
    // decide the language instead of the next line.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LANG", "en_US.UTF-8");
    QVERIFY(sorvane::installProgramTexts(*QCoreApplication::instance(), dir));
    QVERIFY(sorvane::englishInForce());
    QCOMPARE(sorvane::translate("MenuTexts", "Sorvane ヘルプ"), u"Sorvane Help"_qs);
    // A text with no translation falls back to its Japanese source.
    QCOMPARE(sorvane::translate("MenuTexts", "翻訳のない文"), u"翻訳のない文"_qs);
    // Both twins have to lie beside the test program, because a path is exchanged only when its
    // twin is there.
    QCOMPARE(sorvane::localisedFilePath(dir + u"/Sorvane.hlp"), QString(dir + u"/Sorvane.en.hlp"));
    QCOMPARE(sorvane::localisedFilePath(dir + u"/Sorvane.txt"), QString(dir + u"/Sorvane.en.txt"));
    // A file without its English twin stays the one named.
    QCOMPARE(sorvane::localisedFilePath(dir + u"/nosuch.hlp"), QString(dir + u"/nosuch.hlp"));
}

// This main creates a QCoreApplication without a GUI. The last test needs one for
// applicationDirPath() and instance().
QTEST_GUILESS_MAIN(TestLocale)
#include "TestLocale.moc"
