// The movement summaries by date: every layout byte for byte on the shared movement fixture, sums
// rounded as TRE stores them, an operation that did not move, and the one-product summary's pages.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

} // namespace

// Only the one-product summary is handed a product code, the ten-column right-aligned "101". Each
// output is compared byte for byte with its file.
TEST_F(MovementReports, EachDateSummaryLayoutPrintsExactlyItsExpectedText)
{
    addGroupedFixture();
    core::amb().AMB_RELMOVQ = u"N"_s; // only the one-product summary prints its quantity totals
    expectLayouts(
        {
            {u"Mov.Estq.Resumido Datas I", nullptr, "resdatas_desc.txt"},
            {u"Mov.Estq.Resumido Datas Codigo I", nullptr, "resdatas_cod.txt"},
            {u"Mov.Estq.Resumido Datas E I", nullptr, "resdatas2_e.txt"},
            {u"Mov.Estq.Resumido Datas R I", nullptr, "resdatas2_r.txt"},
            {u"Mov.Estq.Resumido Datas SR I", nullptr, "resdatas3_sr.txt"},
            {u"Mov.Estq.Produto RES I", "       101", "resprodatas.txt"},
        },
        kStart, kEnd);
    EXPECT_EQ(core::engine().current(), nullptr);
}

// Three entries of 0,001 and 0,3333 each. Rounding at every addition gives 0,33, then 0,66, then
// 0,99, while the exact sum 0,9999 would print 1,00. Quantities keep three decimals and sum to
// 0,003.
TEST_F(MovementReports, SummedValuesAreRoundedAtEveryAdditionAndQuantitiesKeepThreeDecimals)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "E", "02/12/2026", 0.001, 0.3333},
                  {"101", "E", "03/12/2026", 0.001, 0.3333},
                  {"101", "E", "04/12/2026", 0.001, 0.3333}});
    const QStringList printed = lines(run(u"Mov.Estq.Resumido Datas E I"_s, kStart, kEnd));
    const QStringList rows = printed.filter(u"       101 Parafuso"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].endsWith(u"0,003         0,99"_s)) << rows[0].toStdString();
    EXPECT_TRUE(
        printed.contains(u"Valor Total de Entradas..........................................:          0,99"_s));
}

// Each product's entries are added with rounding at every step, with halves rounded away from
// zero. For example, seven 0,005 entries go 0,01, 0,02 and so on up to 0,07, and 68,02 plus 79,005
// gives 147,03.
TEST_F(MovementReports, ASumThatEndsOnAHalfCentRoundsAwayFromZeroAtEveryAddition)
{
    struct Case {
        const char *product, *description;
        std::vector<double> values; // the product's entries, in this order
        const char16_t *printed;    // its summed value
    };
    const std::vector<Case> cases = {
        {"201", "Duas entradas", {0.03, 0.005}, u"0,04"}, // 0.03 + 0.005 is 0.034999... in binary
        {"202", "Uma entrada", {0.035}, u"0,04"},
        {"203", "Soma maior", {68.02, 79.005}, u"147,03"},
        {"204", "Entradas negativas", {-0.03, -0.005}, u"-0,04"},
        {"205", "Sete meios centavos", {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005}, u"0,07"},
        {"206", "Centavos e meio", {0.01, 0.01, 0.01, 0.005}, u"0,04"},
    };
    std::vector<Movement> movements;
    for (const Case &c : cases) {
        addProduct(c.product, c.description);
        for (double value : c.values)
            movements.push_back({c.product, "E", "02/12/2026", value < 0 ? -1.0 : 1.0, value});
    }
    addMovements(movements);
    const QStringList printed = lines(run(u"Mov.Estq.Resumido Datas E I"_s, kStart, kEnd));
    for (const Case &c : cases) {
        // The code right-justified to ten columns plus a space selects exactly this product's row.
        const QStringList rows = printed.filter(QString::fromLatin1(c.product).rightJustified(10) + u' ');
        ASSERT_EQ(rows.size(), 1) << c.product;
        // The summed value is the last field of the row once it is split on spaces.
        EXPECT_EQ(rows[0].split(u' ', Qt::SkipEmptyParts).last().toStdString(),
                  QString::fromUtf16(c.printed).toStdString())
            << c.description;
    }
    // The total is the sum of the rounded rows.
    EXPECT_TRUE(
        printed.contains(u"Valor Total de Entradas..........................................:        147,18"_s));
}

// Neither summary's operation moved on 8 December. Each must print its headings, the period line
// and its rule, then only blank lines, rather than alert.
TEST_F(MovementReports, ASummaryOfAnOperationThatDidNotMovePrintsItsHeadingsAlone)
{
    addGroupedFixture();
    // 8 December holds one exit alone.
    for (const char16_t *key : {u"Mov.Estq.Resumido Datas R I", u"Mov.Estq.Resumido Datas ET I"}) {
        seam.boxes.clear();
        const QStringList printed = lines(run(QString::fromUtf16(key), QDate(2026, 12, 8), QDate(2026, 12, 8)));
        ASSERT_FALSE(printed.isEmpty());
        const qsizetype period = printed.indexOf(u"Periodo:08/12/2026 a 08/12/2026"_s);
        ASSERT_GT(period, 0);
        EXPECT_TRUE(printed[period + 1].startsWith(u"-----"_s));
        for (const QString &after : printed.mid(period + 2))
            EXPECT_TRUE(after.trimmed().isEmpty())
                << QString::fromUtf16(key).toStdString() << ": " << after.toStdString();
    }
}

// There is one movement a day through February 2027, with entries on odd days and exits on even
// days.
TEST_F(MovementReports, TheOneProductSummaryKeepsEachDateOnOnePageAndItsProductTableOpen)
{
    addProduct("101", "Parafuso");
    std::vector<Movement> movements;
    for (int day = 1; day <= 28; ++day)
        movements.push_back({"101", day % 2 ? "E" : "S", "", 1, 2});
    // The date strings are kept alive here because each movement stores only a pointer into them.
    std::vector<QByteArray> dates;
    for (int day = 1; day <= 28; ++day)
        dates.push_back(QStringLiteral("%1/02/2027").arg(day, 2, 10, QChar(u'0')).toLatin1());
    for (size_t i = 0; i < movements.size(); ++i)
        movements[i].date = dates[i].constData();
    addMovements(movements);
    // The product table is open before the run. The report must leave it open while closing its
    // own TRE table, as the last two checks require.
    core::OPEN_FILES({u"PRO"_s}); // as the product dialog holds it
    const QStringList printed =
        lines(run(u"Mov.Estq.Produto RES I"_s, QDate(2027, 2, 1), QDate(2027, 2, 28), {u"       101"_s}));
    // Index of the first line that carries the second page's number.
    const qsizetype page2 = printed.indexOf(printed.filter(u"Pagina:002"_s).value(0));
    ASSERT_GT(page2, 0);
    // The new page repeats both header lines, the product and period lines, and a date's three
    // lines never straddle it.
    EXPECT_TRUE(printed[page2 - 1].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[page2 + 3].startsWith(u" Data"_s));
    EXPECT_TRUE(printed[page2 + 4].startsWith(u"                 V.Entradas"_s));
    EXPECT_TRUE(printed[page2 + 6].startsWith(u"Produto:       101/Parafuso"_s));
    EXPECT_TRUE(printed[page2 + 7].startsWith(u"Periodo:"_s));
    // The first line under the repeated headings is a date line, which shows that a date's lines
    // were not split across the break.
    EXPECT_TRUE(printed[page2 + 9].contains(u"/02/2027"_s));
    // Three trailing spaces after the year match the 28 date rows and not the period line.
    EXPECT_EQ(printed.filter(u"/02/2027   "_s).size(), 28);
    // The 14 odd days each enter 1, giving 14,000.
    EXPECT_TRUE(
        printed.contains(u"Q.Total de Entradas..:        14,000 Q.Total de Est.de Entradas..:         0,000"_s));
    EXPECT_TRUE(core::engine().isOpen("PRO"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
}
