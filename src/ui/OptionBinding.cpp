/*
 * Keeps the option set and the widgets named after its options in step, in both directions. The
 * constructor connects each widget's change signal to the option set and then shows the stored
 * value; later optionChanged signals go through show() as well. show() blocks the widget's signals
 * while it writes, so a shown value does not come back as an edit. Widgets are found by object
 * name below the root, and an option without a widget is skipped. mirror() is separate: it passes
 * the enabled states of the interlocks on to the widgets.
 */
#include "OptionBinding.h"

#include "BoxText.h"
#include "core/Interlocks.h"
#include "core/OptionSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace sorvane {

namespace {

// The cast is unchecked, so the index must lie between 0 and OptionCount - 1.
Option optionAt(int index)
{
    return static_cast<Option>(index);
}

// The buttons of one group share the option's name; GroupIndexProperty tells them apart.
QList<QRadioButton *> groupButtons(QWidget *root, Option option)
{
    return root->findChildren<QRadioButton *>(optionName(option));
}

// Qt numbers the grey state 1 and the ticked state 2, the options the other way round, so a plain
// cast would swap them.
int stateValue(int state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// The reverse of stateValue(); a value other than 1 or 2 shows as clear.
Qt::CheckState checkState(int value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// A multi-line box holds CR LF line ends, as the texts stored for the page do; the widget
// itself only knows line feeds.
QString fromBox(const QPlainTextEdit *box)
{
    return crLfText(*box);
}

QString toBox(const QString &text)
{
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

OptionBinding::OptionBinding(QWidget *root, OptionSet &options, QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_options(options)
{
    for (int i = 0; i < OptionCount; ++i) {
        bindOption(i);
        show(i);
    }
    connect(&m_options, &OptionSet::optionChanged, this, [this](Option option) { show(int(option)); });
}

void OptionBinding::bindOption(int index)
{
    const Option option = optionAt(index);
    const QString name = optionName(option);
    switch (optionInfo(option).kind) {
    case OptionKind::CheckBox:
        if (auto *box = m_root->findChild<QCheckBox *>(name))
            connect(box, &QCheckBox::stateChanged, this,
                    [this, option](int state) { m_options.setValue(option, stateValue(state)); });
        break;
    case OptionKind::Group:
        for (QRadioButton *button : groupButtons(m_root, option)) {
            const int buttonIndex = button->property(GroupIndexProperty).toInt();
            // Moving from button 0 to button 2 toggles both; only the one switched on writes, so
            // the option gets 2.
            connect(button, &QRadioButton::toggled, this, [this, option, buttonIndex](bool on) {
                if (on)
                    m_options.setValue(option, buttonIndex);
            });
        }
        break;
    case OptionKind::Text:
        if (auto *edit = m_root->findChild<QLineEdit *>(name))
            connect(edit, &QLineEdit::textChanged, this,
                    [this, option](const QString &text) { m_options.setText(option, text); });
        else if (auto *box = m_root->findChild<QPlainTextEdit *>(name))
            connect(box, &QPlainTextEdit::textChanged, this,
                    [this, option, box] { m_options.setText(option, fromBox(box)); });
        break;
    }
}

void OptionBinding::show(int index)
{
    const Option option = optionAt(index);
    const QString name = optionName(option);
    switch (optionInfo(option).kind) {
    case OptionKind::CheckBox:
        if (auto *box = m_root->findChild<QCheckBox *>(name)) {
            const QSignalBlocker blocker(box);
            // Showing the grey value makes the box three-state; the user's clicks must still
            // only tick and clear it once it has left grey.
            box->setTristate(m_options.value(option) == 2);
            box->setCheckState(checkState(m_options.value(option)));
        }
        break;
    case OptionKind::Group: {
        const QList<QRadioButton *> buttons = groupButtons(m_root, option);
        // Checking one button can uncheck its neighbour, so the whole group is silenced first; the
        // blockers last until the end of this case.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (QRadioButton *button : buttons)
            blockers.push_back(std::make_unique<QSignalBlocker>(button));
        // When no button carries the stored value, the earlier choice stays checked.
        for (QRadioButton *button : buttons) {
            if (button->property(GroupIndexProperty).toInt() == m_options.value(option))
                button->setChecked(true);
        }
        break;
    }
    case OptionKind::Text:
        if (auto *edit = m_root->findChild<QLineEdit *>(name)) {
            // When the option already holds what the user typed, the edit is left alone; setting
            // the text again would send the cursor to the start in mid-typing.
            if (edit->text() != m_options.text(option)) {
                const QSignalBlocker blocker(edit);
                edit->setText(m_options.text(option));
                // A restored title reads from its start, as typed, not from where it was cut off.
                edit->setCursorPosition(0);
            }
        } else if (auto *box = m_root->findChild<QPlainTextEdit *>(name)) {
            // Compared in CR LF form, as the option stores it; the widget's own line feeds would
            // make every text of several lines look changed.
            if (fromBox(box) != m_options.text(option)) {
                const QSignalBlocker blocker(box);
                box->setPlainText(toBox(m_options.text(option)));
            }
        }
        break;
    }
}

void OptionBinding::mirror(QWidget *root, Interlocks &interlocks)
{
    const auto apply = [root](const QString &control, bool enabled) {
        // Several widgets may carry one control name, as the buttons of a group do, and each of
        // them is switched.
        for (QWidget *widget : root->findChildren<QWidget *>(control))
            widget->setEnabled(enabled);
    };
    // The signal reports only later changes, so the present states are applied first.
    for (const QString &control : interlocks.dependentControls())
        apply(control, interlocks.isEnabled(control));
    // With root as the context the connection ends when root is destroyed, so the captured pointer
    // is not used after that.
    QObject::connect(&interlocks, &Interlocks::enabledChanged, root, apply);
}

} // namespace sorvane
