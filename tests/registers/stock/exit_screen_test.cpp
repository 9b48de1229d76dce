// The exit screen through its real dialog: the worked examples, the stock check when the quantity
// is left and again at "Gravar", exit types, and the first focus by AMB_MMCCODBAR.
#include "stock_screen_fixture.h"

#include "registers/simple/simple_registers.h"
#include "registers/stock/stock_ids.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::exit_ids;
using namespace stocktest;

namespace {

// Title of the information box that goes with the refusal messages below.
const QString kInfo = u"Informação"_s;
// Refusal text the screen is expected to show, with kInfo as its title, each time an exit quantity
// is above the stock; the tests list it with script.info only for the cases that should be
// refused.
const QString kAcimaDoEstoque = u"A Quantidade de saída deve ser menor ou igual a Quantidade Atual em Estoque"_s;

// Adds nothing to StockTables, so each test starts from its fresh folder and its preset settings.
class ExitScreen : public StockTables {};

} // namespace

TEST_F(ExitScreen, WorkedExampleChangesOnlyTheQuantity)
{
    // With "S" the screen's first focus is the barcode field, as the first check in the dialog
    // expects; SetUp presets it to "N".
    core::amb().AMB_MMCCODBAR = QStringLiteral("S");
    // Turns the log on, so the save also writes the LOG row that is checked at the end.
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    // Stock 10, cost 2.00, margin 125 and sale price 4.50; at the end only the stock may have
    // changed.
    addProduct({u"1"_s, 10, 2.00, 125, 4.50, u"A"_s, u"7891000000001"_s});
    addExitType(u"000003"_s, u"Venda"_s);
    Script script;
    // Shown once, when the unregistered exit type 9 is typed, because only 000003 exists.
    script.info(u"Tipo de Saída não Cadastrado, tente outro"_s, u"Informação !"_s);
    script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Saída no Estoque"_s);
        EXPECT_EQ(focusedId(d), kCodBar);
        type(d, kCodBar, u"7891000000001"_s);
        // The barcode alone finds product 1, which fills its code and its current stock of 10.
        type(d, kQuant, u"5"_s);
        EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
        EXPECT_EQ(number(d, kQuantA), 10);
        EXPECT_EQ(number(d, kVUnit), 4.50) << "the unit value is proposed from the sale price";
        type(d, kVUnit, u"4"_s);
        type(d, kDoc, u"CUPOM 7"_s);
        // Total = quantity × unit value = 5 × 4 = 20, after the proposed 4.50 was typed over with
        // 4.
        EXPECT_EQ(number(d, kVTotal), 20);
        type(d, kCodTis, u"9"_s);
        // Leaving the unknown type 9 shows the message and keeps the focus on the code.
        leave(d);
        EXPECT_EQ(focusedId(d), kCodTis);
        // "3" is widened to the stored "000003", and its description is filled in.
        type(d, kCodTis, u"3"_s);
        leave(d);
        EXPECT_EQ(value(d, kCodTis), u"000003"_s);
        EXPECT_EQ(value(d, kDescTis).trimmed(), u"Venda"_s);
        EXPECT_EQ(focusedId(d), kBuscaTis);
        // The save clears the form and sends the focus back to the barcode for the next exit.
        click(d, kGravar);
        EXPECT_EQ(value(d, kCodPro).trimmed(), u""_s);
        EXPECT_EQ(value(d, kCodTis).trimmed(), u""_s);
        EXPECT_EQ(focusedId(d), kCodBar);
        click(d, kFechar);
    });
    runExit(u"Saida"_s);
    EXPECT_TRUE(script.done());
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    // The first movement in an empty table gets number 1; "S" marks an exit.
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].oper, u"S"_s);
    EXPECT_EQ(rows[0].quant, 5);
    // The stored value is the total, 20, not the unit value.
    EXPECT_EQ(rows[0].value, 20);
    EXPECT_EQ(rows[0].codTis, u"000003"_s);
    EXPECT_EQ(rows[0].codFor.trimmed(), u""_s);
    // The document is stored padded to its field width: "CUPOM 7" plus three spaces.
    EXPECT_EQ(rows[0].doc, u"CUPOM 7   "_s);
    const StoredProduct p = product(u"1"_s);
    // 10 − 5 = 5; cost, margin and price are left as they were.
    EXPECT_EQ(p.quant, 5);
    EXPECT_EQ(p.cost, 2.00);
    EXPECT_EQ(p.margin, 125);
    EXPECT_EQ(p.price, 4.50);
    // The log text carries the movement number right-aligned and is padded to 60 characters.
    EXPECT_EQ(column("LOG", "LOG_Desc"), QStringList{u"Saída de Estoque:         1"_s.leftJustified(60)});
}

TEST_F(ExitScreen, AnExitBeyondTheShownStockIsRefusedAtTheField)
{
    // Each case gets a product of its own, so no case sees another case's stock.
    const struct {
        const char *operation;
        double stock;
        const char *quantity;
        bool accepted;
        double stockAfter;
    } cases[] = {
        {"Saida", 10, "11", false, 10}, {"Saida", 10, "10", true, 0}, // exactly the stock
        {"Saida", 0, "1", false, 0},    {"Saida", -3, "1", false, -3},
        {"Estorno", -3, "3", true, 0}, // a reversal is not limited
        {"Estorno", 0, "3", true, 3},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " of " << c.quantity << " on " << c.stock);
        // Codes 1 to 6, one for each case.
        const QString code = QString::number(++n);
        addProduct({code, c.stock, 1, 0, 2});
        Script script;
        if (!c.accepted)
            script.info(kAcimaDoEstoque, kInfo);
        script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
            type(d, kCodPro, code);
            type(d, kQuant, QString::fromLatin1(c.quantity));
            leave(d);
            // A refused quantity is zeroed and the focus returns to it, so no save is tried.
            if (!c.accepted) {
                EXPECT_EQ(focusedId(d), kQuant);
                EXPECT_EQ(number(d, kQuant), 0);
            } else {
                click(d, kGravar);
            }
            click(d, kFechar);
        });
        runExit(QString::fromLatin1(c.operation));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(product(code).quant, c.stockAfter);
    }
    // Only the three accepted cases write a movement; the refused ones write none.
    EXPECT_EQ(movements().size(), 3u);
}

TEST_F(ExitScreen, TheStockCheckIsRepeatedAtSaveAgainstTheStockAsItStands)
{
    addProduct({u"1"_s, 10, 1, 0, 2});
    OtherStation station;
    Script script;
    script.info(kAcimaDoEstoque, kInfo);
    script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
        type(d, kCodPro, u"1"_s);
        type(d, kQuant, u"8"_s);
        leave(d);
        // Meanwhile another workstation takes 5 out.
        dbf::WorkArea *pro = station.lockProduct(u"1"_s);
        ASSERT_NE(pro, nullptr);
        pro->setNumber("PRO_Quant", 5);
        pro->commit();
        pro->unlock();
        // At the save, 8 is checked against the 5 now in stock and refused; the stock shown is
        // refreshed.
        click(d, kGravar);
        EXPECT_EQ(number(d, kQuantA), 5) << "the stock as it stands now is shown";
        EXPECT_EQ(number(d, kQuant), 0);
        EXPECT_EQ(focusedId(d), kQuant);
        // 5 ≤ 5 is accepted and leaves 0 in stock.
        type(d, kQuant, u"5"_s);
        click(d, kGravar);
        click(d, kFechar);
    });
    runExit(u"Saida"_s);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product(u"1"_s).quant, 0);
}

TEST_F(ExitScreen, AnExitReversalRaisesTheStockAndAnEmptyExitTypeIsBlank)
{
    addProduct({u"1"_s, 0, 1, 0, 2});
    Script script;
    // Shown by the first Gravar, which is clicked before any quantity has been typed.
    script.info(u"A Quantidade Precisa ser Maior que 0"_s, kInfo);
    script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Estorno de Saída no Estoque"_s);
        // With AMB_MMCCODBAR left at "N", the first focus is the product code.
        EXPECT_EQ(focusedId(d), kCodPro);
        type(d, kCodPro, u"1"_s);
        click(d, kGravar);
        type(d, kQuant, u"3"_s);
        click(d, kGravar);
        EXPECT_EQ(focusedId(d), kCodPro);
        click(d, kFechar);
    });
    runExit(u"Estorno"_s);
    EXPECT_TRUE(script.done());
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    // "R" marks a reversal; no exit type was typed, so its code is stored blank.
    EXPECT_EQ(rows[0].oper, u"R"_s);
    EXPECT_EQ(rows[0].codTis.trimmed(), u""_s);
    EXPECT_EQ(product(u"1"_s).quant, 3);
}

TEST_F(ExitScreen, TheExitTypePickerFillsTheCodeByF5AndByItsButton)
{
    addProduct({u"1"_s, 10, 1, 0, 2});
    addExitType(u"000004"_s, u"Venda"_s);
    // Ids of the exit-type picker's controls; choose clicks its select button.
    const registers::PickerIds &picker = registers::tisRegister().picker;
    Script script;
    const auto choose = [&](kit::Dialog &p) { click(p, picker.selecionar); };
    script
        .onDialog(u"fSaida"_s,
                  [&](kit::Dialog &d) {
                      type(d, kCodTis, u""_s);
                      // F5 opens the picker, and its only row, 000004, is chosen; the focus comes
                      // back to the code.
                      press(d, kCodTis, Qt::Key_F5);
                      EXPECT_EQ(value(d, kCodTis), u"000004"_s);
                      EXPECT_EQ(focusedId(d), kCodTis);
                      leave(d);
                      EXPECT_EQ(value(d, kDescTis).trimmed(), u"Venda"_s);
                      type(d, kCodTis, u""_s);
                      click(d, kBuscaTis);
                      EXPECT_EQ(value(d, kCodTis), u"000004"_s);
                      EXPECT_EQ(focusedId(d), kCodTis);
                      click(d, kFechar);
                  })
        .onDialog(u"fBusca_TIS"_s, choose)
        .onDialog(u"fBusca_TIS"_s, choose);
    runExit(u"Saida"_s);
    EXPECT_TRUE(script.done());
}
