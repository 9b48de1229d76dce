#include "platform/dbf/cdx/node.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace dbf::cdx {

namespace {

uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t get32be(const uint8_t *p)
{
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
void put16(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void put32be(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[3 - i] = uint8_t(v >> (8 * i));
}

[[noreturn]] void bad(const std::string &what, uint32_t offset)
{
    throw std::runtime_error("damaged index page at offset " + std::to_string(offset) + " (" + what + ")");
}

// Word at a time: long keys are mostly pad or shared prefix, and these run for every entry.
uint64_t word(const uint8_t *p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

} // namespace

int trailOf(const uint8_t *k, int keyLen, uint8_t pad)
{
    const uint64_t pads = 0x0101010101010101ull * pad;
    int t = 0;
    while (t + 8 <= keyLen && word(k + keyLen - t - 8) == pads)
        t += 8;
    while (t < keyLen && k[keyLen - 1 - t] == pad)
        ++t;
    return t;
}

int commonPrefix(const uint8_t *a, const uint8_t *b, int limit)
{
    int n = 0;
    while (std::endian::native == std::endian::little && n + 8 <= limit) {
        uint64_t x = word(a + n) ^ word(b + n);
        if (x)
            return n + __builtin_ctzll(x) / 8; // little-endian: the lowest byte comes first
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

int bitsFor(uint32_t v) { return int(std::bit_width(v)); }

KeyShape makeShape(int keyLen, uint8_t pad)
{
    KeyShape s;
    s.keyLen = keyLen;
    s.pad = pad;
    s.countBits = bitsFor(uint32_t(keyLen));
    return s;
}

LeafLayout leafLayout(uint32_t maxRecno, const KeyShape &shape)
{
    // The base entry is chosen by the bits of one count, not of both: CDX keys are at most 240
    // bytes (8 bits), so every leaf starts at 3 bytes and widens only for its record numbers.
    const int counts = 2 * shape.countBits;
    const int base = shape.countBits > 12 ? 5 : shape.countBits > 8 ? 4 : 3;
    const int baseBits = base * 8 - counts;
    const int need = bitsFor(maxRecno);
    const int bytes = need <= baseBits ? base : base + (need - baseBits + 7) / 8;
    return {std::min(bytes * 8 - counts, 32), bytes};
}

uint32_t maxRecnoOf(const Node &node)
{
    uint32_t m = 0;
    for (int i = 0; i < node.n; ++i)
        m = std::max(m, node.recnos[size_t(i)]);
    return m;
}

void widenAsRead(Node &node, const KeyShape &shape)
{
    if (!node.narrowAsRead)
        return;
    node.narrowAsRead = false;
    node.recBits = leafLayout(maxRecnoOf(node), shape).recBits;
}

int storedBytesRaw(const uint8_t *k, const uint8_t *p, const KeyShape &shape, bool looseDup)
{
    const int kl = shape.keyLen;
    int trail = trailOf(k, kl, shape.pad);
    if (!p)
        return kl - trail;
    // The duplicate run never reaches into either key's trailing pad, so that a reader that keeps
    // the previous key without its pad decodes the same bytes.
    int limit = kl - trail;
    if (!looseDup) {
        int prevTrail = trailOf(p, kl, shape.pad);
        if (kl - prevTrail < limit)
            limit = kl - prevTrail;
    }
    return kl - trail - commonPrefix(k, p, limit);
}

// Duplicate run of k after p, given both trailing pad counts (see storedBytesRaw).
int dupOf(const uint8_t *k, int trail, const uint8_t *p, int prevTrail, int keyLen, bool looseDup)
{
    int limit = keyLen - trail;
    if (!looseDup && keyLen - prevTrail < limit)
        limit = keyLen - prevTrail;
    return commonPrefix(k, p, limit);
}

int storedBytes(const Node &node, int i, int prev, const KeyShape &shape)
{
    return storedBytesRaw(node.key(i, shape.keyLen), prev < 0 ? nullptr : node.key(prev, shape.keyLen), shape,
                          node.looseDup);
}

void repack(Node &node, const KeyShape &shape)
{
    if (!node.leaf)
        return;
    const int kl = shape.keyLen;
    uint32_t maxRec = 0;
    int stored = 0, prevTrail = 0;
    for (int i = 0; i < node.n; ++i) {
        if (node.recnos[size_t(i)] > maxRec)
            maxRec = node.recnos[size_t(i)];
        const uint8_t *k = node.key(i, kl);
        int trail = trailOf(k, kl, shape.pad);
        int dup = i ? dupOf(k, trail, node.key(i - 1, kl), prevTrail, kl, node.looseDup) : 0;
        stored += kl - trail - dup;
        prevTrail = trail;
    }
    node.recBits = leafLayout(maxRec, shape).recBits;
    node.narrowAsRead = false;
    node.stored = stored;
}

void decodeNode(const uint8_t *page, uint32_t offset, const KeyShape &shape, Node &out)
{
    const int kl = shape.keyLen;
    uint16_t attr = get16(page + kPageAttributes);
    if (attr > (kAttrRoot | kAttrLeaf))
        bad("node attribute " + std::to_string(attr), offset);
    out.offset = offset;
    out.root = attr & kAttrRoot;
    out.leaf = attr & kAttrLeaf;
    out.dirty = false;
    out.n = get16(page + kPageCount);
    out.left = get32(page + kPageLeft);
    out.right = get32(page + kPageRight);
    // Room for a few more entries, so that the next insert does not reallocate.
    out.keys.reserve(size_t(out.n + (out.leaf ? 4 : 1)) * size_t(kl));
    out.keys.resize(size_t(out.n) * size_t(kl));
    out.recnos.resize(size_t(out.n));
    if (!out.leaf) {
        if (out.n > interiorCapacity(shape))
            bad("key count " + std::to_string(out.n), offset);
        out.children.resize(size_t(out.n));
        const uint8_t *p = page + kInteriorHeader;
        for (int i = 0; i < out.n; ++i, p += kl + kInteriorEntryExtra) {
            std::memcpy(out.key(i, kl), p, size_t(kl));
            out.recnos[size_t(i)] = get32be(p + kl + kInteriorRecnoAfterKey);
            out.children[size_t(i)] = get32be(p + kl + kInteriorChildAfterKey);
            if (i > 0 && std::memcmp(out.key(i - 1, kl), out.key(i, kl), size_t(kl)) > 0)
                bad("keys out of order", offset);
        }
        out.recBits = 0;
        out.stored = 0;
        return;
    }
    out.children.clear();
    const int recBits = page[kLeafRecnoBits], dupBits = page[kLeafDupBits], trailBits = page[kLeafTrailBits],
              entryBytes = page[kLeafEntrySize];
    if (out.n > 0) {
        if (entryBytes < 1 || entryBytes > 8 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
            recBits + dupBits + trailBits > entryBytes * 8)
            bad("leaf bit widths", offset);
        if (out.n * entryBytes > int(kPageSize) - kLeafHeader)
            bad("key count " + std::to_string(out.n), offset);
    }
    // (an empty leaf's widths are not checked, nor used: any byte there must not shift too far)
    auto maskOf = [](int bits) { return bits <= 0 ? 0 : bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1; };
    const uint64_t recMask = maskOf(recBits);
    const uint64_t dupMask = maskOf(dupBits);
    const uint64_t trailMask = maskOf(trailBits);
    const int entriesEnd = kLeafHeader + out.n * entryBytes;
    int pos = int(kPageSize);
    // The packing as this program would write the page (what repack() gives), found on the way:
    // each key's trailing pad and its run shared with the key before it, under both rules.
    uint32_t maxRec = 0;
    int stored = 0, storedLoose = 0, prevTrail = 0;
    bool readLoose = false; // a duplicate run as read reaches into the previous key's pad
    for (int i = 0; i < out.n; ++i) {
        const uint8_t *e = page + kLeafHeader + i * entryBytes;
        uint64_t v = 0;
        for (int b = entryBytes - 1; b >= 0; --b)
            v = (v << 8) | e[b];
        uint32_t rec = uint32_t(v & recMask);
        int dup = int((v >> recBits) & dupMask);
        int trail = int((v >> (recBits + dupBits)) & trailMask);
        if (dup + trail > kl || (i == 0 && dup != 0))
            bad("duplicate/trailing counts", offset);
        int len = kl - dup - trail;
        pos -= len;
        if (pos < entriesEnd)
            bad("keys overflow the page", offset);
        uint8_t *k = out.key(i, kl);
        if (dup)
            std::memcpy(k, out.key(i - 1, kl), size_t(dup));
        std::memcpy(k + dup, page + pos, size_t(len));
        std::memset(k + dup + len, shape.pad, size_t(trail));
        out.recnos[size_t(i)] = rec;
        if (i > 0) {
            // The first dup bytes are equal by construction.
            int c = std::memcmp(out.key(i - 1, kl) + dup, k + dup, size_t(kl - dup));
            if (c > 0 || (c == 0 && out.recnos[size_t(i - 1)] >= rec))
                bad("entries out of order", offset);
            if (dup > kl - prevTrail)
                readLoose = true;
        }
        if (rec > maxRec)
            maxRec = rec;
        const int ownTrail = trailOf(k, kl, shape.pad);
        const int shared = i ? commonPrefix(k, out.key(i - 1, kl), kl - ownTrail) : 0;
        stored += kl - ownTrail - std::min(shared, kl - prevTrail);
        storedLoose += kl - ownTrail - shared;
        prevTrail = ownTrail;
    }
    // Our form when the page takes it. Otherwise a page written elsewhere with duplicate runs into
    // the pad keeps them; one that only fits narrower (as our earlier versions wrote) stays so
    // until the tree widens it.
    const int ruleBits = leafLayout(maxRec, shape).recBits;
    out.recBits = ruleBits;
    out.stored = stored;
    out.looseDup = false;
    out.narrowAsRead = false;
    auto fitsAs = [&](int bits, int bytes) {
        out.recBits = bits;
        out.stored = bytes;
        return leafSize(out, shape) <= int(kPageSize);
    };
    if (fitsAs(ruleBits, stored))
        return;
    // As narrow as the record numbers allow, at most 32 bits.
    const int narrowBytes = (std::max(bitsFor(maxRec), 1) + 2 * shape.countBits + 7) / 8;
    const int narrowBits = std::min(narrowBytes * 8 - 2 * shape.countBits, 32);
    out.looseDup = readLoose;
    if (readLoose && fitsAs(ruleBits, storedLoose))
        return;
    out.narrowAsRead = true;
    if (!readLoose && fitsAs(narrowBits, stored))
        return;
    out.looseDup = true;
    fitsAs(narrowBits, storedLoose);
}

void encodeNode(const Node &node, const KeyShape &shape, uint8_t *page)
{
    const int kl = shape.keyLen;
    std::memset(page, 0, kPageSize);
    put16(page + kPageAttributes, (node.root ? kAttrRoot : 0u) | (node.leaf ? kAttrLeaf : 0u));
    put16(page + kPageCount, uint32_t(node.n));
    put32(page + kPageLeft, node.left);
    put32(page + kPageRight, node.right);
    if (!node.leaf) {
        uint8_t *p = page + kInteriorHeader;
        for (int i = 0; i < node.n; ++i, p += kl + kInteriorEntryExtra) {
            std::memcpy(p, node.key(i, kl), size_t(kl));
            put32be(p + kl + kInteriorRecnoAfterKey, node.recnos[size_t(i)]);
            put32be(p + kl + kInteriorChildAfterKey, node.children[size_t(i)]);
        }
        return;
    }
    const int cb = shape.countBits;
    const int recBits = node.recBits ? node.recBits : leafLayout(0, shape).recBits;
    const int entryBytes = (recBits + 2 * cb + 7) / 8;
    const int used = node.n * entryBytes + node.stored;
    if (kLeafHeader + used > int(kPageSize))
        throw std::runtime_error("page at offset " + std::to_string(node.offset) + " cannot be packed again");
    put16(page + kLeafFreeBytes, uint32_t(int(kPageSize) - kLeafHeader - used));
    put32(page + kLeafRecnoMask, recBits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << recBits) - 1);
    page[kLeafDupMask] = uint8_t((1u << cb) - 1);
    page[kLeafTrailMask] = uint8_t((1u << cb) - 1);
    page[kLeafRecnoBits] = uint8_t(recBits);
    page[kLeafDupBits] = uint8_t(cb);
    page[kLeafTrailBits] = uint8_t(cb);
    page[kLeafEntrySize] = uint8_t(entryBytes);
    int pos = int(kPageSize);
    int prevTrail = 0;
    for (int i = 0; i < node.n; ++i) {
        const uint8_t *k = node.key(i, kl);
        int trail = trailOf(k, kl, shape.pad);
        int dup = i ? dupOf(k, trail, node.key(i - 1, kl), prevTrail, kl, node.looseDup) : 0;
        int len = kl - trail - dup;
        prevTrail = trail;
        uint64_t v = uint64_t(node.recnos[size_t(i)]) | uint64_t(dup) << recBits | uint64_t(trail) << (recBits + cb);
        uint8_t *e = page + kLeafHeader + i * entryBytes;
        // Eight bytes in one store where they stay below the keys written so far: the bytes past
        // the entry are zero, and land on entries still to come, free space or the key that
        // follows.
        if (std::endian::native == std::endian::little && e + 8 <= page + pos) {
            std::memcpy(e, &v, 8);
        } else {
            for (int b = 0; b < entryBytes; ++b)
                e[b] = uint8_t(v >> (8 * b));
        }
        pos -= len;
        std::memcpy(page + pos, k + dup, size_t(len));
    }
}

} // namespace dbf::cdx
