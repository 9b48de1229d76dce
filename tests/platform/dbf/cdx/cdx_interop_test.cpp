// Files written here must read the same in another CDX reader: the XBase Perl module (Debian's
// libdbd-xbase-perl) walks each tag and its output is compared with our cursor's view.
#include "cdx_test_util.h"

#include <array>
#include <cstdio>
#include <iomanip>
#include <random>
#include <sstream>

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTagDef;
using dbf::KeyType;

namespace {

const std::string kScript = std::string(TAVRELO_SOURCE_DIR) + "/tests/platform/dbf/interop/cdx_keys.pl";

// Perl exits with status 0 only if it can load XBase::Index; all output is thrown away.
bool readerAvailable() { return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

std::vector<std::string> runScript(const std::string &args)
{
    std::vector<std::string> lines;
    // Stderr is merged into stdout, so any error text from the script becomes lines of the result
    // and fails the comparisons.
    std::string cmd = "perl " + kScript + " " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return lines;
    std::string line;
    std::array<char, 4096> buf;
    // fgets returns at most 4095 characters, so a longer line arrives in pieces that are joined
    // until its newline is seen.
    while (fgets(buf.data(), int(buf.size()), p)) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    // A last line that lacks a newline is still kept.
    if (!line.empty())
        lines.push_back(line);
    pclose(p);
    return lines;
}

// Two lowercase hex digits per byte, e.g. "K1" becomes "4b31", so keys holding tabs or unprintable
// bytes still compare line by line.
std::string hex(std::string_view s)
{
    std::ostringstream o;
    for (unsigned char c : s)
        o << std::hex << std::setw(2) << std::setfill('0') << int(c);
    return o.str();
}

// The reader drops trailing blanks of character keys.
std::string rtrim(std::string s)
{
    // Only spaces are dropped, and only at the end: "AB  " becomes "AB".
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Physical order (what the reader walks): keys ascending, equal keys by record number; a
// descending tag is our walk reversed.
std::vector<std::string> ourCharView(dbf::CdxTag &tag)
{
    auto entries = walk(tag);
    if (tag.def().descending)
        std::reverse(entries.begin(), entries.end());
    std::vector<std::string> out;
    for (auto &e : entries)
        out.push_back(hex(rtrim(e.first)) + "\t" + std::to_string(e.second));
    return out;
}

std::vector<std::pair<double, uint32_t>> ourNumView(dbf::CdxTag &tag)
{
    std::vector<std::pair<double, uint32_t>> out;
    // Keys are decoded to doubles before the reversal, so descending numeric and date tags also
    // come out in physical order.
    for (auto &e : walk(tag))
        out.emplace_back(dbf::numberFromKey(e.first), e.second);
    if (tag.def().descending)
        std::reverse(out.begin(), out.end());
    return out;
}

TEST(CdxInterop, XBaseReaderSeesOurTags)
{
    if (!readerAvailable())
        GTEST_SKIP() << "perl with XBase::Index is not installed";
    ScratchDir dir;
    const std::string path = dir.file("inter.cdx");
    {
        // The six tags cover an uppercased expression, a descending tag, a FOR condition, numeric
        // and date keys and a 120-byte key.
        auto f = CdxFile::create(path, {CdxTagDef{"NAME", "UPPER(NAME)", "", false, KeyType::Character, 24},
                                        CdxTagDef{"NAMEDESC", "NAME", "", true, KeyType::Character, 24},
                                        CdxTagDef{"ACTIVE", "CODE", "AI = \"A\"", false, KeyType::Character, 6},
                                        CdxTagDef{"QTY", "QTY", "", false, KeyType::Numeric, 8},
                                        CdxTagDef{"LONGNOTE", "NOTE", "", false, KeyType::Character, 120},
                                        CdxTagDef{"DT", "DATA", "", true, KeyType::Date, 8}});
        std::mt19937 rng(7);
        // A few hundred rows: kept key by key in tags 0..3, bulk-built in tag 4.
        std::vector<Entry> notes;
        for (uint32_t r = 1; r <= 700; ++r) {
            // Only 150 base names, two in three with " BOX", give many equal keys whose order then
            // rests on the record number.
            std::string name = "ITEM " + std::to_string(rng() % 150) + (r % 3 ? " BOX" : "");
            f->tag(0).insert(charKey(name, 24), r);
            f->tag(1).insert(charKey(name, 24), r);
            // Three rows in four enter ACTIVE; rows with r divisible by 4 never do.
            if (r % 4)
                f->tag(2).insert(charKey(std::to_string(1000 + r), 6), r);
            // (0..399 - 200) / 4 yields values from -50 to 49.75 in quarter steps.
            f->tag(3).insert(dbf::numericKey(double(int(rng() % 400) - 200) / 4), r);
            // Rows with r divisible by 9 get key 0; the rest get a day number from 2460000 to
            // 2460299.
            f->tag(5).insert(dbf::dateKey(r % 9 ? 2460000 + long(rng() % 300) : 0), r);
            notes.emplace_back(charKey("NOTE " + std::string(rng() % 60, 'n') + std::to_string(r % 50), 120), r);
        }
        // These keys were never inserted, so each removal must leave the tag as it was.
        for (uint32_t r = 1; r <= 700; r += 7)
            f->tag(0).remove(charKey("", 24), r); // absent: no effect
        for (uint32_t r = 3; r <= 700; r += 5)
            f->tag(2).remove(charKey(std::to_string(1000 + r), 6), r);
        // LONGNOTE is filled in one call from the collected entries rather than key by key.
        f->tag(4).rebuild(notes);
        f->flush();
    }
    auto f = CdxFile::open(path, true);
    // Given only the path, the script lists the tag names; they are sorted because their order is
    // not compared.
    auto tags = runScript(path);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"ACTIVE", "DT", "LONGNOTE", "NAME", "NAMEDESC", "QTY"}));
    // The character tags must each have over 100 entries, so two empty listings cannot pass as
    // equal.
    for (int t : {0, 1, 2, 4}) {
        auto theirs = runScript(path + " " + f->tag(t).def().name + " char");
        auto ours = ourCharView(f->tag(t));
        EXPECT_GT(ours.size(), 100u);
        EXPECT_EQ(theirs, ours) << f->tag(t).def().name;
    }
    for (auto [t, type] : {std::pair{3, "num"}, std::pair{5, "date"}}) {
        auto theirs = runScript(path + " " + f->tag(t).def().name + " " + type);
        auto ours = ourNumView(f->tag(t));
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            // Each script line is parsed as a value followed by a record number.
            std::istringstream in(theirs[i]);
            double v = 0;
            uint32_t r = 0;
            in >> v >> r;
            EXPECT_EQ(v, ours[i].first) << i << ": " << theirs[i];
            EXPECT_EQ(r, ours[i].second) << i << ": " << theirs[i];
        }
    }
}

// Leaves of every entry width, up to record number 2^32 - 1, kept key by key and built in bulk.
TEST(CdxInterop, XBaseReaderReadsLeavesOfEveryWidth)
{
    if (!readerAvailable())
        GTEST_SKIP() << "perl with XBase::Index is not installed";
    ScratchDir dir;
    const std::string path = dir.file("wide.cdx");
    const int lengths[] = {1, 6, 10, 20, 70, 240};
    {
        std::vector<CdxTagDef> defs;
        for (int kl : lengths) {
            // Each length gets a KEPT tag fed key by key at index 2t and a BUILT tag rebuilt in
            // bulk at 2t + 1.
            defs.push_back({"KEPT" + std::to_string(kl), "A", "", false, KeyType::Character, kl});
            defs.push_back({"BUILT" + std::to_string(kl), "A", "", false, KeyType::Character, kl});
        }
        auto f = CdxFile::create(path, defs);
        std::mt19937 rng(11);
        for (size_t t = 0; t < std::size(lengths); ++t) {
            std::vector<Entry> entries;
            // Each run of 400 crosses a width boundary: 65400..65799 crosses 2^16, 262000..262399
            // crosses 2^18, 16777000..16777399 crosses 2^24, and the last ends at 4294967295.
            for (uint32_t base : {1u, 65400u, 262000u, 16777000u, 4294966896u})
                for (uint32_t i = 0; i < 400; ++i) {
                    const uint32_t r = base + i;
                    // One key in four comes from a random value, the rest from the record number
                    // itself.
                    const uint32_t v = rng() % 4 ? r : uint32_t(rng());
                    std::string text = lengths[t] == 1 ? std::string(1, char('A' + v % 26)) : "K" + std::to_string(v);
                    entries.emplace_back(charKey(text, lengths[t]), r);
                    f->tag(int(2 * t)).insert(entries.back().first, r);
                }
            // Record number 0xFFFFFFFF now appears twice with different keys, making 5 × 400 + 1 =
            // 2001 entries.
            entries.emplace_back(charKey("Z", lengths[t]), 0xFFFFFFFFu);
            f->tag(int(2 * t)).insert(entries.back().first, 0xFFFFFFFFu);
            f->tag(int(2 * t + 1)).rebuild(entries);
        }
        f->flush();
    }
    auto f = CdxFile::open(path, true);
    for (int t = 0; t < f->tagCount(); ++t) {
        auto theirs = runScript(path + " " + f->tag(t).def().name + " char");
        auto ours = ourCharView(f->tag(t));
        // Every tag, kept or built, must show all 2001 entries exactly as the script reads them.
        EXPECT_EQ(ours.size(), 2001u);
        EXPECT_EQ(theirs, ours) << f->tag(t).def().name;
    }
}

} // namespace
