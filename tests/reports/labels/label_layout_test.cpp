// Label positions on the sheet models, the texts printed on a label and the order in which the
// queued labels fill the sheets. At 254 pixels per inch a centimetre is 100 pixels, which keeps
// the expected positions readable.
#include "reports/labels/label_layout.h"

#include <gtest/gtest.h>

#include <QList>

#include <tuple>
#include <vector>

using namespace reports::labels;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both axes are at 254 dots per inch, so every expected coordinate below is the distance in
// centimetres times 100.
const SheetScale cm100 = sheetScale(254, 254);

// Each coordinate is compared within 1e-9 pixels, which absorbs the rounding of products such as
// 0.72 * 100 without hiding a real offset.
void expectNear(const QPointF &got, double x, double y)
{
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
}

TEST(LabelPlacement, ModelOneThirdRowSecondColumn)
{
    const LabelGeometry *g = labelGeometry(1);
    ASSERT_NE(g, nullptr);
    // Margins 0.72 cm left and 0.9 cm top, row 3, column 2: the origin moves one 6.6 cm pitch
    // across (72 + 660 = 732) and two 3.1 cm pitches down (90 + 620 = 710). Description, symbol
    // and price then sit at fixed offsets from that origin.
    const LabelPlacement p = placeLabel(*g, cm100, 0.72, 0.9, 3, 2);
    expectNear(p.origin, 72 + 660, 90 + 2 * 310);
    expectNear(p.description, 732 + 10, 710);
    expectNear(p.symbol, 732 + 145, 710 + 45);
    expectNear(p.price, 732 + 155, 710 + 45 + 190);
    EXPECT_EQ(g->moduleCm, 0.035);
    EXPECT_EQ(g->barHeightCm, 1.7);
}

TEST(LabelPlacement, AxesUseTheirOwnResolution)
{
    const LabelGeometry *g = labelGeometry(2);
    ASSERT_NE(g, nullptr);
    // The vertical resolution is doubled to 508 dpi, so every downward distance counts 200 pixels
    // a centimetre. Row 2 under a 1.07 cm top margin lands at 2 * (107 + 210) = 634, x stays at 45
    // + 2 * 410 = 865, and the price's 1.5 cm drop becomes 300 pixels.
    const LabelPlacement p = placeLabel(*g, sheetScale(254, 508), 0.45, 1.07, 2, 3);
    expectNear(p.origin, 45 + 2 * 410, 2 * (107 + 210));
    expectNear(p.symbol, 865 + 40, 634);
    expectNear(p.price, 865 + 50, 634 + 2 * 150);
}

// One row per sheet model: pitches, bar module and height in centimetres, description width in
// characters, and how far down the label the symbol and price start; a null face means the model
// prints no price, and the other price fields are then unused.
struct ModelCase {
    int model;
    double pitchDown, pitchAcross, module, height;
    int descriptionWidth;
    double symbolDown, priceDown;
    const char16_t *priceFace; // null: no price
    double pricePoints;
    int priceWidth;
};

TEST(LabelPlacement, EveryModelsGeometry)
{
    // Models 4, 5, 6 and 8 repeat the geometry of 1, 2, 3 and 7 without the price line.
    const ModelCase cases[] = {
        {1, 3.1, 6.6, 0.035, 1.7, 45, 0.45, 2.35, u"ARIAL", 13, 20},
        {2, 2.1, 4.1, 0.025, 1.2, 0, 0, 1.5, u"ARIAL", 10, 20},
        {3, 2.54, 7, 0.035, 1.3, 47, 0.35, 1.65, u"ARIAL", 13, 20},
        {4, 3.1, 6.6, 0.035, 1.7, 45, 0.45, 0, nullptr, 0, 0},
        {5, 2.1, 4.1, 0.025, 1.2, 0, 0, 0, nullptr, 0, 0},
        {6, 2.54, 7, 0.035, 1.3, 47, 0.35, 0, nullptr, 0, 0},
        {7, 1.69, 4.75, 0.020, 0.8, 30, 0.35, 1.275, u"COURIER NEW", 6, 15},
        {8, 1.69, 4.75, 0.020, 0.8, 30, 0.35, 0, nullptr, 0, 0},
    };
    for (const ModelCase &c : cases) {
        SCOPED_TRACE(c.model);
        const LabelGeometry *g = labelGeometry(c.model);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->pitchDownCm, c.pitchDown);
        EXPECT_EQ(g->pitchAcrossCm, c.pitchAcross);
        EXPECT_EQ(g->moduleCm, c.module);
        EXPECT_EQ(g->barHeightCm, c.height);
        EXPECT_EQ(g->descriptionWidth, c.descriptionWidth);
        // With zero margins at row 1, column 1 the label's origin is the page's, so the symbol and
        // price positions equal their offsets inside the label.
        const LabelPlacement p = placeLabel(*g, cm100, 0, 0, 1, 1);
        EXPECT_NEAR(p.symbol.y(), c.symbolDown * 100, 1e-9);
        if (c.priceFace == nullptr) {
            EXPECT_EQ(g->price, nullptr);
            continue;
        }
        ASSERT_NE(g->price, nullptr);
        EXPECT_EQ(QString::fromUtf16(g->price->face), QString::fromUtf16(c.priceFace));
        EXPECT_EQ(g->price->points, c.pricePoints);
        EXPECT_EQ(g->price->width, c.priceWidth);
        EXPECT_NEAR(p.price.y(), c.priceDown * 100, 1e-9);
    }
    // Only models 1 to 8 exist; the numbers on either side give null.
    EXPECT_EQ(labelGeometry(0), nullptr);
    EXPECT_EQ(labelGeometry(9), nullptr);
}

TEST(LabelTexts, DescriptionAndPriceAreCentred)
{
    // Trailing spaces are dropped, leading ones kept, and the smaller half of the padding goes on
    // the left: "ABC" in 8 leaves 5, split 2 before and 3 after, while "  recuado" (9 wide) in 11
    // leaves 2, split 1 and 1. Longer text is cut to the width, and empty text becomes all spaces.
    EXPECT_EQ(labelDescription(u"ABC   "_s, 8), u"  ABC   "_s);
    EXPECT_EQ(labelDescription(u"Parafuso sextavado"_s, 45).size(), 45);
    EXPECT_EQ(labelDescription(u"Parafuso sextavado"_s, 45).indexOf(u'P'), 13);
    EXPECT_EQ(labelDescription(u"  recuado"_s, 11), u"   recuado "_s);
    EXPECT_EQ(labelDescription(QString(50, u'x'), 30), QString(30, u'x'));
    EXPECT_EQ(labelDescription(QString(), 4), u"    "_s);

    // Prices take dot thousands and comma decimals and are centred the same way (11 characters in
    // 20: 4 before, 5 after), but a price longer than the width comes back whole rather than cut.
    EXPECT_EQ(labelPriceText(1234.5, 20), u"    R$ 1.234,50     "_s);
    EXPECT_EQ(labelPriceText(0, 15), u"    R$ 0,00    "_s);
    EXPECT_EQ(labelPriceText(987654321.99, 15), u"R$ 987.654.321,99"_s);
}

struct SheetRun {
    QList<LabelSlot> labels; // one per label drawn, in queue order
    int pages = 1;
};
// The places of total labels as SheetCursor walks them for the sheet drawing.
SheetRun runLabels(int total, int rows, int columns, int startRow, int startColumn)
{
    SheetRun run;
    SheetCursor cursor(rows, columns, startRow, startColumn);
    // The loop stops once every label is placed or the cursor has left the sheet. advance is told
    // whether another label follows, so a new page is opened only while labels remain.
    for (int counter = 1; counter <= total && cursor.onSheet(); ++counter) {
        run.labels.append(cursor.place());
        cursor.advance(counter < total);
    }
    // Pages are numbered from 0, so the page of the cursor's last place plus one gives the page
    // count.
    run.pages = cursor.place().page + 1;
    return run;
}

std::vector<std::tuple<int, int, int>> placesOf(const SheetRun &run)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const LabelSlot &s : run.labels)
        out.emplace_back(s.page, s.row, s.column);
    return out;
}

TEST(LabelRun, StartPositionAndRowWrap)
{
    // Starting at row 3, column 2 of a 9 x 3 sheet, two labels finish row 3 and the next two wrap
    // to the start of row 4.
    const SheetRun run = runLabels(4, 9, 3, 3, 2);
    EXPECT_EQ(placesOf(run), (std::vector<std::tuple<int, int, int>>{{0, 3, 2}, {0, 3, 3}, {0, 4, 1}, {0, 4, 2}}));
    EXPECT_EQ(run.pages, 1);
}

TEST(LabelRun, PagesFollowOnlyWhileLabelsRemain)
{
    // 27 labels fill the 9 x 3 sheet exactly. The last advance is told that nothing follows, so no
    // second page is counted.
    const SheetRun full = runLabels(27, 9, 3, 1, 1);
    EXPECT_EQ(full.labels.size(), 27);
    EXPECT_EQ(full.pages, 1);
    EXPECT_EQ(std::get<0>(placesOf(full).back()), 0);

    // The 28th label opens page 1 at its first position.
    const SheetRun over = runLabels(28, 9, 3, 1, 1);
    ASSERT_EQ(over.labels.size(), 28);
    EXPECT_EQ(over.pages, 2);
    EXPECT_EQ(placesOf(over).back(), std::make_tuple(1, 1, 1));

    // a later page starts at 1/1 whatever the start position was
    const SheetRun late = runLabels(3, 9, 3, 9, 3);
    EXPECT_EQ(placesOf(late), (std::vector<std::tuple<int, int, int>>{{0, 9, 3}, {1, 1, 1}, {1, 1, 2}}));
    EXPECT_EQ(late.pages, 2);
}

TEST(LabelRun, StartOutsideTheSheet)
{
    // a start row the model does not have: one empty page, no label consumed
    const SheetRun beyond = runLabels(5, 9, 3, 10, 1);
    EXPECT_TRUE(beyond.labels.isEmpty());
    EXPECT_EQ(beyond.pages, 1);
    // so does a start column it does not have, whatever the row
    for (const int row : {1, 9}) {
        const SheetRun past = runLabels(5, 9, 3, row, 4);
        EXPECT_TRUE(past.labels.isEmpty()) << row;
        EXPECT_EQ(past.pages, 1);
    }
    // below 1 counts as 1
    EXPECT_EQ(placesOf(runLabels(2, 9, 3, 0, -2)), (std::vector<std::tuple<int, int, int>>{{0, 1, 1}, {0, 1, 2}}));
    // With no labels the loop never runs and nothing is placed.
    EXPECT_TRUE(runLabels(0, 9, 3, 1, 1).labels.isEmpty());
}

} // namespace
