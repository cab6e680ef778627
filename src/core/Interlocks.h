#pragma once

#include "OptionSet.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvane {

// Enabled states of the controls that depend on other options. They are state, not a function
// of the values: some rules leave a dependent unchanged, so the order of changes matters.
// Controls are named by their object names; a group's buttons share the group's name.
class Interlocks : public QObject
{
    Q_OBJECT

public:
    explicit Interlocks(OptionSet &options, QObject *parent = nullptr);

    // Controls that no rule touches are always enabled.
    bool isEnabled(const QString &control) const;
    QStringList dependentControls() const;
    // The states the window is created with.
    void reset();

signals:
    void enabledChanged(const QString &control, bool enabled);

private:
    void onOptionChanged(Option option);
    void setEnabled(const QStringList &controls, bool enabled);
    // A check box rule: 0 disables, 1 enables; `gate` (when given) must be non-zero to enable.
    void follow(const QStringList &controls, int value, std::optional<Option> gate = std::nullopt);
    void keepMarkup(bool kept);
    bool lockedByMarkup(const QString &control) const;

    OptionSet &m_options;
    // What the rules above decided; the kept markup greys some controls on top of it, so that
    // clearing it brings back each control's own state, however it came about.
    QHash<QString, bool> m_enabled;
    bool m_markupKept = false;
};

} // namespace sorvane
