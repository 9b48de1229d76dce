#include "access_fixture.h"

#include "core/access/cipher.h"
#include "core/access/switch_store.h"
#include "core/implementation/implementation_settings.h"

using namespace Qt::StringLiterals;

using core::AccessSwitch;
using coretest::AccessTables;

using SwitchStore = AccessTables;

TEST_F(SwitchStore, AFreshDataSetReadsAllOff)
{
    core::readAccessSwitches();
    EXPECT_EQ(core::amb().AMB_LOGINSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_PERSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_LOGSN, u"N"_s);
    EXPECT_FALSE(core::engine().isOpen("C00"));
}

TEST_F(SwitchStore, AWrittenSwitchIsStoredEncipheredAndReadBackAtTheNextStart)
{
    core::OPEN_FILES({"USU", "C00"});
    ASSERT_TRUE(core::writeAccessSwitch(AccessSwitch::PermissionControl, true));
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s);
    dbf::WorkArea &c00 = core::areaOf("C00");
    c00.goTop();
    const std::string stored = c00.getString("C_2");
    EXPECT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored.find("Sim"), std::string::npos);
    EXPECT_EQ(core::DECRYPT(stored.substr(0, 3), core::implementationSettings().cipherKey), "Sim");
    core::engine().closeAll();

    core::resetSettings();
    core::readAccessSwitches();
    EXPECT_EQ(core::amb().AMB_LOGINSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s);
    EXPECT_EQ(core::amb().AMB_LOGSN, u"N"_s);
}

TEST_F(SwitchStore, AnEmptyTableReadsAllOnAndTheFirstWriteAddsTheRow)
{
    core::OPEN_FILES({"C00"});
    dbf::WorkArea &c00 = core::areaOf("C00");
    c00.goTop();
    ASSERT_TRUE(c00.lock());
    c00.deleteRecord();
    c00.commit();
    c00.unlock();
    core::engine().closeAll();

    core::readAccessSwitches();
    EXPECT_EQ(core::amb().AMB_LOGINSN, u"S"_s);
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s);
    EXPECT_EQ(core::amb().AMB_LOGSN, u"S"_s);

    core::OPEN_FILES({"C00"});
    ASSERT_TRUE(core::writeAccessSwitch(AccessSwitch::Login, false));
    core::engine().closeAll();
    core::readAccessSwitches();
    EXPECT_EQ(core::amb().AMB_LOGINSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_PERSN, u"S"_s); // still blank: on
}
