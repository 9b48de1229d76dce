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

using namespace kit::testing;
using kit::BoxKind;
using registers::SimpleRegister;

namespace {

const QString kInformacoes = QString::fromUtf8("Informações !");

class SimpleRegisterScreen : public registertest::RegisterTables {
  protected:
    const SimpleRegister &grp = registers::grpRegister();

    // Opens the tables the menu opens for the register, then runs its screen.
    static void runScreen(const SimpleRegister &r)
    {
        core::OPEN_FILES({QString::fromLatin1(r.alias), QString::fromLatin1(r.reference.alias)});
        registers::runRegisterScreen(r);
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    static QStringList codes(const SimpleRegister &r) { return column(r.alias, r.codeField); }
    static QStringList descs(const SimpleRegister &r) { return column(r.alias, r.descField); }
    static void addRecord(const SimpleRegister &r, int code, const QString &desc)
    {
        addRow(r.alias, {{r.codeField, code6(code)}, {r.descField, desc}});
    }
};

kit::BrowseGrid &gridOf(kit::Dialog &d, int id)
{
    return *d.control(id)->findChild<kit::BrowseGrid *>();
}

// The code in the grid's selected row (the "Código" cell holds it between two blanks).
QString selectedCode(kit::Dialog &d, int gridId)
{
    kit::BrowseGrid &g = gridOf(d, gridId);
    return g.cellText(g.cursorLine(), 0).trimmed();
}

} // namespace

TEST_F(SimpleRegisterScreen, ProposesTheCodeAfterTheGreatestAndPadsATypedOne)
{
    Script script;
    QStringList proposed;
    script.onDialog("fManut_GRP", [&](kit::Dialog &screen) { click(screen, grp.screen.novo); click(screen, grp.screen.fechar); })
        .onDialog("fDados_GRP", [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Inclusão de Grupo de Produtos"));
            EXPECT_EQ(value(d, grp.edit.title), QString::fromUtf8("Inclusão de Grupo de Produtos"));
            proposed << value(d, grp.edit.code);
            EXPECT_EQ(focusedId(d), grp.edit.code);
            type(d, grp.edit.code, "7");
            leave(d);
            EXPECT_EQ(value(d, grp.edit.code), "000007");
            type(d, grp.edit.desc, "Ferragens");
            click(d, grp.edit.confirm);
            // Cleared for the next record, with the code after the greatest proposed.
            proposed << value(d, grp.edit.code);
            EXPECT_EQ(value(d, grp.edit.desc).trimmed(), QString());
            type(d, grp.edit.desc, "Tintas");
            click(d, grp.edit.confirm);
            proposed << value(d, grp.edit.code);
            click(d, grp.edit.fechar);
        });
    runScreen(grp);
    EXPECT_EQ(proposed, (QStringList{"000001", "000008", "000009"}));
    EXPECT_EQ(codes(grp), (QStringList{"000007", "000008"}));
    EXPECT_EQ(descs(grp), (QStringList{desc50("Ferragens"), desc50("Tintas")}));
}

TEST_F(SimpleRegisterScreen, GapsAreNotFilled)
{
    addRecord(grp, 1, "Parafusos");
    addRecord(grp, 7, "Tintas");
    Script script;
    script.onDialog("fManut_GRP", [&](kit::Dialog &screen) { click(screen, grp.screen.novo); click(screen, grp.screen.fechar); })
        .onDialog("fDados_GRP", [&](kit::Dialog &d) {
            EXPECT_EQ(value(d, grp.edit.code), "000008");
            click(d, grp.edit.fechar);
        });
    runScreen(grp);
}
