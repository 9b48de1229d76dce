// The one entry sort puts entries in index order (key bytes, then record number, whatever order the
// record numbers come in) and keeps an entry given twice once: checked against a plain sort of the
// same entries for keys around the eight-byte steps, few distinct bytes (long ties), and enough
// entries to be sorted in parts on several threads and merged.
#include "platform/dbf/cdx/entry_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Case {
    const char *name;
    size_t keyLength;
    size_t entries;
    int distinctBytes; // 1 = every key alike
    bool recnosInOrder;
    size_t threads;
};

const Case kCases[] = {
    {"empty", 10, 0, 4, true, 1},
    {"one", 10, 1, 4, true, 1},
    {"one_byte_keys", 1, 500, 3, false, 1},
    {"eight_byte_keys", 8, 3000, 2, false, 1},
    {"nine_byte_keys", 9, 3000, 2, true, 1},
    {"all_keys_alike", 17, 2000, 1, false, 1},
    {"long_keys_long_ties", 100, 5000, 2, true, 1},
    {"many_on_threads", 23, 70000, 3, false, 4},
    {"many_in_order_on_threads", 12, 70000, 5, true, 3},
};

class EntrySort : public ::testing::TestWithParam<Case> {};

TEST_P(EntrySort, MatchesAPlainSortAndDropsRepeats)
{
    const Case &c = GetParam();
    std::mt19937 rng(unsigned(c.entries * 31 + c.keyLength));
    std::string keys(c.entries * c.keyLength, ' ');
    for (char &k : keys)
        k = char('A' + rng() % uint32_t(c.distinctBytes));
    std::vector<uint32_t> recnos(c.entries);
    for (size_t i = 0; i < c.entries; ++i)
        recnos[i] = c.recnosInOrder ? uint32_t(i + 1) : uint32_t(rng() % (c.entries + 1) + 1);
    // Some entries given twice, some keys twice under another record number.
    for (size_t i = 1; i + 1 < c.entries; i += 97) {
        keys.replace(i * c.keyLength, c.keyLength, keys, (i - 1) * c.keyLength, c.keyLength);
        if (!c.recnosInOrder)
            recnos[i] = recnos[i - 1];
    }

    std::vector<std::pair<std::string, uint32_t>> want;
    for (size_t i = 0; i < c.entries; ++i)
        want.emplace_back(keys.substr(i * c.keyLength, c.keyLength), recnos[i]);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());

    const std::vector<uint32_t> places = dbf::cdx::sortedPlaces(keys, recnos, c.keyLength, c.threads);
    std::vector<std::pair<std::string, uint32_t>> got;
    for (uint32_t p : places)
        got.emplace_back(keys.substr(size_t(p) * c.keyLength, c.keyLength), recnos[p]);
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntrySort, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace
