// The product price formulas, the numeric-field limits the product save checks, and the barcode
// generation.
#include "register_fixture.h"

#include "registers/products/product_barcode.h"
#include "registers/products/product_fields.h"
#include "registers/products/product_prices.h"

#include "core/records/text_codes.h"
#include "platform/text/number.h"

#include <cmath>
#include <deque>

using namespace Qt::StringLiterals;

using namespace registers;

TEST(ProductPrices, SalePriceAndMarginFormulas)
{
    struct Case {
        double cost, margin, price;
    };
    // Each row holds both ways: the price of cost and margin, the margin of cost and price.
    const Case cases[] = {{10, 50, 15}, {10, 25, 12.5}, {4, 0, 4}, {8, -50, 4}, {2.5, 100, 5}};
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(CALCPVENDA(c.cost, c.margin).toDouble(), c.price) << c.cost << " " << c.margin;
        EXPECT_DOUBLE_EQ(CALCMARGEM(c.cost, c.price).rounded(9).toDouble(), c.margin) << c.cost << " " << c.price;
    }
    // A zero cost: the division yields 0, so the margin is -100, and any margin gives price 0.
    EXPECT_DOUBLE_EQ(storedMargin(CALCMARGEM(0, 5)), -100);
    EXPECT_DOUBLE_EQ(storedMargin(CALCMARGEM(0, 0)), -100);
    EXPECT_DOUBLE_EQ(CALCPVENDA(0, 50).toDouble(), 0);
    // Neither rounds; storing rounds the margin to 2 decimals.
    const text::Quotient margin = CALCMARGEM(3, 10);
    EXPECT_DOUBLE_EQ(margin.rounded(6).toDouble(), 233.333333);
    EXPECT_DOUBLE_EQ(storedMargin(margin), 233.33);
    EXPECT_DOUBLE_EQ(CALCPVENDA(1.2345, 10.01).toDouble(), 1.35807345);
}

TEST(ProductPrices, NumericFieldLimits)
{
    struct Case {
        double value;
        int width, decimals;
        bool fits;
    };
    const Case cases[] = {
        {99999.99, 8, 2, true},  {100000, 8, 2, false},         {-9999.99, 8, 2, true}, {-10000, 8, 2, false},
        {99999.994, 8, 2, true}, {99999.995, 8, 2, false},      {-100, 8, 2, true},     {9999999999, 10, 0, true},
        {1e10, 10, 0, false},    {999999999.9999, 14, 4, true}, {1e9, 14, 4, false},    {NAN, 14, 4, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitsNumericField(c.value, c.width, c.decimals), c.fits)
            << c.value << " N" << c.width << "." << c.decimals;
}

TEST(ProductBarcode, ThirteenDigitsFromTwoWithTheirCheckDigit)
{
    EXPECT_EQ(barcodeOfDraw(1), u"2000000000015"_s);
    EXPECT_EQ(barcodeOfDraw(99999999999ull), QStringLiteral("299999999999") + core::DIGITOCODBAR(u"299999999999"_s));
    const QString sample = barcodeOfDraw(12345678901ull);
    EXPECT_EQ(sample.size(), 13);
    EXPECT_EQ(sample.left(12), u"212345678901"_s);
    EXPECT_EQ(sample.right(1), core::DIGITOCODBAR(sample));
    // The system's draw gives codes of the same shape.
    for (int i = 0; i < 20; ++i) {
        const QString code = barcodeOfDraw(systemBarcodeDraw()());
        EXPECT_EQ(code.size(), 13);
        EXPECT_TRUE(code.startsWith(u'2'));
    }
}

class ProductBarcodeTable : public registertest::RegisterTables {};

TEST_F(ProductBarcodeTable, ADrawTakenByAnyProductIsDrawnAgain)
{
    addRow("PRO", {{"PRO_Codigo", u"         1"_s}, {"PRO_CodBar", barcodeOfDraw(5)}, {"PRO_AI", u"A"_s}});
    addRow("PRO", {{"PRO_Codigo", u"         2"_s}, {"PRO_CodBar", barcodeOfDraw(6)}, {"PRO_AI", u"I"_s}});
    core::OPEN_FILES({"PRO"});
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(2);
    std::deque<uint64_t> draws{5, 6, 7};
    const QString code = newProductBarcode(pro, [&] {
        const uint64_t d = draws.front();
        draws.pop_front();
        return d;
    });
    EXPECT_EQ(code, barcodeOfDraw(7));
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(pro.order(), 2);
}
