#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace sorvane {

// Places widgets at positions and sizes given in twips. The layout was drawn for a font whose
// line is one em high; fonts found on other systems often need more room, so the placer can
// stretch every measure by one factor across and one down, just enough for every widget's
// minimum size, keeping the drawing's proportions.
class TwipsLayout
{
public:
    explicit TwipsLayout(double logicalDpi);

    // A size of 0 leaves that side to the widget's size hint.
    void place(QWidget *widget, int left, int top, int width = 0, int height = 0);

    double scaleX() const { return m_pixelsPerTwip * m_stretchX; }
    double scaleY() const { return m_pixelsPerTwip * m_stretchY; }
    int x(int twips) const;
    int y(int twips) const;

    // Sets the stretch to the smallest one that gives every placed widget its minimum size
    // (never below 1), then applies it.
    void fit();
    void setStretch(double across, double down);
    double stretchX() const { return m_stretchX; }
    double stretchY() const { return m_stretchY; }
    void apply();

    // How much each placed widget would need stretching to show whole, largest first.
    struct Need {
        QWidget *widget;
        double across;
        double down;
    };
    QList<Need> needs() const;

    // Widgets whose size is smaller than their minimum size: what a screenshot would show clipped.
    QList<QWidget *> clippedWidgets() const;

private:
    struct Placement {
        QPointer<QWidget> widget;
        QRect twips;
    };

    double m_pixelsPerTwip;
    double m_stretchX = 1.0;
    double m_stretchY = 1.0;
    QList<Placement> m_placements;
};

// The size a widget needs so that its caption shows whole.
QSize neededSize(const QWidget *widget);

} // namespace sorvane
