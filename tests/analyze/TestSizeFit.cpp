/*
 * Checks fitOfSize against a table of attribute texts, image sizes and expected verdicts. QtTest
 * calls fit_data first and then runs fit once per row, so a new case needs just a new row. The
 * rows start from the plain verdicts, then probe rounding, percentages and unreadable values, and
 * end with the force flag.
 */
#include "analyze/SizeFit.h"

#include <QtTest>

using namespace sorvane;

Q_DECLARE_METATYPE(SizeFit)

class TestSizeFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

void TestSizeFit::fit_data()
{
    QTest::addColumn<QString>("width"); // null: no such attribute
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<bool>("force");
    QTest::addColumn<SizeFit>("fit");

    const QString none;
    const QSize wide(1000, 333);
    // The values are streamed in column order, so force goes before fit although the parameters
    // come the other way round.
    const auto row = [](const char *name, const QString &w, const QString &h, QSize image, SizeFit fit, bool force = false) {
        QTest::newRow(name) << w << h << image << force << fit;
    };
    row("no size", none, none, wide, SizeFit::None);
    row("width only", u"500"_qs, none, wide, SizeFit::OneSide);
    row("height only", none, u"10"_qs, wide, SizeFit::OneSide);
    row("the image's own size", u"1000"_qs, u"333"_qs, wide, SizeFit::Same);
    row("units and blanks around a number", u" 1000px"_qs, u"333 "_qs, wide, SizeFit::Same);

    // Half of 333 is 166.5: either rounding, and truncation, is the same scaling.
    row("half, smaller side rounded up", u"500"_qs, u"167"_qs, wide, SizeFit::Scaled);
    row("half, smaller side rounded down", u"500"_qs, u"166"_qs, wide, SizeFit::Scaled);
    // 168 and 165 both lie 1.5 from the exact 166.5, beyond what rounding can explain.
    row("half, smaller side a pixel past rounding up", u"500"_qs, u"168"_qs, wide, SizeFit::Stale);
    row("half, smaller side a pixel past rounding down", u"500"_qs, u"165"_qs, wide, SizeFit::Stale);
    row("portrait: the height leads", u"167"_qs, u"500"_qs, QSize(333, 1000), SizeFit::Scaled);
    row("portrait a pixel off", u"168"_qs, u"500"_qs, QSize(333, 1000), SizeFit::Stale);
    // A square scales to equal sides with no fraction, so 50 against 51 cannot come from rounding.
    row("square one pixel skewed", u"50"_qs, u"51"_qs, QSize(100, 100), SizeFit::Stale);
    // 321 / 640 * 480 is 240.75, which truncates to 240.
    row("larger side off by one still scales", u"321"_qs, u"240"_qs, QSize(640, 480), SizeFit::Scaled);
    row("enlarged twice", u"2000"_qs, u"666"_qs, wide, SizeFit::Scaled);
    // Cut to 500 by 166 or rounded to 500 by 167, the pair still fits the half size.
    row("fractional size", u"500.4"_qs, u"166.6"_qs, wide, SizeFit::Scaled);
    row("hidden at zero by zero", u"0"_qs, u"0"_qs, QSize(1, 1), SizeFit::Scaled);
    row("spacer stretched on one side", u"100"_qs, u"1"_qs, QSize(1, 1), SizeFit::Stale);
    // The image's larger side leads, not the larger number written: 333 wide would need a height
    // near 111.
    row("sides swapped after a replacement", u"333"_qs, u"1000"_qs, wide, SizeFit::Stale);
    row("another image's size", u"640"_qs, u"480"_qs, wide, SizeFit::Stale);

    row("percent on both sides", u"50%"_qs, u"50%"_qs, wide, SizeFit::Percent);
    row("percent on one side", u"100%"_qs, u"20"_qs, wide, SizeFit::Percent);
    // The digits match the image's own width, but the percent sign decides.
    row("100% is no pixel size", u"1000%"_qs, u"333"_qs, wide, SizeFit::Percent);
    row("no digits is no size", u"auto"_qs, u"333"_qs, wide, SizeFit::Stale);
    row("empty value is no size", u""_qs, u"333"_qs, wide, SizeFit::Stale);
    // Without an image size there is no scale to compare with.
    row("image without a size of its own", u"10"_qs, u"99"_qs, QSize(0, 0), SizeFit::Unjudged);

    row("force: the own size stands", u"1000"_qs, u"333"_qs, wide, SizeFit::Same, true);
    // Force turns Scaled and Percent into Stale; Same and OneSide keep their verdict.
    row("force: a scaling is written anew", u"500"_qs, u"167"_qs, wide, SizeFit::Stale, true);
    row("force: a percentage is written anew", u"50%"_qs, u"50%"_qs, wide, SizeFit::Stale, true);
    row("force: one side stays one side", u"500"_qs, none, wide, SizeFit::OneSide, true);
}

void TestSizeFit::fit()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, image);
    QFETCH(bool, force);
    QFETCH(SizeFit, fit);
    QCOMPARE(fitOfSize({width, height}, image.width(), image.height(), force), fit);
}

QTEST_APPLESS_MAIN(TestSizeFit)
#include "TestSizeFit.moc"
