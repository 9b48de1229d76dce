// Shared bits of the CDX tests: a scratch folder, key makers, an ordered model of a tag, and the
// leaves of a file read straight from its bytes.
#pragma once

#include "platform/dbf/cdx/cdx_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cdxtest {

class ScratchDir {
  public:
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cdxtestXXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp");
        path_ = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

using Entry = std::pair<std::string, uint32_t>;

// Index order of a tag: (key, record number) ascending; a descending tag the exact reverse.
inline std::vector<Entry> indexOrder(const std::set<Entry> &model, bool descending)
{
    std::vector<Entry> v(model.begin(), model.end());
    if (descending)
        std::reverse(v.begin(), v.end());
    return v;
}

inline std::vector<Entry> walk(dbf::CdxTag &tag, size_t limit = 10000000)
{
    std::vector<Entry> out;
    for (auto c = tag.first(); c.valid() && out.size() < limit; c.next())
        out.emplace_back(std::string(c.key()), c.recno());
    return out;
}

inline std::vector<Entry> walkBack(dbf::CdxTag &tag)
{
    std::vector<Entry> out;
    for (auto c = tag.last(); c.valid(); c.prev())
        out.emplace_back(std::string(c.key()), c.recno());
    std::reverse(out.begin(), out.end());
    return out;
}

inline std::string charKey(const std::string &text, int width)
{
    std::string k = text.substr(0, size_t(width));
    k.resize(size_t(width), ' ');
    return k;
}

// One leaf page as it lies in the file: its widths and its record numbers.
struct LeafOnDisk {
    uint32_t offset = 0;
    int keyLen = 0;
    int recBits = 0, dupBits = 0, trailBits = 0, entryBytes = 0;
    std::vector<uint32_t> recnos;
};

inline uint32_t fileWord(const std::vector<uint8_t> &b, size_t at, int bytes, bool bigEndian = false)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b.at(at + size_t(bigEndian ? bytes - 1 - i : i))) << (8 * i);
    return v;
}

// The leaves of the tree whose header lies at headerOffset, left to right along the sibling chain
// from the leftmost one.
inline std::vector<LeafOnDisk> leavesOfTree(const std::vector<uint8_t> &file, uint32_t headerOffset)
{
    const int keyLen = int(fileWord(file, headerOffset + 12, 2));
    uint32_t page = fileWord(file, headerOffset, 4);
    for (int depth = 0; !(fileWord(file, page, 2) & 2); ++depth) {
        if (depth > 40)
            throw std::runtime_error("tree too deep");
        page = fileWord(file, page + 12 + size_t(keyLen) + 4, 4, true); // first entry's child
    }
    std::vector<LeafOnDisk> out;
    for (; page != 0xFFFFFFFFu; page = fileWord(file, page + 8, 4)) {
        if (out.size() > file.size() / 512)
            throw std::runtime_error("sibling chain loops");
        LeafOnDisk leaf;
        leaf.offset = page;
        leaf.keyLen = keyLen;
        leaf.recBits = file.at(page + 20);
        leaf.dupBits = file.at(page + 21);
        leaf.trailBits = file.at(page + 22);
        leaf.entryBytes = file.at(page + 23);
        const int n = int(fileWord(file, page + 2, 2));
        const uint32_t mask = fileWord(file, page + 14, 4);
        for (int i = 0; i < n; ++i) {
            uint64_t v = 0;
            for (int b = leaf.entryBytes - 1; b >= 0; --b)
                v = v << 8 | file.at(page + 24 + size_t(i * leaf.entryBytes + b));
            leaf.recnos.push_back(uint32_t(v & mask));
        }
        out.push_back(std::move(leaf));
    }
    return out;
}

// Every leaf of a .cdx file: the tag directory's, then each tag's (the directory's record numbers
// are the tags' header offsets).
inline std::vector<LeafOnDisk> leavesOnDisk(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<LeafOnDisk> all = leavesOfTree(file, 0);
    std::vector<uint32_t> tags;
    for (const LeafOnDisk &d : all)
        tags.insert(tags.end(), d.recnos.begin(), d.recnos.end());
    for (uint32_t header : tags) {
        auto leaves = leavesOfTree(file, header);
        all.insert(all.end(), leaves.begin(), leaves.end());
    }
    return all;
}

// The widths the other xBase runtimes give a leaf, written out from the rule as measured on
// them: b is the bit length of the key length (6 -> 3, 50 -> 6, 240 -> 8) and each count takes b
// bits; an entry takes 5 bytes if b > 12, 4 if b > 8, else 3; the record number takes
// 8 x bytes - 2b bits, and the leaf takes a byte more only while a record number in it is above
// that mask (the record number never more than 32 bits, the width of the mask field).
struct RuleWidth {
    int countBits, entryBytes, recBits;
};
inline RuleWidth ruleWidth(int keyLen, uint32_t maxRecno)
{
    RuleWidth w;
    w.countBits = 0;
    while ((keyLen >> w.countBits) != 0)
        ++w.countBits;
    const int b = w.countBits;
    w.entryBytes = b > 12 ? 5 : b > 8 ? 4 : 3;
    auto bits = [&] { return std::min(8 * w.entryBytes - 2 * b, 32); };
    while (bits() < 32 && uint64_t(maxRecno) > (uint64_t(1) << bits()) - 1)
        ++w.entryBytes;
    w.recBits = bits();
    return w;
}

inline void expectRuleWidth(const LeafOnDisk &leaf)
{
    uint32_t maxRec = 0;
    for (uint32_t r : leaf.recnos)
        maxRec = std::max(maxRec, r);
    const RuleWidth want = ruleWidth(leaf.keyLen, maxRec);
    EXPECT_EQ(leaf.dupBits, want.countBits) << "page " << leaf.offset;
    EXPECT_EQ(leaf.trailBits, want.countBits) << "page " << leaf.offset;
    EXPECT_EQ(leaf.recBits, want.recBits) << "page " << leaf.offset << ", largest record " << maxRec;
    EXPECT_EQ(leaf.entryBytes, want.entryBytes) << "page " << leaf.offset << ", largest record " << maxRec;
}

} // namespace cdxtest
