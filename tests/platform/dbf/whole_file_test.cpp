// Files written whole: the target holds every byte given or is as it was, whatever write fails
// (the engine's write-failure seam at every N, once and with the disk staying full), with no
// temporary file left beside it; a file replaced is replaced at once and keeps its permissions.
#include "platform/dbf/error.h"
#include "platform/dbf/whole_file.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/support/write_sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace dbf;

namespace fs = std::filesystem;

namespace {

void put(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

unsigned permissionsOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Bytes unlike each other at every position, in pieces of many sizes: small ones gathered into
// blocks and pieces larger than a block.
std::string contents(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i * 131 + i / 251);
    return s;
}

void writeInPieces(const std::string &target, const std::string &bytes)
{
    WholeFileWriter file(target);
    const size_t sizes[] = {1, 7, 4096, 70000, 13, 65536, 300};
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        const size_t n = std::min(sizes[k % std::size(sizes)], bytes.size() - at);
        file.write(bytes.data() + at, n);
        at += n;
    }
    EXPECT_EQ(file.written(), bytes.size());
    file.commit();
}

} // namespace

TEST(WholeFile, HoldsEveryPieceAndKeepsTheReplacedFilesPermissions)
{
    dbftest::TempDir dir;
    const std::string target = dir.file("relatorio.txt");
    const std::string bytes = contents(400000);
    writeInPieces(target, bytes);
    EXPECT_EQ(sweep::bytesOf(target), bytes);
    EXPECT_EQ(sweep::leftovers(dir.path()), std::vector<std::string>());

    // A file replaced: a reader that holds the old one (here a second name) still reads it whole,
    // and the new one may be read by whom the old one could.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_hard_link(target, dir.file("lido.txt"));
    writeWholeFile(target, "novo");
    EXPECT_EQ(sweep::bytesOf(target), "novo");
    EXPECT_EQ(sweep::bytesOf(dir.file("lido.txt")), bytes);
    EXPECT_EQ(permissionsOf(target), 0640u);
}

TEST(WholeFile, FailuresNameTheTargetAndLeaveNothing)
{
    dbftest::TempDir dir;
    put(dir.file("config.ini"), "antigo");
    struct Case {
        const char *name;
        std::string target;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"a folder that does not exist", dir.file("nao/existe/config.ini"), ErrorKind::NotFound},
        {"a folder in the target's place", dir.path(), ErrorKind::ReadWrite},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeWholeFile(c.target, "novo");
            ADD_FAILURE() << "written";
        } catch (const Error &e) {
            EXPECT_EQ(e.file(), c.target);
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
        EXPECT_EQ(sweep::bytesOf(dir.file("config.ini")), "antigo");
        EXPECT_EQ(sweep::leftovers(dir.path()), std::vector<std::string>());
    }
    // A writer dropped before its end takes its temporary file with it.
    {
        WholeFileWriter file(dir.file("config.ini"));
        file.write(contents(200000));
    }
    EXPECT_EQ(sweep::bytesOf(dir.file("config.ini")), "antigo");
    EXPECT_EQ(sweep::leftovers(dir.path()), std::vector<std::string>());
}

// Every write, flush and rename of a whole-file write, of a file written in pieces and of one
// another library wrote and that is put in place, failing as on a full disk: the target is as it
// was, or holds every byte, and nothing else is left.
TEST(WholeFile, AFullDiskAtEveryWrite)
{
    dbftest::TempDir dir;
    const std::string target = dir.file("Error.log");
    const std::string written = dir.file("Error.log.zip-tmp");
    const std::string bytes = contents(300000);
    struct Way {
        const char *name;
        void (*write)(const std::string &target, const std::string &written, const std::string &bytes);
    };
    const Way ways[] = {
        {"in pieces", [](const std::string &t, const std::string &, const std::string &b) { writeInPieces(t, b); }},
        {"at once", [](const std::string &t, const std::string &, const std::string &b) { writeWholeFile(t, b); }},
        {"put in place",
         [](const std::string &t, const std::string &w, const std::string &b) {
             put(w, b);
             placeWholeFile(w, t);
         }},
    };
    for (const Way &way : ways)
        for (const bool stayFull : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (stayFull ? ", the disk stays full" : ", one write fails"));
            put(target, "o relatório anterior");
            int refused = 0;
            for (uint64_t n = 1;; ++n) {
                bool failed = false;
                {
                    sweep::Armed armed(n, stayFull);
                    try {
                        way.write(target, written, bytes);
                    } catch (const Error &e) {
                        failed = true;
                        EXPECT_EQ(e.file(), target);
                        EXPECT_EQ(e.kind(), ErrorKind::DiskFull);
                    }
                }
                if (!failed) {
                    EXPECT_EQ(sweep::bytesOf(target), bytes);
                    break;
                }
                ++refused;
                EXPECT_EQ(sweep::bytesOf(target), "o relatório anterior") << "N = " << n;
                EXPECT_FALSE(fs::exists(written)) << "N = " << n;
                EXPECT_EQ(sweep::leftovers(dir.path()), std::vector<std::string>()) << "N = " << n;
                if (HasFailure() || n > 100)
                    return;
            }
            EXPECT_GE(refused, 2); // the making or the writes, the flush, the rename
        }
}
