// What a tag lists, for tests that hold it against a model: the record numbers a walk from top to
// bottom meets, and the order a key-by-key index keeps for (key, record number) entries.
#pragma once

#include "platform/dbf/workarea.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dbftest {

// The record numbers tag `tag` lists, top to bottom; at most `most` (a broken tag cannot walk for
// ever). The tag stays the current order.
inline std::vector<uint32_t> walkTag(dbf::WorkArea &t, int tag, size_t most = SIZE_MAX)
{
    std::vector<uint32_t> rows;
    t.setOrder(tag);
    for (t.goTop(); !t.eof() && rows.size() < most; t.skip())
        rows.push_back(t.recNo());
    return rows;
}

// The record numbers of `entries` in index order: keys ascending, equal keys by record number; a
// descending tag the other way round.
template <class Key> std::vector<uint32_t> indexOrder(std::vector<std::pair<Key, uint32_t>> entries, bool descending)
{
    std::sort(entries.begin(), entries.end());
    if (descending)
        std::reverse(entries.begin(), entries.end());
    std::vector<uint32_t> rows;
    rows.reserve(entries.size());
    for (const auto &entry : entries)
        rows.push_back(entry.second);
    return rows;
}

} // namespace dbftest
