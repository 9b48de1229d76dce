// DBF files: the header as other readers expect it, values as stored, damaged files.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

using namespace dbf;

namespace {

std::vector<unsigned char> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const std::string &path, const std::vector<unsigned char> &b)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

const std::vector<FieldSpec> kFields = {
    {"CODIGO", FieldType::Character, 6},
    {"OBS", FieldType::Character, 300},
    {"VALOR", FieldType::Numeric, 8, 2},
    {"DATA", FieldType::Date, 8},
};

} // namespace

TEST(DbfFile, HeaderLayout)
{
    dbftest::TempDir dir;
    Engine e;
    ASSERT_TRUE(e.create(dir.file("T.DBF"), kFields));
    EXPECT_FALSE(e.create(dir.file("T.DBF"), kFields)); // never overwrites
    EXPECT_FALSE(e.create(dir.file("t.dbf"), kFields)); // in any letter case
    auto b = bytesOf(dir.file("T.DBF"));
    // The header is a 32-byte fixed part, one 32-byte descriptor for each of the four fields and a
    // 0x0D terminator, so 161 bytes. An empty table adds only the trailing 0x1A byte, for 162.
    const size_t headerLen = 32 + 4 * 32 + 1;
    ASSERT_EQ(b.size(), headerLen + 1);
    EXPECT_EQ(b[0], 0x03);  // dBASE III without memo
    EXPECT_EQ(b[29], 0x03); // code page 1252
    // Bytes 8-9 and 10-11 are little-endian 16-bit values. The record length is one deletion-flag
    // byte plus the field widths: 1 + 6 + 300 + 8 + 8 = 323.
    EXPECT_EQ(b[8] | b[9] << 8, int(headerLen));
    EXPECT_EQ(b[10] | b[11] << 8, 1 + 6 + 300 + 8 + 8);
    EXPECT_EQ(b[headerLen - 1], 0x0D);
    EXPECT_EQ(b[headerLen], 0x1A);
    // the wide character field: low byte in the length, high byte in the decimals
    const unsigned char *obs = &b[32 + 32];
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(obs), 3), "OBS");
    EXPECT_EQ(obs[11], 'C');
    // OBS is the second descriptor, at 32 + 32. Its width 300 is 0x012C, so 44 goes in the length
    // byte at offset 16 and 1 in the decimals byte at offset 17.
    EXPECT_EQ(obs[16], 44);
    EXPECT_EQ(obs[17], 1);
    // VALOR is the third descriptor, at 32 + 64.
    EXPECT_EQ(b[32 + 64 + 16], 8); // VALOR width 8, 2 decimals
    EXPECT_EQ(b[32 + 64 + 17], 2);
    EXPECT_EQ(b[28], 0x00); // no index

    // With tags the header says that a structural index goes with the table.
    ASSERT_TRUE(e.create(dir.file("I.DBF"), kFields, {{"I001", "CODIGO", "", false}}));
    // Byte 28 follows the tag list. It is set when create is given tags, set by createIndex with
    // tags, and cleared again by createIndex with an empty list.
    EXPECT_EQ(bytesOf(dir.file("I.DBF"))[28], 0x01);
    e.createIndex(dir.file("T.DBF"), {{"T001", "CODIGO", "", false}});
    EXPECT_EQ(bytesOf(dir.file("T.DBF"))[28], 0x01);
    e.createIndex(dir.file("T.DBF"), {});
    EXPECT_EQ(bytesOf(dir.file("T.DBF"))[28], 0x00);
}

TEST(DbfFile, ValuesAsStored)
{
    dbftest::TempDir dir;
    Engine e;
    ASSERT_TRUE(e.create(dir.file("T.DBF"), kFields));
    // Both the path and the alias are matched without regard to case: opened as "t.dbf", found by
    // area("t").
    ASSERT_TRUE(e.open(dir.file("t.dbf"), "T", OpenMode::Exclusive)); // any letter case
    WorkArea &t = *e.area("t");
    EXPECT_EQ(t.fieldCount(), 4);
    EXPECT_EQ(t.field(1).width, 300);
    struct Case {
        double in;
        const char *stored;
    } cases[] = {
        {1.005, "    1.01"},  {-2.675, "   -2.68"},   {2.5, "    2.50"},      {0.0, "    0.00"},
        {-0.001, "    0.00"}, {99999.99, "99999.99"}, {-9999.99, "-9999.99"}, {1e-9, "    0.00"},
    };
    // VALOR is width 8 with 2 decimals. 1.005 and -2.675 lie just below their halves as doubles,
    // yet are stored rounded away from zero. -0.001 rounds to zero and is stored without a minus
    // sign.
    for (const Case &c : cases) {
        ASSERT_TRUE(t.append());
        // CODIGO is 6 wide, so "ABCDEFGHIJ" keeps "ABCDEF".
        t.setString("codigo", "ABCDEFGHIJ"); // longer than the field: its first bytes
        t.setNumber("VALOR", c.in);
        t.setDate("DATA", "20240229");
        // Each row is committed before its stored text is read back.
        t.commit();
        EXPECT_EQ(t.getString("VALOR"), c.stored) << c.in;
        EXPECT_EQ(t.getString("CODIGO"), "ABCDEF");
        EXPECT_EQ(t.getDate("data"), "20240229");
    }
    // numbers that do not fit are refused, never written as stars
    for (double wide : {100000.0, -10000.0, 1e300, 123456789.0})
        EXPECT_THROW(t.setNumber("VALOR", wide), Error) << wide;
    EXPECT_THROW(t.setDate("DATA", "20241301"), Error);
    EXPECT_THROW(t.setString("NOPE", "x"), Error);
    // A blank date is accepted and reads back as eight blanks.
    t.setDate("DATA", "        ");
    EXPECT_EQ(t.getDate("DATA"), "        ");
    // This change to the eighth row is not committed. The reopen below finds it kept, so close
    // carries it to the file.
    t.setString("OBS", std::string(300, 'x'));
    e.close("T");

    ASSERT_TRUE(e.open(dir.file("T.DBF"), "T", OpenMode::Shared));
    WorkArea &r = *e.current();
    EXPECT_EQ(r.recCount(), 8u);
    r.goBottom();
    EXPECT_EQ(r.getString("OBS"), std::string(300, 'x'));
    // The eighth row's 1e-9 was stored as 0.00.
    EXPECT_DOUBLE_EQ(r.getNumber("VALOR"), 0.0);
    r.goTo(2);
    EXPECT_DOUBLE_EQ(r.getNumber("VALOR"), -2.68);
    // Skipping past the end leaves the area at EOF on record recCount + 1 = 9. Reads there give
    // blank values, and writes throw.
    r.skip(100);
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.recNo(), 9u);
    EXPECT_EQ(r.getString("CODIGO"), "      ");
    EXPECT_EQ(r.getNumber("VALOR"), 0.0);
    EXPECT_EQ(r.getDate("DATA"), "        ");
    EXPECT_THROW(r.setString("CODIGO", "x"), Error); // no row at EOF

    auto b = bytesOf(dir.file("T.DBF"));
    // 161 header bytes + 8 rows of 323 + the 0x1A byte. Byte 4 is the low byte of the row count.
    EXPECT_EQ(b.size(), 32 + 4 * 32 + 1 + 8 * 323 + 1);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(b[4], 8);
}

TEST(DbfFile, DeletedRowsAreHidden)
{
    dbftest::TempDir dir;
    Engine e;
    ASSERT_TRUE(e.create(dir.file("T.DBF"), kFields));
    ASSERT_TRUE(e.open(dir.file("T.DBF"), "T", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(t.append());
        // VALOR holds the row number, so the values left after pack show which rows survived.
        t.setNumber("VALOR", i);
    }
    for (uint32_t r : {1u, 3u, 5u}) {
        t.goTo(r);
        t.deleteRecord();
    }
    // With rows 1, 3 and 5 deleted, the moves visit only 2 and 4. skip(-1) from the first visible
    // row sets bof but stays on row 2.
    t.goTop();
    EXPECT_EQ(t.recNo(), 2u);
    t.skip();
    EXPECT_EQ(t.recNo(), 4u);
    t.skip();
    EXPECT_TRUE(t.eof());
    t.goBottom();
    EXPECT_EQ(t.recNo(), 4u);
    t.skip(-1);
    EXPECT_EQ(t.recNo(), 2u);
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 2u);
    // keyCount counts only rows not deleted; recCount counts every physical row.
    EXPECT_EQ(t.keyCount(), 2u);
    EXPECT_EQ(t.recCount(), 5u);
    t.goTo(3);
    EXPECT_TRUE(t.deleted());
    t.recall();
    t.goTop();
    EXPECT_EQ(t.keyCount(), 3u);
    // pack drops the deleted rows 1 and 5, leaving three rows with values 2, 3, 4 in their old
    // order.
    t.pack();
    EXPECT_EQ(t.recCount(), 3u);
    std::vector<double> left;
    for (t.goTop(); !t.eof(); t.skip())
        left.push_back(t.getNumber("VALOR"));
    EXPECT_EQ(left, (std::vector<double>{2, 3, 4}));
    // After zap the table is empty, and eof and bof hold together.
    t.zap();
    EXPECT_EQ(t.recCount(), 0u);
    EXPECT_TRUE(t.eof() && t.bof());
}

TEST(DbfFile, DamagedFilesAreErrorsNamingTheFile)
{
    dbftest::TempDir dir;
    {
        Engine e;
        ASSERT_TRUE(e.create(dir.file("GOOD.DBF"), kFields));
        ASSERT_TRUE(e.open(dir.file("GOOD.DBF"), "G", OpenMode::Exclusive));
        // Exclusive appends stay in memory until commit. The test relies on the Engine leaving
        // this block to write the three rows before they are read below, giving 161 + 3 * 323 + 1
        // = 1131 bytes.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(e.current()->append());
    }
    const auto good = bytesOf(dir.file("GOOD.DBF"));
    struct Damage {
        const char *name;
        void (*apply)(std::vector<unsigned char> &);
    } damages[] = {
        {"truncated header", [](std::vector<unsigned char> &b) { b.resize(40); }},
        {"empty file", [](std::vector<unsigned char> &b) { b.clear(); }},
        {"header length beyond file",
         [](std::vector<unsigned char> &b) {
             // A header length of 65535 runs far past the 1131-byte file.
             b[8] = 0xFF;
             b[9] = 0xFF;
         }},
        {"header length too short",
         [](std::vector<unsigned char> &b) {
             // 40 bytes cannot hold the 32-byte fixed part and the four descriptors.
             b[8] = 40;
             b[9] = 0;
         }},
        {"no terminator", [](std::vector<unsigned char> &b) { b[32 + 4 * 32] = 'X'; }},
        {"fields beyond the record",
         [](std::vector<unsigned char> &b) {
             // A record length of 5 is smaller than the 323 the fields need.
             b[10] = 5;
             b[11] = 0;
         }},
        {"record count beyond file",
         [](std::vector<unsigned char> &b) {
             // The row count becomes 0x2710, far more rows than the bytes after the header hold.
             b[4] = 0x10;
             b[5] = 0x27;
         }},
        {"unknown field type", [](std::vector<unsigned char> &b) { b[32 + 11] = 'Q'; }},
        {"date field of width 3", [](std::vector<unsigned char> &b) { b[32 + 96 + 16] = 3; }},
        {"rows cut off", [](std::vector<unsigned char> &b) { b.resize(b.size() - 100); }},
    };
    for (const Damage &d : damages) {
        // Each damage is applied to a fresh copy of the good bytes. writeBytes truncates, so
        // nothing is left over from a longer earlier case.
        std::vector<unsigned char> b = good;
        d.apply(b);
        std::string path = dir.file("BAD.DBF");
        writeBytes(path, b);
        Engine e;
        try {
            // Any return from open, true or false, is a failure here. Only an Error of kind
            // Damaged whose message names BAD.DBF passes.
            static_cast<void>(e.open(path, "B", OpenMode::Shared));
            ADD_FAILURE() << d.name << ": opened";
        } catch (const Error &err) {
            EXPECT_NE(std::string(err.what()).find("BAD.DBF"), std::string::npos) << d.name << ": " << err.what();
            EXPECT_EQ(err.kind(), ErrorKind::Damaged) << d.name;
        }
    }
    Engine e;
    try {
        // A file that does not exist is reported as NotFound, not Damaged.
        static_cast<void>(e.open(dir.file("MISSING.DBF"), "M", OpenMode::Shared));
        ADD_FAILURE() << "a missing table opened";
    } catch (const Error &err) {
        EXPECT_EQ(err.kind(), ErrorKind::NotFound);
    }

    // random damage to the header and first rows: an error or a table, never a crash
    std::mt19937 rng(42);
    // The fixed seed makes the 300 rounds the same on every run.
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned char> b = good;
        // One to four random bytes are overwritten within the first 200 bytes, or the whole file
        // if shorter.
        for (int k = 1 + int(rng() % 4); k > 0; --k)
            b[rng() % std::min<size_t>(b.size(), 200)] = static_cast<unsigned char>(rng());
        // One round in four also truncates the file to a random length below its size.
        if (rng() % 4 == 0)
            b.resize(rng() % b.size());
        std::string path = dir.file("FUZZ.DBF");
        writeBytes(path, b);
        Engine f;
        try {
            // A table that opens is walked and every field read. Error exceptions are swallowed,
            // so only a crash or another exception type fails the round.
            if (!f.open(path, "F", OpenMode::Exclusive))
                continue;
            WorkArea &t = *f.current();
            for (t.goTop(); !t.eof(); t.skip()) {
                for (int i = 0; i < t.fieldCount(); ++i) {
                    if (t.field(i).type == FieldType::Numeric)
                        t.getNumber(i);
                    else
                        t.getString(i);
                }
            }
        } catch (const Error &) {
        }
    }
}

TEST(DbfFile, IndexEntriesBeyondTheRowsArePassedOver)
{
    // a table whose header count fell behind its index (a program stopped before its commit)
    dbftest::TempDir dir;
    const std::string path = dir.file("CUT.DBF");
    {
        Engine e;
        ASSERT_TRUE(e.create(path, kFields, {{"BYCOD", "CODIGO", "", false}}));
        ASSERT_TRUE(e.open(path, "C", OpenMode::Exclusive));
        // The codes are appended out of order, so physical rows 1, 2, 3 hold B, A, C, and key
        // order is A, B, C.
        for (const char *cod : {"B", "A", "C"}) {
            ASSERT_TRUE(e.current()->append());
            e.current()->setString("CODIGO", cod);
        }
    }
    auto b = bytesOf(path);
    // A count of 2 hides row 3 ("C") while the index still holds its entry.
    b[4] = 2; // the header forgets the last row
    writeBytes(path, b);
    Engine e;
    ASSERT_TRUE(e.open(path, "C", OpenMode::Shared));
    WorkArea &t = *e.current();
    // Order 1 walks the BYCOD tag. The entry for row 3 is passed over, so the walk gives "AB",
    // seek("C") fails and keyCount is 2.
    t.setOrder(1);
    std::string seen;
    for (t.goTop(); !t.eof(); t.skip())
        seen += t.getString("CODIGO")[0];
    EXPECT_EQ(seen, "AB");
    EXPECT_FALSE(t.seek("C"));
    EXPECT_EQ(t.keyCount(), 2u);
}

// Rows appended to a table held exclusive stay in memory until commit (one write), and every
// read sees them meanwhile.
TEST(DbfFile, ExclusiveAppendsGoOutAtCommit)
{
    dbftest::TempDir dir;
    Engine e;
    const std::string path = dir.file("X.DBF");
    ASSERT_TRUE(e.create(path, kFields, {{"COD", "CODIGO", "", false}}));
    // The size of the table with no rows, used to show that appends write nothing before commit.
    const size_t empty = bytesOf(path).size();
    ASSERT_TRUE(e.open(path, "X", OpenMode::Exclusive));
    WorkArea &t = *e.area("X");
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_TRUE(t.append());
        t.setString("CODIGO", std::to_string(100000 + i));
        t.setNumber("VALOR", i);
    }
    // Moving off row 1000 stores its values in memory as well.
    t.goTo(1); // the last row's values are written into memory too
    EXPECT_EQ(bytesOf(path).size(), empty) << "nothing written before the commit";
    EXPECT_EQ(t.recCount(), 1000u);
    t.goTo(500);
    EXPECT_EQ(t.getNumber("VALOR"), 500);
    t.setOrder(1);
    // The tag already holds the uncommitted rows: "101000" is found on row 1000.
    EXPECT_TRUE(t.seek("101000"));
    EXPECT_EQ(t.recNo(), 1000u);
    t.commit();
    // After commit the file is 161 + 1000 * 323 + 1 = 323162 bytes. Bytes 4-5 hold 1000 (0x03E8).
    const size_t headerLen = 32 + 4 * 32 + 1, recLen = 1 + 6 + 300 + 8 + 8;
    auto b = bytesOf(path);
    ASSERT_EQ(b.size(), headerLen + 1000 * recLen + 1);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(b[4] | b[5] << 8, 1000);
    e.close("X");
    ASSERT_TRUE(e.open(path, "X", OpenMode::Shared));
    e.area("X")->goTo(1000);
    EXPECT_EQ(e.area("X")->getString("CODIGO"), "101000");
}

// A table larger than what a walk keeps mapped: rows read after the mapped pages were let go, and
// a row changed meanwhile by another open, read right.
TEST(DbfFile, LongWalksReadEveryRowAfterTheMappedPagesAreLetGo)
{
    dbftest::TempDir dir;
    Engine e;
    const std::string path = dir.file("L.DBF");
    ASSERT_TRUE(e.create(path, kFields));
    // 70000 rows of 323 bytes is 22,610,000 bytes of rows.
    const int rows = 70000; // about 22 MB
    ASSERT_TRUE(e.open(path, "L", OpenMode::Exclusive));
    WorkArea &w = *e.area("L");
    for (int i = 1; i <= rows; ++i) {
        ASSERT_TRUE(w.append());
        w.setString("CODIGO", std::to_string(100000 + i));
    }
    // close puts the exclusive appends on disk before the shared opens.
    e.close("L");

    ASSERT_TRUE(e.open(path, "R", OpenMode::Shared));
    Engine other;
    // A second Engine on the same file stands for another program changing rows while the first
    // one walks.
    ASSERT_TRUE(other.open(path, "W", OpenMode::Shared));
    WorkArea &r = *e.area("R"), &wr = *other.area("W");
    // Each pass checks that row n holds 100000 + n. The other open then changes row 5 under a lock
    // and commits, and the walk's open must read the new value. The row is then put back, so the
    // next pass sees the original sequence.
    for (int pass = 0; pass < 2; ++pass) {
        int n = 0;
        for (r.goTop(); !r.eof(); r.skip()) {
            ++n;
            ASSERT_EQ(r.getString("CODIGO"), std::to_string(100000 + n)) << "pass " << pass;
        }
        EXPECT_EQ(n, rows);
        wr.goTo(5); // changed behind the walk's back, in pages let go since
        ASSERT_TRUE(wr.lock());
        wr.setString("CODIGO", "ZZZZZZ");
        wr.commit();
        wr.unlock();
        r.goTo(5);
        EXPECT_EQ(r.getString("CODIGO"), "ZZZZZZ");
        ASSERT_TRUE(wr.lock());
        wr.setString("CODIGO", "100005");
        wr.commit();
        wr.unlock();
    }
    // Jumps to the end, start, middle and neighbours read the right rows out of order.
    for (int recno : {rows, 1, rows / 2, 3, rows - 1}) {
        r.goTo(uint32_t(recno));
        EXPECT_EQ(r.getString("CODIGO"), std::to_string(100000 + recno));
    }
}
