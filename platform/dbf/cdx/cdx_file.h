// CDX compound index files in the standard structure (1024-byte headers, 512-byte compact B-tree
// pages, a tag directory that is itself a compact index). Keys are exactly keyLength bytes and are
// compared with memcmp; entries are ordered by (key, recno). Damaged files throw dbf::Error; lock
// refusals return false. Layout and lock choices: docs/file-formats.md, "CDX index files".
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbf {

namespace cdx {
class Store;
class Tree;
class EntrySource;
} // namespace cdx

enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D' };

struct CdxTagDef {
    std::string name;    // upper case, at most 10 chars
    std::string keyExpr; // stored in the tag header as written
    std::string forExpr; // empty = no FOR condition
    bool descending = false;
    KeyType type = KeyType::Character;
    int keyLength = 0; // C: sum of widths (<= 240); N and D: 8
};

// The 8-byte sortable form of a double (big-endian IEEE, sign bit flipped for positives, all bits
// inverted for negatives), so that memcmp orders keys as the numbers.
std::string numericKey(double v);
std::string dateKey(long julianDay); // julianDay 0 = empty date
double numberFromKey(std::string_view key8);

class CdxFile;

class CdxTag {
  public:
    class Cursor {
      public:
        Cursor() = default;
        bool valid() const { return state_ == State::Valid; }
        std::string_view key() const { return key_; }
        uint32_t recno() const { return recno_; }
        bool next();
        bool prev();

      private:
        friend class CdxTag;
        enum class State : uint8_t { Invalid, Valid, BeforeFirst, AfterLast };
        CdxTag *tag_ = nullptr;
        State state_ = State::Invalid; // prev() after the end goes to the last entry, and so on
        uint32_t page_ = 0;            // leaf holding the entry, while generation_ is current
        int slot_ = 0;
        uint64_t generation_ = 0;
        std::string key_;
        uint32_t recno_ = 0;
    };

    const CdxTagDef &def() const { return def_; }
    // The header of a file written elsewhere does not say whether an 8-byte key is a number or
    // text; the caller, knowing the key expression's type, tells it here before using the tag.
    // (Files written here carry the type, see docs/file-formats.md.)
    void setKeyType(KeyType type);
    void insert(std::string_view key, uint32_t recno);
    bool remove(std::string_view key, uint32_t recno); // false when the entry is absent
    // Replaces the whole content: sorts (key, recno) and packs pages bottom-up.
    void rebuild(std::vector<std::pair<std::string, uint32_t>> entries);
    // Same, with the keys laid end to end (recnos.size() * keyLength bytes): no per-key allocation.
    void rebuildFlat(std::string_view keys, const std::vector<uint32_t> &recnos);
    // Same, with entries already in index order and without repeats, handed over one at a time
    // (cdx/entry_sort.h sorts them); maxRecno is the largest of their record numbers.
    void rebuildSorted(uint32_t maxRecno, cdx::EntrySource &entries);
    // Same, with the pages packed beforehand (cdx::Tree::pack, numbered from 0), read in order.
    void rebuildPacked(uint32_t pages, uint32_t root, const std::function<void(uint8_t *)> &nextPage);

    // Index order: ascending tags by (key, record number) ascending, descending tags the reverse
    // (equal keys newest record first).
    Cursor first();
    Cursor last();
    // First entry in index order whose key, over prefix.size() bytes, is not before prefix.
    Cursor seek(std::string_view prefix);
    Cursor find(std::string_view key, uint32_t recno); // exact entry, or invalid
    uint64_t count();

    CdxTag(cdx::Store &store, CdxTagDef def, uint32_t headerOffset);
    ~CdxTag();
    CdxTag(const CdxTag &) = delete;
    CdxTag &operator=(const CdxTag &) = delete;
    cdx::Tree &tree() { return *tree_; }

  private:
    friend class CdxFile;
    Cursor at(uint32_t page, int slot);
    Cursor atEnd(bool afterLast);
    void checkKey(std::string_view key) const;
    bool step(Cursor &c, bool forward);
    bool stepStored(Cursor &c, bool up);
    // A walk that has gone on over several leaves in one direction lets the leaves behind it go:
    // it will not come back to them, and a long walk would otherwise fill the page cache.
    void passed(uint32_t from, uint32_t to, bool up);
    uint32_t walkAt_ = 0; // the leaf the walk last came to
    int walkLeaves_ = 0;  // leaves it has passed in a row, in direction walkUp_
    bool walkUp_ = true;
    CdxTagDef def_;
    std::unique_ptr<cdx::Tree> tree_;
};

class CdxFile {
  public:
    static std::unique_ptr<CdxFile> create(const std::string &path, const std::vector<CdxTagDef> &tags);
    static std::unique_ptr<CdxFile> open(const std::string &path, bool readOnly = false);
    ~CdxFile(); // only lets its locks go: pages not written by flush() or endWrite() are lost

    const std::string &path() const;
    int tagCount() const { return int(tags_.size()); }
    CdxTag &tag(int index) { return *tags_.at(size_t(index)); } // 0-based, creation order
    int tagIndex(std::string_view name) const;                  // -1 if none (case-insensitive)

    // Multi-process safety: an exclusive (write) or shared (read) OS lock on a byte range of the file
    // beyond any data; on entry cached pages are dropped if the file's change counter moved; the
    // outermost endWrite writes pages and bumps the counter. false = lock not had within ~2 s.
    // Nesting is allowed (a write inside a read upgrades the lock).
    bool beginWrite();
    void endWrite();
    // Ends a write session that an error cut short, writing nothing: what it changed is dropped
    // from memory (read again from the file by the next session), and the outer sessions around
    // it end without writing either. Never throws.
    void abandonWrite() noexcept;
    // While a unit of work that may put this file's pages back is open, no other process may
    // write it, nor read it: on, the first write session's locks (the writers' byte and the
    // exclusive write lock, which other xBase runtimes take too) are kept until this is turned
    // off; read and write sessions in between have them at once. Off, the write lock goes back
    // to the shared read lock while a read section is open.
    void keepWritersOut(bool on);
    // Write sessions take only the write lock, as other xBase runtimes do: for a test process
    // that stands in for one (Engine::actAsOtherRuntime).
    void lockAsOtherRuntimes();
    // yieldToWriters: a read lock meant to be held for a while (a read batch) waits first for
    // a writer that is waiting.
    bool beginRead(bool yieldToWriters = false);
    void endRead();
    void flush(); // writes pending pages and bumps the change counter
    void sync();  // flushes the file to disk
    OsFile &file();
    // Forgets every cached and pending page (the file was put back from a journal under it).
    void discardCache();
    // A writer died inside a write session (its mark is still in the header): the pages may be
    // torn. Only the tag definitions are to be trusted, and recreate() gives every tag an empty
    // tree again (inside a write session, in place, so other processes see it through the change
    // counter); the caller then rebuilds the tags from the rows. Tag references are renewed.
    bool interrupted() const;
    void recreate();
    // Inside a write session: sets the writing mark now, for work that leaves the tags behind the
    // rows until a later rebuild (a table filled without its tags); the next commit clears it.
    void markWriting();
    void setLockTimeout(int ms);      // the bounded retry of beginWrite/beginRead (default 2000 ms)
    void setCacheBytes(size_t bytes); // decoded pages kept between operations (default 96 MB)

  private:
    CdxFile();
    void loadTags();
    void commit();
    std::unique_ptr<cdx::Store> store_;
    std::unique_ptr<cdx::Tree> directory_;
    std::vector<std::unique_ptr<CdxTag>> tags_;
    void releaseWriteLock() noexcept;
    int readDepth_ = 0;
    int writeDepth_ = 0;
    bool dropDue_ = false; // a write session was given up: the cached pages are not the file's
};

} // namespace dbf
