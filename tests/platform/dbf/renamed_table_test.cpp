// An open that waits for a table's open lock while another table is renamed over its name (a
// restore swapping its files in) opens the table the name leads to once the lock comes, never the
// one set aside: rows written there would go where nobody reads them.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"ID", FieldType::Character, 4}};

std::string makeTable(const std::string &path, int rows)
{
    Engine e;
    EXPECT_TRUE(e.create(path, kFields));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    for (int i = 1; i <= rows; ++i)
        EXPECT_TRUE(e.current()->append());
    e.closeAll();
    return path;
}

} // namespace

TEST(RenamedTable, AnOpenThatWaitedOpensTheTableNowUnderTheName)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir.file("T.DBF"), 1);
    const std::string replacement = makeTable(dir.file("NOVA.DBF"), 3);
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        Engine holder;
        auto oldFile = holder.hold(path);
        auto newFile = holder.hold(replacement);
        ASSERT_TRUE(oldFile && newFile);

        Engine station;
        station.setLockTimeout(5000);
        auto opened = std::async(std::launch::async, [&] { return station.open(path, "T", mode); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // it waits for the old file
        ASSERT_EQ(std::rename(path.c_str(), dir.file("ANTIGA.DBF").c_str()), 0);
        ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
        oldFile.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the old file is free, the new one not
        newFile.reset();

        ASSERT_TRUE(opened.get());
        EXPECT_EQ(station.area("T")->recCount(), 3u);
        station.closeAll();
        // Back as before for the next mode.
        ASSERT_EQ(std::rename(path.c_str(), replacement.c_str()), 0);
        ASSERT_EQ(std::rename(dir.file("ANTIGA.DBF").c_str(), path.c_str()), 0);
    }
}
