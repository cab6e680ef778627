#pragma once

#include <QObject>

class QWidget;

namespace sorvane {

class Interlocks;
class OptionSet;

// The property that numbers the buttons of an option group. Every button of a group carries
// the group's name as its object name, so the interlocks reach all of them by that name.
inline constexpr char GroupIndexProperty[] = "index";

// Binds every option control under `root` to the option set, found by the option's name: a
// user's edit goes through the setter (which runs the option's rules once), a change in the
// option set is shown on the widget without coming back as an edit.
class OptionBinding : public QObject
{
    Q_OBJECT

public:
    OptionBinding(QWidget *root, OptionSet &options, QObject *parent = nullptr);

    // Mirrors the enabled states that the interlocks keep onto the widgets of the same names.
    static void mirror(QWidget *root, Interlocks &interlocks);

private:
    void bindOption(int option);
    void show(int option);

    QWidget *m_root;
    OptionSet &m_options;
};

} // namespace sorvane
