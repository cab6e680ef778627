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

// Answers from a queue and records every prompt; an empty queue answers the default button.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(QList<Answer> answers)
        : m_answers(std::move(answers))
    {
    }

    Answer ask(const Prompt &prompt) override
    {
        m_asked.append(prompt);
        return m_answers.isEmpty() ? prompt.defaultButton : m_answers.takeFirst();
    }

    void queue(Answer answer) { m_answers.append(answer); }
    const QList<Prompt> &asked() const { return m_asked; }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const Prompt &prompt : m_asked)
            texts.append(prompt.text);
        return texts;
    }

private:
    QList<Answer> m_answers;
    QList<Prompt> m_asked;
};

} // namespace sorvane
