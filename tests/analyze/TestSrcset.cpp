/*
 * Checks the reading of SRCSET values, the choice of a layout size among measured candidates, and
 * the comparison of aspect ratios. The parser's output is flattened to one line of text by
 * described, so that a row can state its expected list as a string. The layout tests skip the
 * parser and build their candidates with w and x, which lets a row pair a descriptor with a file
 * of another size or with no file. One separate test checks the positions of the URLs.
 */
#include "analyze/Srcset.h"

#include <QtTest>

using namespace sorvane;

namespace {

// The candidates as "url descriptor" words joined by " | ": "a.jpg 800w | b.jpg 2x | c.jpg".
QString described(const QList<SrcsetCandidate> &candidates)
{
    QStringList words;
    for (const SrcsetCandidate &c : candidates) {
        // A candidate without a descriptor stays a bare URL. QString::number writes no trailing
        // zeros, so a density of 2.0 reads "2x".
        QString word = c.url;
        if (c.descriptor == SrcsetCandidate::Descriptor::Width)
            word += u' ' + QString::number(c.width) + u'w';
        else if (c.descriptor == SrcsetCandidate::Descriptor::Density)
            word += u' ' + QString::number(c.density) + u'x';
        words.append(word);
    }
    return words.join(u" | ");
}

} // namespace

class TestSrcset : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void urlPositionsIndexThePage();
    void layoutSize_data();
    void layoutSize();
    void aspectRatio_data();
    void aspectRatio();
};

void TestSrcset::parse_data()
{
    QTest::addColumn<QString>("srcset");
    QTest::addColumn<QString>("candidates");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("commas only") << " , ,," << "";
    QTest::newRow("one URL, no descriptor") << "a.jpg" << "a.jpg";
    QTest::newRow("width candidates") << "a.jpg 400w, b.jpg 800w,c.jpg 1200w" << "a.jpg 400w | b.jpg 800w | c.jpg 1200w";
    QTest::newRow("density candidates") << "a.jpg, b.jpg 2x, c.jpg 1.5x" << "a.jpg | b.jpg 2x | c.jpg 1.5x";
    QTest::newRow("mixed kinds, each kept") << "a.jpg 400w, b.jpg 2x" << "a.jpg 400w | b.jpg 2x";
    QTest::newRow("blanks of every kind") << "\t\na.jpg\f 400w\r\n,\tb.jpg   800w  " << "a.jpg 400w | b.jpg 800w";
    // A URL runs up to the next blank, so commas inside it don't separate candidates.
    QTest::newRow("a comma inside a URL stays") << "data:,a 1x, img,2.jpg 2x" << "data:,a 1x | img,2.jpg 2x";
    // Commas at the end of a URL are taken off and close the candidate, which then has no
    // descriptor.
    QTest::newRow("a URL ending in commas ends its candidate") << "a.jpg,, b.jpg 2x" << "a.jpg | b.jpg 2x";
    QTest::newRow("a comma right after a descriptor") << "a.jpg 1x,b.jpg 2x" << "a.jpg 1x | b.jpg 2x";
    // A bad descriptor costs just its own candidate; parsing goes on after the next comma.
    QTest::newRow("two descriptors drop the candidate") << "a.jpg 400w 2x, b.jpg 800w" << "b.jpg 800w";
    QTest::newRow("zero width dropped") << "a.jpg 0w, b.jpg 10w" << "b.jpg 10w";
    // Unlike a zero width, a zero density is kept, so srcsetLayoutSize has to cope with it.
    QTest::newRow("zero density kept") << "a.jpg 0x" << "a.jpg 0x";
    QTest::newRow("negative density dropped") << "a.jpg -1x, b.jpg 1x" << "b.jpg 1x";
    QTest::newRow("density with exponent") << "a.jpg 2e0x" << "a.jpg 2x";
    // A digit must follow the point and a plus sign is refused, but digits before the point may be
    // left out.
    QTest::newRow("density forms that are no number") << "a.jpg 1.x, b.jpg +2x, c.jpg .5x" << "c.jpg 0.5x";
    QTest::newRow("upper-case W is no descriptor") << "a.jpg 400W, b.jpg 800w" << "b.jpg 800w";
    // The height is accepted beside a width, but it does not show in the result.
    QTest::newRow("a width with a height") << "a.jpg 400w 300h" << "a.jpg 400w";
    QTest::newRow("a height alone drops it") << "a.jpg 300h, b.jpg" << "b.jpg";
    QTest::newRow("unknown descriptor drops it") << "a.jpg big, b.jpg 2x" << "b.jpg 2x";
    // The comma in the parentheses must not split the candidate, or "y)" would turn up as a URL
    // with density 2. The unknown descriptor then drops a.jpg as a whole.
    QTest::newRow("parentheses keep a comma in the descriptor") << "a.jpg (x, y) 2x, b.jpg 3x" << "b.jpg 3x";
    QTest::newRow("a trailing comma") << "a.jpg 2x," << "a.jpg 2x";
}

void TestSrcset::parse()
{
    QFETCH(QString, srcset);
    QFETCH(QString, candidates);
    QCOMPARE(described(parseSrcset(srcset)), candidates);
}

void TestSrcset::urlPositionsIndexThePage()
{
    // The second argument is the position of the value in the page. The first URL is at index 1,
    // so it starts at 101; the second is at index 13, so it starts at 113.
    const QString value = u" a.jpg 1x,\n  b,c.jpg 2x"_qs;
    const QList<SrcsetCandidate> candidates = parseSrcset(value, 100);
    // The count is compared first, as a shorter list would make the indexing below invalid.
    QCOMPARE(candidates.size(), 2);
    QCOMPARE(candidates[0].urlStart, 101);
    QCOMPARE(candidates[1].urlStart, 100 + value.indexOf(u"b,c"));
}

namespace {

// The descriptor and the file's measured size are separate arguments because they may differ. A
// width of 0 stands for a file that could not be measured and leaves the size empty.
SizedCandidate w(int descriptor, int width, int height)
{
    SizedCandidate c{{QStringLiteral("w"), 0, SrcsetCandidate::Descriptor::Width, descriptor, 1.0}, PixelSize{width, height}};
    if (width == 0)
        c.size.reset();
    return c;
}

// With written false the candidate has no descriptor but still carries the density given. A width
// of 0 empties the size, as in w.
SizedCandidate x(double density, int width, int height, bool written = true)
{
    SizedCandidate c{{QStringLiteral("x"), 0, written ? SrcsetCandidate::Descriptor::Density : SrcsetCandidate::Descriptor::None,
                      0, density},
                     PixelSize{width, height}};
    if (width == 0)
        c.size.reset();
    return c;
}

} // namespace

using Candidates = QList<SizedCandidate>;
using MaybeSize = std::optional<PixelSize>;
// Both declarations must come before layoutSize_data, whose columns use these types.
Q_DECLARE_METATYPE(Candidates)
Q_DECLARE_METATYPE(MaybeSize)

void TestSrcset::layoutSize_data()
{
    QTest::addColumn<Candidates>("candidates");
    // An empty optional means that the SRC image has no known size.
    QTest::addColumn<MaybeSize>("src");
    QTest::addColumn<MaybeSize>("expected");

    const MaybeSize src400 = PixelSize{400, 250};
    const MaybeSize none;
    QTest::newRow("width: the largest, not the SRC")
        << Candidates{w(400, 400, 250), w(1200, 1200, 750), w(800, 800, 500)} << src400 << MaybeSize(PixelSize{1200, 750});
    // The 1200w file has no size, so the next largest descriptor, 800w, is taken.
    QTest::newRow("width: the largest whose file is there")
        << Candidates{w(400, 400, 250), w(1200, 0, 0), w(800, 800, 500)} << src400 << MaybeSize(PixelSize{800, 500});
    // 1200w wins by its descriptor, yet the result is the file's real 1100 by 688.
    QTest::newRow("width: the descriptor decides which is largest, the file its size")
        << Candidates{w(1200, 1100, 688), w(800, 800, 500)} << src400 << MaybeSize(PixelSize{1100, 688});
    // A candidate at 1x goes before the SRC, whose 10 by 10 must not appear in the result.
    QTest::newRow("density: the 1x one") << Candidates{x(2, 800, 500), x(1, 400, 250)} << MaybeSize(PixelSize{10, 10})
                                         << MaybeSize(PixelSize{400, 250});
    QTest::newRow("density: no descriptor is 1x") << Candidates{x(1, 400, 250, false), x(2, 800, 500)} << none
                                                  << MaybeSize(PixelSize{400, 250});
    QTest::newRow("density: the SRC is 1x") << Candidates{x(2, 800, 500), x(3, 1200, 750)} << src400 << src400;
    // 801 / 2 is 400.5, rounded up to 401; 500 / 2 is 250.
    QTest::newRow("density: else the first divided by its density")
        << Candidates{x(2, 801, 500), x(3, 1200, 750)} << none << MaybeSize(PixelSize{401, 250});
    // The next candidate is divided by its own density: 1200 / 3 by 750 / 3.
    QTest::newRow("density: a missing first gives way to the next")
        << Candidates{x(2, 0, 0), x(3, 1200, 750)} << none << MaybeSize(PixelSize{400, 250});
    // The 1x candidate comes first in the list, but a measured width candidate goes before it.
    QTest::newRow("mixed: the width candidates decide")
        << Candidates{x(1, 300, 300), w(1200, 1200, 750)} << src400 << MaybeSize(PixelSize{1200, 750});
    // With no width file measured, the choice falls back to the density rule, where the SRC counts
    // as 1x.
    QTest::newRow("width files all missing: density rule with the SRC")
        << Candidates{w(800, 0, 0)} << src400 << src400;
    QTest::newRow("nothing measured") << Candidates{w(800, 0, 0), x(2, 0, 0)} << none << none;
    // A division by zero must not produce a size, so the result stays empty.
    QTest::newRow("zero density is no size") << Candidates{x(0, 800, 500)} << none << none;
}

void TestSrcset::layoutSize()
{
    QFETCH(Candidates, candidates);
    QFETCH(MaybeSize, src);
    QFETCH(MaybeSize, expected);
    // Two empty optionals compare equal, which is how the rows without a size pass.
    QCOMPARE(srcsetLayoutSize(candidates, src), expected);
}

void TestSrcset::aspectRatio_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ratioWidth");
    QTest::addColumn<int>("ratioHeight");
    QTest::addColumn<bool>("same");

    QTest::newRow("exact") << 400 << 250 << 1200 << 750 << true;
    // 401 * 750 / 1200 is 250.6, so a height of 250 is within a pixel.
    QTest::newRow("rounded by a pixel") << 401 << 250 << 1200 << 750 << true;
    QTest::newRow("one pixel of height off") << 400 << 251 << 1200 << 750 << true;
    // A width of 400 calls for a height of 250; 251 is still accepted above, 252 is not.
    QTest::newRow("two pixels of height off") << 400 << 252 << 1200 << 750 << false;
    QTest::newRow("a square crop") << 600 << 600 << 1200 << 750 << false;
    // Zero by zero would fit each ratio by arithmetic, so it has to be refused explicitly.
    QTest::newRow("no size") << 0 << 0 << 1200 << 750 << false;
}

void TestSrcset::aspectRatio()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, ratioWidth);
    QFETCH(int, ratioHeight);
    QFETCH(bool, same);
    QCOMPARE(sameAspectRatio({width, height}, {ratioWidth, ratioHeight}), same);
}

// The main function made here creates no application object. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestSrcset)
#include "TestSrcset.moc"
