// One 512-byte B-tree page of a CDX tag, decoded: keys laid end to end (keyLen bytes each, full
// width), record numbers, and for interior pages the child page of each entry (whose key and
// record number are the largest entry below that child). Encoding/decoding of the on-disk forms
// (compact leaf, interior) lives in node.cpp; every field read is checked.
#pragma once

#include "platform/dbf/cdx/layout.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dbf::cdx {

// How a tag's keys look: their width and the byte trailing compression removes (blank for
// character keys, zero for the 8-byte numbers).
struct KeyShape {
    int keyLen = 0;
    uint8_t pad = ' ';
    int countBits = 0; // bits of the duplicate and of the trailing count in leaf entries
};
KeyShape makeShape(int keyLen, uint8_t pad);

// Aligned to a cache line, with what a descent reads of a page in the first one: its identity,
// its count and where its keys and record numbers lie.
struct alignas(64) Node {
    const KeyShape *shape = nullptr; // of the tag owning the page
    uint32_t offset = 0;
    int n = 0;
    bool leaf = true;
    bool root = false;
    bool dirty = false;
    // Set for a page written elsewhere that only fits with duplicate runs reaching into the pad.
    bool looseDup = false;
    // Set for a leaf read in a form narrower than leafLayout() gives (our earlier versions wrote
    // entries as narrow as the record numbers allowed) that is too full to take that width:
    // recBits is then the narrow width, kept only until the tree widens the page (splitting it).
    bool narrowAsRead = false;
    // Leaf packing as this page would be written: record-number bits and the sum of the key bytes
    // left after duplicate/trailing compression.
    int recBits = 0;
    std::vector<uint8_t> keys; // n * keyLen
    std::vector<uint32_t> recnos;
    std::vector<uint32_t> children; // interior only
    uint32_t left = kNoPage;
    uint32_t right = kNoPage;
    int stored = 0;
    // Interior only, kept by Store::child: the decoded children, valid while the cache's removal
    // count is kidsSince (entries may be null or stale, and are checked on use).
    std::vector<Node *> kids;
    uint64_t kidsSince = 0;

    const uint8_t *key(int i, int keyLen) const { return keys.data() + size_t(i) * size_t(keyLen); }
    uint8_t *key(int i, int keyLen) { return keys.data() + size_t(i) * size_t(keyLen); }
};

// Leaf entry layout for record numbers up to maxRecno, as the other xBase runtimes size it: the
// two counts take countBits each (the bit length of the key length); an entry takes 3 bytes, 4
// when countBits is above 8, 5 when above 12 (never, for keys of at most 240 bytes); the record
// number takes the rest, and the entry grows a byte at a time only while maxRecno is beyond its
// record-number mask. recBits stops at 32 (the mask is 4 bytes): the bits above the two counts
// then stay zero.
struct LeafLayout {
    int recBits;
    int entryBytes;
};
LeafLayout leafLayout(uint32_t maxRecno, const KeyShape &shape);
int bitsFor(uint32_t v);
uint32_t maxRecnoOf(const Node &node);

// Trailing pad bytes of a key, and the bytes two keys share at their start (at most limit).
int trailOf(const uint8_t *key, int keyLen, uint8_t pad);
int commonPrefix(const uint8_t *a, const uint8_t *b, int limit);
// Key bytes entry i stores, given that entry prev (-1 = none) precedes it in the page.
int storedBytes(const Node &node, int i, int prev, const KeyShape &shape);
int storedBytesRaw(const uint8_t *key, const uint8_t *prevOrNull, const KeyShape &shape, bool looseDup = false);
// Recomputes recBits and stored from the entries (the page then takes leafLayout()'s width).
void repack(Node &node, const KeyShape &shape);
// The entries of a leaf read narrow are about to change: it takes leafLayout()'s width.
void widenAsRead(Node &node, const KeyShape &shape);
inline int leafEntryBytes(const Node &node, const KeyShape &shape)
{
    return (node.recBits + 2 * shape.countBits + 7) / 8;
}
inline int leafSize(const Node &node, const KeyShape &shape)
{
    return kLeafHeader + node.n * leafEntryBytes(node, shape) + node.stored;
}
inline int interiorCapacity(const KeyShape &shape)
{
    return (int(kPageSize) - kInteriorHeader) / (shape.keyLen + kInteriorEntryExtra);
}

// page: 512 bytes read from offset. Throws std::runtime_error text (the caller adds the file name).
void decodeNode(const uint8_t *page, uint32_t offset, const KeyShape &shape, Node &out);
void encodeNode(const Node &node, const KeyShape &shape, uint8_t *page);

// memcmp's order, eight bytes at a time and without a call: keys are short, and descents compare
// them all the time.
inline int compareBytes(const uint8_t *a, const uint8_t *b, size_t len)
{
    for (; len >= 8; a += 8, b += 8, len -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                x = __builtin_bswap64(x);
                y = __builtin_bswap64(y);
            }
            return x < y ? -1 : 1;
        }
    }
    for (; len > 0; ++a, ++b, --len)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}

// Entry order: key bytes, then record number.
inline int compareEntry(const uint8_t *a, uint32_t ra, const uint8_t *b, uint32_t rb, int keyLen)
{
    int c = compareBytes(a, b, size_t(keyLen));
    if (c != 0)
        return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

} // namespace dbf::cdx
