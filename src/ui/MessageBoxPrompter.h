#pragma once

#include "core/Prompter.h"

class QWidget;

namespace sorvane {

// Shows each prompt as a modal QMessageBox over the given window.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }

    Answer ask(const Prompt &prompt) override;

private:
    QWidget *m_parent;
};

} // namespace sorvane
