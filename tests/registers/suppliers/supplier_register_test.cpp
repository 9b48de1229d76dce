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

#include <QTest>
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
    script.onDialog("fManut_FOR", [action](kit::Dialog &screen) {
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
    script.onDialog("fDados_FOR", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Inclusão de Fornecedores"_s);
        EXPECT_EQ(value(d, kTitle), u"Inclusão de Fornecedores"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_EQ(d.edit(kDataCad).date(), text::Date::today());
        proposed << value(d, kCodigo);
        type(d, kCodigo, "7");
        leave(d);
        EXPECT_EQ(value(d, kCodigo), "000007");
        // No group, CNPJ or phone: only the company name is required.
        type(d, kRazao, u"Ferragens Águia Ltda"_s);
        type(d, kCep, "80000000");
        type(d, kDataCad, "01/02/2025");
        focus(d, kObs);
        QTest::keyClicks(d.control(kObs), "Entrega nas tercas");
        click(d, kConfirm);
        // Cleared for the next supplier.
        proposed << value(d, kCodigo);
        EXPECT_EQ(value(d, kRazao).trimmed(), QString());
        EXPECT_EQ(value(d, kObs), QString());
        EXPECT_EQ(d.edit(kDataCad).date(), text::Date::today());
        EXPECT_EQ(focusedId(d), kCodigo);
        type(d, kRazao, "Tintas Sul");
        click(d, kConfirm);
        proposed << value(d, kCodigo);
        click(d, kFechar);
    });
    runScreen();
    EXPECT_EQ(proposed, (QStringList{"000001", "000008", "000009"}));
    EXPECT_EQ(codes(), (QStringList{"000007", "000008"}));
    EXPECT_EQ(field("000007", "FOR_Razao"), desc50(u"Ferragens Águia Ltda"_s));
    EXPECT_EQ(field("000007", "FOR_CEP"), "80.000-000");
    EXPECT_EQ(dateAdded("000007"), text::Date::fromYmd(2025, 2, 1));
    EXPECT_EQ(field("000007", "FOR_OBS").trimmed(), u"Entrega nas tercas"_s);
    EXPECT_EQ(field("000008", "FOR_CODGRU"), "      ");
}

TEST_F(SupplierRegister, ATypedCodeAlreadyTakenIsReplacedByTheNextFreeOne)
{
    addSupplier(12, "Parafusos Sul");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_FOR", [&](kit::Dialog &d) {
        type(d, kCodigo, "12");
        leave(d);
        EXPECT_EQ(value(d, kCodigo), "000013");
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
    runScreen();
}

TEST_F(SupplierRegister, ABlankCompanyNameIsRefusedAndASameNameIsAskedAbout)
{
    addSupplier(1, "Tintas Sul");
    const QString question = u"Já Existe um Fornecedor com esta Razão Social/Nome, deseja cadastrar outro com a "
                             "mesma Razão Social/Nome ?"_s;
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_FOR", [&](kit::Dialog &d) {
        type(d, kRazao, "   ");
        type(d, kFanta, "Sem nome");
        click(d, kConfirm);
        EXPECT_EQ(focusedId(d), kRazao);
        EXPECT_EQ(value(d, kCodigo), "000002") << "nothing saved";
        // "Não": the name is emptied and keeps the focus; "Sim" keeps it.
        type(d, kRazao, "Tintas Sul");
        leave(d);
        EXPECT_EQ(value(d, kRazao), desc50(""));
        EXPECT_EQ(focusedId(d), kRazao);
        type(d, kRazao, "Tintas Sul");
        leave(d);
        click(d, kConfirm);
        click(d, kFechar);
    });
    script.info(u"O campo Razão Social/Nome precisa ser preenchido"_s, u"Informação"_s)
        .box(BoxKind::NoYes, question, u"Confirmação"_s, false)
        .box(BoxKind::NoYes, question, u"Confirmação"_s, true);
    runScreen();
    EXPECT_EQ(codes(), (QStringList{"000001", "000002"}));
}

TEST_F(SupplierRegister, TheGroupCodeIsPaddedLookedUpOrRefusedAndF5OpensTheGroupPicker)
{
    addRow("GRF", {{"GRF_Codigo", "000003"}, {"GRF_Desc", "Atacadistas"}});
    addRow("GRF", {{"GRF_Codigo", "000005"}, {"GRF_Desc", "Importadores"}});
    Script script;
    onScreen(script, kNovo);
    script
        .onDialog("fDados_FOR",
                  [&](kit::Dialog &d) {
                      type(d, kRazao, "Tintas Sul");
                      type(d, kGrupo, "3");
                      leave(d);
                      EXPECT_EQ(value(d, kGrupo), "000003");
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), "Atacadistas");
                      EXPECT_EQ(focusedId(d), kGrupoBusca);
                      type(d, kGrupo, "9");
                      leave(d);
                      EXPECT_EQ(value(d, kGrupo).trimmed(), QString());
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), QString());
                      EXPECT_EQ(focusedId(d), kGrupo);
                      press(d, kGrupo, Qt::Key_F5);
                      EXPECT_EQ(value(d, kGrupo), "000005");
                      EXPECT_EQ(focusedId(d), kGrupo);
                      leave(d);
                      EXPECT_EQ(value(d, kGrupoDesc).trimmed(), "Importadores");
                      click(d, kConfirm);
                      click(d, kFechar);
                  })
        .onDialog("fBusca_GRF", [&](kit::Dialog &picker) {
            // Description order: "Importadores" is the second row.
            click(picker, 4335);
            type(picker, 4338, "5");
            click(picker, 4339);
            click(picker, 4342);
        });
    script.info(u"Grupo de Fornecedor não Cadastrado, tente outro"_s, u"Informações !"_s);
    runScreen();
    EXPECT_EQ(field("000001", "FOR_CODGRU"), "000005");
}

// A supplier that a stock movement or a purchase order names is kept; the last supplier of a
// product does not count.
struct SupplierReference {
    const char *alias, *field;
    const char *refusal; // nullptr: deleted
};

class ReferencedSupplier : public SupplierRegister, public ::testing::WithParamInterface<SupplierReference> {};

TEST_P(ReferencedSupplier, IsKeptWhileNamedAndDeletedOtherwise)
{
    const SupplierReference &c = GetParam();
    addSupplier(1, "Tintas Sul");
    addRow(c.alias, {{c.field, code6(1)}});
    Script script;
    onScreen(script, kExcluir);
    script.onDialog("fDados_FOR", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Exclusão de Fornecedores"_s);
        EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
        EXPECT_EQ(focusedId(d), kConfirm);
        press(d, kConfirm, Qt::Key_Space);
        if (c.refusal)
            click(d, kFechar);
    });
    if (c.refusal)
        script.info(QString::fromUtf8(c.refusal), u"Informações"_s);
    runScreen();
    EXPECT_EQ(codes(), c.refusal ? QStringList{"000001"} : QStringList{});
}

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
    addSupplier(3, "Cimento Forte", {{"FOR_Fanta", "Zeta"}, {"FOR_CNPJ", "33.000.000/0001-00"}});
    addSupplier(20, "Areia Boa", {{"FOR_Fanta", "Beta"}, {"FOR_CNPJ", "11.000.000/0001-00"}});
    addSupplier(15, "Tijolos Sul", {{"FOR_Fanta", "Alfa"}, {"FOR_CNPJ", "22.000.000/0001-00"}});
    Script script;
    script.onDialog("fManut_FOR", [&](kit::Dialog &screen) {
        EXPECT_EQ(screen.windowTitle(), u"Manutenção de Fornecedores"_s);
        EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{"000020", "000003", "000015"}));
        EXPECT_EQ(value(screen, kScreenLabel), "R.Social/Nome:");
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
            EXPECT_EQ(screen.edit(kScreenText).capacity(), c.width);
            type(screen, kScreenText, c.typed);
            click(screen, kScreenSearch);
            EXPECT_EQ(value(screen, kScreenText).trimmed(), c.shown);
            EXPECT_EQ(selectedCode(screen, kScreenGrid), c.found);
        }
        click(screen, kFecharScreen);
    });
    runScreen();
}

TEST_F(SupplierRegister, AnAlterationKeepsTheGridInTheChosenOrderAndConsultarOnlyShows)
{
    addSupplier(1, "Areia Boa", {{"FOR_Fanta", "Zeta"}, {"FOR_OBS", "Pagamento em 30 dias"}});
    addSupplier(2, "Brita Sul", {{"FOR_Fanta", "Alfa"}});
    Script script;
    script
        .onDialog("fManut_FOR",
                  [&](kit::Dialog &screen) {
                      // The order changes under the row shown: "Areia Boa" stays selected.
                      click(screen, kScreenOptions[2]);
                      EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{"000002", "000001"}));
                      EXPECT_EQ(selectedCode(screen, kScreenGrid), "000001");
                      click(screen, kAlterar);
                      EXPECT_EQ(gridCodes(screen, kScreenGrid), (QStringList{"000002", "000001"}));
                      click(screen, kConsultar);
                      click(screen, kFecharScreen);
                  })
        .onDialog("fDados_FOR",
                  [&](kit::Dialog &d) {
                      EXPECT_EQ(d.windowTitle(), u"Alteração de Fornecedores"_s);
                      EXPECT_EQ(focusedId(d), kRazao);
                      EXPECT_FALSE(d.edit(kCodigo).isEnabled());
                      EXPECT_EQ(value(d, kObs), "Pagamento em 30 dias");
                      type(d, kRazao, "Areia Fina");
                      type(d, kFone1, "(41) 3333-4444");
                      click(d, kConfirm);
                  })
        .onDialog("fDados_FOR", [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Consulta de Fornecedores"_s);
            EXPECT_EQ(value(d, kRazao).trimmed(), "Areia Fina");
            EXPECT_FALSE(d.control(kConfirm)->isVisible());
            EXPECT_FALSE(d.control(kGrupoBusca)->isVisible());
            EXPECT_FALSE(d.edit(kRazao).isEnabled());
            EXPECT_EQ(focusedId(d), kFechar);
            click(d, kFechar);
        });
    runScreen();
    EXPECT_EQ(field("000001", "FOR_Razao").trimmed(), "Areia Fina");
    EXPECT_EQ(field("000001", "FOR_FONE1").trimmed(), "(41) 3333-4444");
    EXPECT_EQ(field("000001", "FOR_Fanta").trimmed(), "Zeta") << "fields not typed are written back as they were";
    EXPECT_EQ(field("000001", "FOR_OBS").trimmed(), "Pagamento em 30 dias");
    EXPECT_EQ(field("000002", "FOR_Razao").trimmed(), "Brita Sul");
}

// Another workstation is simulated by a second open file of the same table.
TEST_F(SupplierRegister, ACodeTakenMeanwhileIsSavedUnderTheNextOne)
{
    addSupplier(1, "Areia Boa");
    Script script;
    onScreen(script, kNovo);
    script.onDialog("fDados_FOR", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, kCodigo), "000002");
        type(d, kRazao, "Cimento Forte");
        ASSERT_TRUE(core::engine().open(core::areaOf("FOR").path(), "OUTRA", dbf::OpenMode::Shared));
        dbf::WorkArea &other = *core::engine().area("OUTRA");
        ASSERT_TRUE(other.append());
        core::setFieldStr(other, "FOR_Codigo", "000002");
        core::setFieldStr(other, "FOR_Razao", "Tintas Sul");
        other.commit();
        other.unlock();
        core::engine().close("OUTRA");
        click(d, kConfirm);
        EXPECT_EQ(value(d, kCodigo), "000004");
        click(d, kFechar);
    });
    script.info(u"Novo código:000003"_s, u"Aviso !"_s);
    runScreen();
    EXPECT_EQ(field("000003", "FOR_Razao").trimmed(), "Cimento Forte");
}

TEST_F(SupplierRegister, NothingIsWrittenWithoutItsLock)
{
    addSupplier(1, "Areia Boa");
    const QString notSaved = u"Não consegui gravar, tente novamente."_s;
    Script script;
    script
        .onDialog("fManut_FOR",
                  [&](kit::Dialog &screen) {
                      click(screen, kNovo);
                      click(screen, kAlterar);
                      click(screen, kExcluir);
                      click(screen, kFecharScreen);
                  })
        .onDialog("fDados_FOR", [&](kit::Dialog &d) {
            // Another workstation is saving a new supplier: the new-code lock is taken.
            dbf::OsFile other(core::areaOf("FOR").path(), dbf::OsFile::Mode::ReadWrite);
            ASSERT_TRUE(other.lockRange(registers::kNewCodeLockByte, 1, dbf::OsFile::Lock::Exclusive, 0));
            type(d, kRazao, "Tintas Sul");
            click(d, kConfirm);
            other.unlockRange(registers::kNewCodeLockByte, 1);
            click(d, kFechar);
        });
    // Another workstation holds the supplier's row.
    for (const char *tpl : {"fDados_FOR", "fDados_FOR"})
        script.onDialog(tpl, [&](kit::Dialog &d) {
            ASSERT_TRUE(core::engine().open(core::areaOf("FOR").path(), "OUTRA", dbf::OpenMode::Shared));
            dbf::WorkArea &other = *core::engine().area("OUTRA");
            other.goTop();
            ASSERT_TRUE(other.lock());
            if (d.edit(kRazao).isEnabled())
                type(d, kRazao, "Brita Sul");
            click(d, kConfirm);
            EXPECT_TRUE(d.isVisible());
            core::engine().close("OUTRA");
            click(d, kFechar);
        });
    script.info(notSaved, u"Informações !"_s)
        .info(notSaved, u"Informações !"_s)
        .info(u"Não consegui excluir, tente novamente."_s, u"Informação !"_s);
    runScreen();
    EXPECT_EQ(codes(), QStringList{"000001"});
    EXPECT_EQ(field("000001", "FOR_Razao").trimmed(), "Areia Boa");
}

TEST_F(SupplierRegister, TheMenuEntryIsRegisteredByItsSystemName)
{
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    EXPECT_TRUE(core::hasMenuEntry(QStringLiteral("MANUT_FOR")));
    core::clearMenuEntries();
}

TEST_F(SupplierRegister, EachSaveIsLoggedWhenLoginAndTheLogAreOn)
{
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    Script script;
    script
        .onDialog("fManut_FOR",
                  [&](kit::Dialog &screen) {
                      click(screen, kNovo);
                      click(screen, kAlterar);
                      click(screen, kExcluir);
                      click(screen, kFecharScreen);
                  })
        .onDialog("fDados_FOR",
                  [&](kit::Dialog &d) {
                      type(d, kRazao, "Tintas Sul");
                      click(d, kConfirm);
                      click(d, kFechar);
                  })
        .onDialog("fDados_FOR",
                  [&](kit::Dialog &d) {
                      type(d, kRazao, "Tintas Norte");
                      click(d, kConfirm);
                  })
        .onDialog("fDados_FOR", [&](kit::Dialog &d) { click(d, kConfirm); });
    runScreen();
    EXPECT_EQ(column("LOG", "LOG_Desc"), (QStringList{u"Inclusão de Fornecedor:000001"_s.leftJustified(60),
                                                      u"Alteração de Fornecedor:000001"_s.leftJustified(60),
                                                      u"Exclusão de Fornecedor:000001"_s.leftJustified(60)}));
    EXPECT_TRUE(codes().isEmpty());
}
