#pragma once

#include <QByteArray>
#include <QString>

class QCoreApplication;

namespace sorvane {

// Installs Qt's own Japanese texts (message-box buttons, file dialogs, system error texts) into
// the application, whatever the system's language. False when the translation is not installed;
// the program then runs with Qt's English texts.
bool installQtJapanese(QCoreApplication &app);

// The locale variables that choose the language of the messages, as the C library reads them.
struct LocaleVariables {
    QByteArray lcAll;
    QByteArray lcMessages;
    QByteArray lang;
    QByteArray language;
    static LocaleVariables fromEnvironment();
};

// True when the messages' locale names English: LC_ALL, else LC_MESSAGES, else LANG; LANGUAGE's
// first entry comes before them unless that locale is C or POSIX (or unset).
bool localeWantsEnglish(const LocaleVariables &variables);

// The program speaks Japanese; a user whose locale names English gets the English translation
// (the file beside the program) and Qt's own texts in English. Otherwise as installQtJapanese.
// False when the wanted translation could not be loaded.
bool installProgramTexts(QCoreApplication &app, const QString &programDir);

// The same choice, for the files that come in both languages: the English twin when English is
// in force and the twin is there ("Sorvane.hlp" → "Sorvane.en.hlp"), else the path as given.
bool englishInForce();
QString englishTwinPath(const QString &path);
QString localisedFilePath(const QString &path);

} // namespace sorvane
