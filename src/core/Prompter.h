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

// For one merge: code written before the test double moved to tests/common still finds it here.
// Only the tests and benchmarks have that folder on their include path.
#if __has_include("common/ScriptedPrompter.h")
#include "common/ScriptedPrompter.h"
#endif
