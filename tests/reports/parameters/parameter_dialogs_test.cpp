/*
 * Drives each report parameter dialog through its menu entry as a user would, then checks what
 * reached the report procedure, which boxes appeared and whether any register table was left open.
 * A test sets dialogHook and then calls openEntry. The whole dialog session happens inside that
 * call: the fixture's seam hands the dialog to the hook, and the hook types, leaves fields and
 * clicks buttons. The fixture itself answers the destination dialog ("fTI") and counts it in
 * tiOpened. The fake procedure installed by fakeReportOf appends its arguments to ran, which the
 * test reads once openEntry returns. One loop body over kCodeDialogs covers every dialog that
 * looks up a single register code.
 */
#include "parameter_fixture.h"

#include "core/menu/menu_entries.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/parameters/code_pickers.h"
#include "reports/parameters/parameter_dialogs.h"

#include <gtest/gtest.h>

using namespace parameters_test;
using namespace Qt::Literals::StringLiterals;
using kit::BoxKind;
using reports::ParamDialog;

namespace {

// The dialogs that name one register entry, with what tells them apart.
struct CodeCase {
    // Menu entry name handed to openEntry; also the SCOPED_TRACE label.
    const char *entry;
    // Picks the report key row whose procedure fakeReportOf replaces with a recorder.
    ParamDialog kind;
    const char16_t *templateName;
    const char16_t *title;
    // Each is a control id, reached through d.edit, d.button or press; the tests tell a period
    // dialog by start != 0.
    int code, desc, start, end, search, confirmar, fechar; // start and end 0 without a period
    const char16_t *typed;                                 // a code the fixture holds, as typed
    const char16_t *completed;                             // ... as the field shows it once left
    const char16_t *description;
    const char16_t *notFound; // box text and title for the code 99
    const char16_t *notFoundTitle;
    BoxKind notFoundKind;
    // Width of the code field's value: a refused code blanks it to this many spaces, and it
    // matches the completed lengths (10 for "        15", 6 for "000012", 4 for "0012").
    int registerWidth;
    const char16_t *blankCode; // box text, title and kind for "Confirmar" with no code
    const char16_t *blankTitle;
    // Kept apart from notFoundKind because the two differ for TELA_PEGAGRF.
    BoxKind blankKind;
};

// clang-format off
const CodeCase kCodeDialogs[] = {
    {"TELA_DATASPRO", ParamDialog::TelaDatasPro, u"fDatas_Pro", u"Produto / Datas", 4202, 4203, 4208, 4235, 4204, 4236,
     4237, u" 15", u"        15", u"Parafuso sextavado", u"Produto não Cadastrado, tente outro", u"Informação !",
     BoxKind::Information, 10, u"O Código do Produto precisa ser Preenchido", u"Informação", BoxKind::Information},
    {"TELA_DATASGRP", ParamDialog::TelaDatasGrp, u"fDatas_GRP", u"Grupo de Produtos / Datas", 4240, 4244, 4248, 4250,
     4246, 4251, 4252, u"12", u"000012", u"Ferragens", u"Grupo de Produtos não Cadastrado, tente outro",
     u"Informação !", BoxKind::Information, 6, u"O Código do Grupo de Produtos precisa ser Preenchido",
     u"Informação", BoxKind::Information},
    {"TELA_DATASGRF", ParamDialog::TelaDatasGrf, u"fDatas_GRF", u"Grupo de Fornecedores / Datas", 4857, 4858, 4861,
     4863, 4859, 4864, 4865, u"12", u"000012", u"Atacadistas", u"Grupo de Fornecedores não Cadastrado, tente outro",
     u"Informação !", BoxKind::Information, 6, u"O Código do Grupo de Fornecedores precisa ser Preenchido",
     u"Informações", BoxKind::Information},
    {"TELA_DATASFOR", ParamDialog::TelaDatasFor, u"fDatas_FOR", u"Fornecedor / Datas", 4867, 4868, 4871, 4873, 4869,
     4874, 4875, u"12", u"000012", u"Distribuidora Paulista Ltda", u"Fornecedor não Cadastrado, tente outro",
     u"Informação !", BoxKind::Information, 6, u"O Código do Fornecedor precisa ser Preenchido", u"Informações",
     BoxKind::Information},
    {"TELA_DATASTIS", ParamDialog::TelaDatasTis, u"fDatas_TIS", u"Tipo de Saídas / Datas", 4255, 4256, 4259, 4261,
     4257, 4262, 4263, u"12", u"000012", u"Venda no balcão", u"Tipo de Saídas não cadastrado, tente outro.",
     u"Informações !", BoxKind::Information, 6, u"O código do tipo de saídas precisa ser preenchido.",
     u"Informações", BoxKind::Information},
    {"TELA_DATASUSU", ParamDialog::TelaDatasUsu, u"fDatas_USU", u"Usuários / Datas", 4965, 4967, 4970, 4972, 4968,
     4973, 4974, u"12", u"0012", u"Maria da Silva", u"Usuário não Cadastrado, tente outro", u"Informação !",
     BoxKind::Alert, 4, u"O Código do Usuário precisa ser Preenchido", u"Informação", BoxKind::Alert},
    {"TELA_PEGAGRP", ParamDialog::TelaPegaGrp, u"fTela_PegaGRP", u"Escolha um Grupo de Produtos", 4184, 4185, 0, 0,
     4186, 4187, 4188, u"12", u"000012", u"Ferragens", u"Grupo de Produtos não Cadastrado, tente outro",
     u"Informação !", BoxKind::Information, 6, u"O Código do Grupo de Produtos precisa ser Preenchido",
     u"Informação", BoxKind::Information},
    {"TELA_PEGAGRF", ParamDialog::TelaPegaGrf, u"fTela_PegaGRF", u"Escolha um Grupo de Fornecedores", 4958, 4960, 0, 0,
     4963, 4961, 4962, u"12", u"000012", u"Atacadistas", u"Grupo de Fornecedores não Cadastrado, tente outro",
     u"Informação !", BoxKind::Information, 6, u"O Código do Grupo de Fornecedores precisa ser Preenchido",
     u"Informação", BoxKind::Alert},
};
// clang-format on

QString s(const char16_t *text) { return QString::fromUtf16(text); }

// The dialog is shown and driven inside this call, so dialogHook must be set before it and ran or
// seam.boxes are read after it.
void openEntry(const char *entry, const QStringList &arguments)
{
    core::runMenuCall({}, {QString::fromLatin1(entry), arguments});
}

} // namespace

// Adds the report menu on top of the parameter fixture so that the entry names in these tests
// resolve to their dialogs.
class ParameterDialogsWithMenu : public ParameterDialogs {
  public:
    void SetUp() override
    {
        ParameterDialogs::SetUp();
        reports::installReportMenu();
    }
};

TEST_F(ParameterDialogsWithMenu, ACodeAndPeriodReachTheReportWithTheKeyAndTheDialogStaysOpen)
{
    for (const CodeCase &c : kCodeDialogs) {
        SCOPED_TRACE(c.entry);
        // ran accumulates across loop iterations, so each case starts from empty.
        ran.clear();
        const reports::ReportKeyRow &row = fakeReportOf(c.kind);
        const bool period = c.start != 0;
        // Captures c and row by reference; both outlive openEntry, which is the only place the
        // hook runs.
        dialogHook = [&](kit::Dialog &d) {
            EXPECT_EQ(d.templateName(), s(c.templateName));
            EXPECT_EQ(d.windowTitle(), s(c.title));
            EXPECT_EQ(d.button(c.confirmar).caption(), u"     Confirmar"_s);
            EXPECT_EQ(d.button(c.fechar).caption(), u"      Fechar"_s);
            if (period) {
                // Both dates open as today before anything is typed.
                EXPECT_EQ(d.edit(c.start).date(), text::Date::today());
                EXPECT_EQ(d.edit(c.end).date(), text::Date::today());
            }
            enter(d, c.code, s(c.typed));
            // Leaving the code field runs the lookup: " 15" is padded to "        15" and the
            // description is filled.
            leave(d);
            EXPECT_EQ(d.edit(c.code).value(), s(c.completed));
            // Trimmed because the description field is padded (50 wide, as the blank-code test
            // shows).
            EXPECT_EQ(d.edit(c.desc).value().trimmed(), s(c.description));
            if (period) {
                // enterDate types digits only, so 1, 12, 2026 becomes "01122026".
                enterDate(d, c.start, 1, 12, 2026);
                enterDate(d, c.end, 14, 12, 2026);
            }
            press(d, c.confirmar);
            press(d, c.confirmar); // stays open: a second request runs again
            EXPECT_TRUE(d.isVisible());
            press(d, c.fechar);
        };
        // The key text is the dialog's only argument and names the report that Confirmar runs.
        openEntry(c.entry, {row.keyText()});
        // Period dialogs hand start, end, then the completed code; the others hand only the code.
        const QVariantList params = period ? QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 14), s(c.completed)}
                                           : QVariantList{s(c.completed)};
        // Two runs because Confirmar was pressed twice; only the first is compared.
        ASSERT_EQ(ran.size(), 2u);
        EXPECT_EQ(ran[0], reports::reportArguments(row, params));
        EXPECT_TRUE(seam.boxes.isEmpty());
        // The registers the lookup opened are closed again once the dialog is closed.
        EXPECT_FALSE(anyTableOpen());
    }
}

TEST_F(ParameterDialogsWithMenu, ThePeriodDialogHandsBothDates)
{
    // Fields used here, as in the case table below: 4195 start, 4197 end, 4198 Confirmar, 4199
    // Fechar.
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaDatas);
    dialogHook = [&](kit::Dialog &d) {
        EXPECT_EQ(d.templateName(), u"fDatas"_s);
        EXPECT_EQ(d.windowTitle(), u"Datas"_s);
        enterDate(d, 4195, 31, 1, 2026);
        enterDate(d, 4197, 28, 2, 2026);
        press(d, 4198);
        press(d, 4199);
    };
    openEntry("TELA_DATAS", {row.keyText()});
    ASSERT_EQ(ran.size(), 1u);
    // The period dialog passes only the two dates, with no code.
    EXPECT_EQ(ran[0], reports::reportArguments(row, {QDate(2026, 1, 31), QDate(2026, 2, 28)}));
}

TEST_F(ParameterDialogsWithMenu, AnEndDateBeforeTheStartIsRefusedWhereTheCheckSits)
{
    // checked is the id of the date field whose leaving runs the range check.
    struct Case {
        const char *entry;
        ParamDialog kind;
        int start, end, checked, confirmar, fechar;
    };
    // The code-and-period dialogs check when the start date is left, the period dialog when the end
    // date is left.
    const Case cases[] = {
        {"TELA_DATAS", ParamDialog::TelaDatas, 4195, 4197, 4197, 4198, 4199},
        {"TELA_DATASPRO", ParamDialog::TelaDatasPro, 4208, 4235, 4208, 4236, 4237},
        {"TELA_DATASGRP", ParamDialog::TelaDatasGrp, 4248, 4250, 4248, 4251, 4252},
        {"TELA_DATASGRF", ParamDialog::TelaDatasGrf, 4861, 4863, 4861, 4864, 4865},
        {"TELA_DATASFOR", ParamDialog::TelaDatasFor, 4871, 4873, 4871, 4874, 4875},
        {"TELA_DATASTIS", ParamDialog::TelaDatasTis, 4259, 4261, 4259, 4262, 4263},
        {"TELA_DATASUSU", ParamDialog::TelaDatasUsu, 4970, 4972, 4970, 4973, 4974},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        seam.boxes.clear();
        ran.clear();
        const reports::ReportKeyRow &row = fakeReportOf(c.kind);
        dialogHook = [&](kit::Dialog &d) {
            // The field that carries the check is typed last and left.
            if (c.checked == c.start)
                enterDate(d, c.end, 10, 12, 2026);
            // In code dialogs the end date is typed first, so the start date (11/12 after 10/12)
            // is the field left last.
            enterDate(d, c.start, 11, 12, 2026);
            if (c.checked == c.end)
                enterDate(d, c.end, 10, 12, 2026);
            // Leaving the checked field shows the box, empties the end date and puts the focus on
            // it.
            leave(d);
            EXPECT_EQ(value(d, c.end), u"  /  /    "_s);
            EXPECT_EQ(focusedId(d), c.end);
            // The emptied end date is still a date field: digits typed after the box make a date.
            keys(u"31122026"_s);
            EXPECT_EQ(value(d, c.end), u"31/12/2026"_s);
            leave(d);
            // 31/12/2026 is not before 11/12/2026, so this leave passes and no second box appears.
            EXPECT_NE(focusedId(d), c.end);
            EXPECT_EQ(d.edit(c.end).date(), text::Date::fromYmd(2026, 12, 31));
            press(d, c.fechar);
        };
        openEntry(c.entry, {row.keyText()});
        // Exactly one box across the session, and Fechar then closes without running anything.
        ASSERT_EQ(seam.boxes.size(), 1);
        EXPECT_EQ(seam.boxes[0].text, u"A Data Final deve ser igual ou maior que a Data Inicial"_s);
        EXPECT_EQ(seam.boxes[0].title, u"Informações"_s);
        EXPECT_TRUE(ran.empty());
    }
}

TEST_F(ParameterDialogsWithMenu, ADayThatDoesNotExistCannotBeLeft)
{
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaDatas);
    dialogHook = [&](kit::Dialog &d) {
        // 31/02/2026 is typed with its slashes; leaving for 4197 is refused and the focus stays on
        // 4195.
        enter(d, 4195, u"31/02/2026"_s);
        focus(d, 4197);
        EXPECT_EQ(focusedId(d), 4195);
        press(d, 4199);
    };
    openEntry("TELA_DATAS", {row.keyText()});
    // One box only, so the Fechar click does not raise the check a second time.
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Data inválida, digite uma data que exista."_s);
    EXPECT_TRUE(ran.empty());
}

// The code dialogs check only when the start date is left. Here the end date is typed last and
// left by the Confirmar click, so the reversed range 11/12 to 10/12 reaches the report unchanged.
TEST_F(ParameterDialogsWithMenu, AnEndDateChangedLastInACodeDialogRunsWithThatRange)
{
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaDatasGrp);
    dialogHook = [&](kit::Dialog &d) {
        // Entering 4248 next leaves this field, which completes "12" to "000012".
        enter(d, 4240, u"12"_s);
        enterDate(d, 4248, 11, 12, 2026);
        enterDate(d, 4250, 10, 12, 2026);
        press(d, 4251);
        press(d, 4252);
    };
    openEntry("TELA_DATASGRP", {row.keyText()});
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], reports::reportArguments(row, {QDate(2026, 12, 11), QDate(2026, 12, 10), u"000012"_s}));
}

TEST_F(ParameterDialogsWithMenu, AnUnknownCodeIsRefusedAndABlankCodeRunsNothing)
{
    for (const CodeCase &c : kCodeDialogs) {
        SCOPED_TRACE(c.entry);
        seam.boxes.clear();
        ran.clear();
        const reports::ReportKeyRow &row = fakeReportOf(c.kind);
        dialogHook = [&](kit::Dialog &d) {
            // 99 is a code the fixture holds in none of the registers.
            enter(d, c.code, u"99"_s);
            leave(d);
            EXPECT_EQ(focusedId(d), c.code);
            // Refusal blanks both fields to their full widths, e.g. 6 spaces for a group code.
            EXPECT_EQ(d.edit(c.code).value(), QString(c.registerWidth, u' '));
            EXPECT_EQ(d.edit(c.desc).value(), QString(50, u' '));
            // The blank code gives the second box, and the destination dialog is never shown
            // (tiOpened stays 0).
            press(d, c.confirmar); // the blank code
            press(d, c.fechar);
        };
        openEntry(c.entry, {row.keyText()});
        ASSERT_EQ(seam.boxes.size(), 2);
        EXPECT_EQ(seam.boxes[0].kind, c.notFoundKind);
        EXPECT_EQ(seam.boxes[0].text, s(c.notFound));
        EXPECT_EQ(seam.boxes[0].title, s(c.notFoundTitle));
        EXPECT_EQ(seam.boxes[1].kind, c.blankKind);
        EXPECT_EQ(seam.boxes[1].text, s(c.blankCode));
        EXPECT_EQ(seam.boxes[1].title, s(c.blankTitle));
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(tiOpened, 0);
        EXPECT_FALSE(anyTableOpen());
    }
}

TEST_F(ParameterDialogsWithMenu, LettersInAGroupCodeBecomeZerosThatNoGroupHas)
{
    const reports::ReportKeyRow &row = fakeReportOf(ParamDialog::TelaPegaGrp);
    dialogHook = [&](kit::Dialog &d) {
        // Leaving with letters gives the same not-found box as an unknown code; the fixture's
        // groups are 000012 and 000002.
        enter(d, 4184, u"ab"_s);
        leave(d);
        press(d, 4188);
    };
    openEntry("TELA_PEGAGRP", {row.keyText()});
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Grupo de Produtos não Cadastrado, tente outro"_s);
}

TEST_F(ParameterDialogsWithMenu, FecharRunsNothing)
{
    struct Case {
        const char *entry;
        // Code dialogs get "x" rather than a key, which is enough because Fechar runs no report.
        QStringList arguments;
        int fechar;
    };
    const Case cases[] = {
        {"TELA_DATAS", {u"Log Usuários Data"_s}, 4199},
        {"TELA_DATASPRO", {u"x"_s}, 4237},
        {"TELA_DATASGRP", {u"x"_s}, 4252},
        {"TELA_DATASGRF", {u"x"_s}, 4865},
        {"TELA_DATASFOR", {u"x"_s}, 4875},
        {"TELA_DATASTIS", {u"x"_s}, 4263},
        {"TELA_DATASUSU", {u"x"_s}, 4974},
        {"TELA_PEGAGRP", {u"x"_s}, 4188},
        {"TELA_PEGAGRF", {u"x"_s}, 4962},
        {"TELA_CPDC", {u"Pedido de Compra de Fornecedor"_s, u"Rel"_s}, 4909},
        {"TELA_COPIAS", {u"Pedido de Compra de Fornecedor"_s, u"000005"_s, u"PDC"_s}, 4646},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Counts hook calls only; destination dialogs never reach the hook.
        int shown = 0;
        dialogHook = [&](kit::Dialog &d) {
            ++shown;
            press(d, c.fechar);
        };
        openEntry(c.entry, c.arguments);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(tiOpened, 0);
        EXPECT_TRUE(seam.boxes.isEmpty());
        EXPECT_FALSE(anyTableOpen());
    }
}

TEST_F(ParameterDialogsWithMenu, TheSearchButtonAndF5OpenTheRegistersPicker)
{
    struct Case {
        const char *entry;
        const char *picker;
        int code, desc, search;
        bool f5;
        const char16_t *picked;
        const char16_t *description;
    };
    const Case cases[] = {
        {"TELA_DATASGRP", "BUSCA_GRP", 4240, 4244, 4246, true, u"000002", u"Tintas"},
        {"TELA_PEGAGRF", "BUSCA_GRF", 4958, 4960, 4963, true, u"000012", u"Atacadistas"},
        {"TELA_DATASPRO", "BUSCA_PRO", 4202, 4203, 4204, false, u"        15", u"Parafuso sextavado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        int picks = 0;
        QString tag;
        // Replaces the picker registered under this register name; the stub records the caller's
        // tag and writes the picked code into the field.
        reports::registerCodePicker(QString::fromLatin1(c.picker), [&](const QString &callerTag, kit::Edit &field) {
            ++picks;
            tag = callerTag;
            field.setValue(s(c.picked));
        });
        dialogHook = [&](kit::Dialog &d) {
            focus(d, c.code);
            // Only the dialogs marked f5 open the picker on F5; TELA_DATASPRO does not.
            pressKey(d, c.code, Qt::Key_F5);
            EXPECT_EQ(picks, c.f5 ? 1 : 0);
            press(d, c.search);
            EXPECT_EQ(picks, c.f5 ? 2 : 1);
            // After picking, the focus is back on the code field, and the lookup runs only when it
            // is left.
            EXPECT_EQ(focusedId(d), c.code);
            EXPECT_EQ(d.edit(c.code).value(), s(c.picked));
            leave(d); // leaving fills the description
            EXPECT_EQ(d.edit(c.desc).value().trimmed(), s(c.description));
            // The cases carry no Fechar id, so the dialog is closed with whichever known one it
            // has: 4188, 4962, 4252, or else 4237.
            press(d, d.hasControl(4188) ? 4188 : (d.hasControl(4962) ? 4962 : (d.hasControl(4252) ? 4252 : 4237)));
        };
        openEntry(c.entry, {u"x"_s});
        EXPECT_EQ(tag, QString::fromLatin1(c.entry));
        // Unregisters the stub, whose by-reference captures of picks, tag and c end with this
        // iteration.
        reports::registerCodePicker(QString::fromLatin1(c.picker), nullptr);
    }
}
