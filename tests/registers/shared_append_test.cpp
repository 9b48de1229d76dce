// A register's inclusion and a line of the action log append their row outside any unit of work.
// While another workstation is in the middle of a unit on the same table (it rewrote a row and
// keeps its index), the row's commit is refused after the lock wait: the caller gets the error
// as before, and the table and its index are byte for byte as they were, with no blank row left
// outside the tags. Once the other workstation is done, the same save goes through.
#include "register_fixture.h"

#include "core/access/action_log.h"
#include "core/records/text_codes.h"
#include "core/tables/paths.h"
#include "registers/framework/new_code_lock.h"
#include "tests/support/tags_match_rows.h"
#include "tests/support/unit_elsewhere.h"
#include "tests/support/write_sweep.h"

#include "platform/dbf/error.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

class SharedAppend : public registertest::RegisterTables {
  protected:
    void SetUp() override
    {
        RegisterTables::SetUp();
        core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = u"S"_s;
        core::amb().AMB_CODUSU = u"0001"_s;
    }
};

// A new product group, as the register's "Incluir" saves it; meanwhile runs while it writes the
// new row's fields (after the code was checked in the index, before the row's commit).
void includeGroup(const QString &code, const std::function<void()> &meanwhile)
{
    core::OPEN_FILES({u"GRP"_s});
    const registers::NewCodeAppend added =
        registers::appendWithNewCode(core::areaOf("GRP"), code, 6, "GRP_Codigo", [&](dbf::WorkArea &row) {
            core::setFieldStr(row, "GRP_Desc", u"Ferragens"_s);
            meanwhile();
        });
    core::engine().close("GRP");
    EXPECT_TRUE(added.written);
}

void logLine(const QString &code, const std::function<void()> &meanwhile)
{
    meanwhile();
    core::GERA_LOG(u"Inclusão de Grupo de Produtos:"_s + code);
}

struct Path {
    const char *name;
    const char *table; // the table it appends to
    void (*save)(const QString &code, const std::function<void()> &meanwhile);
};
const Path kPaths[] = {
    {"register save", "GRP00", includeGroup},
    {"action log", "LOG00", logLine},
};

} // namespace

TEST_F(SharedAppend, RefusedWhileAnotherWorkstationsUnitHoldsTheIndex)
{
    for (const Path &p : kPaths) {
        SCOPED_TRACE(p.name);
        const std::string dbfPath = core::dataPath(std::string(p.table) + ".DBF");
        const std::string cdxPath = core::dataPath(std::string(p.table) + ".CDX");
        const auto nothing = [] {};
        p.save(u"000001"_s, nothing); // a row for the other workstation to rewrite
        const std::string dbfBefore = sweep::bytesOf(dbfPath), cdxBefore = sweep::bytesOf(cdxPath);
        {
            std::optional<testsupport::UnitElsewhere> other;
            const auto otherBeginsItsUnit = [&] {
                other.emplace(dbfPath, 1, [](dbf::Engine &e) {
                    e.registerFunction("CONVERTEOEM", &core::convertOemBytes);
                });
            };
            try {
                p.save(u"000002"_s, otherBeginsItsUnit);
                ADD_FAILURE() << "saved through an index another workstation holds";
            } catch (const dbf::Error &e) {
                EXPECT_EQ(e.kind(), dbf::ErrorKind::InUse) << e.what();
                EXPECT_EQ(e.table(), dbfPath) << "refused at the row's commit";
            }
            ASSERT_TRUE(other && other->holding());
            core::engine().closeAll();
            EXPECT_TRUE(sweep::bytesOf(dbfPath) == dbfBefore) << "the table as it was";
            EXPECT_TRUE(sweep::bytesOf(cdxPath) == cdxBefore) << "its index as it was";
            EXPECT_EQ(other->release(), 0);
        }
        EXPECT_EQ(testdata::tagsNotMatchingRows(dbfPath, cdxPath), std::vector<std::string>{});
        p.save(u"000002"_s, nothing);
        EXPECT_EQ(testdata::tagsNotMatchingRows(dbfPath, cdxPath), std::vector<std::string>{});
    }
    EXPECT_EQ(column("GRP", "GRP_Codigo"), (QStringList{u"000001"_s, u"000002"_s}));
    EXPECT_EQ(column("LOG", "LOG_Desc").size(), 2);
}
