// The one sort of index entries (a key of keyLength bytes and a record number) into index order:
// key bytes as memcmp orders them, then record number. Used by every bulk path into a tag: the tag
// build's runs, the held keys of an exclusive open and the flat rebuilds. Record numbers may come
// in any order; an entry given twice (same key, same record) is kept once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dbf::cdx {

// An entry being sorted: its record number and its place among the keys (key at keys + place *
// keyLength). `word` is the sort's working room.
struct SortEntry {
    uint64_t word;
    uint32_t recno;
    uint32_t place;
};

// Sorts entries in place and drops repeats; returns how many are left at the front. Many entries
// are sorted in parts on up to `threads` threads and the parts merged. The sort works through a
// room of as many entries: `room` when it is large enough, else one of its own.
size_t sortEntries(std::span<SortEntry> entries, const uint8_t *keys, size_t keyLength, size_t threads = 1,
                   std::span<SortEntry> room = {});

// The same for keys laid end to end (recnos.size() * keyLength bytes) and their record numbers:
// the places of the entries in index order, repeats left out.
std::vector<uint32_t> sortedPlaces(std::string_view keys, std::span<const uint32_t> recnos, size_t keyLength,
                                   size_t threads = 1);

} // namespace dbf::cdx
