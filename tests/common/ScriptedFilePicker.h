#pragma once

#include "ui/FilePicker.h"

#include <QList>
#include <QString>

namespace sorvane {

// Answers from a queue and records every request; an empty queue answers "cancelled".
class ScriptedFilePicker : public FilePicker
{
public:
    QString pick(QWidget *, const PickRequest &request) override
    {
        m_requests.append(request);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }

    void queue(const QString &answer) { m_answers.append(answer); }
    const QList<PickRequest> &requests() const { return m_requests; }

private:
    QList<QString> m_answers;
    QList<PickRequest> m_requests;
};

} // namespace sorvane
