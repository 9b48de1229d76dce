// The movement maintenance screen through its real dialog: the opening on today's movements, the
// filter by date range and product, and deleting each kind of movement with its worked example.
#include "movement_fixture.h"

#include "registers/product_picker/picker_ids.h"
#include "registers/register_entries.h"
#include "registers/stock/stock_posting.h"

#include "core/menu/menu_entries.h"
#include "platform/kit/dialog/dialog.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::movement_ids;
using namespace movtest;

namespace {

// Title of most information boxes these tests expect.
const QString kInfo = u"Informação"_s;
// Shown when Excluir is pressed with an empty grid.
const QString kNada = u"Nada para Excluir, utilize o Filtro para selecionar o período e/ou produto que deseja "
                      "excluir a movimentação"_s;

class MovementScreen : public MovementTables {};

} // namespace

TEST_F(MovementScreen, OpensOnTodaysMovementsAndSaysSoWhenThereIsNothingToDelete)
{
    // The movement is dated yesterday, outside the today-to-today range the screen opens on, so
    // the grid starts empty and disabled and Excluir only shows kNada.
    addProduct({u"1"_s, 10, 2, 0, 3});
    addMovement({1, u"1"_s, "E", 5, 10, today() - 1});
    Script script;
    script.info(kNada);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Manutenção de Movimentação de Estoque"_s);
        EXPECT_EQ(value(d, kDataInicial), dmy(today()));
        EXPECT_EQ(value(d, kDataFinal), dmy(today()));
        EXPECT_TRUE(lines(d).isEmpty());
        EXPECT_FALSE(grid(d).isEnabled());
        click(d, kExcluir);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product(u"1"_s).quant, 10);
}

TEST_F(MovementScreen, DeletingAMovementUndoesItOnTheProduct)
{
    // Each case deletes one movement of today. Deleting an exit "S" adds its quantity back (10 + 5
    // = 15), deleting an exit reversal "R" takes it off (10 - 5 = 5) and deleting an entry
    // reversal "T" adds it (6 + 4 = 10); all three keep cost and margin. Deleting an entry "E"
    // also backs out its value: (30 × 3.00 - 50.00) / (30 - 10) = 2.00, and the margin is rebuilt
    // from the kept price, 4.50 / 2.00 - 1 = 125 %.
    const struct {
        const char *what;
        stocktest::Product before;
        const char *oper;
        double quant, value;
        // The product expected after the delete; the price is the same as before in every case.
        struct {
            double quant, cost, margin, price;
        } after;
        // Set only for the entry that holds the whole stock, where 10 - 10 leaves 0 with cost 0
        // and margin -100, and the screen warns that the margin is below 0.
        bool marginMessage;
    } cases[] = {
        {"exit", {u"1"_s, 10, 2.00, 50, 3.00}, "S", 5, 15.00, {15, 2.00, 50, 3.00}, false},
        {"exit reversal", {u"2"_s, 10, 2.00, 50, 3.00}, "R", 5, 15.00, {5, 2.00, 50, 3.00}, false},
        // It was 20 at 2.00; the entry of 10 for 50.00 made it 30 at 3.00.
        {"entry", {u"3"_s, 30, 3.00, 50, 4.50}, "E", 10, 50.00, {20, 2.00, 125, 4.50}, false},
        {"entry reversal", {u"4"_s, 6, 3.00, 50, 4.50}, "T", 4, 12.00, {10, 3.00, 50, 4.50}, false},
        {"entry of the whole stock", {u"5"_s, 10, 3.00, 50, 4.50}, "E", 10, 30.00, {0, 0, -100, 4.50}, true},
        {"entry on a negative stock", {u"6"_s, -5, 2.00, 0, 3.00}, "E", 5, 10.00, {-10, 2.00, 50, 3.00}, false},
    };
    // Logging is on and user 0001 is set, so each delete writes one LOG line.
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    int number = 0;
    // On a stock of -5, deleting an entry of 5 gives -10 and keeps cost 2.00, yet the margin goes
    // from 0 to 50, which is 3.00 / 2.00 - 1, so the margin is rebuilt there too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        addProduct(c.before);
        // Each case has its own product code and movement number, 1 to 6, and earlier movements
        // are already deleted, so only this case's movement is listed.
        addMovement({double(++number), c.before.code, c.oper, c.quant, c.value, today()});
        Script script;
        // The warning names the product by its ten-wide code and its description padded to 50
        // characters.
        if (c.marginMessage)
            script.info(u"A margem de lucro do produto:"_s + code10(c.before.code) + u"/"_s +
                            (QStringLiteral("Produto ") + c.before.code).leftJustified(50) +
                            u" está com um valor menor que 0"_s,
                        kInfo);
        script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(lines(d).size(), 1);
            EXPECT_TRUE(grid(d).isEnabled());
            click(d, kExcluir);
            // The grid is refilled after the delete, so the line goes at once.
            EXPECT_TRUE(lines(d).isEmpty()) << "the deleted movement no longer shows";
            click(d, kFechar);
        });
        runMaintenance();
        EXPECT_TRUE(script.done());
        const StoredProduct p = product(c.before.code);
        EXPECT_EQ(p.quant, c.after.quant);
        EXPECT_EQ(p.cost, c.after.cost);
        EXPECT_EQ(p.margin, c.after.margin);
        EXPECT_EQ(p.price, c.after.price);
        EXPECT_TRUE(movements().empty());
    }
    // One LOG line per case. The first names movement 1 with its number padded on the left, and
    // the whole line is padded to 60.
    const QStringList log = column("LOG", "LOG_Desc");
    ASSERT_EQ(log.size(), std::size(cases));
    EXPECT_EQ(log[0], u"Revertida Movimentação de Estoque:         1"_s.leftJustified(60));
}

TEST_F(MovementScreen, TheFilterListsTheRangeByDateOrOneProductsMovements)
{
    addProduct({u"1"_s, 10, 2, 0, 3});
    addProduct({u"2"_s, 10, 2, 0, 3});
    addProduct({u"3"_s, 10, 2, 0, 3, u"I"_s});
    // Dates are offsets from d0, so the range d0 to d0 + 5 holds movements 1 to 4 and leaves out
    // movement 5 at d0 + 20.
    const text::Date d0 = today() - 10;
    addMovement({1, u"2"_s, "S", 1, 3, d0 + 2});
    addMovement({2, u"1"_s, "E", 5, 10, d0 + 1});
    addMovement({3, u"1"_s, "T", 2, 4, d0 + 3});
    addMovement({4, u"9"_s, "R", 1, 3, d0 + 2});  // its product no longer exists
    addMovement({5, u"1"_s, "S", 1, 3, d0 + 20}); // outside the range
    const auto line = [](const text::Date &date, const char *code, const char *desc, const char *oper,
                         const char *quant, const char *value) {
        return QStringList{dmy(date),
                           QString::fromLatin1(code),
                           QString::fromLatin1(desc),
                           QString::fromUtf8(oper),
                           QString::fromLatin1(quant),
                           QString::fromLatin1(value)}
            .join(QLatin1Char('|'));
    };
    Script script;
    script.info(u"Produto não Cadastrado, tente outro"_s, kInfo)
        .info(u"Produto Inativo !"_s, kInfo)
        .onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
            type(d, kDataInicial, dmy(d0));
            type(d, kDataFinal, dmy(d0 + 5));
            leave(d);
            // Typing dates only edits the fields; the grid changes on Filtrar alone.
            EXPECT_TRUE(lines(d).isEmpty()) << "leaving a field does not filter";
            click(d, kFiltrar);
            // The lines come in date order. Each operation letter shows as its label: E Entra., S
            // Saída, R E.Saí., T E.Ent. Product 9 has no PRO record, so its description is empty.
            // Quantities show three decimals and values two, with a decimal comma.
            EXPECT_EQ(lines(d), (QStringList{line(d0 + 1, "1", "Produto 1", "Entra.", "5,000", "10,00"),
                                             line(d0 + 2, "2", "Produto 2", "Saída", "1,000", "3,00"),
                                             line(d0 + 2, "9", "", "E.Saí.", "1,000", "3,00"),
                                             line(d0 + 3, "1", "Produto 1", "E.Ent.", "2,000", "4,00")}));
            EXPECT_TRUE(grid(d).isEnabled());

            // Code 7 has no product, so the first info box is shown and the field is emptied.
            type(d, kCodPro, u"7"_s);
            leave(d);
            EXPECT_EQ(value(d, kCodPro).trimmed(), u""_s);
            // Product 3 was added with "I", so the second info box is shown, the field is emptied
            // and focus stays on the code.
            type(d, kCodPro, u"3"_s);
            leave(d);
            EXPECT_EQ(value(d, kCodPro).trimmed(), u""_s);
            EXPECT_EQ(focusedId(d), kCodPro);
            type(d, kCodPro, u"1"_s);
            leave(d);
            // A valid code is padded to ten characters and its description is filled in.
            EXPECT_EQ(value(d, kCodPro), code10(u"1"_s));
            EXPECT_EQ(value(d, kDescPro).trimmed(), u"Produto 1"_s);
            // With a product chosen, the filter keeps the date range and lists only product 1's
            // two movements.
            click(d, kFiltrar);
            EXPECT_EQ(lines(d), (QStringList{line(d0 + 1, "1", "Produto 1", "Entra.", "5,000", "10,00"),
                                             line(d0 + 3, "1", "Produto 1", "E.Ent.", "2,000", "4,00")}));

            // Emptying the end date and filtering lists nothing and disables the grid.
            type(d, kDataFinal, u""_s);
            leave(d);
            click(d, kFiltrar);
            EXPECT_TRUE(lines(d).isEmpty()) << "an empty end date lists nothing";
            EXPECT_FALSE(grid(d).isEnabled());
            click(d, kFechar);
        });
    runMaintenance();
    EXPECT_TRUE(script.done());
}

TEST_F(MovementScreen, DeletingTheFirstOfTwoLeavesTheOtherAndFreesNoNumberButTheHighest)
{
    addProduct({u"1"_s, 10, 2, 0, 3});
    addMovement({1, u"1"_s, "S", 1, 3, today()});
    addMovement({2, u"1"_s, "S", 2, 6, today()});
    Script script;
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        press(d, kGrid, Qt::Key_Down);
        ASSERT_EQ(grid(d).cursorLine(), 1);
        click(d, kExcluir);
        ASSERT_EQ(lines(d).size(), 1);
        EXPECT_TRUE(lines(d)[0].contains(u"|1,000|"_s));
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    // Deleting an exit of 2 puts it back: 10 + 2 = 12.
    EXPECT_EQ(product(u"1"_s).quant, 12);
    core::OPEN_FILES({"MMC"});
    // The screen closes every table, so MMC is reopened to ask for the next number and closed
    // again afterwards. With only movement 1 left, the next number is 2.
    EXPECT_EQ(registers::nextMovementNumber(core::areaOf("MMC")), 2) << "the deleted number was the highest";
    core::engine().closeAll();
}

TEST_F(MovementScreen, AMovementWhoseProductIsGoneIsNotDeleted)
{
    // No PRO record exists for code 9, so the delete stops at the product lookup.
    addMovement({1, u"9"_s, "E", 5, 10, today()});
    Script script;
    script.info(u"Não Consegui Gravar MMovEstq/Busca PRO"_s, kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        click(d, kExcluir);
        EXPECT_EQ(lines(d).size(), 1);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
}

TEST_F(MovementScreen, AMarginTooWideForItsFieldWritesNothing)
{
    // (3 x 30 - 89.99) / 20 = 0.0005: the margin on 4.50 would be 899900 %.
    addProduct({u"1"_s, 30, 3.00, 50, 4.50});
    addMovement({1, u"1"_s, "E", 10, 89.99, today()});
    Script script;
    script.info(u"Nada foi gravado: o valor de Margem de Lucro não cabe no campo. Verifique os valores digitados."_s,
                kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        click(d, kExcluir);
        EXPECT_EQ(lines(d).size(), 1);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    // Quantity and cost are as before the delete.
    const StoredProduct p = product(u"1"_s);
    EXPECT_EQ(p.quant, 30);
    EXPECT_EQ(p.cost, 3.00);
}

TEST_F(MovementScreen, TheProductPickerFillsTheCodeByF5AndByItsButton)
{
    // Sets the field the product picker searches by default.
    core::amb().AMB_F12CAMPOPADRAO = QStringLiteral("Desc"); // as config.ini is written
    addProduct({u"4"_s, 10, 2, 0, 3});
    const auto choose = [](kit::Dialog &p) { click(p, registers::picker_ids::kSelecionar); };
    Script script;
    script
        .onDialog(u"fManut_MovEstq"_s,
                  [&](kit::Dialog &d) {
                      // F5 on the code opens fBusca_PRO. The script's first picker handler selects
                      // product 4, whose code is written back, and focus returns to the code
                      // field.
                      press(d, kCodPro, Qt::Key_F5);
                      EXPECT_EQ(value(d, kCodPro), code10(u"4"_s));
                      EXPECT_EQ(focusedId(d), kCodPro);
                      leave(d);
                      EXPECT_EQ(value(d, kDescPro).trimmed(), u"Produto 4"_s);
                      // Emptying the code and leaving the field clears the description.
                      type(d, kCodPro, u""_s);
                      leave(d);
                      EXPECT_EQ(value(d, kDescPro).trimmed(), u""_s);
                      // The button opens the picker a second time, which is answered by the second
                      // fBusca_PRO handler.
                      click(d, kBuscaPro);
                      EXPECT_EQ(value(d, kCodPro), code10(u"4"_s));
                      EXPECT_EQ(focusedId(d), kCodPro);
                      click(d, kFechar);
                  })
        .onDialog(u"fBusca_PRO"_s, choose)
        .onDialog(u"fBusca_PRO"_s, choose);
    runMaintenance();
    EXPECT_TRUE(script.done());
}

TEST_F(MovementScreen, AnEndDateBeforeTheStartIsRefused)
{
    Script script;
    // This message comes under the title "Informações", not kInfo.
    script.info(u"A Data Final deve ser igual ou maior que a Data Inicial"_s, u"Informações"_s);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        type(d, kDataFinal, dmy(today() - 1));
        leave(d);
        EXPECT_EQ(focusedId(d), kDataFinal);
        // Emptied, and still a date: digits typed after the box make one.
        EXPECT_EQ(value(d, kDataFinal), u"  /  /    "_s);
        // Today's date typed as bare digits fills the masked field back to today's text, and
        // leaving the field is then accepted.
        keys(dmy(today()).remove(u'/'));
        EXPECT_EQ(value(d, kDataFinal), dmy(today()));
        leave(d);
        EXPECT_NE(focusedId(d), kDataFinal);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
}

TEST_F(MovementScreen, AMovementOfAnUnknownOperationIsKept)
{
    addProduct({u"1"_s, 10, 2, 0, 3});
    // "X" is none of E, S, R or T, so the delete is refused and the stock is left at 10.
    addMovement({1, u"1"_s, "X", 5, 10, today()});
    Script script;
    script.info(u"A operação desta movimentação não é Entrada, Saída nem Estorno. Nada foi alterado."_s, kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        click(d, kExcluir);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(product(u"1"_s).quant, 10);
}

TEST_F(MovementScreen, TheMenuItemOpensTheScreen)
{
    // Menu entries are cleared before registering and again at the end, so this test's
    // registrations do not reach other tests.
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    Script script;
    QString title;
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        title = d.windowTitle();
        click(d, kFechar);
    });
    // Runs the screen as the menu does, opening PRO and MMC for it.
    core::runMenuCall({u"PRO"_s, u"MMC"_s}, {QStringLiteral("MANUT_MOVESTQ"), {}});
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, u"Manutenção de Movimentação de Estoque"_s);
    EXPECT_EQ(core::engine().current(), nullptr);
    core::clearMenuEntries();
}

TEST_F(MovementScreen, EveryColumnShowsItsWidestValueWholeAndAllFitTheDialog)
{
    // The largest quantity and value the masks show, under a description of the field's whole
    // width: at the dialog's size the user sees every column of the movement to be removed.
    testdata::product(code10(u"9999999999"_s)).text("PRO_Desc", QString(50, u'M')).text("PRO_AI", u"A"_s).add();
    // The largest quantity and value, which should show as 999.999.999,999 and 999.999.999,99 in
    // columns 4 and 5.
    addMovement({1, u"9999999999"_s, "R", 999999999.999, 999999999.99, today()});
    Script script;
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        kit::BrowseGrid &g = grid(d);
        QTableView *view = g.view();
        ASSERT_EQ(g.rowCount(), 1);
        EXPECT_EQ(g.cellText(0, 4), u"999.999.999,999"_s);
        EXPECT_EQ(g.cellText(0, 5), u"999.999.999,99"_s);
        for (int c = 0; c < g.columnCount(); ++c) {
            // Each cell is measured in its own font; the column must be at least that wide.
            const QFontMetrics metrics(view->model()->index(0, c).data(Qt::FontRole).value<QFont>());
            EXPECT_GE(view->columnWidth(c), metrics.horizontalAdvance(g.cellText(0, c))) << "column " << c;
        }
        int total = 0;
        for (int c = 0; c < g.columnCount(); ++c)
            total += view->columnWidth(c);
        // The column widths together fit the viewport, so the horizontal scroll bar has a maximum
        // of 0.
        EXPECT_LE(total, view->viewport()->width()) << "the grid scrolls sideways";
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
}

TEST(MovementTemplate, HoldsEveryIdTheScreenBinds)
{
    // Built from the template alone, with no screen running.
    kit::Dialog d(QStringLiteral("fManut_MovEstq"));
    for (int id : {kDataInicial, kDataFinal, kCodPro, kDescPro})
        EXPECT_NO_THROW(d.edit(id)) << id;
    for (int id : {kBuscaPro, kFiltrar, kExcluir, kFechar})
        EXPECT_NO_THROW(d.button(id)) << id;
    // These ids are only checked to be present.
    for (int id : {kFiltro, kGrid, 4169, 4171, 4174, 4176})
        EXPECT_TRUE(d.hasControl(id)) << id;
}
