#pragma once

#include <QMainWindow>

namespace sorvane {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace sorvane
