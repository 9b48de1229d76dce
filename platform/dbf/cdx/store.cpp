#include "platform/dbf/cdx/store.h"

#include "platform/dbf/error.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <unordered_set>

namespace dbf::cdx {

namespace {
constexpr size_t kSpareNodes = 4096;
constexpr uint32_t kReadBlock = 16384;

size_t footprint(const Node &n)
{
    return sizeof(Node) + n.keys.capacity() + n.recnos.capacity() * 4 + n.children.capacity() * 4;
}

uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
} // namespace

// Long writes go out in pieces of at most kReadBlock bytes, each ending on a multiple of it. The
// page cache keeps what one write brought in a block as large as that write, and a later small
// write into such a block costs time in proportion to the whole block (a page written into what a
// 2 MB write left costs five times as much as into a 16 KB one): index pages are rewritten one at
// a time ever after, and read from disk only when they are not cached.
void Store::writeInPieces(uint32_t offset, const uint8_t *data, size_t n)
{
    while (n > 0) {
        const size_t piece = std::min<size_t>(n, kReadBlock - offset % kReadBlock);
        file_.writeAt(offset, data, piece);
        offset += uint32_t(piece);
        data += piece;
        n -= piece;
    }
}

Store::Store(OsFile file) : file_(std::move(file)) { loadHeader(); }

void Store::damaged(const std::string &what) const
{
    throw Error(path(), "damaged index file: " + what, ErrorKind::Damaged);
}

void Store::checkPage(uint32_t offset, const char *what) const
{
    if (offset % kPageSize != 0 || offset < kHeaderSize || uint64_t(offset) + kPageSize > fileEnd_)
        damaged(std::string(what) + " points outside the file (" + std::to_string(offset) + ")");
}

void Store::loadHeader()
{
    uint64_t size = file_.size();
    if (size < kHeaderSize + kPageSize)
        damaged("file is too short");
    if (size > 0xFFFFFE00ull)
        damaged("file is too large");
    fileEnd_ = uint32_t(size / kPageSize * kPageSize);
    uint8_t h[kMarkOffset + 1];
    file_.readAt(0, h, sizeof h);
    freeHead_ = get32(h + kHeaderFreeList);
    counter_ = get32(h + kHeaderCounter);
    std::memcpy(headerTail_, h + kHeaderKeyLen, sizeof headerTail_);
    foundMark_ = h[kMarkOffset] == kWritingMark;
    // An interrupted file is only read for its tag definitions and then rebuilt: its free list
    // may be torn.
    if (foundMark_)
        freeHead_ = kNoPage;
    else
        checkFreeList();
}

void Store::announceCommit()
{
    if (!file_.guard())
        return;
    file_.announce(kHeaderFreeList, kMarkOffset + 1 - kHeaderFreeList);
    for (uint32_t offset : dirty_)
        file_.announce(offset, kPageSize);
}

void Store::willWrite()
{
    forgetBlock();
    if (marked_)
        return;
    file_.writeAt(kMarkOffset, &kWritingMark, 1);
    marked_ = true;
}

void Store::replaceWith(std::vector<uint8_t> image)
{
    const uint32_t counter = counter_;
    image[kMarkOffset] = kWritingMark;
    forgetBlock();
    // Written over the old index, its first piece (which carries the mark) first, and only then
    // cut to its size: a write that fails midway leaves an index marked as being written, which
    // the next open rebuilds, never a short file that no open can read.
    writeInPieces(0, image.data(), image.size());
    marked_ = true;
    if (file_.size() > image.size())
        file_.truncate(image.size());
    cache_.clear();
    cachedBytes_ = 0;
    dirty_.clear();
    ++generation_;
    loadHeader();
    counter_ = counter;
    headerDirty_ = true;
}

void Store::checkFreeList()
{
    // A loop or a stray pointer here would hand out pages in use; refuse the file instead.
    std::unordered_set<uint32_t> seen;
    uint32_t p = freeHead_;
    while (p != kNoPage && p != 0) {
        checkPage(p, "free list");
        if (!seen.insert(p).second)
            damaged("free list loops");
        uint8_t b[4];
        file_.readAt(p + kFreePageNext, b, sizeof b);
        p = get32(b);
    }
    if (freeHead_ == 0)
        freeHead_ = kNoPage;
}

Node &Store::load(uint32_t offset, const KeyShape &shape)
{
    if (Node *hit = cache_.find(offset)) {
        // Decoded for another tree (other key length): two trees claim one page.
        if (hit->shape != &shape)
            damaged("page " + std::to_string(offset) + " belongs to two tags");
        return *hit;
    }
    checkPage(offset, "page pointer");
    const uint8_t *page = rawPage(offset);
    auto n = takeNode();
    try {
        decodeNode(page, offset, shape, *n);
        n->shape = &shape;
    } catch (const std::runtime_error &e) {
        damaged(e.what());
    }
    cachedBytes_ += footprint(*n);
    return cache_.insert(offset, std::move(n));
}

const uint8_t *Store::rawPage(uint32_t offset)
{
    if (offset >= blockStart_ && uint64_t(offset) + kPageSize <= uint64_t(blockStart_) + blockLen_)
        return block_.data() + (offset - blockStart_);
    // A page shortly after or before the block read last goes on a walk (one that passes over a
    // few pages now and then too): a block further that way. A page elsewhere (a seek) is read
    // alone: copying a whole block would cost more than reading it.
    const uint64_t end = uint64_t(blockStart_) + blockLen_;
    const bool up = blockLen_ > 0 && offset >= end && offset < end + kReadBlock;
    const bool down = blockLen_ > 0 && offset < blockStart_ && uint64_t(offset) + kReadBlock >= blockStart_;
    blockLen_ = 0;
    uint32_t start = offset, len = kPageSize;
    if (up) {
        len = std::min<uint32_t>(kReadBlock, fileEnd_ - start);
    } else if (down) {
        start = offset + kPageSize >= kHeaderSize + kReadBlock ? offset + kPageSize - kReadBlock : kHeaderSize;
        len = offset + kPageSize - start;
    }
    block_.resize(kReadBlock);
    const size_t got = file_.readSome(start, block_.data(), len);
    if (got < offset - start + kPageSize)
        damaged("file is truncated at page " + std::to_string(offset));
    blockStart_ = start;
    blockLen_ = uint32_t(got / kPageSize * kPageSize);
    return block_.data() + (offset - start);
}

Node &Store::newNode(bool leaf, const KeyShape &shape)
{
    uint32_t off = allocPage();
    auto n = takeNode();
    n->shape = &shape;
    n->offset = off;
    n->leaf = leaf;
    n->recBits = leaf ? leafLayout(0, shape).recBits : 0;
    cachedBytes_ += footprint(*n);
    evict(off); // a stale copy of a reused page
    Node &ref = cache_.insert(off, std::move(n));
    touch(ref);
    return ref;
}

void Store::touch(Node &node)
{
    if (!node.dirty) {
        node.dirty = true;
        dirty_.push_back(node.offset);
    }
}

uint32_t Store::allocPage()
{
    if (file_.readOnly())
        throw Error(path(), "index file is open read-only");
    headerDirty_ = true;
    if (freeHead_ != kNoPage) {
        uint32_t p = freeHead_;
        checkPage(p, "free list");
        if (cache_.find(p))
            damaged("free list holds a page in use");
        uint8_t b[4];
        file_.readAt(p + kFreePageNext, b, sizeof b);
        uint32_t next = get32(b);
        if (next == 0)
            next = kNoPage;
        if (next != kNoPage)
            checkPage(next, "free list");
        if (next == p)
            damaged("free list loops");
        freeHead_ = next;
        return p;
    }
    if (fileEnd_ > 0xFFFFFE00u - kPageSize)
        throw Error(path(), "index file is full");
    uint32_t p = fileEnd_;
    fileEnd_ += kPageSize;
    return p;
}

std::unique_ptr<Node> Store::takeNode()
{
    if (spare_.empty())
        return std::make_unique<Node>();
    auto n = std::move(spare_.back());
    spare_.pop_back();
    n->n = 0;
    n->keys.clear();
    n->recnos.clear();
    n->children.clear();
    n->kids.clear();
    n->dirty = false;
    n->root = false;
    n->looseDup = false;
    n->narrowAsRead = false;
    n->left = n->right = kNoPage;
    n->recBits = n->stored = 0;
    return n;
}

void Store::evict(uint32_t offset)
{
    std::unique_ptr<Node> n = cache_.erase(offset);
    if (!n)
        return;
    size_t fp = footprint(*n);
    cachedBytes_ = cachedBytes_ > fp ? cachedBytes_ - fp : 0;
    if (spare_.size() < kSpareNodes)
        spare_.push_back(std::move(n));
}

void Store::letGo(uint32_t offset)
{
    const Node *n = cache_.find(offset);
    if (n && n->leaf && !n->dirty)
        evict(offset);
}

void Store::freePage(uint32_t offset)
{
    willWrite();
    evict(offset);
    uint8_t page[kPageSize] = {};
    put32(page + kFreePageNext, freeHead_);
    file_.writeAt(offset, page, kPageSize);
    freeHead_ = offset;
    headerDirty_ = true;
}

void Store::writePages(uint32_t offset, const uint8_t *data, size_t pages)
{
    willWrite();
    for (size_t i = 0; i < pages; ++i)
        evict(offset + uint32_t(i * kPageSize));
    writeInPieces(offset, data, pages * kPageSize);
}

void Store::writeDirty()
{
    if (dirty_.empty())
        return;
    willWrite();
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    // Contiguous dirty pages go out in one write.
    size_t i = 0;
    while (i < dirty_.size()) {
        buf_.clear();
        uint32_t start = dirty_[i];
        uint32_t expect = start;
        while (i < dirty_.size() && dirty_[i] == expect && buf_.size() < 256 * kPageSize) {
            Node *hit = cache_.find(dirty_[i]);
            if (!hit || !hit->dirty)
                break;
            buf_.resize(buf_.size() + kPageSize);
            Node &n = *hit;
            try {
                encodeNode(n, *n.shape, buf_.data() + buf_.size() - kPageSize);
            } catch (const std::runtime_error &e) {
                damaged(e.what());
            }
            n.dirty = false;
            ++i;
            expect += kPageSize;
        }
        if (buf_.empty()) {
            ++i; // freed or already written
            continue;
        }
        writeInPieces(start, buf_.data(), buf_.size());
    }
    dirty_.clear();
}

void Store::commit()
{
    writeDirty();
    forgetBlock();
    ++counter_;
    // The free pointer, the counter and the cleared mark in one write, after every page.
    uint8_t h[kMarkOffset + 1] = {};
    put32(h + kHeaderFreeList, freeHead_);
    put32(h + kHeaderCounter, counter_);
    std::memcpy(h + kHeaderKeyLen, headerTail_, sizeof headerTail_);
    h[kMarkOffset] = 0;
    file_.writeAt(kHeaderFreeList, h + kHeaderFreeList, sizeof h - kHeaderFreeList);
    headerDirty_ = false;
    marked_ = false;
    foundMark_ = false;
}

void Store::reload()
{
    forgetBlock();
    cache_.clear();
    cachedBytes_ = 0;
    dirty_.clear();
    headerDirty_ = false;
    marked_ = false;
    ++generation_;
    loadHeader();
}

void Store::refresh()
{
    if (sessionKept_)
        return; // nobody else has written the file since this store's last write session
    uint8_t h[kHeaderCounter + 4];
    file_.readAt(0, h, sizeof h);
    if (get32(h + kHeaderCounter) == counter_)
        return;
    // Another process changed the file: everything cached may be stale, including our own
    // uncommitted pages (which a writer outside a locked section has no right to keep).
    forgetBlock();
    cache_.clear();
    cachedBytes_ = 0;
    dirty_.clear();
    headerDirty_ = false;
    ++generation_;
    loadHeader();
}

void Store::trim(bool force)
{
    if (!force && cachedBytes_ <= cacheBytes_)
        return;
    writeDirty();
    if (force) {
        cache_.clear();
        cachedBytes_ = 0;
        return;
    }
    // Half of the leaves go; interior pages stay, every descent passes through them. If that is
    // not enough (interior pages of long keys are many), everything goes.
    std::vector<uint32_t> victims;
    bool drop = false;
    cache_.forEach([&](uint32_t offset, const Node &n) {
        if (n.leaf && (drop = !drop))
            victims.push_back(offset);
    });
    for (uint32_t v : victims)
        evict(v);
    if (cachedBytes_ > cacheBytes_ / 4 * 3) {
        victims.clear();
        cache_.forEach([&](uint32_t offset, const Node &) { victims.push_back(offset); });
        for (uint32_t v : victims)
            evict(v);
        cachedBytes_ = 0;
    }
}

bool Store::lock(bool exclusive, bool yieldToWriters)
{
    // Taking the byte again through this file would turn the unit's exclusive lock into a shared
    // one: it stays as it is, to the unit's end.
    if (sessionKept_)
        return true;
    if (!exclusive && keepWriters_ && exclusiveHeld_) {
        sessionKept_ = true;
        return true;
    }
    if (!exclusive) {
        if (yieldToWriters) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeoutMs_);
            while (file_.rangeLockedByOther(kWriterWaitingOffset, 1, OsFile::Lock::Shared) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool got = file_.lockRange(kLockOffset, 1, OsFile::Lock::Shared, lockTimeoutMs_);
        if (got)
            exclusiveHeld_ = false; // (a conversion back from a write session)
        return got;
    }
    if (otherRuntime_) {
        exclusiveHeld_ = file_.lockRange(kLockOffset, 1, OsFile::Lock::Exclusive, lockTimeoutMs_);
        return exclusiveHeld_;
    }
    if (!writersHeld_) {
        if (!file_.lockRange(kWritersOffset, 1, OsFile::Lock::Exclusive, lockTimeoutMs_))
            return false;
        writersHeld_ = true;
    }
    bool got = file_.lockRange(kLockOffset, 1, OsFile::Lock::Exclusive, 0);
    if (!got && file_.lockRange(kWriterWaitingOffset, 1, OsFile::Lock::Exclusive, lockTimeoutMs_)) {
        got = file_.lockRange(kLockOffset, 1, OsFile::Lock::Exclusive, lockTimeoutMs_);
        file_.unlockRange(kWriterWaitingOffset, 1);
    }
    if (!got && !keepWriters_) {
        file_.unlockRange(kWritersOffset, 1);
        writersHeld_ = false;
    }
    exclusiveHeld_ = got;
    return got;
}

void Store::unlock()
{
    if (sessionKept_)
        return;
    if (keepWriters_ && exclusiveHeld_) {
        sessionKept_ = true;
        return;
    }
    file_.unlockRange(kLockOffset, 1);
    exclusiveHeld_ = false;
    if (writersHeld_ && !keepWriters_) {
        file_.unlockRange(kWritersOffset, 1);
        writersHeld_ = false;
    }
}

void Store::setKeepWriters(bool on, bool writing, bool reading)
{
    keepWriters_ = on;
    if (on)
        return;
    if (writing) {
        sessionKept_ = false; // the open write session lets go at its end, as it would have
        return;
    }
    if (sessionKept_) {
        sessionKept_ = false;
        // Turning this file's exclusive lock into a shared one never waits for another.
        if (reading)
            static_cast<void>(file_.lockRange(kLockOffset, 1, OsFile::Lock::Shared, 0));
        else
            file_.unlockRange(kLockOffset, 1);
        exclusiveHeld_ = false;
    }
    if (writersHeld_) {
        file_.unlockRange(kWritersOffset, 1);
        writersHeld_ = false;
    }
}

} // namespace dbf::cdx
