#include "MainWindow.h"

#include <QLabel>

namespace sorvane {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Sorvane"));
    setCentralWidget(new QLabel(QStringLiteral("準備中"), this));
}

} // namespace sorvane
