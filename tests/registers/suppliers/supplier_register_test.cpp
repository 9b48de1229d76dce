// The supplier register through its real screens: codes, required and checked fields, the group
// field, searches, deletion refused while another table names the supplier, and the saves that
// must write nothing.
#include "supplier_fixture.h"

#include "registers/framework/new_code_lock.h"
#include "registers/register_entries.h"
#include "registers/suppliers/supplier_ids.h"

#include "core/menu/menu_entries.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/file_io.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QWidget>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::supplier_ids;
using namespace suppliertest;
using kit::BoxKind;

namespace {

class SupplierRegister : public SupplierTables {};

// Opens the screen, runs `action` on the grid's first row, then closes it.
void onScreen(Script &script, int action)
{
    // action is captured by value because the handler runs during runScreen, after onScreen has
    // returned.
    script.onDialog(u"fManut_FOR"_s, [action](kit::Dialog &screen) {
        click(screen, action);
        click(screen, kFecharScreen);
    });
}

QString field(const QString &code, const char *name)
{
    core::OPEN_FILES({"FOR"});
    dbf::WorkArea &area = core::areaOf("FOR");
    area.setOrder(1);
    const QString value = area.seek(core::toKey(code)) ? core::fieldStr(area, name) : QStringLiteral("<none>");
    core::engine().close("FOR");
    return value;
}

// Same lookup as field, for FOR_DCAD. It returns a default Date when the code is missing.
text::Date dateAdded(const QString &code)
{
    core::OPEN_FILES({"FOR"});
    dbf::WorkArea &area = core::areaOf("FOR");
    area.setOrder(1);
    const text::Date date = area.seek(core::toKey(code)) ? core::fieldDate(area, "FOR_DCAD") : text::Date();
    core::engine().close("FOR");
    return date;
}

} // namespace

TEST_F(SupplierRegister, NewCodesArePaddedAndTheNextProposedAfterEachSave)
{
    Script script;
    QStringList proposed;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Fornecedores"_s);
        EXPECT_EQ(value(d, kTitle), u"Inclusão de Fornecedores"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(d.edit(kDataCad).date(), text::Date::today());
        // On an empty table the first code proposed is 000001.
        proposed << value(d, kCodigo);
        type(d, kCodigo, u"7"_s);
        leave(d);
        // Leaving the code field pads it to six digits.
        EXPECT_EQ(value(d, kCodigo), u"000007"_s);
        // No group, CNPJ or phone: only the company name is required.
        type(d, kRazao, u"Ferragens Águia Ltda"_s);
        // The CEP is typed as eight digits and stored as "80.000-000".
        type(d, kCep, u"80000000"_s);
        // The date is typed day first and stored as 2025-02-01.
        type(d, kDataCad, u"01/02/2025"_s);
        focus(d, kObs);
        // The memo is filled by keys sent to the focused control rather than by type.
        keys(u"Entrega nas tercas"_s);
        click(d, kConfirm);
        // Cleared for the next supplier.
        proposed << value(d, kCodigo);
        EXPECT_EQ(value(d, kRazao).trimmed(), QString());
        EXPECT_EQ(value(d, kObs), QString());
        EXPECT_EQ(d.edit(kDataCad).date(), text::Date::today());
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kRazao, u"Tintas Sul"_s);
        click(d, kConfirm);
        proposed << value(d, kCodigo);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(proposed, (QStringList{u"000001"_s, u"000008"_s, u"000009"_s}));
    // The third proposal, 000009, is never saved because the dialog is closed.
    EXPECT_EQ(codes(), (QStringList{u"000007"_s, u"000008"_s}));
    EXPECT_EQ(field(u"000007"_s, "FOR_Razao"), desc50(u"Ferragens Águia Ltda"_s));
    EXPECT_EQ(field(u"000007"_s, "FOR_CEP"), u"80.000-000"_s);
    EXPECT_EQ(dateAdded(u"000007"_s), text::Date::fromYmd(2025, 2, 1));
    EXPECT_EQ(field(u"000007"_s, "FOR_OBS").trimmed(), u"Entrega nas tercas"_s);
    // With no group typed, FOR_CODGRU is stored as six blanks.
    EXPECT_EQ(field(u"000008"_s, "FOR_CODGRU"), u"      "_s);
}

TEST_F(SupplierRegister, ATypedCodeAlreadyTakenIsReplacedByTheNextFreeOne)
{
    addSupplier(12, u"Parafusos Sul"_s);
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"12"_s);
        leave(d);
        // The taken code 12 is replaced by 13, one of the script's info messages is shown, and the
        // focus stays on the code.
        EXPECT_EQ(value(d, kCodigo), u"000013"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
    runScreen();
}

TEST_F(SupplierRegister, ABlankCompanyNameIsRefusedAndASameNameIsAskedAbout)
{
    addSupplier(1, u"Tintas Sul"_s);
    const QString question = u"Já Existe um Fornecedor com esta Razão Social/Nome, deseja cadastrar outro com a "
                             "mesma Razão Social/Nome ?"_s;
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
        type(d, kRazao, u"   "_s);
        type(d, kFanta, u"Sem nome"_s);
        click(d, kConfirm);
        // The blank name is refused: the focus goes back to the name, and the proposed code is
        // unchanged because nothing was saved.
        EXPECT_EQ(focusedId(d), kRazao);
        EXPECT_EQ(value(d, kCodigo), u"000002"_s) << "nothing saved";
        // "Não": the name is emptied and keeps the focus; "Sim" keeps it.
        type(d, kRazao, u"Tintas Sul"_s);
        leave(d);
        // Answering "Não" to the duplicate-name question clears the name to its padded empty form.
        EXPECT_EQ(value(d, kRazao), desc50(u""_s));
        EXPECT_EQ(focusedId(d), kRazao);
        type(d, kRazao, u"Tintas Sul"_s);
        leave(d);
        click(d, kConfirm);
        click(d, kFechar);
    });
    // The boxes are matched in order: the blank-name info, then the same-name question answered
    // "Não", then answered "Sim".
    script.info(u"O campo Razão Social/Nome precisa ser preenchido"_s, u"Informação"_s)
        .box(BoxKind::NoYes, question, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, question, u"Confirmação"_s, true);
    runScreen();
    // Only the "Sim" path saves, so the new supplier is 000002.
    EXPECT_EQ(codes(), (QStringList{u"000001"_s, u"000002"_s}));
}

TEST_F(SupplierRegister, TheGroupCodeIsPaddedLookedUpOrRefusedAndF5OpensTheGroupPicker)
{
    addRow("GRF", {{"GRF_Codigo", u"000003"_s}, {"GRF_Desc", u"Atacadistas"_s}});
    addRow("GRF", {{"GRF_Codigo", u"000005"_s}, {"GRF_Desc", u"Importadores"_s}});
    Script script;
    onScreen(script, kNovo);
    script
        .onDialog(u"fDados_FOR"_s,
                  [&](kit::Dialog &d) {
                      type(d, kRazao, u"Tintas Sul"_s);
                      type(d, kGrupo, u"3"_s);
                      leave(d);
                      // "3" is padded and found. Its description is filled in and the focus moves
                      // on to the group search button.
                      EXPECT_EQ(value(d, kGrupo), u"000003"_s);
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), u"Atacadistas"_s);
                      EXPECT_EQ(focusedId(d), kGrupoBusca);
                      type(d, kGrupo, u"9"_s);
                      leave(d);
                      // "9" is not a group: the info message is shown, both fields are cleared,
                      // and the focus stays on the group code.
                      EXPECT_EQ(value(d, kGrupo).trimmed(), QString());
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), QString());
                      EXPECT_EQ(focusedId(d), kGrupo);
                      press(d, kGrupo, Qt::Key_F5);
                      EXPECT_EQ(value(d, kGrupo), u"000005"_s);
                      EXPECT_EQ(focusedId(d), kGrupo);
                      leave(d);
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), u"Importadores"_s);
                      click(d, kConfirm);
                      click(d, kFechar);
                  })
        .onDialog(u"fBusca_GRF"_s, [&](kit::Dialog &picker) {
            // Description order: "Importadores" is the second row.
            click(picker, 4335);
            type(picker, 4338, u"5"_s);
            click(picker, 4339);
            click(picker, 4342);
        });
    script.info(u"Grupo de Fornecedor não Cadastrado, tente outro"_s, u"Informações !"_s);
    runScreen();
    // The group saved is the one chosen in the picker.
    EXPECT_EQ(field(u"000001"_s, "FOR_CODGRU"), u"000005"_s);
}

// A supplier that a stock movement or a purchase order names is kept; the last supplier of a
// product does not count.
struct SupplierReference {
    // alias and field are the referencing table and its supplier column. refusal is the message
    // expected when deletion is refused.
    const char *alias, *field;
    const char *refusal; // nullptr: deleted
};

class ReferencedSupplier : public SupplierRegister, public ::testing::WithParamInterface<SupplierReference> {};

TEST_P(ReferencedSupplier, IsKeptWhileNamedAndDeletedOtherwise)
{
    const SupplierReference &c = GetParam();
    addSupplier(1, u"Tintas Sul"_s);
    addRow(c.alias, {{c.field, code6(1)}});
    Script script;
    onScreen(script, kExcluir);
    script.onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Exclusão de Fornecedores"_s);
        // In deletion mode the group search button is hidden and the focus starts on the confirm
        // button.
        EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
        EXPECT_EQ(focusedId(d), kConfirm);
        // Space on the focused confirm button acts as a click. A refused deletion leaves the
        // dialog open for Fechar, and a deletion that goes through closes it.
        press(d, kConfirm, Qt::Key_Space);
        if (c.refusal)
            click(d, kFechar);
    });
    if (c.refusal)
        script.info(QString::fromUtf8(c.refusal), u"Informações"_s);
    runScreen();
    // Only the MMC and PDC references keep the supplier. A PRO row naming it does not.
    EXPECT_EQ(codes(), c.refusal ? QStringList{u"000001"_s} : QStringList{});
}

// Each case's test name is taken from its alias: MMC, PDC and PRO.
INSTANTIATE_TEST_SUITE_P(
    Tables, ReferencedSupplier,
    ::testing::Values(SupplierReference{"MMC", "MMC_CodFor",
                                        "Este fornecedor não pode ser excluido porque está vinculado a uma ou mais "
                                        "movimentações de estoque."},
                      SupplierReference{"PDC", "PDC_CodFor",
                                        "Este fornecedor não pode ser excluido porque está vinculado a um ou mais "
                                        "pedidos de compra de fornecedores."},
                      SupplierReference{"PRO", "PRO_CodFor", nullptr}),
    [](const ::testing::TestParamInfo<SupplierReference> &info) { return std::string(info.param.alias); });

TEST_F(SupplierRegister, EachOptionSearchesItsOwnOrder)
{
    addSupplier(3, u"Cimento Forte"_s, {{"FOR_Fanta", u"Zeta"_s}, {"FOR_CNPJ", u"33.000.000/0001-00"_s}});
    addSupplier(20, u"Areia Boa"_s, {{"FOR_Fanta", u"Beta"_s}, {"FOR_CNPJ", u"11.000.000/0001-00"_s}});
    addSupplier(15, u"Tijolos Sul"_s, {{"FOR_Fanta", u"Alfa"_s}, {"FOR_CNPJ", u"22.000.000/0001-00"_s}});
    Script script;
    script.onDialog(u"fManut_FOR"_s, [&](kit::Dialog &screen) {
        EXPECT_EQ(screen.windowTitle(), u"Manutenção de Fornecedores"_s);
        // The grid starts in company-name order: Areia Boa (20), Cimento Forte (3), Tijolos Sul
        // (15).
        EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{u"000020"_s, u"000003"_s, u"000015"_s}));
        EXPECT_EQ(value(screen, kScreenLabel), u"R.Social/Nome:"_s);
        struct {
            int option;
            const char *label;
            int width;
            const char *typed, *shown, *found;
        } const cases[] = {
            {0, "Código:", 6, "15", "000015", "000015"},
            {0, "Código:", 6, "4", "000004", "000015"}, // the next greater code
            {1, "R.Social/Nome:", 50, "Ti", "Ti", "000015"},
            {2, "N.Fantasia/Apelido:", 50, "Z", "Z", "000003"},
            {3, "CNPJ/CPF:", 18, "2", "2", "000015"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            click(screen, kScreenOptions[c.option]);
            EXPECT_EQ(value(screen, kScreenLabel), QString::fromUtf8(c.label));
            // The text field's capacity follows the width of the option's field: 6 for code, 50
            // for the names, 18 for the CNPJ.
            EXPECT_EQ(screen.edit(kScreenText).capacity(), c.width);
            type(screen, kScreenText, QString::fromUtf8(c.typed));
            click(screen, kScreenSearch);
            EXPECT_EQ(value(screen, kScreenText).trimmed(), QString::fromUtf8(c.shown));
            EXPECT_EQ(selectedCode(screen, kScreenGrid), QString::fromUtf8(c.found));
        }
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(SupplierRegister, AnAlterationKeepsTheGridInTheChosenOrderAndConsultarOnlyShows)
{
    addSupplier(1, u"Areia Boa"_s, {{"FOR_Fanta", u"Zeta"_s}, {"FOR_OBS", u"Pagamento em 30 dias"_s}});
    addSupplier(2, u"Brita Sul"_s, {{"FOR_Fanta", u"Alfa"_s}});
    Script script;
    script
        .onDialog(u"fManut_FOR"_s,
                  [&](kit::Dialog &screen) {
                      // The order changes under the row shown: "Areia Boa" stays selected.
                      click(screen, kScreenOptions[2]);
                      // In trade-name order Alfa (2) comes before Zeta (1), and the row that was
                      // selected stays selected.
                      EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{u"000002"_s, u"000001"_s}));
                      EXPECT_EQ(selectedCode(screen, kScreenGrid), u"000001"_s);
                      click(screen, kAlterar);
                      // The alteration opens the selected supplier 1, and after the save the grid
                      // keeps the trade-name order.
                      EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{u"000002"_s, u"000001"_s}));
                      click(screen, kConsultar);
                      click(screen, kFecharScreen);
                  })
        .onDialog(u"fDados_FOR"_s,
                  [&](kit::Dialog &d) {
                      EXPECT_EQ(d.windowTitle(), u"Alteração de Fornecedores"_s);
                      EXPECT_EQ(focusedId(d), kRazao);
                      EXPECT_FALSE(d.edit(kCodigo).isEnabled());
                      EXPECT_EQ(value(d, kObs), u"Pagamento em 30 dias"_s);
                      type(d, kRazao, u"Areia Fina"_s);
                      type(d, kFone1, u"(41) 3333-4444"_s);
                      // An alteration dialog closes on confirm by itself, unlike an inclusion,
                      // which stays open for the next supplier.
                      click(d, kConfirm);
                  })
        .onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Consulta de Fornecedores"_s);
            EXPECT_EQ(value(d, kRazao).trimmed(), u"Areia Fina"_s);
            // Consultar shows the record read-only: the editing controls are hidden or disabled
            // and the focus is on Fechar.
            EXPECT_FALSE(d.control(kConfirm)->isVisible());
            EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
            EXPECT_FALSE(d.edit(kRazao).isEnabled());
            EXPECT_EQ(focusedId(d), kFechar);
            click(d, kFechar);
        });
    runScreen();
    EXPECT_EQ(field(u"000001"_s, "FOR_Razao").trimmed(), u"Areia Fina"_s);
    EXPECT_EQ(field(u"000001"_s, "FOR_FONE1").trimmed(), u"(41) 3333-4444"_s);
    EXPECT_EQ(field(u"000001"_s, "FOR_Fanta").trimmed(), u"Zeta"_s) << "fields not typed are written back as they were";
    EXPECT_EQ(field(u"000001"_s, "FOR_OBS").trimmed(), u"Pagamento em 30 dias"_s);
    EXPECT_EQ(field(u"000002"_s, "FOR_Razao").trimmed(), u"Brita Sul"_s);
}

// Another workstation is simulated by a second open file of the same table.
TEST_F(SupplierRegister, ACodeTakenMeanwhileIsSavedUnderTheNextOne)
{
    addSupplier(1, u"Areia Boa"_s);
    Script script;
    onScreen(script, kNovo);
    script.onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
        // The screen proposes 000002 before the other open takes that code.
        EXPECT_EQ(value(d, kCodigo), u"000002"_s);
        type(d, kRazao, u"Cimento Forte"_s);
        ASSERT_TRUE(core::engine().open(core::areaOf("FOR").path(), "OUTRA", dbf::OpenMode::Shared));
        dbf::WorkArea &other = *core::engine().area("OUTRA");
        ASSERT_TRUE(other.append());
        core::setFieldStr(other, "FOR_Codigo", u"000002"_s);
        core::setFieldStr(other, "FOR_Razao", u"Tintas Sul"_s);
        // The row is committed before the confirm, so the screen finds 000002 taken when it saves.
        other.commit();
        other.unlock();
        core::engine().close("OUTRA");
        click(d, kConfirm);
        // The save moves to 000003 and reports it in the notice. The next proposal is 000004.
        EXPECT_EQ(value(d, kCodigo), u"000004"_s);
        click(d, kFechar);
    });
    script.info(u"Novo código:000003"_s, u"Aviso !"_s);
    runScreen();
    EXPECT_EQ(field(u"000003"_s, "FOR_Razao").trimmed(), u"Cimento Forte"_s);
}

TEST_F(SupplierRegister, NothingIsWrittenWithoutItsLock)
{
    addSupplier(1, u"Areia Boa"_s);
    const QString notSaved = u"Não consegui gravar, tente novamente."_s;
    Script script;
    script
        .onDialog(u"fManut_FOR"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, kNovo);
                      click(screen, kAlterar);
                      click(screen, kExcluir);
                      click(screen, kFecharScreen);
                  })
        .onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) {
            // Another workstation is saving a new supplier: the new-code lock is taken.
            dbf::OsFile other(core::areaOf("FOR").path(), dbf::OsFile::Mode::ReadWrite);
            // An exclusive lock on the byte registers::kNewCodeLockByte of the FOR file is held
            // across the confirm, then released before Fechar.
            ASSERT_TRUE(other.lockRange(registers::kNewCodeLockByte, 1, dbf::OsFile::Lock::Exclusive, 0));
            type(d, kRazao, u"Tintas Sul"_s);
            click(d, kConfirm);
            other.unlockRange(registers::kNewCodeLockByte, 1);
            click(d, kFechar);
        });
    // Another workstation holds the supplier's row.
    for (const char *tpl : {"fDados_FOR", "fDados_FOR"})
        script.onDialog(QString::fromUtf8(tpl), [&](kit::Dialog &d) {
            ASSERT_TRUE(core::engine().open(core::areaOf("FOR").path(), "OUTRA", dbf::OpenMode::Shared));
            dbf::WorkArea &other = *core::engine().area("OUTRA");
            // The top row is supplier 1, the only row, and it stays locked through the confirm.
            other.goTop();
            ASSERT_TRUE(other.lock());
            if (d.edit(kRazao).isEnabled())
                type(d, kRazao, u"Brita Sul"_s);
            click(d, kConfirm);
            // A save that cannot get its lock leaves the dialog open.
            EXPECT_TRUE(d.isVisible());
            core::engine().close("OUTRA");
            click(d, kFechar);
        });
    // The messages come in the order of the three actions. The deletion's title differs:
    // "Informação !".
    script.info(notSaved, u"Informações !"_s)
        .info(notSaved, u"Informações !"_s)
        .info(u"Não consegui excluir, tente novamente."_s, u"Informação !"_s);
    runScreen();
    // None of the three actions changed the table.
    EXPECT_EQ(codes(), QStringList{u"000001"_s});
    EXPECT_EQ(field(u"000001"_s, "FOR_Razao").trimmed(), u"Areia Boa"_s);
}

TEST_F(SupplierRegister, TheMenuEntryIsRegisteredByItsSystemName)
{
    // Clearing before registering leaves only this module's entries, and clearing afterwards keeps
    // them out of later tests.
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    EXPECT_TRUE(core::hasMenuEntry(QStringLiteral("MANUT_FOR")));
    core::clearMenuEntries();
}

TEST_F(SupplierRegister, EachSaveIsLoggedWhenLoginAndTheLogAreOn)
{
    // The log is written only with both switches on. AMB_CODUSU supplies the user code of the
    // entries.
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    Script script;
    script
        .onDialog(u"fManut_FOR"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, kNovo);
                      click(screen, kAlterar);
                      click(screen, kExcluir);
                      click(screen, kFecharScreen);
                  })
        .onDialog(u"fDados_FOR"_s,
                  [&](kit::Dialog &d) {
                      type(d, kRazao, u"Tintas Sul"_s);
                      click(d, kConfirm);
                      click(d, kFechar);
                  })
        .onDialog(u"fDados_FOR"_s,
                  [&](kit::Dialog &d) {
                      type(d, kRazao, u"Tintas Norte"_s);
                      click(d, kConfirm);
                  })
        .onDialog(u"fDados_FOR"_s, [&](kit::Dialog &d) { click(d, kConfirm); });
    runScreen();
    // Including, altering and deleting supplier 000001 each add one LOG row, padded to 60
    // characters.
    EXPECT_EQ(column("LOG", "LOG_Desc"), (QStringList{u"Inclusão de Fornecedor:000001"_s.leftJustified(60),
                                                      u"Alteração de Fornecedor:000001"_s.leftJustified(60),
                                                      u"Exclusão de Fornecedor:000001"_s.leftJustified(60)}));
    // The deletion removed the only supplier.
    EXPECT_TRUE(codes().isEmpty());
}
