// Every template of the register screens loads, and every id the screens bind is there with the
// kind of control the screen takes it for.
#include "registers/products/product_ids.h"
#include "registers/simple/simple_registers.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using registers::SimpleRegister;

namespace {

// Binds the search area that the list dialogs share: the option group, its label, the search text,
// the search button and the grid. Each lookup is wrapped in EXPECT_NO_THROW. The test counts on a
// lookup throwing when the id is absent or is another kind of control. Because the failure is
// non-fatal, one missing id is reported and the remaining ids are still checked.
void bindSearchArea(kit::Dialog &d, std::initializer_list<int> options, int label, int text, int button, int grid)
{
    EXPECT_NO_THROW(d.radio(options));
    EXPECT_NO_THROW(d.label(label));
    EXPECT_NO_THROW(d.edit(text));
    EXPECT_NO_THROW(d.button(button));
    EXPECT_NO_THROW(d.control(grid));
}

} // namespace

TEST(RegisterTemplates, EveryTemplateLoadsAndHoldsEveryIdItsScreenBinds)
{
    // The three simple registers each carry their own template names and id sets, so one loop
    // checks the screen, edit and picker dialogs of each. SCOPED_TRACE adds the register's alias
    // to every failure inside the loop, which tells which register's template lacks the id.
    for (const SimpleRegister *r : {&registers::grpRegister(), &registers::grfRegister(), &registers::tisRegister()}) {
        SCOPED_TRACE(r->alias);
        kit::Dialog screen(r->screenTemplate);
        bindSearchArea(screen, {r->screen.optCodigo, r->screen.optDescricao}, r->screen.label, r->screen.text,
                       r->screen.searchButton, r->screen.grid);
        // Streaming the id into the failure message names which of the four buttons is missing,
        // since a failing loop iteration otherwise looks the same as any other.
        for (int id : {r->screen.novo, r->screen.alterar, r->screen.excluir, r->screen.fechar})
            EXPECT_NO_THROW(screen.button(id)) << id;

        kit::Dialog edit(r->editTemplate);
        EXPECT_NO_THROW(edit.label(r->edit.title));
        EXPECT_NO_THROW(edit.edit(r->edit.code));
        EXPECT_NO_THROW(edit.edit(r->edit.desc));
        EXPECT_NO_THROW(edit.button(r->edit.confirm));
        EXPECT_NO_THROW(edit.button(r->edit.fechar));

        kit::Dialog picker(r->pickerTemplate);
        bindSearchArea(picker, {r->picker.optCodigo, r->picker.optDescricao}, r->picker.label, r->picker.text,
                       r->picker.searchButton, r->picker.grid);
        EXPECT_NO_THROW(picker.button(r->picker.selecionar));
        EXPECT_NO_THROW(picker.button(r->picker.fechar));
    }

    using namespace registers::product_ids;
    // The product register uses fixed template names and its own id list. Its screen has a second
    // option group of five order options besides the five search options passed to bindSearchArea,
    // so that group is checked on its own here.
    kit::Dialog screen(QStringLiteral("fManut_PRO"));
    EXPECT_NO_THROW(
        screen.radio({kOrderOptions[0], kOrderOptions[1], kOrderOptions[2], kOrderOptions[3], kOrderOptions[4]}));
    bindSearchArea(screen,
                   {kSearchOptions[0], kSearchOptions[1], kSearchOptions[2], kSearchOptions[3], kSearchOptions[4]},
                   kSearchLabel, kSearchText, kSearchButton, kGrid);
    for (int id : {kNovo, kAlterar, kConsultar, kExcluir, kFecharScreen})
        EXPECT_NO_THROW(screen.button(id)) << id;

    kit::Dialog edit(QStringLiteral("fDados_PRO"));
    for (int id : {kTitle, kQuantLabel, kFornLabel, kUltimoCodigoLabel, kUCompLabel})
        EXPECT_NO_THROW(edit.label(id)) << id;
    for (int id : {kCodigo, kDesc, kUnid, kGrupo, kGrupoDesc, kEMin, kEMax, kQuant, kCusto, kMargem, kVenda, kLocal,
                   kRefer, kCodBar, kCodFor, kRazaoFor, kUltimoCodigo, kUComp})
        EXPECT_NO_THROW(edit.edit(id)) << id;
    // The observation and active fields are checked as memo and combo rather than as edits, so a
    // template that turned either into a plain edit fails here.
    EXPECT_NO_THROW(edit.memo(kObs));
    EXPECT_NO_THROW(edit.combo(kAtivo));
    for (int id : {kGrupoBusca, kGeraCodBar, kConfirm, kFechar})
        EXPECT_NO_THROW(edit.button(id)) << id;
}

// The captions are compared exactly as the loaded templates hold them, so each template is pinned
// to its own caption text, and any edit to either template's caption fails this test.
TEST(RegisterTemplates, CaptionsOfTheOptionGroupsComeFromTheTemplates)
{
    kit::Dialog tis(QStringLiteral("fManut_TIS"));
    // options() follows the order the ids were passed in, so index 1 is the radio bound to 4059,
    // the second of the group.
    EXPECT_EQ(tis.radio({4058, 4059}).options()[1]->text(), u"Descição"_s);
    kit::Dialog grf(QStringLiteral("fBusca_GRF"));
    EXPECT_EQ(grf.radio({4335, 4336}).options()[1]->text(), u"Descrição"_s);
}
