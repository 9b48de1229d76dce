// The pages of one .cdx file: a cache of decoded pages (written back when dirty), page allocation
// with the file's free-page list, the file header's free pointer and change counter, and the
// lock range. Damage found here throws dbf::Error naming the file.
#pragma once

#include "platform/dbf/cdx/node.h"
#include "platform/dbf/cdx/page_map.h"
#include "platform/dbf/file_io.h"

#include <memory>
#include <string>
#include <vector>

namespace dbf::cdx {

class Store {
  public:
    explicit Store(OsFile file);

    const std::string &path() const { return file_.path(); }
    OsFile &file() { return file_; }
    bool readOnly() const { return file_.readOnly(); }
    // Moves when cached pages were dropped because another process changed the file.
    uint64_t generation() const { return generation_; }

    [[noreturn]] void damaged(const std::string &what) const;
    void checkPage(uint32_t offset, const char *what) const; // a page pointer inside the file
    uint32_t fileEnd() const { return fileEnd_; }

    // The decoded page at offset (read and decoded when not cached).
    Node &node(uint32_t offset, const KeyShape &shape)
    {
        Node *hit = cache_.find(offset);
        if (hit && hit->shape == &shape) [[likely]]
            return *hit;
        return load(offset, shape);
    }
    const Node *cached(uint32_t offset) const { return cache_.find(offset); }
    // Child page i of interior page parent, through the pointer the parent keeps to it while no
    // page has left the cache since (a descent then skips the cache's table).
    Node &child(Node &parent, int i, const KeyShape &shape)
    {
        const uint32_t page = parent.children[size_t(i)];
        if (parent.kidsSince != cache_.removals() || parent.kids.size() != parent.children.size()) {
            parent.kids.assign(parent.children.size(), nullptr);
            parent.kidsSince = cache_.removals();
        }
        Node *&kid = parent.kids[size_t(i)];
        if (!kid || kid->offset != page || kid->shape != &shape)
            kid = &node(page, shape);
        return *kid;
    }
    Node &newNode(bool leaf, const KeyShape &shape);
    void touch(Node &node); // marks dirty
    uint32_t allocPage();
    void freePage(uint32_t offset);
    // Pages written straight to disk (bulk building); drops any cached copy.
    void writePages(uint32_t offset, const uint8_t *data, size_t pages);

    // Writes dirty pages. commit() also writes the free pointer and bumps the change counter
    // (whether or not anything changed: the caller asks hasChanges()).
    void writeDirty();
    bool hasChanges() const { return !dirty_.empty() || headerDirty_ || marked_; }
    void markHeaderDirty() { headerDirty_ = true; }
    void commit();
    // Called before the first write of a write session: sets the writing mark in the file header,
    // which commit() clears. A mark found on disk means a writer died between the two: the pages
    // may be torn, and the file is rebuilt rather than read (see docs/file-formats.md).
    void willWrite();
    // Tells the file's guard, in one go, every range the next commit writes (one journal flush
    // for the whole commit instead of one per page).
    void announceCommit();
    bool interrupted() const { return foundMark_; }
    // Replaces the whole file with image (a fresh layout, written with the mark set) and forgets
    // every cached page; the change counter goes on from where it was.
    void replaceWith(std::vector<uint8_t> image);
    static constexpr uint32_t kMarkOffset = kHeaderMark;
    static constexpr uint8_t kWritingMark = 'W';
    // Start of a locked section: if the counter on disk moved, every cached page is dropped.
    void refresh();
    // Drops every cached and pending page and reads the header again, whatever the counter says.
    void reload();
    // Keeps memory bounded between operations (force: drops every page, after writing).
    void trim(bool force = false);
    void setCacheBytes(size_t bytes) { cacheBytes_ = bytes; }
    size_t cachedBytes() const { return cachedBytes_; } // rough size of the decoded pages
    // Drops the cached copy of a leaf a walk has left behind (kept when it has unwritten changes).
    void letGo(uint32_t offset);

    // Lock range: one byte far beyond any real data. A writer refused at once holds the byte below
    // it while it waits, and readers that start a long hold (yieldToWriters) let it go first, so
    // that readers taking turns never keep a writer out. Every writer first holds the writers'
    // byte below that, exclusive; readers never take it. A unit of work (keepWriters) keeps both
    // from its first write session to its end, the lock byte exclusive: other xBase runtimes know
    // only that byte, and none of them may change or read the file while the unit may still put
    // its pages back. Meanwhile every lock() of this store is had at once, as it is.
    static constexpr uint64_t kLockOffset = 0x7FFFFFFEull;
    static constexpr uint64_t kWriterWaitingOffset = kLockOffset - 1;
    static constexpr uint64_t kWritersOffset = kLockOffset - 2;
    [[nodiscard]] bool lock(bool exclusive, bool yieldToWriters = false);
    void setLockTimeout(int ms) { lockTimeoutMs_ = ms; }
    void unlock();
    // While on, unlock() keeps the writers' byte and the exclusive lock byte once a write session
    // took them; off lets them go, at once unless a write session is open (writing), the lock byte
    // turned back into the shared lock while a read section is open (reading).
    void setKeepWriters(bool on, bool writing, bool reading);
    // Writers take the lock byte alone, as other xBase runtimes do (a test's stand-in for them).
    void lockAsOtherRuntimes() { otherRuntime_ = true; }

  private:
    Node &load(uint32_t offset, const KeyShape &shape);
    // The raw bytes of page offset, read with its neighbours: a walk's next leaves usually lie
    // beside it (tags are built bottom-up). The block is forgotten at every write and whenever
    // the cached pages are.
    const uint8_t *rawPage(uint32_t offset);
    void forgetBlock() { blockLen_ = 0; }
    std::vector<uint8_t> block_;
    uint32_t blockStart_ = 0;
    uint32_t blockLen_ = 0;
    void writeInPieces(uint32_t offset, const uint8_t *data, size_t n);
    std::unique_ptr<Node> takeNode();
    void evict(uint32_t offset);
    void loadHeader();
    void checkFreeList();
    OsFile file_;
    PageMap cache_;
    std::vector<uint32_t> dirty_;
    std::vector<std::unique_ptr<Node>> spare_; // evicted pages, their buffers reused
    size_t cachedBytes_ = 0;                   // rough size of the decoded pages
    size_t cacheBytes_ = size_t(96) << 20;     // kept between operations
    uint32_t fileEnd_ = 0;
    uint32_t freeHead_ = kNoPage;
    uint32_t counter_ = 0;
    uint8_t headerTail_[4] = {}; // bytes 12..15 of the file header, rewritten with the mark
    bool headerDirty_ = false;
    bool marked_ = false;    // our mark is on disk
    bool foundMark_ = false; // a mark was on disk when the header was read
    int lockTimeoutMs_ = 2000;
    bool writersHeld_ = false; // the writers' byte
    bool keepWriters_ = false;
    bool exclusiveHeld_ = false; // the lock byte, exclusive
    bool sessionKept_ = false;   // ... and kept to the unit's end
    bool otherRuntime_ = false;
    uint64_t generation_ = 1;
    std::vector<uint8_t> buf_;
};

} // namespace dbf::cdx
