#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QStringList>

namespace sorvane {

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
