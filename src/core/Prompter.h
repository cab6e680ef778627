#pragma once

#include <QList>
#include <QString>

namespace sorvane {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Exclamation };
enum class Answer { Ok, Yes, No, Cancel };

// One message box: the window shows it with QMessageBox, tests and the command line answer it.
struct Prompt {
    QString text;
    QString caption; // empty: the program's name
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer::Ok;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Prompt &prompt) = 0;
};

} // namespace sorvane

