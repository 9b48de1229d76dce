// dbf::RowLock: the row stays locked against another open of the table exactly as long as a guard
// holds it; the row written under it goes out when it lets go.
#include "platform/dbf/engine.h"
#include "platform/dbf/row_lock.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

using namespace dbf;

namespace {

class RowLockTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        path_ = dir_.file("ROWS.DBF");
        {
            Engine e;
            ASSERT_TRUE(e.create(path_, {{"ID", FieldType::Character, 4}}, {}));
            ASSERT_TRUE(e.open(path_, "T", OpenMode::Exclusive));
            for (const char *id : {"A", "B"}) {
                ASSERT_TRUE(e.current()->append());
                e.current()->setString("ID", id);
            }
        }
        for (Engine *e : {&mine_, &other_}) {
            e->setLockTimeout(50);
            ASSERT_TRUE(e->open(path_, "T", OpenMode::Shared));
        }
        mine_.current()->goTo(1);
        other_.current()->goTo(1);
    }
    WorkArea &mine() { return *mine_.current(); }
    // Whether another open of the table can lock row 1 now (it lets go at once).
    bool freeElsewhere()
    {
        WorkArea &o = *other_.current();
        o.goTo(1);
        const bool had = o.lock();
        o.unlock();
        return had;
    }

    dbftest::TempDir dir_;
    std::string path_;
    Engine mine_, other_;
};

TEST_F(RowLockTest, HoldsTheRowForItsScope)
{
    {
        RowLock row(mine());
        ASSERT_TRUE(row.held());
        EXPECT_FALSE(freeElsewhere());
    }
    EXPECT_TRUE(freeElsewhere());
    {
        RowLock row(mine());
        row.unlock();
        EXPECT_FALSE(row.held());
        EXPECT_TRUE(freeElsewhere());
    }
}

TEST_F(RowLockTest, ARowHeldElsewhereIsNotHad)
{
    WorkArea &o = *other_.current();
    ASSERT_TRUE(o.lock());
    RowLock row(mine());
    EXPECT_FALSE(row.held());
    EXPECT_FALSE(row);
}

TEST_F(RowLockTest, MovedAndReleasedLocksStayHeld)
{
    RowLock outer;
    {
        RowLock row(mine());
        outer = std::move(row);
        EXPECT_FALSE(row.held());
    }
    EXPECT_FALSE(freeElsewhere()); // the guard it moved to still holds it
    outer.unlock();
    EXPECT_TRUE(freeElsewhere());

    WorkArea *handed = nullptr;
    {
        RowLock row(mine());
        handed = row.release();
    }
    EXPECT_EQ(handed, &mine());
    EXPECT_FALSE(freeElsewhere());
    mine().unlock();
    EXPECT_TRUE(freeElsewhere());
}

TEST_F(RowLockTest, AnAppendedRowIsWrittenWhenItsLockEnds)
{
    {
        RowLock row = RowLock::appended(mine());
        ASSERT_TRUE(row.held());
        EXPECT_EQ(mine().recNo(), 3u);
        mine().setString("ID", "C");
    }
    WorkArea &o = *other_.current();
    o.goTo(3);
    ASSERT_FALSE(o.eof());
    EXPECT_EQ(o.getString("ID"), "C   ");
    EXPECT_TRUE(o.lock());
}

} // namespace
