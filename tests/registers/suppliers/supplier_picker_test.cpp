// The supplier picker through its real dialog: a choice and a cancel, the keyword search through
// FOT, and the picker opened from the entry screen's supplier field. Also: every id of the three
// supplier templates binds as the screens take it.
#include "supplier_fixture.h"

#include "../stock/stock_screen_fixture.h"

#include "registers/stock/stock_ids.h"
#include "registers/suppliers/supplier_ids.h"
#include "registers/suppliers/supplier_picker.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::supplier_ids;
using namespace suppliertest;
using kit::BoxKind;

namespace {

class SupplierPicker : public SupplierTables {
  protected:
    void SetUp() override
    {
        SupplierTables::SetUp();
        // The four suppliers are added out of code order (7, 3, 5, 9), so every order the grid
        // shows can be checked.
        addSupplier(7, u"MATERIAIS CONSTRUÇÃO LTDA"_s, {{"FOR_Fanta", u"Obra Fácil"_s}});
        addSupplier(3, u"Construção Casa"_s, {{"FOR_Fanta", u"Construção Já"_s}});    // both names
        addSupplier(5, u"Tintas Sul"_s, {{"FOR_Fanta", u"Super construcao 2000"_s}}); // in the middle
        // Only supplier 9 has "99" in its CNPJ, which the CNPJ search relies on.
        addSupplier(9, u"Ferragens"_s, {{"FOR_Fanta", u"Loja"_s}, {"FOR_CNPJ", u"99.000.000/0001-00"_s}});
        // FOR is opened beforehand, as a calling screen would have it. The picker must leave it
        // open.
        core::OPEN_FILES({"FOR"});
    }

    // A caller's code field, as a stock or report screen has it.
    kit::Dialog caller{QStringLiteral("fDados_GRF")};
    // The picker writes its choice into this edit. Its value carries over across all three picker
    // calls in the first test.
    kit::Edit &field = caller.edit(4327);
};

} // namespace

TEST_F(SupplierPicker, WritesTheChosenCodeOrLeavesTheFieldAsItWas)
{
    field.setValue(u"000000"_s);
    Script script;
    script
        .onDialog(
            u"fBusca_FOR"_s,
            [&](kit::Dialog &d) {
                EXPECT_EQ(d.windowTitle(), u"Busca de Fornecedores"_s);
                EXPECT_EQ(focusedId(d), kPickerText);
                EXPECT_EQ(value(d, kPickerLabel), u"R.Social/Nome:"_s);
                // The picker opens on the company-name option, so the grid lists Construção Casa,
                // Ferragens, MATERIAIS and Tintas Sul.
                EXPECT_EQ(gridCodes(d, kPickerGrid), (QStringList{u"000003"_s, u"000009"_s, u"000007"_s, u"000005"_s}));
                click(d, kFecharPicker);
            })
        .onDialog(u"fBusca_FOR"_s,
                  [&](kit::Dialog &d) {
                      type(d, kPickerText, u"Fe"_s);
                      // Escape in the search text cancels just as Fechar does: the caller's field
                      // stays "000000".
                      press(d, kPickerText, Qt::Key_Escape);
                  })
        .onDialog(u"fBusca_FOR"_s, [&](kit::Dialog &d) {
            struct {
                int option;
                const char *typed, *found;
            } const cases[] = {{0, "8", "000009"}, {3, "99", "000009"}, {2, "Su", "000005"}};
            for (const auto &c : cases) {
                click(d, kPickerOptions[c.option]);
                type(d, kPickerText, QString::fromUtf8(c.typed));
                click(d, kPickerSearch);
                EXPECT_EQ(selectedCode(d, kPickerGrid), QString::fromUtf8(c.found)) << c.typed;
            }
            click(d, kSelecionar);
        });
    // The three calls use the three handlers in turn: close, escape, choose. Only the last one
    // changes the field. Each call must close FOT and leave FOR open.
    for (const char *expected : {"000000", "000000", "000005"}) {
        registers::BUSCA_FOR(u"Entrada"_s, field);
        EXPECT_EQ(field.value(), QString::fromUtf8(expected));
        EXPECT_FALSE(core::engine().isOpen("FOT")) << "opened by the picker, closed by it";
        EXPECT_TRUE(core::engine().isOpen("FOR"));
    }
    EXPECT_TRUE(script.done());
}

TEST_F(SupplierPicker, KeywordSearchFoldsAccentsAndCaseListsEachSupplierOnceInCodeOrder)
{
    Script script;
    script.onDialog(u"fBusca_FOR"_s, [&](kit::Dialog &d) {
        // Option 4 is the keyword search. Choosing it empties and disables the grid until a search
        // finds rows.
        click(d, kPickerOptions[4]);
        EXPECT_EQ(value(d, kPickerLabel), u"Palavra-Chave:"_s);
        EXPECT_EQ(gridOf(d, kPickerGrid).rowCount(), 0);
        EXPECT_FALSE(gridOf(d, kPickerGrid).isEnabled()) << "the keyword option starts empty";
        struct {
            const char *typed;
            QStringList found;
        } const cases[] = {
            {"construcao", {u"000003"_s, u"000005"_s, u"000007"_s}},
            {"  obra ", {u"000007"_s}},
            {"c?sa", {u"000003"_s}},
            {"nada disso", {}},
            {"   ", {}}, // refused: the last result stays
            {"ferr", {u"000009"_s}},
        };
        for (const auto &c : cases) {
            type(d, kPickerText, QString::fromUtf8(c.typed));
            click(d, kPickerSearch);
            EXPECT_EQ(gridCodes(d, kPickerGrid), c.found) << c.typed;
            EXPECT_EQ(gridOf(d, kPickerGrid).isEnabled(), !c.found.isEmpty()) << c.typed;
        }
        click(d, kSelecionar);
    });
    // The whitespace-only search shows this alert once, and the grid keeps the empty result from
    // the search before it.
    script.box(BoxKind::Alert, u"A palavra chave deve ter pelo menos 1 caracter."_s, u"Informação"_s);
    registers::BUSCA_FOR(u"DatasFOR"_s, field);
    // The choice is the last search's only row, 000009, found by "ferr".
    EXPECT_EQ(field.value(), u"000009"_s);
    EXPECT_TRUE(script.done());
}

TEST_F(SupplierPicker, IsOpenedByF5AndTheSearchButtonOfTheEntryScreensSupplierField)
{
    using namespace registers::entry_ids;
    Script script;
    script
        .onDialog(u"fEntrada"_s,
                  [&](kit::Dialog &d) {
                      focus(d, kCodFor);
                      // F5 in the supplier code field opens the picker. The choice made by code,
                      // 000007, is written into the field and the focus stays there.
                      press(d, kCodFor, Qt::Key_F5);
                      EXPECT_EQ(value(d, kCodFor), u"000007"_s);
                      EXPECT_EQ(focusedId(d), kCodFor);
                      // Leaving the code field looks up the supplier and fills in the company
                      // name.
                      leave(d);
                      EXPECT_EQ(value(d, kRazaoFor).trimmed(), u"MATERIAIS CONSTRUÇÃO LTDA"_s);
                      click(d, kBuscaFor);
                      // The second picker closes without a choice, so the field keeps 000007.
                      EXPECT_EQ(value(d, kCodFor), u"000007"_s) << "closed without a choice";
                      EXPECT_EQ(focusedId(d), kCodFor);
                      click(d, registers::entry_ids::kFechar);
                  })
        .onDialog(u"fBusca_FOR"_s,
                  [&](kit::Dialog &picker) {
                      click(picker, kPickerOptions[0]);
                      type(picker, kPickerText, u"7"_s);
                      click(picker, kPickerSearch);
                      click(picker, kSelecionar);
                  })
        .onDialog(u"fBusca_FOR"_s, [&](kit::Dialog &picker) { click(picker, kFecharPicker); });
    // The fixture's open FOR is closed first, so runEntry opens FOR, PRO and MMC itself.
    core::engine().closeAll();
    stocktest::runEntry(u"Entrada"_s);
    EXPECT_TRUE(script.done());
}

TEST(SupplierTemplates, EveryIdBindsAsTheScreensTakeIt)
{
    kit::Dialog screen(QStringLiteral("fManut_FOR"));
    // Each id is taken with the same kind of lookup the screens use. A lookup that does not bind
    // is expected to throw.
    EXPECT_NO_THROW(screen.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2], kScreenOptions[3]}));
    EXPECT_NO_THROW(screen.label(kScreenLabel));
    EXPECT_NO_THROW(screen.edit(kScreenText));
    EXPECT_NO_THROW(screen.control(kScreenGrid));
    for (int id : {kScreenSearch, kNovo, kAlterar, kExcluir, kConsultar, kFecharScreen})
        EXPECT_NO_THROW(screen.button(id)) << id;

    kit::Dialog edit(QStringLiteral("fDados_FOR"));
    EXPECT_NO_THROW(edit.label(kTitle));
    for (int id : {kCodigo, kRazao,   kCnpj,  kFanta, kInsc,     kEnder, kNumero,    kComple, kBairro,
                   kCidade, kUf,      kCep,   kFone1, kFone2,    kFone3, kContato,   kFax,    kCelular,
                   kBanco,  kAgencia, kConta, kEmail, kHomePage, kGrupo, kGrupoDesc, kDataCad})
        EXPECT_NO_THROW(edit.edit(id)) << id;
    EXPECT_NO_THROW(edit.memo(kObs));
    for (int id : {kGrupoBusca, kConfirm, kFechar})
        EXPECT_NO_THROW(edit.button(id)) << id;

    kit::Dialog picker(QStringLiteral("fBusca_FOR"));
    kit::RadioGroup *options = nullptr;
    // options is assigned inside EXPECT_NO_THROW. The null check keeps a failed lookup from being
    // dereferenced.
    EXPECT_NO_THROW(options = &picker.radio({kPickerOptions[0], kPickerOptions[1], kPickerOptions[2], kPickerOptions[3],
                                             kPickerOptions[4]}));
    if (options) {
        // The fifth option's text is "Palavra Chave", while the label it sets reads
        // "Palavra-Chave:".
        EXPECT_EQ(options->options()[4]->text(), u"Palavra Chave"_s);
    }
    EXPECT_NO_THROW(picker.label(kPickerLabel));
    EXPECT_NO_THROW(picker.edit(kPickerText));
    EXPECT_NO_THROW(picker.control(kPickerGrid));
    for (int id : {kPickerSearch, kSelecionar, kFecharPicker})
        EXPECT_NO_THROW(picker.button(id)) << id;
}
