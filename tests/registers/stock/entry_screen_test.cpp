// The entry screen through its real dialog: products by code and barcode, the average cost and
// margin as the fields are left, the save with its movement row and product update, the sale
// price setting, and the saves that must write nothing (a full disk among them).
#include "stock_screen_fixture.h"

#include "registers/stock/stock_ids.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "tests/support/write_sweep.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::entry_ids;
using namespace stocktest;
using kit::BoxKind;

namespace {

// Drives the entry dialog fEntrada through runEntry. A Script queues the message boxes the test
// expects, in order, and scripts the dialog's fields; afterwards the test reads back the stored
// movements and products. Each test first seeds products (code, stock, cost, margin, price, then
// optionally status, barcode and last supplier), suppliers and sometimes core::amb() settings.
// Passing "Entrada" opens an entry and "Estorno" a reversal, stored as oper "E" and "T".
// OtherStation acts as a second station that holds a product's lock or deletes its record while
// the dialog is open.
const QString kInfo = u"Informação"_s;
// Title of the boxes for an unknown product or an unknown supplier.
const QString kInfoExcl = u"Informação !"_s;
// Expected whenever a test's values push the margin below 0.
const QString kMargemNegativa = u"A margem de lucro está menor que 0."_s;

class EntryScreen : public StockTables {};

// Types a product, a quantity and a unit value, and leaves the unit value for the document.
void fill(kit::Dialog &d, const QString &code, const QString &quantity, const QString &unitValue)
{
    type(d, kCodPro, code);
    type(d, kQuant, quantity);
    type(d, kVUnit, unitValue);
    // Leaving the unit value makes the screen recompute the average cost, so fill ends on the
    // document and callers can read the result.
    focus(d, kDoc);
}

} // namespace

TEST_F(EntryScreen, WorkedExampleFromChoosingTheProductToTheClearedScreen)
{
    addProduct({u"1"_s, 20, 2.00, 125, 4.50});
    addSupplier(u"000012"_s, u"Fornecedora Ltda"_s);
    Script script;
    // Expected once, from the second Gravar on the cleared screen.
    script.info(u"O campo Código do Produto precisa ser preenchido"_s, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Entrada no Estoque"_s);
        EXPECT_EQ(value(d, kTitle), u"Entrada no Estoque"_s);
        EXPECT_EQ(focusedId(d), kCodPro);
        type(d, kCodPro, u"1"_s);
        // Leaving the code looks the product up, pads the code and fills in the description,
        // stock, cost and price.
        leave(d);
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
        EXPECT_EQ(value(d, kDescPro).trimmed(), u"Produto 1"_s);
        EXPECT_EQ(number(d, kQuantA), 20);
        EXPECT_EQ(number(d, kVUnit), 2.00) << "the unit value is proposed from the average cost";
        EXPECT_EQ(number(d, kPCustoMedio), 2.00);
        EXPECT_EQ(number(d, kPVenda), 4.50);
        type(d, kQuant, u"10"_s);
        type(d, kVUnit, u"5"_s);
        type(d, kDoc, u"NF123"_s);
        // (20 × 2.00 + 10 × 5.00) / 30 = 3.00. The margin is 4.50 on 3.00, which is 50, and the
        // total is 10 × 5.00.
        EXPECT_EQ(number(d, kPCustoMedio), 3.00);
        EXPECT_NEAR(number(d, kMargem), 50, 1e-9);
        EXPECT_EQ(number(d, kVTotal), 50);
        type(d, kCodFor, u"12"_s);
        leave(d);
        // The supplier code is zero-filled to six digits and the focus moves on to kBuscaFor.
        EXPECT_EQ(value(d, kCodFor), u"000012"_s);
        EXPECT_EQ(value(d, kRazaoFor).trimmed(), u"Fornecedora Ltda"_s);
        EXPECT_EQ(focusedId(d), kBuscaFor);
        click(d, kGravar);
        // After a save the screen is cleared, dated today and back on the code.
        EXPECT_EQ(value(d, kCodPro), code10(u""_s));
        EXPECT_EQ(value(d, kCodFor).trimmed(), u""_s);
        EXPECT_EQ(number(d, kQuant), 0);
        EXPECT_EQ(d.edit(kData).date(), text::Date::today());
        EXPECT_EQ(focusedId(d), kCodPro);
        click(d, kGravar); // the screen was reset: nothing to save
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());

    // The single row carries the typed document padded to ten characters and a blank codTis.
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].codPro, code10(u"1"_s));
    EXPECT_EQ(rows[0].oper, u"E"_s);
    EXPECT_EQ(rows[0].quant, 10);
    EXPECT_EQ(rows[0].value, 50);
    EXPECT_EQ(rows[0].doc, u"NF123     "_s);
    EXPECT_EQ(rows[0].codFor, u"000012"_s);
    EXPECT_EQ(rows[0].codTis.trimmed(), u""_s);
    EXPECT_EQ(rows[0].date, text::Date::today());
    // The product now holds 30 at 3.00 with margin 50. The price stays 4.50, and today's date and
    // the supplier become its last purchase.
    const StoredProduct p = product(u"1"_s);
    EXPECT_EQ(p.quant, 30);
    EXPECT_EQ(p.cost, 3.00);
    EXPECT_EQ(p.margin, 50);
    EXPECT_EQ(p.price, 4.50);
    EXPECT_EQ(p.lastPurchase, text::Date::today());
    EXPECT_EQ(p.lastSupplier, u"000012"_s);
}

TEST_F(EntryScreen, AverageCostOfTheWorkedExamples)
{
    // Each case lists the stored stock and cost, the typed quantity and unit value, AMB_CASASPC,
    // and the cost and stock expected after the save.
    const struct {
        double stock, cost;
        const char *quantity, *unitValue;
        int costDecimals;
        double expectedCost, expectedStock;
    } cases[] = {
        {20, 2.00, "10", "5", 2, 3.00, 30},
        {-5, 2.00, "10", "3", 2, 3.00, 5}, // a negative stock counts as 0
        {1, 1.00, "2", "2", 2, 1.67, 3},
        {1, 1.00, "2", "2", 4, 1.6667, 3},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " at " << c.cost << " + " << c.quantity << " at " << c.unitValue);
        // The cost decimals are set and DEFINEPICTURES runs again before the dialog opens. 2 at
        // 2.00 on 1 at 1.00 is 5 / 3, which is 1.67 at two decimals and 1.6667 at four.
        core::amb().AMB_CASASPC = c.costDecimals;
        core::DEFINEPICTURES();
        // Each case gets its own product code, so one case's save cannot change the next case's
        // product.
        const QString code = QString::number(++n);
        addProduct({code, c.stock, c.cost, 0, 100});
        Script script;
        script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
            fill(d, code, QString::fromUtf8(c.quantity), QString::fromUtf8(c.unitValue));
            EXPECT_NEAR(number(d, kPCustoMedio), c.expectedCost, 1e-9);
            click(d, kGravar);
            click(d, kFechar);
        });
        runEntry(u"Entrada"_s);
        EXPECT_NEAR(product(code).cost, c.expectedCost, 1e-9);
        // The stock is added as stored: −5 + 10 leaves 5, even though the cost counted the −5 as
        // 0.
        EXPECT_EQ(product(code).quant, c.expectedStock);
    }
}

TEST_F(EntryScreen, ReversalOfTheWholeStockLogsAndBlanksTheLastSupplier)
{
    // Logging is switched on with a user code, so the reversal writes a LOG row.
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    // The last supplier is 000099, to show that a reversal without a supplier blanks it.
    addProduct({u"1"_s, 10, 3.00, 50, 4.50, u"A"_s, u""_s, u"000099"_s});
    Script script;
    // With a cost of 0 the margin comes out as −100, below 0.
    script.info(kMargemNegativa, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Estorno de Entrada"_s);
        type(d, kCodPro, u"1"_s);
        type(d, kQuant, u"10"_s);
        focus(d, kDoc); // the proposed unit value 3.00 stays
        // (10 × 3.00 − 10 × 3.00) / (10 − 10) is 0 / 0, shown as 0.
        EXPECT_EQ(number(d, kPCustoMedio), 0);
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Estorno"_s);
    EXPECT_TRUE(script.done());
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    // A reversal is stored as oper T, with the line value 10 × 3.00.
    EXPECT_EQ(rows[0].oper, u"T"_s);
    EXPECT_EQ(rows[0].value, 30);
    EXPECT_EQ(rows[0].codFor.trimmed(), u""_s);
    const StoredProduct p = product(u"1"_s);
    EXPECT_EQ(p.quant, 0);
    EXPECT_EQ(p.cost, 0);
    EXPECT_EQ(p.margin, -100);
    EXPECT_EQ(p.lastSupplier.trimmed(), u""_s) << "an entry without supplier blanks the last supplier";
    // The LOG description names the operation and the product code, padded to 60 characters.
    EXPECT_EQ(column("LOG", "LOG_Desc"), QStringList{u"Estorno de Estoque:         1"_s.leftJustified(60)});
}

TEST_F(EntryScreen, ANegativeReversalCostIsShownAndSavedAsComputed)
{
    addProduct({u"1"_s, 10, 3.00, 50, 4.50});
    Script script;
    // Two boxes, in this order: the negative cost, then the negative margin.
    script.info(u"O Custo médio está menor que 0, verifique se o valor unitário digitado está correto"_s, kInfo)
        .info(kMargemNegativa, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        type(d, kCodPro, u"1"_s);
        // Leaving the quantity with the proposed unit value: (30 - 12) / 6 = 3.00, no message.
        type(d, kQuant, u"4"_s);
        type(d, kVUnit, u"10"_s);
        focus(d, kDoc);
        // (10 × 3.00 − 4 × 10.00) / (10 − 4) = −10 / 6, which is −1.67 at two decimals.
        EXPECT_EQ(number(d, kPCustoMedio), -1.67);
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Estorno"_s);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(product(u"1"_s).cost, -1.67);
    // 10 − 4 is left in stock.
    EXPECT_EQ(product(u"1"_s).quant, 6);
}

TEST_F(EntryScreen, SalePriceSettingDecidesWhetherTheTypedPriceIsStored)
{
    for (const char *setting : {"S", "N"}) {
        SCOPED_TRACE(setting);
        // S enables the margin and price fields and stores what they hold. N disables them, and
        // the stored price stays 4.50.
        core::amb().AMB_MMCGPVM = QString::fromLatin1(setting);
        const bool stored = QString::fromLatin1(setting) == u"S"_s;
        // The setting also serves as the product code, giving each pass its own product.
        const QString code = QString::fromLatin1(setting);
        addProduct({code, 20, 2.00, 125, 4.50});
        Script script;
        script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(d.edit(kMargem).isEnabled(), stored);
            EXPECT_EQ(d.edit(kPVenda).isEnabled(), stored);
            fill(d, code, u"10"_s, u"5"_s);
            if (stored) {
                type(d, kPVenda, u"6"_s);
                leave(d);
                // 6.00 on a cost of 3.00 is a margin of 100. Typing a margin of 20 then gives 3.00
                // × 1.20 = 3.60.
                EXPECT_NEAR(number(d, kMargem), 100, 1e-9);
                type(d, kMargem, u"20"_s);
                leave(d);
                EXPECT_NEAR(number(d, kPVenda), 3.60, 1e-9);
            }
            click(d, kGravar);
            click(d, kFechar);
        });
        runEntry(u"Entrada"_s);
        const StoredProduct p = product(code);
        EXPECT_EQ(p.cost, 3.00);
        EXPECT_EQ(p.price, stored ? 3.60 : 4.50);
        // Under N the margin is recomputed from the kept price: 4.50 on 3.00 is 50.
        EXPECT_NEAR(p.margin, stored ? 20 : 50, 1e-9);
    }
}

TEST_F(EntryScreen, InactiveAndUnknownProductsAreRefusedByCodeAndBarcode)
{
    // Products 1 and 3 are active and product 2 is inactive (I), each with a barcode.
    addProduct({u"1"_s, 5, 1, 0, 2, u"A"_s, u"7891000000001"_s});
    addProduct({u"2"_s, 5, 1, 0, 2, u"I"_s, u"7891000000002"_s});
    addProduct({u"3"_s, 5, 1, 0, 2, u"A"_s, u"7891000000003"_s});
    Script script;
    // Four boxes, in the order tried: inactive code, unknown code, inactive barcode, unknown
    // barcode.
    script.info(u"Produto Inativo !"_s, kInfo)
        .info(u"Produto não Cadastrado, tente outro"_s, kInfoExcl)
        .info(u"Produto Inativo !"_s, kInfo)
        .info(u"Produto não Cadastrado, tente outro"_s, kInfoExcl);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        type(d, kCodPro, u"2"_s);
        leave(d);
        EXPECT_EQ(focusedId(d), kCodPro);
        // A refused code is cleared and the focus stays on it.
        EXPECT_EQ(value(d, kCodPro).trimmed(), u""_s);
        type(d, kCodPro, u"9"_s);
        leave(d);
        EXPECT_EQ(focusedId(d), kCodPro);
        type(d, kCodBar, u"7891000000002"_s);
        leave(d);
        EXPECT_EQ(focusedId(d), kCodPro) << "an inactive barcode sends the focus to the code";
        EXPECT_EQ(value(d, kCodBar).trimmed(), u""_s);
        type(d, kCodBar, u"7891000000009"_s);
        leave(d);
        // An unknown barcode keeps the focus on the barcode field, unlike an inactive one.
        EXPECT_EQ(focusedId(d), kCodBar);
        type(d, kCodBar, u"7891000000001"_s);
        leave(d);
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
        type(d, kCodBar, u"7891000000003"_s);
        leave(d);
        EXPECT_EQ(value(d, kCodPro), code10(u"3"_s)) << "a barcode replaces the product shown";
        EXPECT_EQ(value(d, kDescPro).trimmed(), u"Produto 3"_s);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
}

TEST_F(EntryScreen, NothingIsComputedOrSavedWithoutProductOrQuantity)
{
    addProduct({u"1"_s, 5, 1, 0, 2});
    addSupplier(u"000012"_s, u"Fornecedora Ltda"_s);
    Script script;
    // Boxes in order: a quantity left before any product was chosen, the unknown supplier 13, then
    // a save with quantity 0.
    script.info(u"Primeiro deve Selecionar o Produto que está dando Entrada"_s, kInfo)
        .info(u"Fornecedor não Cadastrado, tente outro"_s, kInfoExcl)
        .info(u"A Quantidade Precisa ser Maior que 0."_s, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        type(d, kQuant, u"5"_s);
        leave(d);
        EXPECT_EQ(focusedId(d), kCodPro);
        // With no product chosen, no cost is computed.
        EXPECT_EQ(number(d, kPCustoMedio), 0);
        type(d, kCodFor, u"13"_s);
        leave(d);
        EXPECT_EQ(focusedId(d), kCodFor);
        EXPECT_EQ(value(d, kCodFor).trimmed(), u""_s);
        type(d, kCodPro, u"1"_s);
        type(d, kQuant, u"0"_s);
        click(d, kGravar);
        // The save with quantity 0 is refused and the focus returns to the quantity.
        EXPECT_EQ(focusedId(d), kQuant);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(product(u"1"_s).quant, 5);
}

TEST_F(EntryScreen, AProductChosenAfterTheQuantityIsSavedWithItsOwnValues)
{
    addProduct({u"1"_s, 20, 2.00, 125, 4.50});
    // Product 2 has no stock, a cost of 7.00 and a price of 10.00.
    addProduct({u"2"_s, 0, 7.00, 0, 10.00});
    Script script;
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        fill(d, u"1"_s, u"10"_s, u"5"_s);
        EXPECT_EQ(number(d, kPCustoMedio), 3.00);
        // Changing the code after the values were typed proposes product 2's cost as the unit
        // value, as the stored line value shows.
        type(d, kCodPro, u"2"_s);
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].codPro, code10(u"2"_s));
    EXPECT_EQ(rows[0].value, 70) << "the line value of the unit value shown, 10 x 7.00";
    const StoredProduct b = product(u"2"_s);
    EXPECT_EQ(b.quant, 10);
    EXPECT_EQ(b.cost, 7.00);
    // (0 + 70) / 10 = 7.00. 10.00 on 7.00 gives 42.857…, stored as 42.86. Product 1 is untouched.
    EXPECT_EQ(b.margin, 42.86);
    EXPECT_EQ(product(u"1"_s).quant, 20);
    EXPECT_EQ(product(u"1"_s).cost, 2.00);
}

TEST_F(EntryScreen, ASaveThatCannotLockTheProductWritesNothingAndKeepsTheScreen)
{
    addProduct({u"1"_s, 20, 2.00, 125, 4.50});
    // A second station that can hold the product's lock while the dialog saves.
    OtherStation station;
    Script script;
    script.info(u"O produto está sendo gravado em outra estação. Nada foi gravado, tente novamente."_s, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        fill(d, u"1"_s, u"10"_s, u"5"_s);
        dbf::WorkArea *held = station.lockProduct(u"1"_s);
        ASSERT_NE(held, nullptr);
        // With the product locked elsewhere, the save is refused with the box above, the screen
        // keeps its values and no movement is written.
        click(d, kGravar);
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
        EXPECT_EQ(number(d, kQuant), 10);
        EXPECT_TRUE(movements().empty());
        held->unlock();
        // Once the other station unlocks, the same save goes through: 20 + 10 = 30.
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product(u"1"_s).quant, 30);
}

// "Gravar" on a full disk: the box says why, naming the file that could not be written (the
// journal of the save, made first) and the table being saved, the screen stays as typed and no
// file changes; once there is room again the same save goes through.
TEST_F(EntryScreen, ASaveOnAFullDiskSaysSoAndKeepsTheScreen)
{
    addProduct({u"1"_s, 20, 2.00, 125, 4.50});
    Script script;
    script.boxMatching(kit::BoxKind::Information,
                       QRegularExpression(u"Não há espaço no disco para gravar o arquivo de controle das alterações "
                                          "TVJ[0-9A-F]{8}\\.JNL \\(MMC00\\.DBF\\)\\. Nada foi gravado: o produto e as "
                                          "movimentações de estoque continuam como estavam\\."_s),
                       kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        fill(d, u"1"_s, u"3"_s, u"5"_s);
        // The bytes of every file in the folder, kept to compare after the failed save.
        const std::map<std::string, std::string> before = sweep::folderBytes(folder().toStdString());
        {
            // While full is in scope the save's writes fail as on a full disk. The block ends it
            // before the retry.
            sweep::Armed full(1, true);
            click(d, kGravar);
        }
        // No file changed and nothing was left over in the folder.
        EXPECT_TRUE(sweep::folderBytes(folder().toStdString()) == before);
        EXPECT_EQ(sweep::leftovers(folder().toStdString()), std::vector<std::string>());
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
        EXPECT_EQ(number(d, kQuant), 3);
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    // The retry adds 3 to the stock of 20.
    EXPECT_EQ(product(u"1"_s).quant, 23);
}

TEST_F(EntryScreen, AProductDeletedBeforeTheSaveWritesNothing)
{
    addProduct({u"1"_s, 20, 2.00, 125, 4.50});
    OtherStation station;
    Script script;
    script.info(u"Não consegui gravar, Cód.Erro.: Entrada PRO/GRAVAR"_s, kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        fill(d, u"1"_s, u"10"_s, u"5"_s);
        // The other station deletes the product record and commits before Gravar, so the save
        // finds no product to update.
        dbf::WorkArea *pro = station.lockProduct(u"1"_s);
        ASSERT_NE(pro, nullptr);
        pro->deleteRecord();
        pro->commit();
        pro->unlock();
        click(d, kGravar);
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s)) << "the screen keeps its values";
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(movements().empty()) << "no movement of a product that is gone";
}

TEST_F(EntryScreen, AMarginTooWideForTheProductWritesNothingAndSaysSo)
{
    addProduct({u"1"_s, 0, 0.01, 0, 2000});
    Script script;
    script.info(u"Nada foi gravado: o valor de Margem de Lucro não cabe no campo. Verifique os valores digitados."_s,
                kInfo);
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        // 1 at 0,01 leaves the cost at 0.01, so the margin is 2000 × 100 / 0.01 − 100 =
        // 19,999,900, which does not fit the margin field.
        fill(d, u"1"_s, u"1"_s, u"0,01"_s);
        click(d, kGravar);
        click(d, kFechar);
    });
    runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(movements().empty());
    // Nothing was written: the stock is still 0.
    EXPECT_EQ(product(u"1"_s).quant, 0);
}
