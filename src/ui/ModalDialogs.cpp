/*
 * Brings a modal window back when it gets minimised, together with the windows that own it. One
 * guard object filters the application's events, spots the state change and queues a restore for
 * after the event.
 */
#include "ModalDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace sorvane {

namespace {

// The guard has no Q_OBJECT, so its type alone does not tell it from other child objects; this
// name does.
const char *const GuardName = "sorvaneModalDialogGuard";

void showAgain(QWidget *window)
{
    // Clears only the minimised bit: a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
}

class ModalGuard : public QObject
{
public:
    explicit ModalGuard(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QString::fromLatin1(GuardName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal() && widget->isVisible()
            && (widget->windowState() & Qt::WindowMinimized)) {
            // After the event: the manager may iconify the owner only after the dialog.
            QTimer::singleShot(0, widget, [dialog = QPointer<QWidget>(widget)] { restore(dialog); });
        }
        return false;
    }

private:
    static void restore(const QPointer<QWidget> &dialog)
    {
        // The dialog may have been closed or deleted before the timer fired; the QPointer is then
        // null.
        if (!dialog || !dialog->isVisible())
            return;
        // The owners first, so that the dialog ends in front of them.
        QList<QWidget *> chain;
        // Prepending puts the outermost owner first: a message box over a dialog over the main
        // window gives main window, dialog.
        for (QWidget *owner = dialog->parentWidget(); owner; owner = owner->parentWidget()) {
            owner = owner->window();
            chain.prepend(owner);
        }
        for (QWidget *owner : chain)
            showAgain(owner);
        showAgain(dialog);
        dialog->raise();
        dialog->activateWindow();
    }
};

} // namespace

void keepModalDialogsOnScreen(QApplication &app)
{
    if (app.findChild<ModalGuard *>(QString::fromLatin1(GuardName), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new ModalGuard(&app));
}

} // namespace sorvane
