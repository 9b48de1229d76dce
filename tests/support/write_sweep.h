// The write-failure sweep: an operation run once for every N, with the N-th write of the engine's
// files failing as on a full disk (dbf::testing::failNthWrite), until it completes without
// reaching N. At every N it must either complete or refuse, and a refusal must leave the folder as
// it was:
//   - every file byte for byte as before, except the journals (TVJ*.JNL): the process keeps an
//     emptied one for its next unit, or none;
//   - no journal that still holds work (one whose header was not wiped) and no temporary file
//     (*.tmp: a journal being made, an index build, a table being created);
// and the refusal's text must be the box's: the disk full, naming the file whose write failed as
// the user is told of it (namesFailedFile). A signal or an abort ends the test program.
//     sweep::Counts c = sweep::run(folder, stayFull, [&]() -> std::optional<std::string> { ... });
// The operation returns nothing when it completed, or the text it answered with.
#pragma once

#include "platform/dbf/file_io.h"

#include <gtest/gtest.h>

#include <cctype>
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

// Whether a refusal's text is the full disk's box.
inline bool tellsDiskFull(const std::string &text)
{
    return text.find("Não há espaço no disco para gravar o arquivo") != std::string::npos;
}

// Whether a text names the file or folder of path as the user is told of it (the file whose write
// failed, core/errors/engine_error_text.h): a table or an index by its name, an index or a table
// being built beside its place ("<file>.<process>.tmp") as "temporário do índice <file>" or
// "temporário da tabela <file>", a journal being made by the journal's name, a file written whole
// ("<target>.XXXXXX.tmp", or "<target>." when the making of that temporary was refused before it
// got its letters) by its target.
inline bool namesFailedFile(const std::string &text, const std::string &path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto endsWith = [](const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    auto upper = [](std::string s) {
        for (char &c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    if (name.size() > 1 && name.back() == '.')
        name.pop_back(); // a file written whole whose temporary could not be made
    else if (endsWith(name, ".tmp")) {
        const std::string stem = name.substr(0, name.size() - 4);
        const size_t dot = stem.find_last_of('.');
        const std::string base = stem.substr(0, dot);
        const std::string tail = dot == std::string::npos ? std::string() : stem.substr(dot + 1);
        const bool process = !tail.empty() && tail.find_first_not_of("0123456789") == std::string::npos;
        if (upper(stem).size() > 4 && endsWith(upper(stem), ".JNL"))
            return text.find(stem) != std::string::npos; // a journal being made
        if (process && endsWith(upper(base), ".CDX"))
            return text.find("temporário do índice " + base) != std::string::npos;
        if (process && endsWith(upper(base), ".DBF"))
            return text.find("temporário da tabela " + base) != std::string::npos;
        if (tail.size() == 6)
            name = base; // a file written whole, named by its target
    }
    return !name.empty() && text.find(name) != std::string::npos;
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
template <class Op> Counts run(const std::string &folder, bool stayFull, Op op)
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
        const std::string failed = dbf::testing::firstRefusedPath();
        EXPECT_TRUE(tellsDiskFull(*refusal) && namesFailedFile(*refusal, failed))
            << "N = " << n << ": " << *refusal << " (failed: " << failed << ")";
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
