// Deleting a movement while another workstation holds the product or the movement, or has
// deleted the movement already: nothing is written and the screen says why.
#include "movement_fixture.h"

#include "platform/kit/dialog/dialog.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::movement_ids;
using namespace movtest;

namespace {

// Title of the information boxes that these tests expect the screen to show.
const QString kInfo = u"Informação"_s;

// Each test starts from product 1 with 30 at 3.00, margin 50 and price 4.50, and one entry,
// movement 1, of 10 for 50.00 dated today. A delete that went through would therefore change the
// product.
class MovementLocks : public MovementTables {
  protected:
    void SetUp() override
    {
        MovementTables::SetUp();
        addProduct({u"1"_s, 30, 3.00, 50, 4.50});
        addMovement({1, u"1"_s, "E", 10, 50.00, today()});
    }
    // The product and the movement exactly as they were.
    void expectUntouched()
    {
        // Logging is switched on in the first two tests, so a write would also leave a LOG line;
        // an empty LOG_Desc column shows that nothing was logged.
        const StoredProduct p = product(u"1"_s);
        EXPECT_EQ(p.quant, 30);
        EXPECT_EQ(p.cost, 3.00);
        EXPECT_EQ(p.margin, 50);
        EXPECT_EQ(movements().size(), 1u);
        EXPECT_TRUE(column("LOG", "LOG_Desc").isEmpty());
    }
    // Opens MMC through the second workstation in order 0 and stands on its first record, which is
    // the one movement SetUp adds.
    static dbf::WorkArea &firstMovement(OtherStation &station)
    {
        dbf::WorkArea &mmc = station.open("MMC00.DBF", "MMC");
        mmc.setOrder(0);
        mmc.goTop();
        return mmc;
    }
};

} // namespace

TEST_F(MovementLocks, AProductLockedElsewhereWritesNothing)
{
    // Both log switches are on, so the empty LOG checked afterwards means the refused delete wrote
    // no log line.
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    OtherStation station;
    ASSERT_NE(station.lockProduct(u"1"_s), nullptr);
    Script script;
    script.info(u"O produto está sendo gravado em outra estação. Nada foi gravado, tente novamente."_s, kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        click(d, kExcluir);
        EXPECT_EQ(lines(d).size(), 1) << "the movement is still listed";
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    expectUntouched();
}

TEST_F(MovementLocks, AMovementLockedElsewhereWritesNothing)
{
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("S");
    OtherStation station;
    ASSERT_TRUE(firstMovement(station).lock());
    Script script;
    script.info(u"A movimentação está sendo alterada em outra estação. Nada foi alterado, tente novamente."_s, kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        click(d, kExcluir);
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    expectUntouched();
}

TEST_F(MovementLocks, AMovementDeletedElsewhereIsNotUndoneTwice)
{
    OtherStation station;
    Script script;
    script.info(u"Esta movimentação já foi excluída em outra estação. Nada foi alterado."_s, kInfo);
    script.onDialog(u"fManut_MovEstq"_s, [&](kit::Dialog &d) {
        ASSERT_EQ(lines(d).size(), 1);
        // Another workstation deletes and undoes the same movement while it is listed here.
        dbf::WorkArea &mmc = firstMovement(station);
        // The other station deletes the record under its own lock and commits it before the click,
        // so this screen finds the movement already deleted.
        ASSERT_TRUE(mmc.lock());
        mmc.deleteRecord();
        mmc.commit();
        mmc.unlock();
        click(d, kExcluir);
        EXPECT_TRUE(lines(d).isEmpty());
        click(d, kFechar);
    });
    runMaintenance();
    EXPECT_TRUE(script.done());
    // The quantity stays at 30: the entry of 10 is not taken off the product by this screen.
    EXPECT_EQ(product(u"1"_s).quant, 30);
    EXPECT_TRUE(movements().empty());
}
