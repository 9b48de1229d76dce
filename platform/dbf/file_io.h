// A small OS file: reads and writes at an offset (short reads of the file's end are errors with the
// file's name), open-file-description byte-range locks (Linux F_OFD_*: a lock belongs to this
// open file, so closing another descriptor of the same file never drops it) and the whole-file
// flock() lock, each tried for a bounded time. Locks are results, never exceptions.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dbf {

class OsFile;

// Told before bytes of a file change, so that it can keep what they held (the journal of a unit
// of work). now = false announces a write that follows soon; now = true comes right before it,
// with the bytes it writes (data; nullptr for a cut).
class WriteGuard {
  public:
    virtual ~WriteGuard() = default;
    virtual void beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now, const void *data = nullptr) = 0;
};

class OsFile {
  public:
    // CreateNew fails if the file exists; CreateTruncate empties an existing one; Temporary makes
    // a file without a name in the folder `path` (or one unlinked at once where the file system
    // has no such files), readable by this user only and gone when closed.
    enum class Mode { ReadOnly, ReadWrite, CreateNew, CreateTruncate, Temporary };
    OsFile() = default;
    OsFile(const std::string &path, Mode mode); // throws dbf::Error
    // A new file named prefix + six random letters or digits + suffix, made as CreateNew makes
    // one (the process's umask applies); path() tells its name. Throws dbf::Error naming prefix.
    static OsFile createUnique(const std::string &prefix, const std::string &suffix);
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
    // chmod of the open file (permission bits only).
    void setPermissions(unsigned mode);

    enum class Lock { Shared, Exclusive };
    // Tries for up to timeoutMs (0 = one try); true when held. Taking a lock on a range this file
    // already holds converts it (shared <-> exclusive).
    [[nodiscard]] bool lockRange(uint64_t offset, uint64_t length, Lock kind, int timeoutMs = 2000);
    void unlockRange(uint64_t offset, uint64_t length);
    // true when another open file holds a conflicting lock on the range (for diagnostics and tests).
    bool rangeLockedByOther(uint64_t offset, uint64_t length, Lock kind) const;
    // flock() on the whole file (LOCK_SH / LOCK_EX, never blocking), tried for up to timeoutMs: the
    // lock other xBase runtimes take when they open a table. Apart from the byte-range locks only
    // where wholeLockApart() says so.
    [[nodiscard]] bool lockWhole(Lock kind, int timeoutMs = 2000);
    // true when the file's file system keeps flock() locks apart from byte-range locks.
    bool wholeLockApart() const;

    // Which file this is: a file renamed over its name is another one.
    struct Identity {
        uint64_t device = 0, inode = 0;
        bool operator==(const Identity &) const = default;
    };
    Identity identity() const; // of the open file; throws dbf::Error
    // Of the file the name leads to now; nothing when there is none.
    static std::optional<Identity> identityOf(const std::string &path);
    // A read-only shared mapping of the first size bytes of this open file; nullptr when it fails.
    const char *map(uint64_t size) const;

  private:
    void openTemporary();
    int fd_ = -1;
    bool readOnly_ = false;
    WriteGuard *guard_ = nullptr;
    char guardKind_ = 0;
    std::string path_;
};

// Whether a file system (statfs f_type) keeps flock() locks apart from byte-range locks: the local
// disk file systems do. NFS emulates flock() as a byte-range lock over the whole file, and SMB and
// the cluster file systems hand it to their servers; there it is never taken.
bool wholeLockApartOn(uint64_t fileSystemType);

// The folder a path lies in: what comes before its last '/' ("." when it has none, "/" for a file
// at the root).
std::string folderOf(const std::string &path);
// Flushes a folder's entries (the renames, creations and removals made in it) to the disk; 0, or
// the errno of the failure.
int flushFolder(const std::string &folder) noexcept;

// Every write of the engine's files asks this first (a pwrite, a cut that grows a file, a flush to
// disk, the making or renaming of a file or a folder): true means it fails as the seam was armed
// to fail it (errno ENOSPC, as a full disk does, unless told otherwise). grows says whether the
// write takes more room on the disk; path is the file or folder written (the seam keeps the first
// it refused, for the tests to see which file a failure must name).
bool writeRefused(bool grows, const std::string &path = {});

namespace testing {
// Arms the write-failure seam: counting from now, the n-th write fails with error; with stayFull
// every later write that takes more room fails too, as on a disk that stays full. n = 0 disarms
// it. writesCounted() is how many writes were asked since it was armed.
void failNthWrite(uint64_t n, bool stayFull = false, int error = ENOSPC);
// A disk that fails for good: from the n-th write on, every write fails with error (EIO, say),
// whether it takes room or not.
void failWritesFrom(uint64_t n, int error);
uint64_t writesCounted();
// The file or folder of the first write refused since the seam was last armed (empty when none
// was), disarmed since or not.
std::string firstRefusedPath();
} // namespace testing

} // namespace dbf
