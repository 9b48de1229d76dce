// The write-failure sweep: an operation run once for every N, with the N-th write of the engine's
// files failing as on a full disk (dbf::testing::failNthWrite), until it completes without
// reaching N. At every N it must either complete or refuse, and a refusal must leave the folder as
// it was:
//   - every file byte for byte as before, except the journals (TVJ*.JNL): the process keeps an
//     emptied one for its next unit, or none;
//   - no journal that still holds work (one whose header was not wiped) and no temporary file
//     (*.tmp: a journal being made, an index build, a table being created);
// and the refusal's text must be the box's: the disk full, naming a table (*.DBF), never the
// journal, an index or a temporary file (an operation that builds an index may allow the index:
// names = namesATableOrIndex). A signal or an abort ends the test program.
//     sweep::Counts c = sweep::run(folder, stayFull, [&]() -> std::optional<std::string> { ... });
// The operation returns nothing when it completed, or the text it answered with.
#pragma once

#include "platform/dbf/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sweep {

inline bool isJournal(const std::string &name)
{
    return name.size() == 15 && name.compare(0, 3, "TVJ") == 0 && name.compare(11, 4, ".JNL") == 0;
}

inline std::string bytesOf(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the folder (and of its sub-folders) and its bytes, the journals left out.
inline std::map<std::string, std::string> folderBytes(const std::string &folder)
{
    std::map<std::string, std::string> out;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && !isJournal(e.path().filename().string()))
            out[std::filesystem::relative(e.path(), folder).string()] = bytesOf(e.path());
    return out;
}

// What must not stay in the folder: a temporary file, or a journal still holding work.
inline std::vector<std::string> leftovers(const std::string &folder)
{
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            out.push_back(name);
        else if (isJournal(name) && bytesOf(e.path()).compare(0, 5, "TVJNL") == 0)
            out.push_back(name + " (holding work)");
    }
    return out;
}

// The file a refusal's text names as the full disk's box does, or nothing.
inline std::optional<std::string> fullDiskNames(const std::string &text)
{
    const std::string cause = "Não há espaço no disco para gravar o arquivo (";
    const size_t at = text.find(cause);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t close = text.find(')', at);
    return text.substr(at + cause.size(), close - at - cause.size());
}

inline bool endsIn(const std::string &name, const char *end)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, end) == 0 && name.find("TVJ") == std::string::npos;
}

// Whether a refusal's text is the full disk's box naming a table.
inline bool namesATableOnly(const std::string &text)
{
    const std::optional<std::string> name = fullDiskNames(text);
    return name && endsIn(*name, ".DBF");
}

// The same, or naming an index.
inline bool namesATableOrIndex(const std::string &text)
{
    const std::optional<std::string> name = fullDiskNames(text);
    return name && (endsIn(*name, ".DBF") || endsIn(*name, ".CDX"));
}

struct Counts {
    int runs = 0;    // the values of N tried
    int refused = 0; // runs answered with the box
};

// Disarms the seam however the scope is left.
struct Armed {
    Armed(uint64_t n, bool stayFull) { dbf::testing::failNthWrite(n, stayFull); }
    ~Armed() { dbf::testing::failNthWrite(0); }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

// Runs op with the N-th write failing, N = 1, 2, ..., until it completes without reaching N
// (stayFull: every later write that takes more room fails too). Stops at 2000 runs.
template <class Op>
Counts run(const std::string &folder, bool stayFull, Op op, bool (*names)(const std::string &) = namesATableOnly)
{
    Counts c;
    for (uint64_t n = 1; n <= 2000; ++n) {
        const std::map<std::string, std::string> before = folderBytes(folder);
        std::optional<std::string> refusal;
        uint64_t writes = 0;
        {
            Armed armed(n, stayFull);
            refusal = op();
            writes = dbf::testing::writesCounted();
        }
        ++c.runs;
        if (!refusal) {
            EXPECT_LT(writes, n) << "completed although write " << n << " failed";
            return c;
        }
        ++c.refused;
        EXPECT_GE(writes, n) << "refused at N = " << n << " without a failed write: " << *refusal;
        EXPECT_TRUE(names(*refusal)) << "N = " << n << ": " << *refusal;
        const std::map<std::string, std::string> after = folderBytes(folder);
        for (const auto &[name, bytes] : before) {
            auto it = after.find(name);
            EXPECT_TRUE(it != after.end() && it->second == bytes) << "N = " << n << ": " << name << " changed";
        }
        for (const auto &[name, bytes] : after)
            EXPECT_TRUE(before.count(name)) << "N = " << n << ": " << name << " appeared";
        for (const std::string &left : leftovers(folder))
            ADD_FAILURE() << "N = " << n << ": " << left << " left in the folder";
        if (::testing::Test::HasFailure())
            return c;
    }
    ADD_FAILURE() << "the operation never completed";
    return c;
}

} // namespace sweep
