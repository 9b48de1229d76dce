// Product groups, supplier groups and exit types through their real screens: the register screen,
// the edit dialog and the picker, driven by ids as a user would.
#include "register_fixture.h"

#include "registers/framework/new_code_lock.h"
#include "registers/framework/register_screen.h"
#include "registers/simple/simple_registers.h"

#include "platform/dbf/file_io.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using kit::BoxKind;
using registers::SimpleRegister;

namespace {

// Title of the box that refuses a taken code.
const QString kInformacoes = u"Informações !"_s;

// Fixture for the simple registers: it runs a register's screen and reads or plants its rows; grp
// is the product group register that most tests drive.
class SimpleRegisterScreen : public registertest::RegisterTables {
  protected:
    // A reference to what registers::grpRegister() returns, so its ids and aliases serve every
    // test.
    const SimpleRegister &grp = registers::grpRegister();

    // Opens the tables the menu opens for the register, then runs its screen.
    static void runScreen(const SimpleRegister &r)
    {
        // Opens the register's own table and the table that names its codes, as the menu does
        // before running the screen; afterwards no table may be left current.
        core::OPEN_FILES({QString::fromLatin1(r.alias), QString::fromLatin1(r.reference.alias)});
        registers::runRegisterScreen(r);
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    // Codes and descriptions come back in record order, not the grid's order, so expected lists
    // follow the order in which rows were added.
    static QStringList codes(const SimpleRegister &r) { return column(r.alias, r.codeField); }
    static QStringList descs(const SimpleRegister &r) { return column(r.alias, r.descField); }
    // Codes are stored zero-padded to six digits: 7 is written as "000007".
    static void addRecord(const SimpleRegister &r, int code, const QString &desc)
    {
        addRow(r.alias, {{r.codeField, code6(code)}, {r.descField, desc}});
    }
};

// The control with that id holds a BrowseGrid among its children; this finds it.
kit::BrowseGrid &gridOf(kit::Dialog &d, int id) { return *d.control(id)->findChild<kit::BrowseGrid *>(); }

// The code in the grid's selected row (the "Código" cell holds it between two blanks).
QString selectedCode(kit::Dialog &d, int gridId)
{
    // Column 0 is the "Código" cell, trimmed of its blanks.
    kit::BrowseGrid &g = gridOf(d, gridId);
    return g.cellText(g.cursorLine(), 0).trimmed();
}

} // namespace

TEST_F(SimpleRegisterScreen, ProposesTheCodeAfterTheGreatestAndPadsATypedOne)
{
    Script script;
    QStringList proposed;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      // Novo opens the edit dialog, which the fDados_GRP handler answers before
                      // Fechar closes the screen.
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Inclusão de Grupo de Produtos"_s);
            EXPECT_EQ(value(d, grp.edit.title), u"Inclusão de Grupo de Produtos"_s);
            // On an empty table the proposed code is 000001.
            proposed << value(d, grp.edit.code);
            EXPECT_EQ(focusedId(d), grp.edit.code);
            type(d, grp.edit.code, u"7"_s);
            leave(d);
            // Leaving the code field pads "7" with zeros.
            EXPECT_EQ(value(d, grp.edit.code), u"000007"_s);
            type(d, grp.edit.desc, u"Ferragens"_s);
            // Confirm saves 000007 and clears the dialog for another record.
            click(d, grp.edit.confirm);
            // Cleared for the next record, with the code after the greatest proposed.
            proposed << value(d, grp.edit.code);
            EXPECT_EQ(value(d, grp.edit.desc).trimmed(), QString());
            type(d, grp.edit.desc, u"Tintas"_s);
            // "Tintas" is saved under the proposed 000008, and the next proposal is 000009.
            click(d, grp.edit.confirm);
            proposed << value(d, grp.edit.code);
            click(d, grp.edit.fechar);
        });
    runScreen(grp);
    // Proposals follow the greatest stored code, not the count of rows.
    EXPECT_EQ(proposed, (QStringList{u"000001"_s, u"000008"_s, u"000009"_s}));
    EXPECT_EQ(codes(grp), (QStringList{u"000007"_s, u"000008"_s}));
    // Descriptions are stored padded to 50 characters.
    EXPECT_EQ(descs(grp), (QStringList{desc50(u"Ferragens"_s), desc50(u"Tintas"_s)}));
}

TEST_F(SimpleRegisterScreen, GapsAreNotFilled)
{
    addRecord(grp, 1, u"Parafusos"_s);
    addRecord(grp, 7, u"Tintas"_s);
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            // With 1 and 7 stored, 000008 is proposed and the gap from 2 to 6 stays unused.
            EXPECT_EQ(value(d, grp.edit.code), u"000008"_s);
            click(d, grp.edit.fechar);
        });
    runScreen(grp);
}

TEST_F(SimpleRegisterScreen, ATakenCodeIsRefusedAtTheFieldAndTheNextFreeOneProposed)
{
    addRecord(grp, 12, u"Parafusos"_s);
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            type(d, grp.edit.code, u"12"_s);
            leave(d);
            // A taken code is replaced at once by the next free one, 12 + 1 = 13, and the field
            // keeps the focus.
            EXPECT_EQ(value(d, grp.edit.code), u"000013"_s);
            EXPECT_EQ(focusedId(d), grp.edit.code);
            click(d, grp.edit.fechar);
        });
    script.info(u"Código já Cadastrado, tente outro"_s, kInformacoes);
    runScreen(grp);
    // Closing without confirming saves nothing.
    EXPECT_EQ(codes(grp), QStringList{u"000012"_s});
}

TEST_F(SimpleRegisterScreen, DuplicateDescriptionIsAskedAndEitherAnswerIsHonoured)
{
    addRecord(grp, 1, u"Ferragens"_s);
    // The text the register asks with when a description already exists.
    const QString question = grp.duplicateQuestion;
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            // "Não": the description is emptied and keeps the focus.
            type(d, grp.edit.desc, u"Ferragens"_s);
            // Leaving the description when the same one is stored asks the question; the first box
            // is answered "Não" (false).
            leave(d);
            EXPECT_EQ(value(d, grp.edit.desc), desc50(u""_s));
            EXPECT_EQ(focusedId(d), grp.edit.desc);
            // Another capitalisation is another description: no question.
            type(d, grp.edit.desc, u"FERRAGENS"_s);
            leave(d);
            // "Sim": a second record with the same description is saved.
            type(d, grp.edit.desc, u"Ferragens"_s);
            leave(d);
            // Answering "Sim" (true) keeps the typed description.
            EXPECT_EQ(value(d, grp.edit.desc), desc50(u"Ferragens"_s));
            click(d, grp.edit.confirm);
            click(d, grp.edit.fechar);
        });
    // The two answers are given in the order the questions come: first "Não", then "Sim".
    script.box(BoxKind::NoYes, question, u"Confirmação"_s, false).box(BoxKind::NoYes, question, u"Confirmação"_s, true);
    runScreen(grp);
    // Two rows now hold the same description.
    EXPECT_EQ(descs(grp), (QStringList{desc50(u"Ferragens"_s), desc50(u"Ferragens"_s)}));
}

TEST_F(SimpleRegisterScreen, ABlankDescriptionIsNotSaved)
{
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            // A description of blanks counts as empty.
            type(d, grp.edit.desc, u"   "_s);
            click(d, grp.edit.confirm);
            EXPECT_EQ(focusedId(d), grp.edit.desc);
            // The refused save leaves the proposed code where it was.
            EXPECT_EQ(value(d, grp.edit.code), u"000001"_s);
            click(d, grp.edit.fechar);
        });
    script.info(u"O campo Descrição precisa ser preenchido"_s, u"Informação"_s);
    runScreen(grp);
    // Nothing is stored.
    EXPECT_TRUE(codes(grp).isEmpty());
}

TEST_F(SimpleRegisterScreen, AlterationWritesTheDescriptionOfTheSelectedRow)
{
    addRecord(grp, 1, u"Ferragens"_s);
    addRecord(grp, 2, u"Tintas"_s);
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      // Description order: "Tintas" is the second row.
                      press(screen, grp.screen.grid, Qt::Key_Down);
                      // "Ferragens" sorts before "Tintas", so the second grid row is "Tintas",
                      // with code 000002.
                      EXPECT_EQ(selectedCode(screen, grp.screen.grid), u"000002"_s);
                      click(screen, grp.screen.alterar);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Alteração de Grupo de Produtos"_s);
            // The dialog shows the selected row's code and opens on the description.
            EXPECT_EQ(value(d, grp.edit.code), u"000002"_s);
            EXPECT_EQ(focusedId(d), grp.edit.desc);
            type(d, grp.edit.desc, u"Tintas e Vernizes"_s);
            click(d, grp.edit.confirm);
        });
    runScreen(grp);
    // Only the second stored row changed.
    EXPECT_EQ(descs(grp), (QStringList{desc50(u"Ferragens"_s), desc50(u"Tintas e Vernizes"_s)}));
}

// The three registers refuse to delete a record that another table names, and delete an unnamed
// one at once from the dialog's "Excluir".
struct ReferenceCase {
    // The accessor of the register under test.
    const SimpleRegister &(*reg)();
    const char *field; // the referencing field
};

// Lets gtest print a case by its register's alias.
void PrintTo(const ReferenceCase &c, std::ostream *os) { *os << c.reg().alias; }

class ReferencedRecord : public SimpleRegisterScreen, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferencedRecord, IsNotDeletedWhileAnUnusedOneIs)
{
    const SimpleRegister &r = GetParam().reg();
    addRecord(r, 1, u"Usado"_s);
    addRecord(r, 2, u"Livre"_s);
    // A row in the referencing table names code 1.
    addRow(r.reference.alias, {{GetParam().field, code6(1)}});
    // Code 1 is named and must be refused; code 2 is not named and must be deleted. Each gets a
    // fresh Script and its own screen run.
    for (int code : {1, 2}) {
        Script script;
        script
            .onDialog(r.screenTemplate,
                      [&](kit::Dialog &screen) {
                          click(screen, r.screen.optCodigo);
                          // The typed code is sought padded, so the grid lands on the row with
                          // that code.
                          type(screen, r.screen.text, QString::number(code));
                          click(screen, r.screen.searchButton);
                          EXPECT_EQ(selectedCode(screen, r.screen.grid), code6(code));
                          click(screen, r.screen.excluir);
                          click(screen, r.screen.fechar);
                      })
            .onDialog(r.editTemplate, [&](kit::Dialog &d) {
                EXPECT_EQ(focusedId(d), r.edit.confirm);
                // The exclusion dialog starts on Confirm, and Space on the focused button presses
                // it.
                press(d, r.edit.confirm, Qt::Key_Space);
                // The refusal leaves the dialog open, so it is closed by hand; a deletion closes
                // it.
                if (code == 1)
                    click(d, r.edit.fechar);
            });
        if (code == 1)
            script.info(r.reference.refusal, r.reference.refusalTitle);
        runScreen(r);
    }
    // Only the named record remains.
    EXPECT_EQ(codes(r), QStringList{u"000001"_s});
}

// One run per register, each paired with the field of another table that names its codes.
INSTANTIATE_TEST_SUITE_P(Registers, ReferencedRecord,
                         ::testing::Values(ReferenceCase{&registers::grpRegister, "PRO_CodGRU"},
                                           ReferenceCase{&registers::grfRegister, "FOR_CODGRU"},
                                           ReferenceCase{&registers::tisRegister, "MMC_CodTIS"}),
                         [](const ::testing::TestParamInfo<ReferenceCase> &info) {
                             // Test names end with the register's alias.
                             return std::string(info.param.reg().alias);
                         });

TEST_F(SimpleRegisterScreen, CodeAndDescriptionSearches)
{
    // The rows are added out of order, so record, code and description orders all differ.
    for (auto [code, desc] : {std::pair{3, "Cimento"}, {5, "Areia"}, {9, "Tijolos"}, {7, "Brita"}})
        addRecord(grp, code, QString::fromUtf8(desc));
    Script script;
    script.onDialog(u"fManut_GRP"_s, [&](kit::Dialog &screen) {
        const int grid = grp.screen.grid;
        // In description order the rows are Areia (5), Brita (7), Cimento (3) and Tijolos (9), and
        // the screen opens on Areia.
        EXPECT_EQ(selectedCode(screen, grid), u"000005"_s) << "description order, first row";
        EXPECT_EQ(value(screen, grp.screen.label), u"Descrição:"_s);
        // Code search: "7" is sought as 000007; "6" finds the next greater; "99" the last row.
        click(screen, grp.screen.optCodigo);
        EXPECT_EQ(value(screen, grp.screen.label), u"Código:"_s);
        // The search field takes six characters for a code.
        EXPECT_EQ(screen.edit(grp.screen.text).capacity(), 6);
        struct {
            const char *typed, *padded, *found;
        } const searches[] = {{"7", "000007", "000007"}, {"6", "000006", "000007"}, {"99", "000099", "000009"}};
        for (const auto &s : searches) {
            type(screen, grp.screen.text, QString::fromUtf8(s.typed));
            click(screen, grp.screen.searchButton);
            EXPECT_EQ(value(screen, grp.screen.text), QString::fromUtf8(s.padded));
            EXPECT_EQ(selectedCode(screen, grid), QString::fromUtf8(s.found)) << s.typed;
        }
        // Back to the description: 50 characters again; a search finds the first description
        // that begins with or follows the text, case-sensitively.
        click(screen, grp.screen.optDescricao);
        EXPECT_EQ(screen.edit(grp.screen.text).capacity(), 50);
        struct {
            const char *typed, *found;
        } const descSearches[] = {{"Ci", "000003"}, {"C", "000003"}, {"D", "000009"}, {"b", "000009"}};
        for (const auto &s : descSearches) {
            type(screen, grp.screen.text, QString::fromUtf8(s.typed));
            click(screen, grp.screen.searchButton);
            EXPECT_EQ(selectedCode(screen, grid), QString::fromUtf8(s.found)) << s.typed;
        }
        click(screen, grp.screen.fechar);
    });
    runScreen(grp);
}

TEST_F(SimpleRegisterScreen, PickerWritesTheChosenCodeOrLeavesTheFieldAsItWas)
{
    // Two exit types: 4 Venda and 2 Perda.
    addRecord(registers::tisRegister(), 4, u"Venda"_s);
    addRecord(registers::tisRegister(), 2, u"Perda"_s);
    // The picker is run on its own, with TIS open as it would be for its caller.
    core::OPEN_FILES({"TIS"});
    const SimpleRegister &tis = registers::tisRegister();
    Script script;
    // A dialog built only to own the field the picker writes into.
    kit::Dialog caller(QStringLiteral("fDados_GRP"));
    kit::Edit &field = caller.edit(grp.edit.code);
    // A preset value that shows whether the picker wrote anything.
    field.setValue(u"000000"_s);
    // One handler per BUSCA_TIS call, in order: the first closes the picker, the second chooses a
    // row.
    script
        .onDialog(u"fBusca_TIS"_s,
                  [&](kit::Dialog &d) {
                      // The picker opens with the focus on its search text.
                      EXPECT_EQ(focusedId(d), tis.picker.text);
                      EXPECT_EQ(d.windowTitle(), u"Busca de Tipos de Saídas"_s);
                      click(d, tis.picker.fechar);
                  })
        .onDialog(u"fBusca_TIS"_s, [&](kit::Dialog &d) {
            // "V" lands on "Venda", and Selecionar writes its code, 000004.
            type(d, tis.picker.text, u"V"_s);
            click(d, tis.picker.searchButton);
            click(d, tis.picker.selecionar);
        });
    registers::BUSCA_TIS(u"Saida"_s, field);
    // Closing the picker leaves the field as it was.
    EXPECT_EQ(field.value(), u"000000"_s);
    registers::BUSCA_TIS(u"Saida"_s, field);
    EXPECT_EQ(field.value(), u"000004"_s);
}

// Another workstation is simulated by a second open file of the same table.
TEST_F(SimpleRegisterScreen, ACodeTakenMeanwhileIsSavedUnderTheNextOne)
{
    // With 000001 stored, 000002 is proposed.
    addRecord(grp, 1, u"Ferragens"_s);
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(value(d, grp.edit.code), u"000002"_s);
            type(d, grp.edit.desc, u"Cimento"_s);
            const std::string path = core::areaOf("GRP").path();
            // A second shared open of the same file acts as another workstation and saves 000002
            // before this dialog confirms.
            ASSERT_TRUE(core::engine().open(path, "OUTRA", dbf::OpenMode::Shared));
            dbf::WorkArea &other = *core::engine().area("OUTRA");
            ASSERT_TRUE(other.append());
            core::setFieldStr(other, "GRP_Codigo", u"000002"_s);
            core::setFieldStr(other, "GRP_Desc", u"Tintas"_s);
            other.commit();
            other.unlock();
            core::engine().close("OUTRA");
            // Confirm finds 000002 taken, saves under 000003 and reports the new code in a box.
            click(d, grp.edit.confirm);
            // The next proposal follows the new greatest code, 000004.
            EXPECT_EQ(value(d, grp.edit.code), u"000004"_s);
            click(d, grp.edit.fechar);
        });
    script.info(u"Novo Código:000003"_s, QStringLiteral("Aviso !"));
    runScreen(grp);
    // In record order the other workstation's row comes before this dialog's row.
    EXPECT_EQ(codes(grp), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s}));
    EXPECT_EQ(descs(grp).last(), desc50(u"Cimento"_s));
}

TEST_F(SimpleRegisterScreen, NothingIsWrittenWithoutItsLock)
{
    addRecord(grp, 1, u"Ferragens"_s);
    const QString notSaved = u"Não Consegui Gravar, tente novamente"_s;
    Script script;
    script
        .onDialog(u"fManut_GRP"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, grp.screen.novo);
                      // Novo and Alterar each open an edit dialog, answered in order by the two
                      // fDados_GRP handlers.
                      click(screen, grp.screen.alterar);
                      click(screen, grp.screen.fechar);
                  })
        .onDialog(u"fDados_GRP"_s,
                  [&](kit::Dialog &d) {
                      // Another workstation is saving a new record: the new-code lock is taken.
                      dbf::OsFile other(core::areaOf("GRP").path(), dbf::OsFile::Mode::ReadWrite);
                      // Another open file of the table takes the new-code lock byte exclusively,
                      // so a save under a new code cannot get it.
                      ASSERT_TRUE(other.lockRange(registers::kNewCodeLockByte, 1, dbf::OsFile::Lock::Exclusive, 0));
                      type(d, grp.edit.desc, u"Tintas"_s);
                      // The save gives up after the lock wait with "Não Consegui Gravar", and
                      // nothing is appended.
                      click(d, grp.edit.confirm);
                      // The lock is freed before the dialog closes.
                      other.unlockRange(registers::kNewCodeLockByte, 1);
                      click(d, grp.edit.fechar);
                  })
        .onDialog(u"fDados_GRP"_s, [&](kit::Dialog &d) {
            // Another workstation holds the row.
            const std::string path = core::areaOf("GRP").path();
            ASSERT_TRUE(core::engine().open(path, "OUTRA", dbf::OpenMode::Shared));
            dbf::WorkArea &other = *core::engine().area("OUTRA");
            other.goTop();
            // The second file locks the first row, which is the only stored row and the one
            // Alterar opened.
            ASSERT_TRUE(other.lock());
            type(d, grp.edit.desc, u"Pregos"_s);
            click(d, grp.edit.confirm);
            // After the refusal the dialog stays open and the change is not saved.
            EXPECT_TRUE(d.isVisible());
            core::engine().close("OUTRA");
            click(d, grp.edit.fechar);
        });
    // One refusal box for each save.
    script.info(notSaved, QStringLiteral("Informação !")).info(notSaved, QStringLiteral("Informação !"));
    runScreen(grp);
    // The table holds only the original row, unchanged.
    EXPECT_EQ(descs(grp), QStringList{desc50(u"Ferragens"_s)});
}

TEST_F(SimpleRegisterScreen, EachSaveIsLoggedWhenLoginAndTheLogAreOn)
{
    // Login and the action log are on, with a user code, so each save writes a log line.
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = QStringLiteral("S");
    core::amb().AMB_CODUSU = QStringLiteral("0001");
    const SimpleRegister &tis = registers::tisRegister();
    addRecord(tis, 1, u"Venda"_s);
    Script script;
    script
        .onDialog(u"fManut_TIS"_s,
                  [&](kit::Dialog &screen) {
                      // Novo, Alterar and Excluir are each answered in order by one fDados_TIS
                      // handler.
                      click(screen, tis.screen.novo);
                      click(screen, tis.screen.alterar);
                      click(screen, tis.screen.excluir);
                      click(screen, tis.screen.fechar);
                  })
        .onDialog(u"fDados_TIS"_s,
                  [&](kit::Dialog &d) {
                      type(d, tis.edit.desc, u"Perda"_s);
                      // "Perda" is saved as 000002.
                      click(d, tis.edit.confirm);
                      click(d, tis.edit.fechar);
                  })
        .onDialog(u"fDados_TIS"_s,
                  [&](kit::Dialog &d) {
                      // Description order: "Perda" (000002) comes first.
                      type(d, tis.edit.desc, u"Quebra"_s);
                      click(d, tis.edit.confirm);
                  })
        .onDialog(u"fDados_TIS"_s, [&](kit::Dialog &d) { click(d, tis.edit.confirm); });
    runScreen(tis);
    // One line per save, padded to the 60 characters of LOG_Desc; the exclusion line names the
    // register in the singular.
    EXPECT_EQ(column("LOG", "LOG_Desc"),
              (QStringList{desc50(u"Inclusão de Tipos de Saídas:000002"_s).leftJustified(60),
                           desc50(u"Alteração de Tipos de Saídas:000002"_s).leftJustified(60),
                           desc50(u"Exclusão de Tipo de Saída:000002"_s).leftJustified(60)}));
    // The deleted record is gone, and only 000001 remains.
    EXPECT_EQ(codes(tis), QStringList{u"000001"_s});
}
