// The order screen and the order dialog through their real dialogs: an order run from its
// opening through its items to its receipt and cancellation, and the refusals of the screen.
#include "order_fixture.h"

#include "registers/orders/order_ids.h"
#include "registers/orders/order_screen.h"

#include "../movements/movement_fixture.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace ordertest;
using namespace registers::order_ids;

namespace {

class OrderScreen : public OrderTables {
  protected:
    void SetUp() override
    {
        OrderTables::SetUp();
        // Closes every table left open by the fixture's setup; runScreen opens them again before
        // the screen runs, so the screen starts from tables it did not inherit open.
        core::engine().closeAll();
        // The fields run code, stock, cost, margin, price: A is 15 at 2 with price 5 (margin 150),
        // and B is -3 at 5 with price 3 (margin -40).
        addProduct({u"A"_s, 15, 2, 150, 5});
        addProduct({u"B"_s, -3, 5, -40, 3});
    }

    static void runScreen()
    {
        openTables();
        // Returns only when a scripted handler clicks kFechar on the screen; every dialog and box
        // it opens on the way is answered by the handlers registered on the test's Script.
        registers::MANUT_PDC();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }

    // Reaches the grid as the BrowseGrid child of the control with that id, which lets the same
    // helper serve the screen's order grid and the dialog's item grid.
    static kit::BrowseGrid &gridOf(kit::Dialog &d, int id) { return *d.control(id)->findChild<kit::BrowseGrid *>(); }

    // Each shown line of a grid, its cells trimmed and joined by "|".
    static QStringList lines(kit::Dialog &d, int id)
    {
        kit::BrowseGrid &g = gridOf(d, id);
        QStringList out;
        for (int line = 0; line < g.rowCount(); ++line) {
            QStringList cells;
            for (int column = 0; column < g.columnCount(); ++column)
                cells << g.cellText(line, column).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Fills an item the way a user does: each leave() lets that field's exit handling run before
    // the next field is typed, and the item is only taken when kIncluirItem is clicked.
    static void addItemThroughDialog(kit::Dialog &d, const char *code, const char *quant, const char *value)
    {
        type(d, kCodPro, QString::fromUtf8(code));
        leave(d);
        type(d, kQuant, QString::fromUtf8(quant));
        leave(d);
        type(d, kVUnit, QString::fromUtf8(value));
        leave(d);
        click(d, kIncluirItem);
    }
};

const QString kMargemB = u"O Produto:         B/Produto B está com margem de lucro menor que 0."_s;

} // namespace

TEST_F(OrderScreen, AnOrderRunsFromItsOpeningToItsReceiptAndCancellation)
{
    Script script;
    // The screen handler drives the whole run: Novo, Receber, Continuar and Cancelar each open the
    // dialogs or boxes registered below, which are met in the order they are listed, and
    // script.done() confirms none was left unmet.
    script.onDialog(u"fManut_PDC"_s, [&](kit::Dialog &screen) {
        EXPECT_EQ(screen.windowTitle(), u"Manutenção de Pedido de Compra de Fornecedores"_s);
        EXPECT_TRUE(lines(screen, kGrade).isEmpty());
        // Novo opens the first fDados_PDC handler; after it closes, the grid holds just the new
        // order, numbered 000001 and still open.
        click(screen, kNovo);
        EXPECT_EQ(lines(screen, kGrade).size(), 1) << lines(screen, kGrade).join(u"\n"_s).toStdString();
        EXPECT_TRUE(lines(screen, kGrade).value(0).startsWith(u"000001|"_s))
            << lines(screen, kGrade).value(0).toStdString();
        EXPECT_TRUE(lines(screen, kGrade).value(0).contains(u"|Em Aberto|"_s));

        // Receber opens the second fDados_PDC handler; once the order is received, Continuar gets
        // the info box registered for a received order.
        click(screen, kReceber);
        EXPECT_TRUE(lines(screen, kGrade).value(0).contains(u"|Recebido|"_s));
        click(screen, kContinuar); // refused: received

        // Cancelar goes through fMotivo_PED, then the NoYes confirmation answered yes, then the
        // margin notice for B and the success box.
        click(screen, kCancelar);
        EXPECT_TRUE(lines(screen, kGrade).value(0).contains(u"|Cancelado|"_s));
        const kit::RowColors colors = gridOf(screen, kGrade).rowColors(0);
        EXPECT_EQ(colors.text, QColor(255, 0, 0)) << "cancelled orders in red, selected or not";
        click(screen, kFechar);
    });
    script.onDialog(u"fDados_PDC"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Pedido de Compra de Fornecedores"_s);
        EXPECT_EQ(value(d, kCodigo), u"000001"_s);
        // Items can only be added once the header has been saved with kBotaoPrincipal.
        EXPECT_FALSE(d.control(kIncluirItem)->isEnabled()) << "items wait for the header";
        click(d, kBotaoPrincipal);
        addItemThroughDialog(d, "A", "5", "4");
        addItemThroughDialog(d, "B", "4", "6");
        EXPECT_EQ(lines(d, kGradeItens).size(), 2);
        EXPECT_TRUE(lines(d, kGradeItens).value(0).startsWith(u"B|Produto B|"_s)) << "newest first";
        // Five of A at 4 plus four of B at 6 gives 20 + 24 = 44, shown with a comma as the decimal
        // separator.
        EXPECT_EQ(value(d, kTotal).trimmed(), u"44,00"_s);
        click(d, kFecharDados);
    });
    script.onDialog(u"fDados_PDC"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Receber Pedido de Compra de Fornecedor"_s);
        EXPECT_EQ(value(d, kRotuloSitu), u"Situação:Pedido de Compra Ativo"_s);
        // The delivery date starts at today's date.
        EXPECT_EQ(value(d, kDEnt), movtest::dmy(text::Date::today()));
        type(d, kDoc, u"NF 123"_s);
        leave(d);
        click(d, kBotaoPrincipal);
    });
    // B is received at cost 6 against a price of 3, which gives a negative margin; the same notice
    // comes again when the cancellation reverts the stock.
    script.info(kMargemB, u"Informação"_s);
    script.info(u"Pedido de Compra Recebido, não pode ser continuado !"_s, u"Informações"_s);
    script.onDialog(u"fMotivo_PED"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigoMotivo).trimmed(), u"000001"_s);
        type(d, kMotivo, u"Chegou errado"_s);
        leave(d);
        click(d, kGravarMotivo);
    });
    // The last argument answers the box with yes.
    script.box(kit::BoxKind::NoYes, u"Deseja Cancelar esse Pedido de Compra ?"_s, u"Confirme"_s, true);
    script.info(kMargemB, u"Informação"_s);
    script.info(u"Pedido de Compra Cancelado com Sucesso"_s, u"Informação"_s);
    runScreen();
    EXPECT_TRUE(script.done());

    // After the screen is closed, the reopened tables show both stocks back where they started,
    // four movements (two entries from the receipt and two rows from the cancellation), and the
    // order cancelled with its motive, document and total kept.
    openTables();
    EXPECT_DOUBLE_EQ(product(u"A"_s).quant, 15);
    EXPECT_DOUBLE_EQ(product(u"B"_s).quant, -3);
    EXPECT_EQ(movements().size(), 4u);
    const StoredOrder o = order(u"000001"_s);
    EXPECT_EQ(o.situ, u"C"_s);
    EXPECT_EQ(o.mCan, u"Chegou errado"_s);
    EXPECT_EQ(o.doc, u"NF 123"_s);
    EXPECT_DOUBLE_EQ(o.total, 44);
}

TEST_F(OrderScreen, ActionsOnAnEmptyGridAndUnknownNumbersAreRefused)
{
    Script script;
    script.onDialog(u"fManut_PDC"_s, [&](kit::Dialog &screen) {
        // Consultar with no order in the grid gets the first info box.
        click(screen, kConsultar);
        type(screen, kBuscaCodigo, u"123"_s);
        leave(screen);
        // Leaving the search field pads 123 to six digits.
        EXPECT_EQ(value(screen, kBuscaCodigo), u"000123"_s);
        // The quick search for 000123 finds no order and gets the second info box.
        click(screen, kBuscaRapida);
        click(screen, kFechar);
    });
    script.info(u"Pedido de Compra de Fornecedor não Econtrado"_s, u"Informações"_s);
    script.info(u"Pedido de Compra não Encontrado"_s, u"Informação"_s);
    runScreen();
    EXPECT_TRUE(script.done());
}

TEST_F(OrderScreen, AnEndDateBeforeTheStartIsEmptiedAndTakesADateTypedAfterTheBox)
{
    const text::Date today = text::Date::today();
    const QString todayText = QString::fromStdU16String(today.toText());
    Script script;
    script.info(u"A Data Final deve ser igual ou maior que a Data Inicial"_s, u"Informações"_s);
    script.onDialog(u"fManut_PDC"_s, [&](kit::Dialog &screen) {
        // Yesterday as the end date comes before the start date, so the info box registered above
        // appears as the field is left.
        type(screen, kDataFinal, QString::fromStdU16String((today - 1).toText()));
        leave(screen);
        EXPECT_EQ(focusedId(screen), kDataFinal);
        // The field is emptied back to its bare mask and keeps the focus.
        EXPECT_EQ(value(screen, kDataFinal), u"  /  /    "_s);
        // Typing today's digits without the slashes fills the mask as a user's keystrokes would;
        // the date is then accepted and the focus moves on.
        keys(QString(todayText).remove(u'/'));
        EXPECT_EQ(value(screen, kDataFinal), todayText);
        leave(screen);
        EXPECT_NE(focusedId(screen), kDataFinal);
        click(screen, kFechar);
    });
    runScreen();
    EXPECT_TRUE(script.done());
}

TEST_F(OrderScreen, ContinuingAnOrderScansBarcodesExactlyAndSavesItsNotes)
{
    // C costs 1.25 and carries a full barcode; order 000007 is the only order, so Continuar and
    // Consultar act on it.
    addProduct({u"C"_s, 0, 1.25, 0, 2, u"A"_s, u"7890000000017"_s});
    Order o;
    o.codigo = u"000007"_s;
    addOrder(o);
    // With both settings at S, the dialog starts on the barcode field and adds one item per scan,
    // as the checks below show.
    core::amb().AMB_CODBARGDIRETOPDC = u"S"_s;
    core::amb().AMB_FOCOCODBARPDC = u"S"_s;

    Script script;
    script.onDialog(u"fManut_PDC"_s, [&](kit::Dialog &screen) {
        click(screen, kContinuar);
        click(screen, kConsultar);
        click(screen, kFechar);
    });
    script.onDialog(u"fDados_PDC"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(focusedId(d), kCodBar);
        type(d, kCodBar, u"789000000001"_s); // a partial scan
        leave(d);
        // Each exact scan adds C with quantity 1 at 1.25, so two scans give 2,50.
        type(d, kCodBar, u"7890000000017"_s);
        leave(d);
        type(d, kCodBar, u"7890000000017"_s);
        leave(d);
        EXPECT_EQ(lines(d, kGradeItens).size(), 2) << "each scan adds one item of quantity 1";
        EXPECT_EQ(value(d, kTotal).trimmed(), u"2,50"_s);
        // kObservacoes opens the first fOBS handler before the dialog is closed.
        click(d, kObservacoes);
        click(d, kFecharDados);
    });
    script.info(u"Produto não Cadastrado, tente outro"_s, u"Informação !"_s);
    script.onDialog(u"fOBS"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Observações de Pedido de Compra de Fornecedor"_s);
        type(d, kObs, u"Entregar pela manhã"_s);
        click(d, kGravarObs);
    });
    script.onDialog(u"fDados_PDC"_s, [&](kit::Dialog &d) {
        // The same order opened through Consultar takes no new items, and its notes dialog only
        // shows them.
        EXPECT_EQ(d.windowTitle(), u"Consulta de Pedido de Compra de Fornecedor"_s);
        EXPECT_FALSE(d.control(kIncluirItem)->isEnabled());
        click(d, kObservacoes);
        click(d, kFecharDados);
    });
    script.onDialog(u"fOBS"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kObs), u"Entregar pela manhã"_s);
        EXPECT_FALSE(d.control(kGravarObs)->isVisible());
        click(d, kFecharObs);
    });
    runScreen();
    EXPECT_TRUE(script.done());
    openTables();
    EXPECT_EQ(order(u"000007"_s).obs, u"Entregar pela manhã"_s);
    EXPECT_DOUBLE_EQ(order(u"000007"_s).total, 2.5);
}

TEST_F(OrderScreen, KeysTypedAfterAClickOnAnItemFieldNeverReachTheProposedNumber)
{
    Script script;
    script.onDialog(u"fManut_PDC"_s, [&](kit::Dialog &screen) {
        click(screen, kNovo);
        click(screen, kFechar);
    });
    script.onDialog(u"fDados_PDC"_s, [&](kit::Dialog &d) {
        // Before the header is saved the item fields look as usual but take nothing.
        for (int id : {kCodPro, kCodBar, kQuant, kVUnit, kDescPro}) {
            SCOPED_TRACE(id);
            focus(d, kCodigo);
            ASSERT_EQ(focusedId(d), kCodigo);
            // The whole proposed number is selected, so any key that reached this field would
            // replace it.
            ASSERT_EQ(d.widget<QLineEdit>(kCodigo)->selectedText(), u"000001"_s);
            focus(d, id);
            // The keys go to the item field that holds the focus, not to the number.
            keys(u"1001"_s);
            EXPECT_EQ(value(d, kCodigo), u"000001"_s) << "the proposed number, untouched";
            EXPECT_EQ(focusedId(d), id);
        }
        EXPECT_EQ(value(d, kCodPro).trimmed(), u""_s);
        click(d, kBotaoPrincipal);
        // After the header is saved, the same fields do take input: 2 of A at 3 gives a total of
        // 6.
        addItemThroughDialog(d, "A", "2", "3");
        EXPECT_EQ(lines(d, kGradeItens).size(), 1);
        click(d, kFecharDados);
    });
    runScreen();
    EXPECT_TRUE(script.done());
    openTables();
    EXPECT_DOUBLE_EQ(order(u"000001"_s).total, 6);
    dbf::WorkArea &pdc = core::areaOf("PDC");
    // No header was stored under 001001, the number the typed keys would have made.
    pdc.setOrder(1);
    EXPECT_FALSE(pdc.seek(core::toKey(u"001001"_s)));
}
