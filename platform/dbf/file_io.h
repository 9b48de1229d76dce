// A small OS file: reads and writes at an offset (short reads of the file's end are errors with the
// file's name), and open-file-description byte-range locks (Linux F_OFD_*: a lock belongs to this
// open file, so closing another descriptor of the same file never drops it) tried for a bounded
// time. Locks are results, never exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbf {

class OsFile;

// Told before bytes of a file change, so that it can keep what they held (the journal of a unit
// of work). now = false announces a write that follows soon; now = true comes right before it.
class WriteGuard {
  public:
    virtual ~WriteGuard() = default;
    virtual void beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now) = 0;
};

class OsFile {
  public:
    // CreateNew fails if the file exists; CreateTruncate empties an existing one; Temporary makes
    // a file without a name in the folder `path` (or one unlinked at once where the file system
    // has no such files), readable by this user only and gone when closed.
    enum class Mode { ReadOnly, ReadWrite, CreateNew, CreateTruncate, Temporary };
    OsFile() = default;
    OsFile(const std::string &path, Mode mode); // throws dbf::Error
    ~OsFile();
    OsFile(OsFile &&other) noexcept;
    OsFile &operator=(OsFile &&other) noexcept;
    OsFile(const OsFile &) = delete;
    OsFile &operator=(const OsFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string &path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    uint64_t size() const; // throws dbf::Error
    // Exactly n bytes at offset, or dbf::Error ("truncated" when the file is shorter).
    void readAt(uint64_t offset, void *buf, size_t n) const;
    // Up to n bytes; returns how many were there (fewer only at the end of the file).
    size_t readSome(uint64_t offset, void *buf, size_t n) const;
    void writeAt(uint64_t offset, const void *buf, size_t n);
    void truncate(uint64_t size);
    // While set, every write and cut is first told to the guard; kind tells the guard what the
    // file is ('D' table, 'X' index).
    void setGuard(WriteGuard *guard, char kind)
    {
        guard_ = guard;
        guardKind_ = kind;
    }
    WriteGuard *guard() const { return guard_; }
    char guardKind() const { return guardKind_; }
    void announce(uint64_t offset, uint64_t n)
    {
        if (guard_)
            guard_->beforeWrite(*this, offset, n, false);
    }
    void sync();
    void close();

    enum class Lock { Shared, Exclusive };
    // Tries for up to timeoutMs (0 = one try); true when held. Taking a lock on a range this file
    // already holds converts it (shared <-> exclusive).
    [[nodiscard]] bool lockRange(uint64_t offset, uint64_t length, Lock kind, int timeoutMs = 2000);
    void unlockRange(uint64_t offset, uint64_t length);
    // true when another open file holds a conflicting lock on the range (for diagnostics and tests).
    bool rangeLockedByOther(uint64_t offset, uint64_t length, Lock kind) const;

  private:
    void openTemporary();
    int fd_ = -1;
    bool readOnly_ = false;
    WriteGuard *guard_ = nullptr;
    char guardKind_ = 0;
    std::string path_;
};

} // namespace dbf
