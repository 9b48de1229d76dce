// An independent DBF reader (Perl's XBase) sees the same structure and rows as the engine.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace dbf;

namespace {

// Runs a shell command and returns everything it wrote to standard output; the exit status is not
// looked at, and an empty string comes back when popen fails.
std::string run(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Drops trailing blanks only. On an all-blank field, find_last_not_of gives npos, npos + 1 wraps
// to 0, and the whole string is erased, so a blank date compares as empty.
std::string rtrim(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

TEST(Interop, XBaseReadsOurRows)
{
    // The one-liner prints "1" only when the module loads; stderr is discarded, so a missing
    // module gives empty output and the test is skipped.
    if (run("perl -MXBase -e 'print 1' 2>/dev/null") != "1")
        GTEST_SKIP() << "Perl XBase module not installed";
    dbftest::TempDir dir;
    const std::string path = dir.file("INTER.DBF");
    Engine e;
    ASSERT_TRUE(e.create(path, {{"CODIGO", FieldType::Character, 10},
                                {"OBS", FieldType::Character, 300},
                                {"QUANT", FieldType::Numeric, 10, 3},
                                {"DATA", FieldType::Date, 8}}));
    ASSERT_TRUE(e.open(path, "I", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    // The rows cover accented bytes, a value filling all 300 bytes of OBS, a blank date, leading
    // blanks in a key, and a deleted row.
    struct Row {
        const char *cod;
        std::string obs;
        double quant;
        const char *data;
        bool del;
    } rows[] = {
        {"0001", "A\xC7\xC3O e PRE\xC7O", 1.5, "20240131", false},
        {"0002", std::string(299, 'x') + "y", -12.3456, "        ", true},
        {"  0003", "", 0, "19991231", false},
        {"0004", "fim", 123456.789, "20000229", false},
    };
    for (const Row &r : rows) {
        ASSERT_TRUE(t.append());
        t.setString("CODIGO", r.cod);
        t.setString("OBS", r.obs);
        t.setNumber("QUANT", r.quant);
        t.setDate("DATA", r.data);
        if (r.del)
            t.deleteRecord();
    }
    // Everything is written and closed before Perl reads the file.
    e.closeAll();

    std::string got = run("perl " TAVRELO_TEST_SOURCE_DIR "/interop/dbf_rows.pl " + path);
    ASSERT_TRUE(e.open(path, "I", OpenMode::Shared));
    WorkArea &r = *e.current();
    std::ostringstream want;
    // The expected header lists each field as name:type:width:decimals, in creation order.
    want << "fields:CODIGO:C:10:0 OBS:C:300:0 QUANT:N:10:3 DATA:D:8:0\n";
    for (uint32_t n = 1; n <= r.recCount(); ++n) {
        r.goTo(n);
        // QUANT is compared as the text stored in the row, trimmed on both sides, not as a
        // reformatted double.
        std::string quant = rtrim(r.getString("QUANT"));
        quant.erase(0, quant.find_first_not_of(' '));
        std::string date = r.getDate("DATA");
        want << n << "|" << (r.deleted() ? 1 : 0) << "|" << rtrim(r.getString("CODIGO")) << "|"
             << rtrim(r.getString("OBS")) << "|" << quant << "|" << rtrim(date) << "\n";
    }
    EXPECT_EQ(got, want.str());
}

// An index written by another program carries no mark of its 8-byte keys' type: the key
// expression tells the engine whether they are numbers or dates.
TEST(Interop, UnmarkedNumberAndDateTagsOfAnotherWriterOpen)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("OUTRO.DBF");
    {
        Engine e;
        ASSERT_TRUE(e.create(path, {{"QUANT", FieldType::Numeric, 10, 2}, {"DATA", FieldType::Date, 8}},
                             {{"OUT001", "QUANT", "", false}, {"OUT002", "DATA", "", false}}));
        ASSERT_TRUE(e.open(path, "O", OpenMode::Exclusive));
        WorkArea &t = *e.current();
        const std::pair<double, const char *> rows[] = {{30, "20200103"}, {-5.5, "20191231"}, {12, "20200102"}};
        for (const auto &[q, d] : rows) {
            ASSERT_TRUE(t.append());
            t.setNumber("QUANT", q);
            t.setDate("DATA", d);
        }
        e.closeAll();
    }
    // Wipe our own type marks (bytes 16-18 of each tag header), as another writer leaves them.
    const std::string cdx = dir.file("OUTRO.CDX");
    FILE *f = std::fopen(cdx.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // Three tag headers are assumed at multiples of 1536 bytes; three zero bytes go at offset 16
    // of each.
    for (long header : {1536L, 1536L * 2, 1536L * 3}) {
        const char zeros[3] = {0, 0, 0};
        std::fseek(f, header + 16, SEEK_SET);
        std::fwrite(zeros, 1, 3, f);
    }
    std::fclose(f);

    Engine e;
    ASSERT_TRUE(e.open(path, "O", OpenMode::Shared));
    WorkArea &t = *e.current();
    // Order 1 is OUT001 over QUANT. Read as numbers, ascending 30, -5.5, 12 puts -5.5 first, so
    // goTop checks that the keys are taken as numbers.
    t.setOrder(1);
    t.goTop();
    EXPECT_DOUBLE_EQ(t.getNumber("QUANT"), -5.5);
    EXPECT_TRUE(t.seek(12.0));
    EXPECT_EQ(t.getDate("DATA"), "20200102");
    // Order 2 is OUT002 over DATA, sought with date text; 20200103 is the row whose QUANT is 30.
    t.setOrder(2);
    EXPECT_TRUE(t.seek("20200103"));
    EXPECT_DOUBLE_EQ(t.getNumber("QUANT"), 30);
}
