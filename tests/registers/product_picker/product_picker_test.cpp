// The product picker and the F12 look-up through the real dialog: each search field, the display
// orders, the keyword search into PRT, inactive products, the choice written into the caller's
// field, the look-up settings, and the picker opened from the stock entry and exit screens.
#include "picker_fixture.h"

#include "registers/product_picker/keyword_search.h"
#include "registers/product_picker/product_picker.h"
#include "registers/register_entries.h"
#include "registers/stock/stock_ids.h"

#include "core/menu/menu_entries.h"
#include "core/startup/f12_key.h"
#include "core/startup/screen_fonts.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/number_text.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace pickertest;
using namespace registers::picker_ids;

namespace {

class ProductPicker : public PickerTables {
  protected:
    void SetUp() override
    {
        PickerTables::SetUp();
        core::amb().AMB_F12CAMPOPADRAO = QStringLiteral("Desc"); // as config.ini is written
        addCatalogue();
    }
};

// A caller's code field: the entry screen's, on a dialog that is never shown.
struct Caller {
    kit::Dialog dialog{QStringLiteral("fEntrada")};
    kit::Edit &field = dialog.edit(registers::entry_ids::kCodPro);
};

// Searches with one option and returns the code of the row the grid lands on.
QString searchWith(kit::Dialog &d, int option, const QString &text)
{
    click(d, kSearchOptions[option - 1]);
    type(d, kSearchText, text);
    click(d, kSearchButton);
    return selectedCode(d);
}

} // namespace

TEST_F(ProductPicker, EachSearchFieldLandsOnTheFirstActiveProductAtOrAfterTheText)
{
    struct Case {
        int option;
        const char *typed;
        const char *found;
    } const cases[] = {
        {1, "12", "12"}, // typed 12, stored as eight blanks and 12
        {1, "6", "7"},   // the next code
        {1, "99", "12"}, // past the last code: the last one
        {2, "Lápis", "5"},
        {2, "Borracha", "12"}, // the inactive product is not there to be found
        {3, "7890000000007", "7"},
        {3, "7890000000030", "12"}, // the inactive product's barcode: past the last active one
        {4, "REF-R", "7"},
        {4, "REF-A", "12"},
        {5, "papel", "5"},
        {5, "apagar", "12"},
    };
    core::OPEN_FILES({"PRO"});
    Caller caller;
    caller.field.setValue(QStringLiteral("  "));
    Script script;
    script.onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Busca de Produtos"_s);
        EXPECT_EQ(focusedId(d), kSearchText);
        for (const Case &c : cases)
            EXPECT_EQ(searchWith(d, c.option, QString::fromUtf8(c.typed)), QString::fromUtf8(c.found))
                << c.option << " " << c.typed;
        click(d, kSearchOptions[0]);
        type(d, kSearchText, u"12"_s);
        leave(d);
        EXPECT_EQ(value(d, kSearchText), code10(u"12"_s)) << "a code is rewritten as it is stored";
        EXPECT_EQ(value(d, kSearchLabel), u"Código:"_s);
        click(d, kSelecionar);
    });
    registers::BUSCA_PRO(QStringLiteral("Entrada"), &caller.field);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caller.field.value(), code10(u"12"_s)) << "the last product found was chosen";
    EXPECT_TRUE(core::engine().isOpen("PRO")) << "the caller's table stays open";
    EXPECT_FALSE(core::engine().isOpen("PRT")) << "the table the picker opened is closed";
}

TEST_F(ProductPicker, EveryDisplayOrderListsTheActiveProductsOnly)
{
    struct Case {
        int option;
        QStringList codes;
    } const cases[] = {
        {1, {u"5"_s, u"7"_s, u"12"_s}}, {2, {u"12"_s, u"5"_s, u"7"_s}},
        {3, {u"12"_s, u"5"_s, u"7"_s}},                                 // one group: record order within it
        {4, {u"12"_s, u"5"_s, u"7"_s}}, {5, {u"12"_s, u"5"_s, u"7"_s}}, // no location: record order
    };
    core::OPEN_FILES({"PRO"});
    Caller caller;
    Script script;
    script.onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kOrderOptions[1]), u"S"_s) << "description order first";
        for (const Case &c : cases) {
            click(d, kOrderOptions[c.option - 1]);
            EXPECT_EQ(shownCodes(d), c.codes) << c.option;
        }
        pressFocused(Qt::Key_Escape);
    });
    caller.field.setValue(QStringLiteral("ABC"));
    registers::BUSCA_PRO(QStringLiteral("DatasPro"), &caller.field);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caller.field.value(), u"ABC"_s) << "Escape chooses nothing";
}

TEST_F(ProductPicker, KeywordSearchFindsFoldedWordsAnywhereAndListsThemInTheDisplayOrder)
{
    struct Case {
        const char *typed;
        int displayOption;
        QStringList codes;
    } const cases[] = {
        {"lapis", 2, {u"5"_s}},             // no accent, lower case
        {"ACO", 2, {u"7"_s}},               // the accented word at the end
        {"a?u", 2, {u"12"_s}},              // "?" stands for one letter
        {"", 1, {u"5"_s, u"7"_s, u"12"_s}}, // every active product, in code order
        {"", 2, {u"12"_s, u"5"_s, u"7"_s}},
        {"borracha", 2, {}}, // inactive
        {"xyz", 2, {}},
    };
    core::OPEN_FILES({"PRO"});
    Caller caller;
    caller.field.setValue(code10(u"5"_s));
    Script script;
    script.onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &d) {
        click(d, kSearchOptions[5]);
        EXPECT_EQ(value(d, kSearchLabel), u"Palavra Chave:"_s);
        EXPECT_TRUE(shownCodes(d).isEmpty()) << "choosing the keyword starts from an empty list";
        for (const Case &c : cases) {
            click(d, kOrderOptions[c.displayOption - 1]);
            type(d, kSearchText, QString::fromUtf8(c.typed));
            click(d, kSearchButton);
            EXPECT_EQ(shownCodes(d), c.codes) << c.typed;
            EXPECT_EQ(pickerGrid(d).isEnabled(), !c.codes.isEmpty()) << c.typed;
            EXPECT_EQ(core::areaOf("PRT").keyCount(), uint64_t(c.codes.size())) << c.typed;
        }
        type(d, kSearchText, u"lapis"_s);
        click(d, kSearchButton);
        EXPECT_EQ(pickerGrid(d).cellText(0, 3).remove(u"R$"_s).trimmed(), u"0,80"_s) << "the copy carries the prices";
        EXPECT_EQ(core::fieldStr("PRT", "PRO_AI"), u"A"_s);
        type(d, kSearchText, u"xyz"_s);
        click(d, kSearchButton);
        click(d, kSelecionar);
    });
    registers::BUSCA_PRO(QStringLiteral("Entrada"), &caller.field);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caller.field.value().trimmed(), u""_s) << "a choice from an empty list is a blank code";
}

TEST_F(ProductPicker, F12LookUpFollowsTheSettingsAndOffersNoChoice)
{
    struct Case {
        const char *campoPadrao, *quant, *custo, *margem, *refer;
        int option;
        const char *label;
        int width;
    } const cases[] = {
        {"Cod", "N", "N", "S", "S", 1, "Código:", 10},
        {"CodBar", "S", "S", "N", "N", 3, "Cód.Barras:", 14},
        {"Obs", "S", "S", "S", "S", 5, "Observações:", 50},
        {"Chave", "S", "S", "S", "S", 6, "Palavra Chave:", 50},
        {"Qualquer", "S", "S", "S", "S", 6, "Palavra Chave:", 50},
    };
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campoPadrao);
        core::Settings &amb = core::amb();
        amb.AMB_F12CAMPOPADRAO = QString::fromUtf8(c.campoPadrao);
        amb.AMB_F12QUANT = QString::fromUtf8(c.quant);
        amb.AMB_F12PCUSTO = QString::fromUtf8(c.custo);
        amb.AMB_F12MARGEM = QString::fromUtf8(c.margem);
        amb.AMB_F12REFER = QString::fromUtf8(c.refer);
        Script script;
        script.onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(value(d, kSearchOptions[c.option - 1]), u"S"_s);
            EXPECT_EQ(value(d, kSearchLabel), QString::fromUtf8(c.label));
            EXPECT_EQ(value(d, kSearchText).size(), c.width);
            EXPECT_EQ(focusedId(d), kSearchText);
            EXPECT_EQ(shownCodes(d).size(), c.option == 6 ? 0 : 3);
            const kit::BrowseGrid &g = pickerGrid(d);
            EXPECT_EQ(g.isColumnHidden(4), *c.quant == 'N') << "Quantidade";
            EXPECT_EQ(g.isColumnHidden(5), *c.custo == 'N') << "Preço de Custo";
            EXPECT_EQ(g.isColumnHidden(6), *c.margem == 'N') << "M.Lucro";
            EXPECT_EQ(g.isColumnHidden(7), *c.refer == 'N') << "Referência";
            for (int column : {0, 1, 2, 3, 8, 9, 10, 11})
                EXPECT_FALSE(g.isColumnHidden(column)) << column;
            if (*c.quant == 'S') {
                // The quantity at its widest is whole in sight beside the code, description and price.
                const QTableView *view = g.view();
                const int widest =
                    QFontMetrics(core::OFONTEGETS()).horizontalAdvance(kit::widestFormatted(amb.AMB_PICTUREQ15));
                EXPECT_GE(view->columnWidth(4), widest);
                EXPECT_LE(view->columnViewportPosition(4) + view->columnWidth(4), view->viewport()->width());
            }
            EXPECT_FALSE(d.button(kSelecionar).widget()->isVisible());
            EXPECT_FALSE(d.button(kSelecionar).widget()->isEnabled());
            click(d, kFechar);
        });
        core::runMenuCall({}, core::MenuCall{QStringLiteral("BUSCA_PRO"), {QStringLiteral("Consulta F12")}});
        EXPECT_TRUE(script.done());
        EXPECT_EQ(core::engine().current(), nullptr) << "the look-up closes the tables it opened";
    }
    core::clearMenuEntries();
}

// F5 in the code field, F5 in the barcode field and the search button, in both movement screens;
// the chosen code goes into the code field, which gets the focus back and validates it as usual.
TEST_F(ProductPicker, TheMovementScreensOpenThePickerByF5AndByTheSearchButton)
{
    struct Screen {
        const char *templateName;
        int code, barcode, desc, button, fechar;
        void (*run)(const QString &);
        const char *operation;
    } const screens[] = {
        {"fEntrada", registers::entry_ids::kCodPro, registers::entry_ids::kCodBar, registers::entry_ids::kDescPro,
         registers::entry_ids::kBuscaPro, registers::entry_ids::kFechar, &runEntry, "Entrada"},
        {"fSaida", registers::exit_ids::kCodPro, registers::exit_ids::kCodBar, registers::exit_ids::kDescPro,
         registers::exit_ids::kBuscaPro, registers::exit_ids::kFechar, &runExit, "Saida"},
    };
    core::amb().AMB_F12QUANT = QStringLiteral("N");
    for (const Screen &s : screens) {
        SCOPED_TRACE(s.templateName);
        Script script;
        script
            .onDialog(QString::fromUtf8(s.templateName),
                      [&](kit::Dialog &d) {
                          press(d, s.code, Qt::Key_F5);
                          EXPECT_EQ(value(d, s.code), code10(u"7"_s));
                          EXPECT_EQ(focusedId(d), s.code);
                          leave(d);
                          EXPECT_EQ(value(d, s.desc).trimmed(), u"Régua de aço"_s);
                          press(d, s.barcode, Qt::Key_F5);
                          EXPECT_EQ(value(d, s.code), code10(u"7"_s)) << "closed without a choice";
                          EXPECT_EQ(focusedId(d), s.code);
                          click(d, s.button);
                          EXPECT_EQ(value(d, s.code), code10(u"12"_s));
                          EXPECT_EQ(focusedId(d), s.code);
                          click(d, s.fechar);
                      })
            .onDialog(u"fBusca_PRO"_s,
                      [&](kit::Dialog &p) {
                          EXPECT_TRUE(pickerGrid(p).isColumnHidden(4)) << "the look-up settings rule the picker too";
                          EXPECT_EQ(searchWith(p, 2, u"Régua"_s), u"7"_s);
                          click(p, kSelecionar);
                      })
            .onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &p) { click(p, kFechar); })
            .onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &p) {
                EXPECT_EQ(selectedCode(p), u"12"_s) << "description order, first row";
                click(p, kSelecionar);
            });
        s.run(QString::fromUtf8(s.operation));
        EXPECT_TRUE(script.done());
    }
}

// PRT's price and margin fields are narrower than PRO's: a product whose margin does not fit the
// copy is still listed, with the margin it cannot hold shown as 0.
TEST_F(ProductPicker, KeywordCopyKeepsAProductWhoseMarginIsTooWideForTheWorkstationTable)
{
    append("PRO", [](dbf::WorkArea &a) {
        core::setFieldStr(a, "PRO_Codigo", code10(u"40"_s));
        core::setFieldStr(a, "PRO_Desc", QStringLiteral("Clipe"));
        core::setFieldStr(a, "PRO_AI", QStringLiteral("A"));
        a.setNumber("PRO_PCusto", 0.01);
        a.setNumber("PRO_Margem", 29900);
        a.setNumber("PRO_PVenda", 3);
    });
    core::OPEN_FILES({"PRO", "PRT"});
    EXPECT_EQ(registers::copyProductKeywordMatches(QStringLiteral("clipe")), 1);
    dbf::WorkArea &prt = core::areaOf("PRT");
    prt.goTop();
    EXPECT_EQ(core::fieldStr(prt, "PRO_Codigo"), code10(u"40"_s));
    EXPECT_EQ(prt.getNumber("PRO_Margem"), 0);
    EXPECT_EQ(prt.getNumber("PRO_PVenda"), 3);
    EXPECT_EQ(prt.getNumber("PRO_PCusto"), 0.01);
}

// F12 inside a screen that has PRO open: the look-up uses that table, leaves it open and returns
// to the screen, which goes on working with it.
TEST_F(ProductPicker, F12FromTheEntryScreenReturnsToItWithItsTablesOpen)
{
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    core::bindF12Key();
    core::setF12Active(true);
    Script script;
    script
        .onDialog(u"fEntrada"_s,
                  [&](kit::Dialog &d) {
                      press(d, registers::entry_ids::kCodPro, Qt::Key_F12);
                      EXPECT_TRUE(core::engine().isOpen("PRO"));
                      EXPECT_EQ(focusedId(d), registers::entry_ids::kCodPro);
                      type(d, registers::entry_ids::kCodPro, u"5"_s);
                      leave(d);
                      EXPECT_EQ(value(d, registers::entry_ids::kDescPro).trimmed(), u"Lápis preto"_s);
                      click(d, registers::entry_ids::kFechar);
                  })
        .onDialog(u"fBusca_PRO"_s, [&](kit::Dialog &p) {
            EXPECT_FALSE(p.button(kSelecionar).widget()->isVisible());
            EXPECT_EQ(searchWith(p, 1, u"7"_s), u"7"_s);
            pressFocused(Qt::Key_Escape);
        });
    runEntry(QStringLiteral("Entrada"));
    EXPECT_TRUE(script.done());
    core::setF12Active(false);
    core::clearMenuEntries();
}
