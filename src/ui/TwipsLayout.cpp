/*
 * Turns widget positions drawn in twips into pixel geometry and works out how much the drawing
 * must grow. Placing a widget only records it; fit() measures what the recorded widgets need, sets
 * the stretch and hands over to apply(), which moves them. A placement added later has no effect
 * until one of those two runs again. The recorded pointers go null when a widget is destroyed, so
 * the loops skip such entries.
 */
#include "TwipsLayout.h"

#include <QGroupBox>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// At 96 dpi a twip is 1/15 pixel, so 1452 twips make 96.8 pixels, rounded to 97.
constexpr double TwipsPerInch = 1440.0;

} // namespace

QSize neededSize(const QWidget *widget)
{
    // As a layout sees it: a minimum size that is set wins over the hint, side by side.
    QSize size = widget->minimumSizeHint();
    // A hint can be smaller than what the layout inside demands, so the larger of the two counts
    // on each side.
    if (const QLayout *layout = widget->layout())
        size = size.expandedTo(layout->minimumSize());
    const QSize set = widget->minimumSize();
    if (set.width() > 0)
        size.setWidth(set.width());
    if (set.height() > 0)
        size.setHeight(set.height());
    return size;
}

TwipsLayout::TwipsLayout(double logicalDpi)
    : m_pixelsPerTwip(logicalDpi / TwipsPerInch)
{
}

int TwipsLayout::x(int twips) const
{
    return int(std::lround(twips * scaleX()));
}

int TwipsLayout::y(int twips) const
{
    return int(std::lround(twips * scaleY()));
}

void TwipsLayout::place(QWidget *widget, int left, int top, int width, int height)
{
    m_placements.append({widget, QRect(left, top, width, height)});
}

void TwipsLayout::setStretch(double across, double down)
{
    // Factors below 1 are lifted to 1: the drawing can grow but not shrink.
    m_stretchX = std::max(1.0, across);
    m_stretchY = std::max(1.0, down);
}

QList<TwipsLayout::Need> TwipsLayout::needs() const
{
    QList<Need> list;
    for (const Placement &placement : std::as_const(m_placements)) {
        if (!placement.widget)
            continue;
        const QSize need = neededSize(placement.widget);
        Need entry{placement.widget, 0.0, 0.0};
        // Measured against the unstretched size, so calling fit() again does not build on the
        // earlier stretch: 121 pixels needed where 96.8 are drawn gives 1.25. A side left to the
        // hint keeps 0 and asks for nothing.
        if (placement.twips.width() > 0)
            entry.across = need.width() / (placement.twips.width() * m_pixelsPerTwip);
        if (placement.twips.height() > 0)
            entry.down = need.height() / (placement.twips.height() * m_pixelsPerTwip);
        list.append(entry);
    }
    std::sort(list.begin(), list.end(),
              [](const Need &a, const Need &b) { return std::max(a.across, a.down) > std::max(b.across, b.down); });
    return list;
}

void TwipsLayout::fit()
{
    double across = 1.0;
    double down = 1.0;
    for (const Need &need : needs()) {
        across = std::max(across, need.across);
        down = std::max(down, need.down);
    }
    // Round up to a percent so that rounding pixels never takes a pixel back.
    setStretch(std::ceil(across * 100.0) / 100.0, std::ceil(down * 100.0) / 100.0);
    apply();
}

void TwipsLayout::apply()
{
    for (const Placement &placement : std::as_const(m_placements)) {
        QWidget *widget = placement.widget;
        if (!widget)
            continue;
        const QSize hint = widget->sizeHint();
        const int width = placement.twips.width() > 0 ? x(placement.twips.width()) : hint.width();
        const int height = placement.twips.height() > 0 ? y(placement.twips.height()) : hint.height();
        widget->setGeometry(x(placement.twips.left()), y(placement.twips.top()), width, height);
    }
}

QList<QWidget *> TwipsLayout::clippedWidgets() const
{
    QList<QWidget *> clipped;
    for (const Placement &placement : std::as_const(m_placements)) {
        QWidget *widget = placement.widget;
        if (!widget)
            continue;
        const QSize need = neededSize(widget);
        if (widget->width() < need.width() || widget->height() < need.height())
            clipped.append(widget);
    }
    return clipped;
}

} // namespace sorvane
