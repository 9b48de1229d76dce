// The movement reports of one product: every layout byte for byte, the totals moved to a new page
// by the all-operations report, the empty alerts, and the product table that the dialog keeps open.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);
const char *const kProduct = "       101";

// All four operations of one product, an entry from a supplier that is not registered, an entry
// without quantity, four-decimal values, another product's movement and days just outside.
void addProductFixture()
{
    MovementReports::addProduct("101", "Parafuso sextavado 1/4 zincado com porca e arruela");
    MovementReports::addProduct("102", "Tomada dupla 10A");
    MovementReports::addSupplier("000001", "Distribuidora Paulista de Ferragens Ltda");
    MovementReports::addExitType("000001", "Venda balcão");
    MovementReports::addMovements({
        {"101", "E", "30/11/2026", 500, 61.7, "NF-900", "000001"},
        {"101", "E", "01/12/2026", 10, 25, "NF-1001", "000001"},
        {"102", "E", "01/12/2026", 3, 9, "NF-1001", "000001"},
        {"101", "S", "02/12/2026", 2, 12.3456, "CP-77", "", "000001"},
        {"101", "E", "03/12/2026", 0, 4.5, "NF-1002", "000009"},
        {"101", "R", "05/12/2026", 1, 6.17, "CP-77", "", "000002"},
        {"101", "T", "09/12/2026", 4, 10, "NF-1001", "000001"},
        {"101", "S", "10/12/2026", 3, 18.5, "CP-80", "", "000001"},
        {"101", "S", "11/12/2026", 1, 1, "CP-81", "", "000001"},
    });
}

// The product dialog holds the product table open while its reports run.
void openAsTheDialogDoes() { core::OPEN_FILES({u"PRO"_s}); }

} // namespace

TEST_F(MovementReports, EachProductLayoutPrintsExactlyItsExpectedText)
{
    addProductFixture();
    core::amb().AMB_RELMOVQ = u"N"_s; // these reports print their quantity totals all the same
    openAsTheDialogDoes();
    expectLayouts({{u"Mov.Estq.Produto I", kProduct, "pro_i.txt"},
                   {u"Mov.Estq.Produto E I", kProduct, "pro2_e.txt"},
                   {u"Mov.Estq.Produto R I", kProduct, "pro2_r.txt"},
                   {u"Mov.Estq.Produto T I", kProduct, "pro2_t.txt"},
                   {u"Mov.Estq.Produto SR I", kProduct, "pro3_sr.txt"},
                   {u"Mov.Estq.Produto ET I", kProduct, "pro3_et.txt"},
                   {u"Mov.Estq.Produto E II", kProduct, "proent2.txt"},
                   {u"Mov.Estq.Produto E III", kProduct, "proent3.txt"},
                   {u"Mov.Estq.Produto S II", kProduct, "prosai2.txt"},
                   {u"Mov.Estq.Produto S III", kProduct, "prosai3.txt"}},
                  kStart, kEnd);
    EXPECT_TRUE(core::engine().isOpen("PRO"));
    EXPECT_FALSE(core::engine().isOpen("MMC"));
    EXPECT_FALSE(core::engine().isOpen("FOR"));
    EXPECT_FALSE(core::engine().isOpen("TIS"));
}

TEST_F(MovementReports, AProductThatWasNeverRegisteredPrintsABlankDescription)
{
    addMovements({{"777", "E", "02/12/2026", 1, 2}});
    const QStringList printed = lines(run(u"Mov.Estq.Produto I"_s, kStart, kEnd, {u"       777"_s}));
    EXPECT_TRUE(printed.contains(u"Produto:       777/"_s + QString(50, u' ')));
    EXPECT_FALSE(core::engine().isOpen("PRO")); // nobody held it: opened and closed by the report
}

TEST_F(MovementReports, TheAllOperationsProductReportMovesItsTotalsToANewPageBelowFiftyFiveLines)
{
    addProduct("100", "Parafuso");
    addMovements({{"100", "E", "01/12/2026", 1, 1}});
    const QStringList probe = lines(run(u"Mov.Estq.Produto I"_s, kStart, kEnd, {u"       100"_s}));
    // The file opens with an empty line before row 0.
    const int firstRow = int(probe.indexOf(probe.filter(u"Entra."_s).constFirst())) - 1;
    struct Case {
        const char *product;
        int lineAfterLast; // the line position once the last movement is printed
        bool newPage;
    };
    for (const Case c : {Case{"101", 55, false}, Case{"102", 56, true}}) {
        SCOPED_TRACE(c.lineAfterLast);
        addProduct(c.product, "Parafuso");
        addMovements(std::vector<Movement>(size_t(c.lineAfterLast - firstRow), {c.product, "E", "02/12/2026", 1, 1}));
        const QString code = QString::fromLatin1(c.product).rightJustified(10, u' ');
        const QStringList printed = lines(run(u"Mov.Estq.Produto I"_s, kStart, kEnd, {code}));
        const qsizetype totals = printed.indexOf(printed.filter(u"V.Total de Saidas....:"_s).constFirst());
        const qsizetype page2 = printed.indexOf(printed.filter(u"Pagina:002"_s).value(0));
        EXPECT_EQ(page2 > 0, c.newPage);
        EXPECT_EQ(printed.filter(u"Entra."_s).size(), c.lineAfterLast - firstRow);
        if (!c.newPage) {
            EXPECT_TRUE(printed[totals - 2].startsWith(u"Entra."_s));
            continue;
        }
        // The new page repeats the column header, the period and product lines, then the rule.
        EXPECT_TRUE(printed[page2 + 3].startsWith(u"Operacao"_s));
        EXPECT_TRUE(printed[page2 + 4].startsWith(u"-----"_s));
        EXPECT_TRUE(printed[page2 + 5].startsWith(u"Periodo:"_s));
        EXPECT_TRUE(printed[page2 + 6].startsWith(u"Produto:"_s + code + u"/Parafuso"_s));
        EXPECT_TRUE(printed[page2 + 7].startsWith(u"-----"_s));
        EXPECT_EQ(totals, page2 + 8);
    }
}

TEST_F(MovementReports, AnEmptyProductReportAlertsAndTheDialogCanAskForAnother)
{
    addProductFixture();
    struct Case {
        const char16_t *key;
        const char16_t *message;
    };
    const Case cases[] = {
        {u"Mov.Estq.Produto I", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Produto S I", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Produto E II", u"Nenhuma Entrada para esse produto nesse período"},
        {u"Mov.Estq.Produto E III", u"Nenhuma entrada para esse produto nesse período."},
        {u"Mov.Estq.Produto S II", u"Nenhuma saída com esse produto nesse período."},
        {u"Mov.Estq.Produto S III", u"Nenhuma saída no estoque com esse produto nesse período."},
    };
    openAsTheDialogDoes();
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        seam.boxes.clear();
        // Nothing moved for the product in this period.
        EXPECT_TRUE(run(key, QDate(2026, 10, 1), QDate(2026, 10, 31), {QString::fromLatin1(kProduct)}).isEmpty());
        ASSERT_EQ(seam.boxes.size(), 1) << key.toStdString();
        EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
        EXPECT_TRUE(core::engine().isOpen("PRO"));
        EXPECT_FALSE(core::engine().isOpen("MMC"));
        // The same dialog asks again, for a period that has movements.
        EXPECT_FALSE(run(key, kStart, kEnd, {QString::fromLatin1(kProduct)}).isEmpty()) << key.toStdString();
        EXPECT_TRUE(core::engine().isOpen("PRO"));
    }
}

TEST_F(MovementReports, AProductReportOfAnAbsentOperationPrintsHeadingsAndZeroTotals)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "E", "02/12/2026", 1, 2}});
    const QStringList printed = lines(run(u"Mov.Estq.Produto R I"_s, kStart, kEnd, {QString::fromLatin1(kProduct)}));
    EXPECT_TRUE(printed.filter(u"02/12/2026"_s).isEmpty());
    EXPECT_TRUE(
        printed.contains(u"Valor Total de Estornos de Saidas................................:          0,00"_s));
}
