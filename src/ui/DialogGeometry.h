#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace sorvane {

// Layout measures are given in twips: 1440 to the inch of the screen's logical resolution.
inline int twipsToPixels(int twips, const QWidget *widget)
{
    return int(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

// Top at half the screen's height less half the widget's, left likewise.
inline void centreOnScreen(QWidget *widget)
{
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    widget->move(area.left() + area.width() / 2 - widget->width() / 2,
                 area.top() + area.height() / 2 - widget->height() / 2);
}

} // namespace sorvane
