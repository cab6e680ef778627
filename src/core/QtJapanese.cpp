#include "QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// At file scope: the resource's initialiser is a global function.
static void loadOwnQtTexts()
{
    Q_INIT_RESOURCE(sorvane_qt_ja);
}

namespace sorvane {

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

} // namespace sorvane
