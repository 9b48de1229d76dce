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

const QString kInfo = u"Informação"_s;
const QString kAcimaDoEstoque = u"A Quantidade de saída deve ser menor ou igual a Quantidade Atual em Estoque"_s;

class ExitScreen : public StockTables {};

} // namespace

TEST_F(ExitScreen, WorkedExampleChangesOnlyTheQuantity)
{
    core::amb().AMB_MMCCODBAR = QStringLiteral("S");
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    addProduct({"1", 10, 2.00, 125, 4.50, "A", "7891000000001"});
    addExitType("000003", "Venda");
    Script script;
    script.info(u"Tipo de Saída não Cadastrado, tente outro"_s, u"Informação !"_s);
    script.onDialog("fSaida", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Saída no Estoque"_s);
        EXPECT_EQ(focusedId(d), kCodBar);
        type(d, kCodBar, "7891000000001");
        type(d, kQuant, "5");
        EXPECT_EQ(value(d, kCodPro), code10("1"));
        EXPECT_EQ(number(d, kQuantA), 10);
        EXPECT_EQ(number(d, kVUnit), 4.50) << "the unit value is proposed from the sale price";
        type(d, kVUnit, "4");
        type(d, kDoc, "CUPOM 7");
        EXPECT_EQ(number(d, kVTotal), 20);
        type(d, kCodTis, "9");
        leave(d);
        EXPECT_EQ(focusedId(d), kCodTis);
        type(d, kCodTis, "3");
        leave(d);
        EXPECT_EQ(value(d, kCodTis), "000003");
        EXPECT_EQ(value(d, kDescTis).trimmed(), "Venda");
        EXPECT_EQ(focusedId(d), kBuscaTis);
        click(d, kGravar);
        EXPECT_EQ(value(d, kCodPro).trimmed(), "");
        EXPECT_EQ(value(d, kCodTis).trimmed(), "");
        EXPECT_EQ(focusedId(d), kCodBar);
        click(d, kFechar);
    });
    runExit("Saida");
    EXPECT_TRUE(script.done());
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].oper, "S");
    EXPECT_EQ(rows[0].quant, 5);
    EXPECT_EQ(rows[0].value, 20);
    EXPECT_EQ(rows[0].codTis, "000003");
    EXPECT_EQ(rows[0].codFor.trimmed(), "");
    EXPECT_EQ(rows[0].doc, "CUPOM 7   ");
    const StoredProduct p = product("1");
    EXPECT_EQ(p.quant, 5);
    EXPECT_EQ(p.cost, 2.00);
    EXPECT_EQ(p.margin, 125);
    EXPECT_EQ(p.price, 4.50);
    EXPECT_EQ(column("LOG", "LOG_Desc"), QStringList{u"Saída de Estoque:         1"_s.leftJustified(60)});
}

TEST_F(ExitScreen, AnExitBeyondTheShownStockIsRefusedAtTheField)
{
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
        const QString code = QString::number(++n);
        addProduct({code, c.stock, 1, 0, 2});
        Script script;
        if (!c.accepted)
            script.info(kAcimaDoEstoque, kInfo);
        script.onDialog("fSaida", [&](kit::Dialog &d) {
            type(d, kCodPro, code);
            type(d, kQuant, QString::fromLatin1(c.quantity));
            leave(d);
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
    EXPECT_EQ(movements().size(), 3u);
}

TEST_F(ExitScreen, TheStockCheckIsRepeatedAtSaveAgainstTheStockAsItStands)
{
    addProduct({"1", 10, 1, 0, 2});
    OtherStation station;
    Script script;
    script.info(kAcimaDoEstoque, kInfo);
    script.onDialog("fSaida", [&](kit::Dialog &d) {
        type(d, kCodPro, "1");
        type(d, kQuant, "8");
        leave(d);
        // Meanwhile another workstation takes 5 out.
        dbf::WorkArea *pro = station.lockProduct("1");
        ASSERT_NE(pro, nullptr);
        pro->setNumber("PRO_Quant", 5);
        pro->commit();
        pro->unlock();
        click(d, kGravar);
        EXPECT_EQ(number(d, kQuantA), 5) << "the stock as it stands now is shown";
        EXPECT_EQ(number(d, kQuant), 0);
        EXPECT_EQ(focusedId(d), kQuant);
        type(d, kQuant, "5");
        click(d, kGravar);
        click(d, kFechar);
    });
    runExit("Saida");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product("1").quant, 0);
}

TEST_F(ExitScreen, AnExitReversalRaisesTheStockAndAnEmptyExitTypeIsBlank)
{
    addProduct({"1", 0, 1, 0, 2});
    Script script;
    script.info(u"A Quantidade Precisa ser Maior que 0"_s, kInfo);
    script.onDialog("fSaida", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Estorno de Saída no Estoque"_s);
        EXPECT_EQ(focusedId(d), kCodPro);
        type(d, kCodPro, "1");
        click(d, kGravar);
        type(d, kQuant, "3");
        click(d, kGravar);
        EXPECT_EQ(focusedId(d), kCodPro);
        click(d, kFechar);
    });
    runExit("Estorno");
    EXPECT_TRUE(script.done());
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].oper, "R");
    EXPECT_EQ(rows[0].codTis.trimmed(), "");
    EXPECT_EQ(product("1").quant, 3);
}

TEST_F(ExitScreen, TheExitTypePickerFillsTheCodeByF5AndByItsButton)
{
    addProduct({"1", 10, 1, 0, 2});
    addExitType("000004", "Venda");
    const registers::PickerIds &picker = registers::tisRegister().picker;
    Script script;
    const auto choose = [&](kit::Dialog &p) { click(p, picker.selecionar); };
    script
        .onDialog("fSaida",
                  [&](kit::Dialog &d) {
                      type(d, kCodTis, "");
                      press(d, kCodTis, Qt::Key_F5);
                      EXPECT_EQ(value(d, kCodTis), "000004");
                      EXPECT_EQ(focusedId(d), kCodTis);
                      leave(d);
                      EXPECT_EQ(value(d, kDescTis).trimmed(), "Venda");
                      type(d, kCodTis, "");
                      click(d, kBuscaTis);
                      EXPECT_EQ(value(d, kCodTis), "000004");
                      EXPECT_EQ(focusedId(d), kCodTis);
                      click(d, kFechar);
                  })
        .onDialog("fBusca_TIS", choose)
        .onDialog("fBusca_TIS", choose);
    runExit("Saida");
    EXPECT_TRUE(script.done());
}
