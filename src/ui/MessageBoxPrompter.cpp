/*
 * Puts a prompt to the user as a modal message box and hands back the answer. Three mappings turn
 * the prompt's icon, button set and default answer into Qt's values; ask() builds the box from
 * them, waits in exec() and maps the clicked button back to an Answer.
 */
#include "MessageBoxPrompter.h"

#include <QMessageBox>

namespace sorvane {

namespace {

// Answer::Ok leaves the switch for the last return, so an out-of-range value also ends as Ok.
QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonSet(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer MessageBoxPrompter::ask(const Prompt &prompt)
{
    const QString caption = prompt.caption.isEmpty() ? QStringLiteral("Sorvane") : prompt.caption;
    // The text starts empty because the format must be plain before prompt.text goes in.
    QMessageBox box(boxIcon(prompt.icon), caption, QString(), buttonSet(prompt.buttons), m_parent);
    // Tags, paths and ampersands appear as typed: a question about <IMG ...> must show the tag.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt.text);
    box.setDefaultButton(standardButton(prompt.defaultButton));
    // exec() runs its own event loop, so timers and queued calls can run before ask() returns.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closing a Yes/No/Cancel box by its frame answers Cancel; a Yes/No box has no escape.
        return prompt.buttons == Buttons::Ok ? Answer::Ok
            : prompt.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

} // namespace sorvane
