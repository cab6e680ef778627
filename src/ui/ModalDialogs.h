#pragma once

class QApplication;

namespace sorvane {

// A modal dialog is never left minimised, nor the windows below it: a window manager that
// iconifies a dialog together with the window it belongs to would otherwise hide the program
// until the user finds it in a task list, with the dialog still waiting for an answer. Every
// modal widget of the application is covered (the program's dialogs, message boxes, file
// dialogs): it and the windows it belongs to are shown again as they were. Installing twice
// does nothing more.
void keepModalDialogsOnScreen(QApplication &app);

} // namespace sorvane
