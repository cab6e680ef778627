/*
 * Picks the language of the program's and Qt's texts from the locale variables, and lets files
 * that come in two languages follow that choice. installProgramTexts either loads the English
 * translator or hands over to installQtJapanese, and a shared flag records whether English went
 * in. localisedFilePath reads that flag, so paths come back unchanged until installProgramTexts
 * has run.
 */
#include "QtJapanese.h"

#include "LocaleLanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <atomic>

// At file scope: the resource's initialiser is a global function.
static void loadOwnQtTexts()
{
    Q_INIT_RESOURCE(sorvane_qt_ja);
}

namespace sorvane {

namespace {

std::atomic<bool> englishInstalled{false};

} // namespace

LocaleVariables LocaleVariables::fromEnvironment()
{
    return {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"), qgetenv("LANGUAGE")};
}

bool localeWantsEnglish(const LocaleVariables &variables)
{
    // The views point into the arrays of variables without copying; those outlive the call.
    const auto view = [](const QByteArray &value) { return std::string_view(value.constData(), size_t(value.size())); };
    return localeNamesEnglish(view(variables.lcAll), view(variables.lcMessages), view(variables.lang),
                              view(variables.language));
}

bool installQtJapanese(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Installed after Qt's own, so it is asked first; it holds only what Qt's lacks.
    loadOwnQtTexts();
    auto *missing = new QTranslator(&app);
    if (missing->load(QStringLiteral(":/sorvane/translations/sorvane_qt_ja.qm")))
        QCoreApplication::installTranslator(missing);
    else
        delete missing;
    // True even when the extra texts failed to load: only Qt's own translation decides the result.
    return true;
}

bool installProgramTexts(QCoreApplication &app, const QString &programDir)
{
    if (!localeWantsEnglish(LocaleVariables::fromEnvironment()))
        return installQtJapanese(app);
    // Qt's own texts are English already; only the program's need a translation.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("sorvane_en"), programDir)) {
        delete translator;
        return false;
    }
    englishInstalled = QCoreApplication::installTranslator(translator);
    return englishInstalled;
}

bool englishInForce()
{
    return englishInstalled;
}

QString englishTwinPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The file name has no dot, or only a leading one: "/a.b/c" (slash 4, dot 2) gives
    // "/a.b/c.en", and "/x/.rc" (slash 2, dot 3) gives "/x/.rc.en".
    if (dot <= slash + 1)
        return path + u".en";
    return path.left(dot) + u".en" + path.mid(dot);
}

QString localisedFilePath(const QString &path)
{
    if (!englishInForce())
        return path;
    const QString twin = englishTwinPath(path);
    // Checked on each call; a folder of the twin's name does not count.
    return QFileInfo(twin).isFile() ? twin : path;
}

} // namespace sorvane
