#include "access_fixture.h"

#include "core/access/permissions.h"
#include "kit_boxes.h"

using namespace Qt::StringLiterals;

using coretest::AccessTables;

namespace {

class Permissions : public AccessTables {
  protected:
    void SetUp() override
    {
        AccessTables::SetUp();
        addPermission(u"0001"_s, u"4.1"_s, u"N"_s);
        addPermission(u"0001"_s, u"4.10"_s, u"S"_s);
        addPermission(u"0001"_s, u"4.11"_s, u"S"_s);
        addPermission(u"0001"_s, u"2"_s, u"S"_s);
        addPermission(u"0001"_s, u"2.1"_s, u"N"_s);
        addPermission(u"0001"_s, u"5.6"_s, u"S"_s);
        addPermission(u"0002"_s, u"4.1"_s, u"S"_s);
        addPermission(u"0002"_s, u"3"_s, u"S"_s);
        // "1.4" has no row for 0001, while "1.4.1" does: the longer code must not decide.
        addPermission(u"0001"_s, u"1.4.1"_s, u"S"_s);
        // For 0003 the row of "4.1" is missing; only "4.10" exists.
        addPermission(u"0003"_s, u"4.10"_s, u"S"_s);
        core::amb().AMB_CODUSU = u"0001"_s;
        setSwitches("S", "S", "N");
    }
};

} // namespace

TEST_F(Permissions, TheUsersOwnRowForExactlyThatCodeDecides)
{
    struct Case {
        const char *user, *code;
        bool allowed;
    } cases[] = {
        {"0001", "4.1", false}, {"0001", "4.10", true}, {"0001", "4.11", true},  {"0001", "2", true},
        {"0001", "2.1", false}, {"0001", "5.6", true},  {"0001", "3", false}, // another user's row does not count
        {"0001", "1.4", false}, // no row of its own; "1.4.1" does not stand in
        {"0001", "5", false},   // "5.6" does not stand in for "5"
        {"0003", "4.1", false}, // missing "4.1" not decided by "4.10"
        {"0003", "4.10", true}, {"0002", "4.1", true},  {"0002", "4.10", false}, {"0002", "3", true},
        {"000", "3", false}, // a shorter user code is another user
    };
    kit_boxes::Expect none;
    for (const auto &c : cases) {
        core::amb().AMB_CODUSU = QString::fromUtf8(c.user);
        EXPECT_EQ(core::PER_USU(QString::fromUtf8(c.code), false), c.allowed) << c.user << " " << c.code;
    }
    EXPECT_FALSE(core::engine().isOpen("PER"));
}

TEST_F(Permissions, LoginOrPermissionControlOffAllowsEverythingWithoutTouchingTables)
{
    for (auto [login, per] : {std::pair{"N", "S"}, {"S", "N"}, {"N", "N"}}) {
        setSwitches(login, per, "S");
        // Even a missing PER00 would not matter: nothing is opened.
        EXPECT_TRUE(core::PER_USU(u"4.1"_s, true));
        EXPECT_TRUE(core::PER_USU(u"9.9"_s, true));
        EXPECT_EQ(core::engine().current(), nullptr);
    }
}

TEST_F(Permissions, ARefusalShowsTheMessageOnlyWhenAskedFor)
{
    {
        kit_boxes::Expect box(kit::BoxKind::Information, u"Sem permissão para entrar neste módulo"_s,
                              u"Sem Permissão"_s);
        EXPECT_FALSE(core::PER_USU(u"4.1"_s, true));
    }
    kit_boxes::Expect none;
    EXPECT_FALSE(core::PER_USU(u"4.1"_s, false));
    EXPECT_TRUE(core::PER_USU(u"4.10"_s, true));
}

TEST_F(Permissions, AnOpenPerStaysOpenOnTheRowFoundAndTheCurrentTableStays)
{
    core::OPEN_FILES({"USU", "PER"});
    ASSERT_TRUE(core::engine().select("USU"));
    EXPECT_TRUE(core::PER_USU(u"4.10"_s, false));
    EXPECT_EQ(core::engine().current()->alias(), "USU");
    dbf::WorkArea &per = core::areaOf("PER");
    EXPECT_EQ(per.order(), 3);
    EXPECT_EQ(core::fieldStr(per, "PER_CodMod").trimmed(), u"4.10"_s);
    EXPECT_FALSE(core::PER_USU(u"1.4"_s, false));
    EXPECT_TRUE(per.eof());

    core::engine().closeAll();
    core::OPEN_FILES({"USU"});
    EXPECT_TRUE(core::PER_USU(u"2"_s, false));
    EXPECT_FALSE(core::engine().isOpen("PER"));
    EXPECT_EQ(core::engine().current()->alias(), "USU");
}

TEST_F(Permissions, BatchOpensPerOnceAndClosesIt)
{
    core::OPEN_FILES({"USU"});
    {
        const core::PermissionBatch batch;
        EXPECT_TRUE(core::engine().isOpen("PER"));
        EXPECT_FALSE(batch.allowed(u"4.1"_s));
        EXPECT_TRUE(batch.allowed(u"4.10"_s));
    }
    EXPECT_FALSE(core::engine().isOpen("PER"));
    EXPECT_EQ(core::engine().current()->alias(), "USU");
    setSwitches("N", "S", "N");
    const core::PermissionBatch off;
    EXPECT_FALSE(core::engine().isOpen("PER"));
}
