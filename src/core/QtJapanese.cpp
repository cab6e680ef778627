#include "QtJapanese.h"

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

bool namesCLocale(const QByteArray &name)
{
    return name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.");
}

// "en", "en_US", "en_GB.UTF-8", "en@boldquot"; not "eo" nor "english-ish" words like "enx".
bool namesEnglish(const QByteArray &name)
{
    if (!name.startsWith("en"))
        return false;
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@' || name[2] == '-';
}

} // namespace

LocaleVariables LocaleVariables::fromEnvironment()
{
    return {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"), qgetenv("LANGUAGE")};
}

bool localeWantsEnglish(const LocaleVariables &variables)
{
    QByteArray locale = variables.lcAll;
    if (locale.isEmpty())
        locale = variables.lcMessages;
    if (locale.isEmpty())
        locale = variables.lang;
    if (!namesCLocale(locale)) {
        const QByteArray first = variables.language.split(':').value(0);
        if (!first.isEmpty())
            return namesEnglish(first);
    }
    return namesEnglish(locale);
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
    if (dot <= slash + 1)
        return path + u".en";
    return path.left(dot) + u".en" + path.mid(dot);
}

QString localisedFilePath(const QString &path)
{
    if (!englishInForce())
        return path;
    const QString twin = englishTwinPath(path);
    return QFileInfo(twin).isFile() ? twin : path;
}

} // namespace sorvane
