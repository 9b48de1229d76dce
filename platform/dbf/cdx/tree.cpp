/*
 * Implements the B+ tree of one tag in a .cdx file on top of the Store's page cache. Every
 * interior entry carries the largest key and record number of its child page. The tag header is
 * read and its root pointer written here. Positions walk the leaves through their sibling
 * pointers. insert and remove descend to a leaf, recording each page and slot in path_, then
 * repair the parents from that leaf upward (fixMax, fixOverflow with splits, removeEmpty,
 * tryMerge, collapseRoot). Bulk builds skip the cache: pack lays out leaves and then interior
 * levels left to right, and PageRuns groups consecutive pages into single writes. sync() rereads
 * the header when the Store's generation moved, and version_ changes with every change to the
 * tree.
 */
#include "platform/dbf/cdx/tree.h"

#include "platform/dbf/error.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace dbf::cdx {

namespace {
// Little-endian field helpers; the big-endian pair below is used only by place() for interior
// child pointers.
uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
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
// Big-endian counterparts: place() reads and rewrites interior child pointers with these, so those
// pointers are stored high byte first.
uint32_t get32be(const uint8_t *p)
{
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
void put32be(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[3 - i] = uint8_t(v >> (8 * i));
}
} // namespace

// The header is read at once so shape_ and root_ are usable; storeGen_ is taken afterwards so the
// first sync() does not read it again.
Tree::Tree(Store &store, uint32_t headerOffset) : store_(store), headerOffset_(headerOffset)
{
    loadHeader();
    storeGen_ = store_.generation();
}

void Tree::formatHeader(uint8_t *out, uint32_t root, const TagHeader &h, bool directory)
{
    // The whole header is zeroed first, so the expression texts below get their NULs without
    // copying them, and a directory header keeps a zero pool.
    std::memset(out, 0, kHeaderSize);
    put32(out + kHeaderRoot, root);
    put32(out + kHeaderFreeList, kNoPage);
    put16(out + kHeaderKeyLen, uint32_t(h.keyLen));
    out[kHeaderOptions] = h.options;
    out[kHeaderSignature] = kHeaderSignatureValue;
    // The 'T', 'V', type-byte triple is what loadHeader recognises as a type mark; directory
    // headers never get one.
    if (!directory && h.typeMark) {
        out[kHeaderMark] = 'T';
        out[kHeaderMark + 1] = 'V';
        out[kHeaderMark + 2] = uint8_t(h.typeMark);
    }
    put16(out + kHeaderDescending, h.descending ? 1 : 0);
    if (directory)
        return;
    // The expression pool: the key expression at 0, the FOR expression right after the key's NUL.
    // The words say where each one lies and how long it is with its NUL, as the other xBase
    // runtimes read them (an absent FOR is the empty text, length 1).
    uint32_t keyPool = uint32_t(h.keyExpr.size() + 1);
    // Example: key "NAME" and no FOR give keyPool 5 and forPool 1, so the key lies at 0 with
    // length 5 and the empty FOR lies at 5 with length 1, just its NUL.
    uint32_t forPool = uint32_t(h.forExpr.size() + 1);
    put16(out + kHeaderForAt, keyPool);
    put16(out + kHeaderForLen, forPool);
    put16(out + kHeaderKeyExprAt, 0);
    put16(out + kHeaderKeyExprLen, keyPool);
    std::memcpy(out + kHeaderPool, h.keyExpr.data(), h.keyExpr.size());
    std::memcpy(out + kHeaderPool + keyPool, h.forExpr.data(), h.forExpr.size());
}

void Tree::formatEmptyLeaf(uint8_t *out, const KeyShape &shape)
{
    Node n;
    n.leaf = true;
    n.root = true;
    n.recBits = leafLayout(0, shape).recBits;
    encodeNode(n, shape, out);
}

void Tree::loadHeader()
{
    uint8_t h[kHeaderSize];
    // Bounds are checked against the Store's file end before the read, so a bad header offset
    // throws through damaged() instead of reading past the file.
    if (uint64_t(headerOffset_) + kHeaderSize > store_.fileEnd())
        store_.damaged("tag header outside the file");
    store_.file().readAt(headerOffset_, h, kHeaderSize);
    TagHeader th;
    th.keyLen = get16(h + kHeaderKeyLen);
    // A key length outside 1..kMaxKeyLen is treated as damage, since every page of the tag is
    // decoded with it.
    if (th.keyLen < 1 || th.keyLen > kMaxKeyLen)
        store_.damaged("key length " + std::to_string(th.keyLen));
    th.options = h[kHeaderOptions];
    th.descending = get16(h + kHeaderDescending) != 0;
    const char *pool = reinterpret_cast<const char *>(h + kHeaderPool);
    constexpr size_t poolEnd = kPoolSize;
    // Reads the NUL-terminated text starting at pool offset at; a text running to the pool's end
    // without its NUL throws rather than reading past the header.
    auto text = [&](size_t at) {
        size_t end = at;
        while (end < poolEnd && pool[end])
            ++end;
        if (end == poolEnd)
            store_.damaged("expression without its NUL in the tag header");
        return std::string(pool + at, end - at);
    };
    const uint32_t forAt = get16(h + kHeaderForAt), forLen = get16(h + kHeaderForLen);
    const uint32_t keyAt = get16(h + kHeaderKeyExprAt), keyLen = get16(h + kHeaderKeyExprLen);
    if (keyAt >= poolEnd)
        store_.damaged("key expression outside the tag header");
    th.keyExpr = text(keyAt);
    // Our earlier files wrote the sum of both lengths at 504 and kept the FOR right after the
    // key's NUL; every other writer (and ours now) gives the FOR's offset there.
    const bool earlierLayout = keyAt == 0 && forLen != 1 && forAt == keyLen + forLen;
    // Example: key "AB" (3 bytes with NUL) and FOR "X>1" (4 bytes): an earlier file holds 7 at
    // forAt, so the FOR is read at 3, right after the key's NUL; a current file holds 3 there
    // directly.
    const size_t forOffset = earlierLayout ? th.keyExpr.size() + 1 : forAt;
    // The FOR is read when the option bit says there is one, or, in the current layout, whenever
    // its length counts more than the NUL alone.
    if ((th.options & kForOption) || (!earlierLayout && forLen > 1)) {
        if (forOffset >= poolEnd)
            store_.damaged("FOR expression outside the tag header");
        th.forExpr = text(forOffset);
    }
    const uint8_t *mark = h + kHeaderMark;
    // Only the types C, N and D are taken; any other bytes leave typeMark as the default of
    // TagHeader.
    if (mark[0] == 'T' && mark[1] == 'V' && (mark[2] == 'C' || mark[2] == 'N' || mark[2] == 'D'))
        th.typeMark = char(mark[2]);
    // shape_ still holds the previous shape here: a pad set by an earlier load or setPad survives
    // rereads, and only the first load picks zero for N and D tags and a space otherwise.
    uint8_t pad = shape_.keyLen ? shape_.pad : uint8_t(th.typeMark == 'N' || th.typeMark == 'D' ? 0 : ' ');
    header_ = std::move(th);
    shape_ = makeShape(header_.keyLen, pad);
    root_ = get32(h + kHeaderRoot);
    // The root pointer is checked to lie inside the file before any descent follows it.
    store_.checkPage(root_, "root pointer");
    headerDirty_ = false;
}

// Same key length, new pad; loadHeader keeps this pad on later rereads.
void Tree::setPad(uint8_t pad) { shape_ = makeShape(header_.keyLen, pad); }

void Tree::sync()
{
    // A moved generation means the Store dropped its pages because another process changed the
    // file, so root and key shape are read again and version_ moves so that positions taken
    // earlier are known to be stale.
    if (storeGen_ != store_.generation()) {
        storeGen_ = store_.generation();
        loadHeader();
        ++version_;
    }
}

uint64_t Tree::version()
{
    // Syncs first, so a caller comparing versions also notices changes made by another process.
    sync();
    return version_;
}

void Tree::setRoot(uint32_t page)
{
    root_ = page;
    headerDirty_ = true;
    // Both flags are set: the Store's makes hasChanges() report the change even when no page is
    // dirty.
    store_.markHeaderDirty();
}

void Tree::writeHeaderIfDirty()
{
    // Only the four-byte root pointer is rewritten; willWrite() comes first so the writing mark is
    // on disk before the header changes.
    if (!headerDirty_)
        return;
    uint8_t b[4];
    put32(b, root_);
    store_.willWrite();
    store_.file().writeAt(headerOffset_ + kHeaderRoot, b, 4);
    headerDirty_ = false;
}

bool Tree::fits(const Node &n) const
{
    // Leaves are measured by their packed size in bytes against the page size, interior pages by
    // entry count against interiorCapacity.
    if (n.leaf)
        return leafSize(n, shape_) <= int(kPageSize);
    return n.n <= interiorCapacity(shape_);
}

bool Tree::sameEntry(const Node &n, int i, const uint8_t *key, uint32_t rec) const
{
    // Also false when i is past the last entry, so callers may pass a descent's slot n, the
    // insertion point after every entry.
    return i < n.n && n.recnos[size_t(i)] == rec &&
           std::memcmp(n.key(i, shape_.keyLen), key, size_t(shape_.keyLen)) == 0;
}

// ---- positions -------------------------------------------------------------------------------

Tree::Pos Tree::first()
{
    // The comparison never says an entry lies before the target, so the position found is the
    // tree's first entry.
    return lower([](const uint8_t *, uint32_t) { return false; });
}

Tree::Pos Tree::last()
{
    sync();
    // Follows each interior page's last child down; an empty rightmost leaf falls back to prev()
    // from slot 0, and no entry at all gives an empty Pos.
    uint32_t page = root_;
    for (int depth = 0;; ++depth) {
        // No real tree is deeper than 40 levels, so a deeper walk is reported as a page loop
        // instead of running forever.
        if (depth > 40)
            store_.damaged("tree too deep (page loop)");
        Node &nd = node(page);
        if (nd.leaf) {
            Pos p{page, nd.n - 1};
            if (nd.n > 0)
                return p;
            p.slot = 0;
            return prev(p) ? p : Pos{};
        }
        if (nd.n == 0)
            store_.damaged("empty interior page");
        page = nd.children[size_t(nd.n - 1)];
    }
}

bool Tree::step(Pos &p, bool forward)
{
    Node *nd = &node(p.page);
    const int slot = forward ? p.slot + 1 : p.slot - 1;
    // Inside the page only the slot moves; past either end the walk follows sibling pointers,
    // passing over empty leaves.
    if (forward ? slot < nd->n : slot >= 0) {
        p.slot = slot;
        return true;
    }
    // Sibling hops are checked (back pointer, order) so that a damaged chain cannot loop.
    const int kl = shape_.keyLen;
    const uint32_t from = p.page;
    for (uint32_t steps = 0;; ++steps) {
        const uint32_t toward = forward ? nd->right : nd->left;
        if (toward == kNoPage)
            return false;
        // Hops are bounded by the number of pages the file can hold: a file end of 10 pages' bytes
        // allows 11 hops before the chain counts as looping.
        if (steps > store_.fileEnd() / kPageSize)
            store_.damaged("sibling chain loops");
        Node &s = node(toward);
        // The sibling must be a leaf whose back pointer names the page just left (nd, which may be
        // an empty leaf passed over).
        if (!s.leaf || (forward ? s.left : s.right) != nd->offset)
            store_.damaged("sibling pointers disagree");
        if (s.n > 0) {
            // Order is checked between the starting page and the first non-empty sibling,
            // comparing key and then record number; an empty starting page is not compared.
            Node &f = node(from);
            const Node &lower = forward ? f : s, &upper = forward ? s : f;
            if (f.n > 0 && compareEntry(lower.key(lower.n - 1, kl), lower.recnos[size_t(lower.n - 1)], upper.key(0, kl),
                                        upper.recnos[0], kl) >= 0)
                store_.damaged("leaf pages out of order");
            p = Pos{s.offset, forward ? 0 : s.n - 1};
            return true;
        }
        nd = &s;
    }
}

const uint8_t *Tree::keyAt(const Pos &p)
{
    const Node &nd = node(p.page);
    // The slot must lie inside the page; only this assert checks it, in debug builds.
    assert(p.slot >= 0 && p.slot < nd.n);
    return nd.key(p.slot, shape_.keyLen);
}

uint32_t Tree::recAt(const Pos &p)
{
    const Node &nd = node(p.page);
    assert(p.slot >= 0 && p.slot < nd.n);
    return nd.recnos[size_t(p.slot)];
}

const uint8_t *Tree::entryAt(const Pos &p, uint32_t &recno)
{
    const Node &nd = node(p.page);
    assert(p.slot >= 0 && p.slot < nd.n);
    // One page lookup gives both the record number and the key.
    recno = nd.recnos[size_t(p.slot)];
    return nd.key(p.slot, shape_.keyLen);
}

// ---- changes ---------------------------------------------------------------------------------

void Tree::leafInsert(Node &leaf, int s, const uint8_t *key, uint32_t recno)
{
    // storedBytes(leaf, i, i - 1) is measured against the previous key, so an insert at s changes
    // only the stored bytes of the new entry and of its successor; leaf.stored is adjusted by that
    // difference.
    const int kl = shape_.keyLen;
    widenAsRead(leaf, shape_);
    // The old entry at s, stored against s - 1, is replaced by the two figures below; an insert at
    // the end had no entry there.
    int before = s < leaf.n ? storedBytes(leaf, s, s - 1, shape_) : 0;
    leaf.keys.insert(leaf.keys.begin() + ptrdiff_t(s) * kl, key, key + kl);
    leaf.recnos.insert(leaf.recnos.begin() + s, recno);
    ++leaf.n;
    int after = storedBytes(leaf, s, s - 1, shape_);
    if (s + 1 < leaf.n)
        after += storedBytes(leaf, s + 1, s, shape_);
    leaf.stored += after - before;
    // The width only grows here: a record number larger than the page's width allows widens every
    // entry, a smaller one changes nothing.
    int need = leafLayout(recno, shape_).recBits;
    if (need > leaf.recBits)
        leaf.recBits = need;
    store_.touch(leaf);
}

void Tree::leafErase(Node &leaf, int s)
{
    // Mirror of leafInsert: before counts the erased entry and its successor, after counts the
    // successor against its new predecessor.
    const int kl = shape_.keyLen;
    const uint32_t gone = leaf.recnos[size_t(s)];
    int before = storedBytes(leaf, s, s - 1, shape_);
    if (s + 1 < leaf.n)
        before += storedBytes(leaf, s + 1, s, shape_);
    leaf.keys.erase(leaf.keys.begin() + ptrdiff_t(s) * kl, leaf.keys.begin() + ptrdiff_t(s + 1) * kl);
    leaf.recnos.erase(leaf.recnos.begin() + s);
    --leaf.n;
    int after = s < leaf.n ? storedBytes(leaf, s, s - 1, shape_) : 0;
    leaf.stored += after - before;
    // The page is as wide as its largest record number needs, no wider.
    if (leaf.narrowAsRead ||
        (leaf.recBits > leafLayout(0, shape_).recBits && leafLayout(gone, shape_).recBits == leaf.recBits)) {
        // The width is recomputed from the remaining record numbers only when the erased one may
        // have been the widest (its own width equals the page's) or the page still has its as-read
        // width; otherwise no scan is needed.
        leaf.narrowAsRead = false;
        leaf.recBits = leafLayout(maxRecnoOf(leaf), shape_).recBits;
    }
    store_.touch(leaf);
}

// Makes the parents' entries on the path carry the largest entry of their child again.
void Tree::fixMax(int level)
{
    const int kl = shape_.keyLen;
    // At each level the parent slot on path_ takes the child's last key and record number. The
    // walk stops once a parent already matches, or when the changed slot is not the parent's last,
    // since the parent's own maximum then stays the same.
    for (; level > 0; --level) {
        Node &child = node(path_[size_t(level)].page);
        assert(child.n > 0); // an emptied page leaves the tree instead (removeEmpty)
        Node &parent = node(path_[size_t(level - 1)].page);
        int ps = path_[size_t(level - 1)].slot;
        const uint8_t *mk = child.key(child.n - 1, kl);
        uint32_t mr = child.recnos[size_t(child.n - 1)];
        if (sameEntry(parent, ps, mk, mr))
            return;
        std::memcpy(parent.key(ps, kl), mk, size_t(kl));
        parent.recnos[size_t(ps)] = mr;
        store_.touch(parent);
        if (ps != parent.n - 1)
            return;
    }
}

// Moves the tail of an overfull page to a new right sibling; the page keeps what fits.
uint32_t Tree::splitOff(uint32_t page, bool appending)
{
    const int kl = shape_.keyLen;
    Node *nd = &node(page);
    int n = nd->n;
    int m;
    // Leaves split by bytes, interior pages by count: for example 9 interior entries split at 5
    // unless appending, which keeps cap entries on the left.
    if (nd->leaf) {
        // Largest prefix that fits, and the prefix holding half the bytes; a prefix is as wide as
        // its own largest record number needs.
        int keyBytes = 0, fitEnd = 0, half = 0;
        uint32_t maxRec = 0;
        const int all = leafSize(*nd, shape_);
        for (int i = 0; i < n; ++i) {
            keyBytes += storedBytes(*nd, i, i - 1, shape_);
            maxRec = std::max(maxRec, nd->recnos[size_t(i)]);
            // The width of a prefix follows its own largest record number, so one large record
            // number widens every entry of the prefix that holds it.
            const int total = kLeafHeader + (i + 1) * leafLayout(maxRec, shape_).entryBytes + keyBytes;
            if (total <= int(kPageSize))
                fitEnd = i + 1;
            // half is the first prefix length whose packed size reaches half of the whole page's.
            if (!half && total * 2 >= all)
                half = i + 1;
        }
        // When appending, the left page keeps everything that fits, so pages filled by ascending
        // inserts end up full; otherwise it splits at the byte half, capped by what fits.
        m = appending ? fitEnd : std::min(half, fitEnd);
    } else {
        int cap = interiorCapacity(shape_);
        m = appending ? cap : std::min(cap, (n + 1) / 2);
    }
    // A page that does not fit holds at least two entries, and its first entry alone always fits
    // (24 + 8 + 240 bytes at most), so both halves keep at least one.
    assert(m >= 1 && m < n);
    // newNode works on the Store's cache, so the page is fetched again below before its entries
    // are moved.
    Node &r = store_.newNode(nd->leaf, shape_);
    nd = &node(page); // the cache may have moved nothing, but keep the reference fresh
    r.keys.assign(nd->keys.begin() + ptrdiff_t(m) * kl, nd->keys.end());
    r.recnos.assign(nd->recnos.begin() + m, nd->recnos.end());
    if (!nd->leaf)
        r.children.assign(nd->children.begin() + m, nd->children.end());
    r.n = n - m;
    nd->keys.resize(size_t(m) * size_t(kl));
    nd->recnos.resize(size_t(m));
    if (!nd->leaf)
        nd->children.resize(size_t(m));
    nd->n = m;
    // The new page is linked between nd and its old right neighbour; relink marks that neighbour
    // dirty and queues it for widening when it was read narrow.
    r.left = nd->offset;
    r.right = nd->right;
    if (nd->right != kNoPage) {
        Node &rr = node(nd->right);
        rr.left = r.offset;
        relink(rr);
    }
    nd->right = r.offset;
    repack(*nd, shape_);
    repack(r, shape_);
    store_.touch(*nd);
    // The new right page goes back to the caller, which adds its parent entry.
    return r.offset;
}

void Tree::fixOverflow(bool appending)
{
    const int kl = shape_.keyLen;
    // Walks path_ from the leaf upward and stops at the first level that fits, since nothing above
    // it changed size.
    for (int level = int(path_.size()) - 1; level >= 0; --level) {
        uint32_t page = path_[size_t(level)].page;
        if (fits(node(page)))
            return;
        // An overfull root first gets a new interior root above it, holding one entry for the old
        // root, so every split below has a parent.
        if (level == 0) {
            Node &nr = store_.newNode(false, shape_);
            Node &o = node(page);
            nr.root = true;
            nr.n = 1;
            nr.keys.assign(o.key(o.n - 1, kl), o.key(o.n - 1, kl) + kl);
            nr.recnos.assign(1, o.recnos[size_t(o.n - 1)]);
            nr.children.assign(1, page);
            o.root = false;
            store_.touch(o);
            setRoot(nr.offset);
            // path_ gains the new root at its front, so level is shifted by one to name the same
            // page again.
            path_.insert(path_.begin(), Step{nr.offset, 0});
            ++level;
        }
        uint32_t parentPage = path_[size_t(level - 1)].page;
        int slot = path_[size_t(level - 1)].slot;
        uint32_t cur = page;
        // Each split leaves the left part fitting, so the loop goes on with the right part; a page
        // holding more than two pages' worth splits more than once.
        while (!fits(node(cur))) {
            uint32_t r = splitOff(cur, appending);
            Node &c = node(cur);
            Node &rn = node(r);
            Node &parent = node(parentPage);
            // The old slot takes the shrunk page's new maximum, and the new page's entry goes at
            // slot + 1; the parent may now overflow in turn at the next level.
            std::memcpy(parent.key(slot, kl), c.key(c.n - 1, kl), size_t(kl));
            parent.recnos[size_t(slot)] = c.recnos[size_t(c.n - 1)];
            parent.keys.insert(parent.keys.begin() + ptrdiff_t(slot + 1) * kl, rn.key(rn.n - 1, kl),
                               rn.key(rn.n - 1, kl) + kl);
            parent.recnos.insert(parent.recnos.begin() + slot + 1, rn.recnos[size_t(rn.n - 1)]);
            parent.children.insert(parent.children.begin() + slot + 1, r);
            ++parent.n;
            store_.touch(parent);
            // The next split is of r, whose parent entry now sits at slot + 1.
            ++slot;
            cur = r;
        }
    }
}

void Tree::insert(const uint8_t *key, uint32_t recno)
{
    const int kl = shape_.keyLen;
    // descend records in path_ the page and slot of each level down to the first entry not less
    // than (key, recno).
    descend([&](const uint8_t *k, uint32_t r) { return compareEntry(k, r, key, recno, kl) < 0; }, true);
    Node &leaf = node(path_.back().page);
    int s = path_.back().slot;
    // An entry with the same key and record number is already present, so the insert changes
    // nothing and version_ stays.
    if (sameEntry(leaf, s, key, recno))
        return;
    // Appending means past the last entry of the rightmost leaf, where splits keep the left page
    // full.
    bool appending = s == leaf.n && leaf.right == kNoPage;
    leafInsert(leaf, s, key, recno);
    ++version_;
    // Only a new last entry raises the leaf's maximum, so only then do the parents need it.
    if (s == leaf.n - 1)
        fixMax(int(path_.size()) - 1);
    fixOverflow(appending);
    // Leaves queued by relink during the splits are written in the current form now that the tree
    // is consistent.
    widenRelinked();
}

bool Tree::remove(const uint8_t *key, uint32_t recno)
{
    const int kl = shape_.keyLen;
    descend([&](const uint8_t *k, uint32_t r) { return compareEntry(k, r, key, recno, kl) < 0; }, true);
    Node &leaf = node(path_.back().page);
    int s = path_.back().slot;
    // The exact entry must be present; any other entry at that slot makes remove return false with
    // nothing changed.
    if (!sameEntry(leaf, s, key, recno))
        return false;
    leafErase(leaf, s);
    ++version_;
    int level = int(path_.size()) - 1;
    // A non-root leaf left empty leaves the tree; an empty root leaf stays as the empty tree.
    if (leaf.n == 0 && level > 0) {
        removeEmpty(level);
    } else {
        // Erasing the last entry lowers the leaf's maximum, which the parents must then carry.
        if (s == leaf.n)
            fixMax(level);
        if (!fits(leaf))
            fixOverflow(false); // a page written elsewhere may pack tighter than ours
        else if (level > 0)
            tryMerge(level);
    }
    // Removals can leave an interior root with one child, which collapseRoot takes away.
    collapseRoot();
    widenRelinked();
    return true;
}

// Takes the empty page at path_[level] out of the tree.
void Tree::removeEmpty(int level)
{
    // Each pass unlinks the page from its siblings, frees it and deletes its entry from the
    // parent; a parent left empty is removed the same way one level up.
    const int kl = shape_.keyLen;
    for (; level > 0; --level) {
        uint32_t page = path_[size_t(level)].page;
        Node &nd = node(page);
        uint32_t l = nd.left, r = nd.right;
        if (l != kNoPage) {
            Node &ln = node(l);
            ln.right = r;
            relink(ln);
        }
        if (r != kNoPage) {
            Node &rn = node(r);
            rn.left = l;
            relink(rn);
        }
        store_.freePage(page);
        Node &parent = node(path_[size_t(level - 1)].page);
        int ps = path_[size_t(level - 1)].slot;
        parent.keys.erase(parent.keys.begin() + ptrdiff_t(ps) * kl, parent.keys.begin() + ptrdiff_t(ps + 1) * kl);
        parent.recnos.erase(parent.recnos.begin() + ps);
        parent.children.erase(parent.children.begin() + ps);
        --parent.n;
        store_.touch(parent);
        if (parent.n > 0) {
            // When the erased entry was the parent's last, the parent's maximum shrank: path_ is
            // cut to end at the parent's new last slot, and fixMax carries that maximum upward.
            if (ps == parent.n) {
                path_[size_t(level - 1)].slot = ps - 1;
                path_.resize(size_t(level));
                // The parent's new last child gives its largest entry upwards.
                fixMax(level - 1);
            }
            return;
        }
    }
    // The root lost its last child: the tree is empty again.
    Node &root = node(root_);
    root.leaf = true;
    root.n = 0;
    root.keys.clear();
    root.recnos.clear();
    root.children.clear();
    root.left = root.right = kNoPage;
    root.recBits = leafLayout(0, shape_).recBits;
    root.narrowAsRead = false;
    root.stored = 0;
    store_.touch(root);
}

// Joins a small page with its right sibling under the same parent when both fit in one page; the
// parent, one entry shorter, may then join its own sibling, and so on up.
void Tree::tryMerge(int level)
{
    const int kl = shape_.keyLen;
    const int cap = interiorCapacity(shape_);
    for (; level > 0; --level) {
        Node &l = node(path_[size_t(level)].page);
        // Small means under a third of a page: packed bytes for leaves, entry count against
        // capacity for interior pages.
        bool small = l.leaf ? leafSize(l, shape_) * 3 < int(kPageSize) : l.n * 3 < cap;
        if (!small)
            return;
        Node &parent = node(path_[size_t(level - 1)].page);
        int ps = path_[size_t(level - 1)].slot;
        // Only the right sibling under the same parent is tried, so a page at its parent's last
        // slot is not merged.
        if (ps + 1 >= parent.n)
            return;
        Node &r = node(parent.children[size_t(ps + 1)]);
        // A damaged tree could offer a page that is still in use elsewhere; these checks throw
        // before the merge would free it.
        if (r.offset == l.offset || r.leaf != l.leaf)
            store_.damaged("interior page lists a child twice or children of two levels");
        if (r.left != l.offset || l.right != r.offset)
            store_.damaged("sibling pointers disagree");
        for (const Step &st : path_)
            if (st.page == r.offset)
                store_.damaged("page " + std::to_string(r.offset) + " appears twice in the tree");
        // Saved so that a merge that does not fit can be undone in place; r is left untouched
        // until the merge is known to fit.
        const int oldN = l.n, oldBits = l.recBits, oldStored = l.stored;
        const bool oldNarrow = l.narrowAsRead;
        l.keys.insert(l.keys.end(), r.keys.begin(), r.keys.end());
        l.recnos.insert(l.recnos.end(), r.recnos.begin(), r.recnos.end());
        if (!l.leaf)
            l.children.insert(l.children.end(), r.children.begin(), r.children.end());
        l.n += r.n;
        repack(l, shape_);
        if (!fits(l)) {
            l.keys.resize(size_t(oldN) * size_t(kl));
            l.recnos.resize(size_t(oldN));
            if (!l.leaf)
                l.children.resize(size_t(oldN));
            l.n = oldN;
            l.recBits = oldBits;
            l.stored = oldStored;
            l.narrowAsRead = oldNarrow;
            return;
        }
        l.right = r.right;
        if (r.right != kNoPage) {
            Node &rr = node(r.right);
            rr.left = l.offset;
            relink(rr);
        }
        uint32_t rpage = r.offset;
        store_.touch(l);
        store_.freePage(rpage);
        // The parent entry of l takes over r's (the largest below both); r's entry goes.
        std::memcpy(parent.key(ps, kl), parent.key(ps + 1, kl), size_t(kl));
        parent.recnos[size_t(ps)] = parent.recnos[size_t(ps + 1)];
        parent.keys.erase(parent.keys.begin() + ptrdiff_t(ps + 1) * kl, parent.keys.begin() + ptrdiff_t(ps + 2) * kl);
        parent.recnos.erase(parent.recnos.begin() + ps + 1);
        parent.children.erase(parent.children.begin() + ps + 1);
        --parent.n;
        // The loop goes on with the parent, now one entry shorter, at the level above.
        store_.touch(parent);
    }
}

void Tree::relink(Node &n)
{
    // Every page whose sibling pointer or root flag changes comes through here: it is made dirty,
    // and a leaf still in its as-read narrow form is queued for widenRelinked.
    store_.touch(n);
    if (n.leaf && n.narrowAsRead)
        relinked_.push_back(n.offset);
}

// A leaf read narrow and too full for our width whose sibling pointer or root flag changed is
// written in our form too: found again by its last entry, it is widened and split as an insert
// would split it (its split may relink the next one).
void Tree::widenRelinked()
{
    // Each queued leaf is found again by descending to its last entry, since splits since then may
    // have moved its parents and path_. Pages freed, emptied or already widened are skipped, as is
    // one whose last entry now leads elsewhere. fixOverflow may split the leaf and relink more
    // leaves, which the loop then picks up.
    const int kl = shape_.keyLen;
    std::vector<uint8_t> key(static_cast<size_t>(kl));
    while (!relinked_.empty()) {
        const uint32_t page = relinked_.back();
        relinked_.pop_back();
        const Node *c = store_.cached(page);
        if (!c || !c->leaf || !c->narrowAsRead || c->n == 0)
            continue; // freed, emptied or changed since
        std::memcpy(key.data(), c->key(c->n - 1, kl), size_t(kl));
        const uint32_t rec = c->recnos[size_t(c->n - 1)];
        descend([&](const uint8_t *k, uint32_t r) { return compareEntry(k, r, key.data(), rec, kl) < 0; }, true);
        Node &leaf = node(path_.back().page);
        if (leaf.offset != page || !sameEntry(leaf, path_.back().slot, key.data(), rec))
            continue;
        widenAsRead(leaf, shape_);
        store_.touch(leaf);
        fixOverflow(false);
    }
}

void Tree::collapseRoot()
{
    // While the root is an interior page with one child, that child becomes the root with no
    // siblings, the header's root moves and the old root is freed; a root with one leaf under it
    // so turns the tree into a single leaf.
    for (int depth = 0;; ++depth) {
        if (depth > 40)
            store_.damaged("tree too deep (page loop)");
        Node &root = node(root_);
        if (root.leaf || root.n != 1)
            return;
        uint32_t child = root.children[0];
        Node &c = node(child);
        uint32_t old = root_;
        c.root = true;
        c.left = c.right = kNoPage;
        relink(c);
        setRoot(child);
        store_.freePage(old);
    }
}

void Tree::freeAll()
{
    // Level by level, left to right; every page of the tree goes to the free list.
    uint32_t levelStart = root_;
    // One step limit is shared by every level, so a loop anywhere ends the walk.
    uint32_t limit = store_.fileEnd() / kPageSize + 1, steps = 0;
    std::vector<uint32_t> pages;
    for (int depth = 0; levelStart != kNoPage; ++depth) {
        if (depth > 40)
            store_.damaged("tree too deep (page loop)");
        Node &first = node(levelStart);
        uint32_t down = first.leaf || first.n == 0 ? kNoPage : first.children[0];
        for (uint32_t p = levelStart; p != kNoPage;) {
            if (++steps > limit)
                store_.damaged("sibling chain loops");
            pages.push_back(p);
            p = node(p).right;
        }
        levelStart = down;
    }
    std::sort(pages.begin(), pages.end());
    // Sorting shows any page reached twice, so no page is put on the free list twice.
    if (std::adjacent_find(pages.begin(), pages.end()) != pages.end())
        store_.damaged("a page appears twice in the tree");
    for (uint32_t p : pages)
        store_.freePage(p);
}

uint32_t Tree::pack(const KeyShape &shape, uint32_t maxRecno, EntrySource &entries,
                    const std::function<uint32_t()> &allocPage,
                    const std::function<void(uint32_t, const uint8_t *)> &emit)
{
    // Lays out a whole tree from entries in the order given, through allocPage and emit without
    // the cache, and returns the root's offset; a record number above maxRecno throws
    // invalid_argument.
    const int kl = shape.keyLen;
    const int cb = shape.countBits;

    // Every level is written left to right: a page is closed with its right pointer open, and
    // goes out when the next page of its level is begun (or the level ends). Pages so go out in
    // the order they were allocated.
    uint8_t pending[kPageSize];
    uint32_t pendingOffset = kNoPage;
    // The next page is allocated before the pending one goes out, so the pending page's right
    // pointer can name it.
    auto startPage = [&]() {
        const uint32_t offset = allocPage();
        if (pendingOffset != kNoPage) {
            put32(pending + kPageRight, offset);
            emit(pendingOffset, pending);
        }
        return offset;
    };
    // Upper-level entries: largest key and record number of each page, and the page.
    std::vector<uint8_t> upKeys;
    std::vector<uint32_t> upRecs, upPages;
    auto closePage = [&](uint32_t offset, const uint8_t *page, const uint8_t *lastKey, uint32_t lastRec) {
        upKeys.insert(upKeys.end(), lastKey, lastKey + kl);
        upRecs.push_back(lastRec);
        upPages.push_back(offset);
        std::memcpy(pending, page, kPageSize);
        pendingOffset = offset;
    };
    auto finishLevel = [&](bool onlyPage) {
        if (pendingOffset == kNoPage)
            return;
        // A level of one page is the root, so that page gets the root attribute before it is
        // emitted.
        if (onlyPage)
            put16(pending + kPageAttributes, get16(pending + kPageAttributes) | kAttrRoot);
        emit(pendingOffset, pending);
        pendingOffset = kNoPage;
    };

    // Leaves are packed as they are written: each key's trailing pad and its run shared with the
    // key before it are found once, and its bytes go straight to their place in the page. The
    // entries wait for the leaf's end, when its width is known: as wide as its own largest record
    // number needs.
    uint8_t page[kPageSize];
    uint32_t offset = 0;
    int n = 0, stored = 0, prevTrail = 0;
    uint32_t leafMax = 0;
    const LeafLayout baseLayout = leafLayout(0, shape);
    // Example: 12 bits give 0xFFF; 32 bits are handled apart, since shifting a 32-bit one by 32 is
    // undefined.
    auto maskOf = [](int recBits) { return recBits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << recBits) - 1; };
    int leafBytes = baseLayout.entryBytes;          // entry width for leafMax
    uint32_t leafMask = maskOf(baseLayout.recBits); // the largest record number that width holds
    std::vector<uint8_t> prev(static_cast<size_t>(kl));
    uint32_t prevRec = 0;
    struct Packed {
        // What an entry needs until the leaf's width is known: its record number, the bytes it
        // shares with the key before it, and the trailing pad bytes left out.
        uint32_t rec;
        uint16_t dup, trail;
    };
    std::vector<Packed> packed;
    packed.reserve((kPageSize - kLeafHeader) / 3);
    auto beginLeaf = [&]() {
        const uint32_t left = pendingOffset;
        offset = startPage();
        std::memset(page, 0, kPageSize);
        // The left pointer names the previous leaf, still pending at this point.
        put32(page + kPageLeft, left);
        put32(page + kPageRight, kNoPage);
        n = 0;
        stored = 0;
        leafMax = 0;
        leafBytes = baseLayout.entryBytes;
        leafMask = maskOf(baseLayout.recBits);
        packed.clear();
    };
    auto endLeaf = [&]() {
        // Entries go right after kLeafHeader and key text backward from the page's end; the free
        // bytes are what lies between them. Each entry is one little-endian integer of eb bytes:
        // record number, then dup, then trail, each in its own bit field.
        const LeafLayout lay = leafLayout(leafMax, shape);
        const int eb = lay.entryBytes;
        put16(page + kPageAttributes, kAttrLeaf);
        put16(page + kPageCount, uint32_t(n));
        put16(page + kLeafFreeBytes, uint32_t(int(kPageSize) - kLeafHeader - n * eb - stored));
        put32(page + kLeafRecnoMask, maskOf(lay.recBits));
        // The dup and trail masks follow countBits: 4 bits give 0x0F.
        page[kLeafDupMask] = uint8_t((1u << cb) - 1);
        page[kLeafTrailMask] = uint8_t((1u << cb) - 1);
        page[kLeafRecnoBits] = uint8_t(lay.recBits);
        page[kLeafDupBits] = uint8_t(cb);
        page[kLeafTrailBits] = uint8_t(cb);
        page[kLeafEntrySize] = uint8_t(eb);
        uint8_t *e = page + kLeafHeader;
        for (const Packed &p : packed) {
            // Example: recBits 16 and cb 4 with record 300, dup 2 and trail 1 give v = 300 | 2 <<
            // 16 | 1 << 20.
            const uint64_t v =
                uint64_t(p.rec) | uint64_t(p.dup) << lay.recBits | uint64_t(p.trail) << (lay.recBits + cb);
            for (int b = 0; b < eb; ++b)
                e[b] = uint8_t(v >> (8 * b));
            e += eb;
        }
    };

    beginLeaf();
    const uint8_t *k;
    uint32_t rec;
    while (entries.next(k, rec)) {
        if (rec > maxRecno)
            throw std::invalid_argument("index build: record number beyond the largest given");
        // Pad bytes at the key's end are counted here and never stored.
        const int trail = trailOf(k, kl, shape.pad);
        int dup = 0;
        if (n > 0) {
            // The shared prefix is limited to the non-pad part of both keys.
            dup = commonPrefix(k, prev.data(), std::min(kl - trail, kl - prevTrail));
            // A record number above the current mask widens the whole leaf, so the fit check uses
            // that wider width for all n + 1 entries.
            const int eb = rec > leafMask ? leafLayout(rec, shape).entryBytes : leafBytes;
            // Overflow closes the current leaf with the previous key as its maximum, and the key
            // starts a fresh leaf with nothing shared.
            if (kLeafHeader + (n + 1) * eb + stored + kl - trail - dup > int(kPageSize)) {
                endLeaf();
                closePage(offset, page, prev.data(), prevRec);
                beginLeaf();
                dup = 0;
            }
        }
        const int len = kl - trail - dup;
        packed.push_back({rec, uint16_t(dup), uint16_t(trail)});
        leafMax = std::max(leafMax, rec);
        if (rec > leafMask) {
            const LeafLayout lay = leafLayout(rec, shape);
            leafBytes = lay.entryBytes;
            leafMask = maskOf(lay.recBits);
        }
        stored += len;
        std::memcpy(page + int(kPageSize) - stored, k + dup, size_t(len));
        ++n;
        // prev keeps the full key; its bytes before dup already match.
        std::memcpy(prev.data() + dup, k + dup, size_t(kl - dup));
        prevTrail = trail;
        prevRec = rec;
    }
    endLeaf();
    // An empty source yields one empty leaf flagged as root, emitted directly since it was never
    // closed.
    if (n == 0) { // no entries: one empty leaf as the root
        put16(page + kPageAttributes, kAttrLeaf | kAttrRoot);
        emit(offset, page);
        return offset;
    }
    closePage(offset, page, prev.data(), prevRec);
    finishLevel(upPages.size() == 1);

    // Each round turns the page list of the level below into interior pages with their entries
    // spread evenly: cap 100 and 250 pages give 3 pages of 84, 84 and 82 entries.
    const int cap = interiorCapacity(shape);
    Node cur;
    cur.leaf = false;
    while (upPages.size() > 1) {
        std::vector<uint8_t> keys;
        std::vector<uint32_t> recs, pages;
        keys.swap(upKeys);
        recs.swap(upRecs);
        pages.swap(upPages);
        size_t count = pages.size();
        size_t nodes = (count + size_t(cap) - 1) / size_t(cap);
        size_t per = (count + nodes - 1) / nodes; // spread evenly
        size_t i = 0;
        while (i < count) {
            cur.left = pendingOffset;
            cur.offset = startPage();
            cur.right = kNoPage;
            cur.n = 0;
            cur.keys.clear();
            cur.recnos.clear();
            cur.children.clear();
            for (size_t j = 0; j < per && i < count; ++j, ++i) {
                cur.keys.insert(cur.keys.end(), keys.begin() + ptrdiff_t(i) * kl, keys.begin() + ptrdiff_t(i + 1) * kl);
                cur.recnos.push_back(recs[i]);
                cur.children.push_back(pages[i]);
                ++cur.n;
            }
            encodeNode(cur, shape, page);
            closePage(cur.offset, page, cur.key(cur.n - 1, kl), cur.recnos[size_t(cur.n - 1)]);
        }
        finishLevel(nodes == 1);
    }
    // The last round left a single entry, the root.
    return upPages[0];
}

// Pages go out in runs of consecutive pages, one write each.
class Tree::PageRuns {
  public:
    // Buffers pages whose offsets follow one another and writes each run with one writePages call;
    // a gap or 512 pages ends a run, and the last run goes out only at flush().
    explicit PageRuns(Store &store) : store_(store) {}
    void put(uint32_t offset, const uint8_t *page)
    {
        // Offsets are in bytes, so a page continues the run when it starts where the buffered
        // bytes end.
        if (!run_.empty() && start_ + run_.size() != offset)
            flush();
        if (run_.empty())
            start_ = offset;
        run_.insert(run_.end(), page, page + kPageSize);
        if (run_.size() >= 512 * kPageSize)
            flush();
    }
    void flush()
    {
        if (!run_.empty())
            store_.writePages(start_, run_.data(), run_.size() / kPageSize);
        run_.clear();
    }

  private:
    Store &store_;
    std::vector<uint8_t> run_;
    uint32_t start_ = 0;
};

void Tree::build(uint32_t maxRecno, EntrySource &entries)
{
    sync();
    // The old tree's pages go back to the free list before pack allocates; the new pages reach the
    // file through writePages, and the root is set last.
    freeAll();
    ++version_;
    PageRuns runs(store_);
    const uint32_t root = pack(
        shape_, maxRecno, entries, [this] { return store_.allocPage(); },
        [&runs](uint32_t offset, const uint8_t *page) { runs.put(offset, page); });
    runs.flush();
    setRoot(root);
}

void Tree::place(uint32_t pages, uint32_t root, const std::function<void(uint8_t *)> &nextPage)
{
    sync();
    freeAll();
    ++version_;
    // Pages packed elsewhere are numbered 0..pages - 1, with kNoPage for none; each number is
    // mapped to an offset allocated here in order, in sibling pointers and interior child
    // pointers, before the page is written. Example: with at = {A, B, C}, a right pointer 1
    // becomes B.
    std::vector<uint32_t> at(pages);
    for (uint32_t &offset : at)
        offset = store_.allocPage();
    auto placed = [&](uint32_t number) {
        if (number == kNoPage)
            return kNoPage;
        if (number >= pages)
            throw std::invalid_argument("index build: page number beyond the pages packed");
        return at[number];
    };
    const int kl = shape_.keyLen;
    PageRuns runs(store_);
    uint8_t page[kPageSize];
    for (uint32_t i = 0; i < pages; ++i) {
        nextPage(page);
        put32(page + kPageLeft, placed(get32(page + kPageLeft)));
        put32(page + kPageRight, placed(get32(page + kPageRight)));
        if (!(get16(page + kPageAttributes) & kAttrLeaf)) {
            const int count = get16(page + kPageCount);
            // Each interior entry is its key followed by fixed extra bytes, with the child pointer
            // at kInteriorChildAfterKey past the key; the loop steps one entry at a time.
            uint8_t *child = page + kInteriorHeader + kl + kInteriorChildAfterKey;
            for (int j = 0; j < count; ++j, child += kl + kInteriorEntryExtra)
                put32be(child, placed(get32be(child)));
        }
        runs.put(at[i], page);
    }
    runs.flush();
    setRoot(placed(root));
}

uint64_t Tree::count()
{
    sync();
    // Follows the first child down to the leftmost leaf, then adds up the counts along the leaf
    // chain.
    uint32_t page = root_;
    for (int depth = 0;; ++depth) {
        if (depth > 40)
            store_.damaged("tree too deep (page loop)");
        Node &nd = node(page);
        if (nd.leaf)
            break;
        if (nd.n == 0)
            store_.damaged("empty interior page");
        page = nd.children[0];
    }
    // Leaf headers only: pages not in the cache are not decoded.
    uint64_t total = 0;
    uint32_t limit = store_.fileEnd() / kPageSize + 1, steps = 0;
    while (page != kNoPage) {
        if (++steps > limit)
            store_.damaged("sibling chain loops");
        if (const Node *nd = store_.cached(page)) {
            total += uint64_t(nd->n);
            page = nd->right;
            continue;
        }
        store_.checkPage(page, "sibling pointer");
        // Only the header bytes up to and including the right pointer are read for a leaf that is
        // not cached.
        uint8_t h[kPageRight + 4];
        store_.file().readAt(page, h, sizeof h);
        if (!(get16(h + kPageAttributes) & kAttrLeaf))
            store_.damaged("interior page among leaves");
        total += get16(h + kPageCount);
        page = get32(h + kPageRight);
    }
    return total;
}

} // namespace dbf::cdx
