#pragma once

class QCoreApplication;

namespace sorvane {

// Installs Qt's own Japanese texts (message-box buttons, file dialogs, system error texts) into
// the application, whatever the system's language: the program speaks Japanese throughout.
// False when the translation is not installed; the program then runs with Qt's English texts.
bool installQtJapanese(QCoreApplication &app);

} // namespace sorvane
