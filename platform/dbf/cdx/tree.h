// One compact B-tree of a .cdx file (a tag, or the tag directory): its 1024-byte header and its
// pages in (key, record number) order. Physical order only; index order for descending tags is the
// cursor's business. Interior entries carry the largest entry below their child.
#pragma once

#include "platform/dbf/cdx/node.h"
#include "platform/dbf/cdx/store.h"

#include <functional>
#include <string>
#include <vector>

namespace dbf::cdx {

// Header fields of a tag.
struct TagHeader {
    int keyLen = 0;
    uint8_t options = 0;
    bool descending = false;
    std::string keyExpr;
    std::string forExpr;
    char typeMark = 0; // 'C', 'N', 'D' when this program wrote the header, else 0
};

// The entries of a build, handed over in index order.
class EntrySource {
  public:
    virtual ~EntrySource() = default;
    // The next entry; its key stays valid until the next call. false after the last.
    virtual bool next(const uint8_t *&key, uint32_t &recno) = 0;
};

class Tree {
  public:
    struct Pos {
        uint32_t page = kNoPage;
        int slot = 0;
        bool valid() const { return page != kNoPage; }
    };

    Tree(Store &store, uint32_t headerOffset);
    // A new header (1024 bytes) for a tag or, with directory = true, for the file header.
    static void formatHeader(uint8_t *out, uint32_t root, const TagHeader &h, bool directory);
    static void formatEmptyLeaf(uint8_t *out, const KeyShape &shape);

    const TagHeader &header() const { return header_; }
    Store &store() { return store_; }
    const KeyShape &shape() const { return shape_; }
    void setPad(uint8_t pad);
    uint32_t headerOffset() const { return headerOffset_; }
    // Moves whenever positions held outside may be stale.
    uint64_t version();

    void insert(const uint8_t *key, uint32_t recno);
    bool remove(const uint8_t *key, uint32_t recno);
    // Replaces everything with the entries of `entries`, already in order and without repeats;
    // maxRecno is the largest of their record numbers (each leaf is as wide as its own need).
    void build(uint32_t maxRecno, EntrySource &entries);
    // The same in two steps, so that several tags of a file are packed at once: pack() makes the
    // pages of such a tree apart from any file (on any thread), numbering them with allocPage()
    // and handing each to emit() once done, in the order of their numbers; it returns the root's
    // number. With allocPage() counting from 0, place() then replaces this tree with those pages,
    // read in that order by nextPage(), as build() would have written them.
    static uint32_t pack(const KeyShape &shape, uint32_t maxRecno, EntrySource &entries,
                         const std::function<uint32_t()> &allocPage,
                         const std::function<void(uint32_t, const uint8_t *)> &emit);
    void place(uint32_t pages, uint32_t root, const std::function<void(uint8_t *)> &nextPage);
    uint64_t count();
    void writeHeaderIfDirty();
    void announceHeader()
    {
        if (headerDirty_)
            store_.file().announce(headerOffset_ + kHeaderRoot, 4);
    }

    // Positions. lower() gives the first entry that is not "before" (a predicate monotone in
    // index order), or an invalid position.
    template <class Before> Pos lower(Before before);
    Pos first();
    Pos last();
    // One entry on in stored order (forward = towards greater entries), across sibling pages;
    // false at the end, p then unchanged.
    bool step(Pos &p, bool forward);
    bool next(Pos &p) { return step(p, true); }
    bool prev(Pos &p) { return step(p, false); }
    const uint8_t *keyAt(const Pos &p);
    uint32_t recAt(const Pos &p);
    // Both at once (one page lookup).
    const uint8_t *entryAt(const Pos &p, uint32_t &recno);

  private:
    class PageRuns;
    struct Step {
        uint32_t page;
        int slot;
    };
    void sync();
    void loadHeader();
    Node &node(uint32_t page) { return store_.node(page, shape_); }
    // withRecnos: the search compares record numbers too (an entry sought among equal keys).
    template <class Before> void descend(Before before, bool withRecnos = false);
    void leafInsert(Node &leaf, int s, const uint8_t *key, uint32_t recno);
    void leafErase(Node &leaf, int s);
    void fixMax(int level);
    void fixOverflow(bool appending);
    uint32_t splitOff(uint32_t page, bool appending);
    bool fits(const Node &n) const;
    void removeEmpty(int level);
    void tryMerge(int level);
    void collapseRoot();
    // Marks a page whose only change is a sibling pointer or its root flag; at the end of the
    // change, widenRelinked() gives such a leaf read narrow our width (splitting it).
    void relink(Node &n);
    void widenRelinked();
    void freeAll();
    void setRoot(uint32_t page);
    bool sameEntry(const Node &n, int i, const uint8_t *key, uint32_t rec) const;

    Store &store_;
    uint32_t headerOffset_;
    TagHeader header_;
    KeyShape shape_;
    uint32_t root_ = kNoPage;
    bool headerDirty_ = false;
    uint64_t storeGen_ = 0;
    uint64_t version_ = 1;
    std::vector<Step> path_;
    Node *leaf_ = nullptr;           // the page path_ ends at, until the cache changes
    std::vector<uint32_t> relinked_; // leaves read narrow that relink() marked
};

template <class Before> void Tree::descend(Before before, bool withRecnos)
{
    sync();
    path_.clear();
    uint32_t page = root_;
    const int kl = shape_.keyLen;
    Node *at = &node(page);
    for (int depth = 0;; ++depth) {
        if (depth > 40)
            store_.damaged("tree too deep (page loop)");
        Node &nd = *at;
        int lo = 0, hi = nd.n;
        // A leaf is seldom in the processor's cache (interior pages are): its keys' lines are all
        // asked for at once, instead of one after the other as the search's probes reach them.
        if (nd.leaf) {
            const uint8_t *keys = nd.keys.data();
            for (size_t b = 0, end = size_t(hi) * size_t(kl); b < end; b += 64)
                __builtin_prefetch(keys + b);
            if (withRecnos) {
                const uint8_t *recs = reinterpret_cast<const uint8_t *>(nd.recnos.data());
                for (size_t b = 0, end = size_t(hi) * 4; b < end; b += 64)
                    __builtin_prefetch(recs + b);
            }
        }
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (before(nd.key(mid, kl), nd.recnos[size_t(mid)]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (nd.leaf) {
            path_.push_back({page, lo});
            leaf_ = &nd;
            return;
        }
        if (nd.n == 0)
            store_.damaged("empty interior page");
        if (lo == nd.n)
            lo = nd.n - 1;
        path_.push_back({page, lo});
        page = nd.children[size_t(lo)];
        at = &store_.child(nd, lo, shape_);
    }
}

template <class Before> Tree::Pos Tree::lower(Before before)
{
    descend(before);
    Pos p{path_.back().page, path_.back().slot};
    Node &leaf = *leaf_;
    if (p.slot < leaf.n)
        return p;
    p.slot = leaf.n - 1; // -1 in an empty leaf: next() goes on to the right sibling
    if (!next(p))
        return Pos{};
    return p;
}

} // namespace dbf::cdx
