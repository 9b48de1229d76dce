#include "platform/dbf/cdx/entry_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

namespace dbf::cdx {

namespace {

// Eight key bytes from `offset` as one number, so that numbers compare as the bytes do (zeros past
// the key's end).
uint64_t wordAt(const uint8_t *key, size_t offset, size_t keyLength)
{
    if (offset + 8 <= keyLength) {
        uint64_t w;
        std::memcpy(&w, key + offset, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(w) : w;
    }
    uint64_t w = 0;
    for (size_t b = offset; b < offset + 8; ++b)
        w = (w << 8) | (b < keyLength ? key[b] : 0);
    return w;
}

constexpr auto byWord = [](const SortEntry &a, const SortEntry &b) {
    return a.word != b.word ? a.word < b.word : a.recno < b.recno;
};

// Sorts [a, a + n) by word, then record number, through `room` (n entries): a byte at a time
// from the highest byte in which the words differ, each pass keeping the order of entries that
// tie (record numbers given in order so stay in order); small groups by insertion.
void sortByWord(SortEntry *a, size_t n, SortEntry *room)
{
    if (n <= 32) {
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && byWord(a[j], a[j - 1]); --j)
                std::swap(a[j], a[j - 1]);
        return;
    }
    uint64_t differ = 0;
    for (size_t i = 1; i < n; ++i)
        differ |= a[i].word ^ a[0].word;
    if (differ == 0) {
        if (!std::is_sorted(a, a + n, byWord))
            std::sort(a, a + n, byWord);
        return;
    }
    const int shift = (63 - __builtin_clzll(differ)) / 8 * 8;
    size_t start[257] = {};
    for (size_t i = 0; i < n; ++i)
        ++start[((a[i].word >> shift) & 0xFF) + 1];
    for (size_t b = 1; b <= 256; ++b)
        start[b] += start[b - 1];
    size_t at[256];
    std::copy(start, start + 256, at);
    for (size_t i = 0; i < n; ++i)
        room[at[(a[i].word >> shift) & 0xFF]++] = a[i];
    std::copy(room, room + n, a);
    for (size_t b = 0; b < 256; ++b)
        if (start[b + 1] - start[b] > 1)
            sortByWord(a + start[b], start[b + 1] - start[b], room + start[b]);
}

// Puts [first, last) in index order. Entries are sorted on eight key bytes at a time and only those
// that tie there go on to the next eight; eight bytes that all entries of a group share are passed
// over without sorting. Keys that begin alike (a description, then blanks) are so never compared
// byte by byte. At the key's last eight bytes ties go by record number.
void sortPart(SortEntry *first, SortEntry *last, SortEntry *room, const uint8_t *keys, size_t keyLength)
{
    struct Group {
        SortEntry *first, *last;
        size_t offset;
    };
    std::vector<Group> groups;
    if (last - first > 1)
        groups.push_back({first, last, 0});
    while (!groups.empty()) {
        Group g = groups.back();
        groups.pop_back();
        bool alike = true;
        for (;;) {
            for (SortEntry *it = g.first; it != g.last; ++it) {
                it->word = wordAt(keys + size_t(it->place) * keyLength, g.offset, keyLength);
                alike = alike && it->word == g.first->word;
            }
            if (!alike || g.offset + 8 >= keyLength)
                break;
            g.offset += 8;
        }
        sortByWord(g.first, size_t(g.last - g.first), room + (g.first - first));
        if (alike || g.offset + 8 >= keyLength)
            continue;
        for (SortEntry *a = g.first, *b; a != g.last; a = b) {
            for (b = a + 1; b != g.last && b->word == a->word;)
                ++b;
            if (b - a > 1)
                groups.push_back({a, b, g.offset + 8});
        }
    }
}

template <class Job> void inParallel(size_t jobs, const Job &job)
{
    std::vector<std::thread> pool;
    for (size_t j = 1; j < jobs; ++j)
        pool.emplace_back(job, j);
    job(size_t(0));
    for (std::thread &t : pool)
        t.join();
}

} // namespace

size_t sortEntries(std::span<SortEntry> entries, const uint8_t *keys, size_t keyLength, size_t threads,
                   std::span<SortEntry> room)
{
    const size_t count = entries.size();
    std::vector<SortEntry> ownRoom;
    if (room.size() < count) {
        ownRoom.resize(count);
        room = ownRoom;
    }
    const size_t parts = std::clamp<size_t>(count / 16384, 1, std::max<size_t>(threads, 1));
    std::vector<size_t> bounds;
    for (size_t i = 0; i <= parts; ++i)
        bounds.push_back(count * i / parts);
    SortEntry *items = entries.data();
    inParallel(parts, [&](size_t j) {
        sortPart(items + bounds[j], items + bounds[j + 1], room.data() + bounds[j], keys, keyLength);
    });
    auto before = [&](const SortEntry &a, const SortEntry &b) {
        const int c = std::memcmp(keys + size_t(a.place) * keyLength, keys + size_t(b.place) * keyLength, keyLength);
        return c != 0 ? c < 0 : a.recno < b.recno;
    };
    if (parts > 1) { // neighbouring parts merged two by two, between the entries and the room
        SortEntry *from = items, *to = room.data();
        while (bounds.size() > 2) {
            const size_t pairs = (bounds.size() - 1) / 2;
            inParallel(pairs, [&](size_t j) {
                const size_t a = bounds[2 * j], m = bounds[2 * j + 1], b = bounds[2 * j + 2];
                std::merge(from + a, from + m, from + m, from + b, to + a, before);
            });
            if ((bounds.size() - 1) % 2 == 1) { // an odd part out is carried over as it is
                const size_t a = bounds[bounds.size() - 2];
                std::copy(from + a, from + count, to + a);
            }
            std::swap(from, to);
            std::vector<size_t> next;
            for (size_t i = 0; i < bounds.size(); i += 2)
                next.push_back(bounds[i]);
            if (next.back() != count)
                next.push_back(count);
            bounds.swap(next);
        }
        if (from != items)
            std::copy(from, from + count, items);
    }
    // The same entry twice would break the strict order readers rely on.
    const auto same = [&](const SortEntry &a, const SortEntry &b) {
        return a.recno == b.recno &&
               std::memcmp(keys + size_t(a.place) * keyLength, keys + size_t(b.place) * keyLength, keyLength) == 0;
    };
    return size_t(std::unique(items, items + count, same) - items);
}

std::vector<uint32_t> sortedPlaces(std::string_view keys, std::span<const uint32_t> recnos, size_t keyLength,
                                   size_t threads)
{
    std::vector<SortEntry> entries(recnos.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = SortEntry{0, recnos[i], uint32_t(i)};
    const size_t kept = sortEntries(entries, reinterpret_cast<const uint8_t *>(keys.data()), keyLength, threads);
    std::vector<uint32_t> places(kept);
    for (size_t i = 0; i < kept; ++i)
        places[i] = entries[i].place;
    return places;
}

} // namespace dbf::cdx
