#pragma once

#include <QDialog>

class QIcon;

namespace sorvane {

// The program's icon, drawn for this program and built into it.
QIcon programIcon();

// FrmAbout: the program's name, version and icon, and the settings file in use (none shown when
// `settingsPath` is empty).
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr, const QString &settingsPath = {});
};

} // namespace sorvane
