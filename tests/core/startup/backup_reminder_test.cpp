/*
 * Checks core::VERIFICAUBA, which compares the last backup date stored in the UBA table with the
 * date it is given and may ask whether to back up now. The fixture registers a "BACKUP" menu entry
 * that counts how often the backup is started. coretest::ExpectedBoxes scripts the message boxes
 * in the order they must appear, with the answers to give. A yes runs the backup entry. A no
 * brings an information box that stresses how important the backup is.
 */
#include "core/startup/backup_reminder.h"

#include "core/menu/menu_entries.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "../tables/expected_boxes.h"
#include "../tables/temp_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using coretest::ExpectedBox;
using kit::BoxKind;

// Question shown when UBA holds no date at all.
const QString kNever = QStringLiteral("O backup nunca foi feito, deseja fazer o backup dos dados ?");
const QString kMatters = QStringLiteral("É muito importante fazer o backup dos dados, o backup deve "
                                        "ser feito de preferência uma vez ao dia.");

// Each test runs in a temp folder with the created tables, where UBA starts with a single row
// whose date is empty.
class Verificauba : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The lambda captures this, so TearDown must clear the entry before the fixture is
        // destroyed.
        core::registerMenuEntry(u"BACKUP"_s, [this](const QStringList &) { ++backups; });
    }
    void TearDown() override { core::clearMenuEntries(); }
    // Writes the date into UBA's first row under a lock, commits it, then closes every table so
    // that VERIFICAUBA opens UBA afresh.
    void setLastBackup(const text::Date &d)
    {
        core::OPEN_FILES({"UBA"});
        dbf::WorkArea &uba = core::areaOf("UBA");
        uba.goTop();
        // ASSERT_TRUE only leaves this helper on failure, so the calling test still goes on.
        ASSERT_TRUE(uba.lock());
        core::setFieldDate(uba, "UBA_Data", d);
        uba.commit();
        uba.unlock();
        core::engine().closeAll();
    }

    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
    int backups = 0;
    // A fixed today makes every day difference in the cases exact.
    const text::Date today = text::Date::fromYmd(2026, 12, 14);
};

// An empty date counts as "never made": a yes starts the backup once, and a no only shows the
// information box.
TEST_F(Verificauba, NeverMadeOffersTheBackup)
{
    {
        coretest::ExpectedBoxes boxes{{BoxKind::NoYes, kNever, u"Confirme"_s, true}};
        core::VERIFICAUBA(today);
    }
    EXPECT_EQ(backups, 1);
    {
        coretest::ExpectedBoxes boxes{{BoxKind::NoYes, kNever, u"Confirme"_s, false},
                                      {BoxKind::Information, kMatters, QStringLiteral("Informação")}};
        core::VERIFICAUBA(today);
    }
    // The declined run leaves the counter at 1, so answering no never starts the backup.
    EXPECT_EQ(backups, 1);
    // VERIFICAUBA closes UBA again before it returns.
    EXPECT_FALSE(core::engine().isOpen("UBA"));
}

TEST_F(Verificauba, ByDays)
{
    struct Case {
        int daysAgo;
        bool asks;
    };
    // A backup up to one day old, or dated in the future (-3), is left alone. From two days on the
    // question appears, with the count in the text: 40 days ago gives "... a 40 dias atrás ...".
    const Case cases[] = {{0, false}, {1, false}, {-3, false}, {2, true}, {40, true}};
    for (const Case &c : cases) {
        setLastBackup(today - c.daysAgo);
        coretest::ExpectedBoxes boxes;
        if (c.asks)
            boxes << ExpectedBox{BoxKind::NoYes,
                                 QStringLiteral("O último backup foi feito a %1 dias atrás, deseja "
                                                "fazer o backup dos dados ?")
                                     .arg(c.daysAgo),
                                 u"Confirme"_s, false}
                  << ExpectedBox{BoxKind::Information, kMatters, QStringLiteral("Informação")};
        core::VERIFICAUBA(today);
        // Checks that the boxes scripted for this case were used up. The failure message names the
        // day count.
        EXPECT_TRUE(boxes.done()) << c.daysAgo;
    }
    // Every question was declined, so no case ever started the backup.
    EXPECT_EQ(backups, 0);
}

} // namespace
