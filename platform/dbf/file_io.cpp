/*
 * Wraps POSIX file descriptors for the engine's table and index files. OsFile reads and writes at
 * offsets with EINTR retried, and raises failures as dbf::Error with an ErrorKind taken from
 * errno. It takes byte-range (F_OFD) and whole-file (flock) locks through one retry loop bounded
 * by a deadline. Each creating open, growing write or cut, sync and unique or temporary creation
 * first asks writeRefused, a process-wide seam that tests arm through atomics. Writes and
 * shrinking cuts are told to an attached WriteGuard before the file changes, so its old bytes can
 * be kept first.
 */
#include "platform/dbf/file_io.h"

#include "platform/dbf/error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

namespace dbf {

// Groups errno values into the kinds callers act on; any value not listed, 0 included, counts as
// ReadWrite.
ErrorKind errorKindOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorKind::DiskFull;
    case EBUSY:
    case ETXTBSY: return ErrorKind::InUse;
    default: return ErrorKind::ReadWrite;
    }
}

namespace {
std::string sysError(const char *what) { return std::string(what) + ": " + std::strerror(errno); }
[[noreturn]] void throwSys(const std::string &path, const char *what)
{
    // The kind uses this copy of errno, taken before any message string is built.
    const int error = errno;
    throw Error(path, sysError(what), errorKindOfErrno(error));
}

// One try at a lock: held, held by someone else (worth trying again), or refused for good.
enum class Attempt { Held, Busy, Failed };

// Tries until the lock is held or timeoutMs have passed, pausing a little longer each time.
template <class Try> bool tryFor(int timeoutMs, Try attempt)
{
    // The deadline is checked only after an attempt, so timeoutMs 0 still gives exactly one try,
    // and the last try may start up to one pause late.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int pauseMs = 1;
    for (;;) {
        switch (attempt()) {
        case Attempt::Held: return true;
        case Attempt::Failed: return false;
        case Attempt::Busy: break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        // Pauses run 1, 2, 4, 8, 16, 32, then 64 once (32 < 50 doubles it), then 50 ms each time
        // after.
        pauseMs = pauseMs < 50 ? pauseMs * 2 : 50;
    }
}

// The local disk file systems (statfs f_type), on which flock() is the kernel's own lock, kept
// apart from byte-range locks.
constexpr uint64_t kWholeLockApart[] = {
    0xEF53,     // ext2, ext3, ext4
    0x58465342, // xfs
    0x9123683E, // btrfs
    0xF2F52010, // f2fs
    0x3153464A, // jfs
    0x52654973, // reiserfs
    0x2FC12FC1, // zfs
    0xCA451A4E, // bcachefs
    0x01021994, // tmpfs
    0x858458F6, // ramfs
    0x794C7630, // overlayfs
    0x4D44,     // vfat
    0x2011BAB0, // exfat
    0x5346544E, // ntfs
    0x7366746E, // ntfs3
};

} // namespace

namespace {
// Seam state: failAt 0 means disarmed; writesSeen numbers the calls made since arming, from 1.
std::atomic<uint64_t> failAt{0};
std::atomic<uint64_t> writesSeen{0};
std::atomic<bool> stayFull{false};
std::atomic<bool> forGood{false};
std::atomic<int> failWith{ENOSPC};

std::mutex refusedMutex;
std::string refusedPath; // the first write refused since the seam was armed

void arm(uint64_t n, bool full, bool always, int error)
{
    if (n != 0) { // (disarmed, it still tells what it refused)
        const std::lock_guard lock(refusedMutex);
        refusedPath.clear();
    }
    // failAt is zeroed first and stored last, so a concurrent writeRefused sees the seam disarmed
    // while the other settings change.
    failAt.store(0);
    writesSeen.store(0);
    stayFull.store(full);
    forGood.store(always);
    failWith.store(error);
    failAt.store(n);
}
} // namespace

bool writeRefused(bool grows, const std::string &path)
{
    // While disarmed nothing is counted, so writesCounted starts from the arming.
    const uint64_t at = failAt.load(std::memory_order_relaxed);
    if (at == 0)
        return false;
    // Example: failNthWrite(3, true) lets calls 1 and 2 through, refuses call 3 and records its
    // path, then refuses later calls only when they grow; failWritesFrom(3, EIO) refuses every
    // call from 3 on.
    const uint64_t n = writesSeen.fetch_add(1, std::memory_order_relaxed) + 1;
    const bool after =
        n > at && (forGood.load(std::memory_order_relaxed) || (grows && stayFull.load(std::memory_order_relaxed)));
    if (n == at || after) {
        // Only the n-th refusal records a path, so later refusals never overwrite the first.
        if (n == at) {
            const std::lock_guard lock(refusedMutex);
            refusedPath = path;
        }
        // Callers report errno through throwSys, so the armed error becomes the reported one.
        errno = failWith.load(std::memory_order_relaxed);
        return true;
    }
    return false;
}

std::string testing::firstRefusedPath()
{
    const std::lock_guard lock(refusedMutex);
    return refusedPath;
}

void testing::failNthWrite(uint64_t n, bool full, int error) { arm(n, full, false, error); }

void testing::failWritesFrom(uint64_t n, int error) { arm(n, false, true, error); }

uint64_t testing::writesCounted() { return writesSeen.load(); }

bool wholeLockApartOn(uint64_t fileSystemType)
{
    return std::find(std::begin(kWholeLockApart), std::end(kWholeLockApart), fileSystemType) !=
           std::end(kWholeLockApart);
}

OsFile::OsFile(const std::string &path, Mode mode) : path_(path)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        // Marks the file so writeAt throws before any guard or write is reached.
        readOnly_ = true;
        break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case Mode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    // Here path_ names the folder; openTemporary opens the descriptor and the switch returns
    // early.
    case Mode::Temporary: openTemporary(); return;
    }
    // Only creating opens are counted as writes, and they count as growing.
    if ((flags & O_CREAT) && writeRefused(true, path))
        throwSys(path, "cannot open");
    do {
        fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throwSys(path, "cannot open");
}

std::string folderOf(const std::string &path)
{
    // Examples: "a/t.dbf" gives "a", "t.dbf" gives ".", "/t.dbf" gives "/".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int flushFolder(const std::string &folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The errno of a failed open or fsync is returned instead of thrown; the descriptor is closed
    // either way.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

OsFile OsFile::createUnique(const std::string &prefix, const std::string &suffix)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    OsFile file;
    // The seam is asked once for the whole creation, under prefix, not once per try.
    if (writeRefused(true, prefix))
        throwSys(prefix, "cannot create a file");
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[source() % (sizeof kLetters - 1)];
        name += suffix;
        do {
            file.fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (file.fd_ < 0 && errno == EINTR);
        if (file.fd_ >= 0) {
            file.path_ = std::move(name);
            return file;
        }
        // Only a name collision tries again; any other error, or 100 collisions, ends in the throw
        // below, reporting the last open's errno.
        if (errno != EEXIST)
            break;
    }
    throwSys(prefix, "cannot create a file");
}

void OsFile::setPermissions(unsigned mode)
{
    // Masked to the permission, setuid, setgid and sticky bits before fchmod.
    if (::fchmod(fd_, mode_t(mode & 07777)) != 0)
        throwSys(path_, "cannot set the permissions");
}

void OsFile::openTemporary()
{
    if (writeRefused(true, path_))
        throwSys(path_, "cannot create a temporary file");
#ifdef O_TMPFILE
    // Where O_TMPFILE is missing or this open fails, fd_ stays -1 and the named fallback below is
    // used.
    fd_ = ::open(path_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ >= 0)
        return;
    std::string name = path_ + "/tavrelo-XXXXXX";
    // mkostemp creates the file with mode 0600; unlinking it at once leaves it reachable only
    // through fd_.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        throwSys(path_, "cannot create a temporary file");
    ::unlink(name.c_str());
}

OsFile::~OsFile() { close(); }

OsFile::OsFile(OsFile &&other) noexcept
    : fd_(other.fd_), readOnly_(other.readOnly_), guard_(other.guard_), guardKind_(other.guardKind_),
      path_(std::move(other.path_))
{
    // The source closes nothing in its destructor and no longer reaches the guard.
    other.fd_ = -1;
    other.guard_ = nullptr;
}

OsFile &OsFile::operator=(OsFile &&other) noexcept
{
    if (this != &other) {
        // This file's own descriptor is closed before the other's is taken over.
        close();
        fd_ = other.fd_;
        readOnly_ = other.readOnly_;
        guard_ = other.guard_;
        guardKind_ = other.guardKind_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
        other.guard_ = nullptr;
    }
    return *this;
}

void OsFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

uint64_t OsFile::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throwSys(path_, "cannot read the size");
    return uint64_t(st.st_size);
}

size_t OsFile::readSome(uint64_t offset, void *buf, size_t n) const
{
    size_t done = 0;
    auto *p = static_cast<char *>(buf);
    while (done < n) {
        // pread may return fewer bytes than asked, so the loop continues from where it stopped; 0
        // means the end of the file.
        ssize_t r = ::pread(fd_, p + done, n - done, off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throwSys(path_, "read error");
        }
        if (r == 0)
            break;
        done += size_t(r);
    }
    return done;
}

void OsFile::readAt(uint64_t offset, void *buf, size_t n) const
{
    // A short read becomes a Damaged error naming the offset.
    if (readSome(offset, buf, n) != n)
        throw Error(path_, "file is truncated (offset " + std::to_string(offset) + ")", ErrorKind::Damaged);
}

void OsFile::writeAt(uint64_t offset, const void *buf, size_t n)
{
    if (readOnly_)
        throw Error(path_, "file is open read-only");
    // The guard sees the bytes before anything changes, so it can keep what the range held.
    if (guard_)
        guard_->beforeWrite(*this, offset, n, true, buf);
    // size() is called only while the seam is armed; the write counts as growing when it ends past
    // the current end.
    if (failAt.load(std::memory_order_relaxed) != 0 && writeRefused(offset + n > size(), path_))
        throwSys(path_, "write error");
    size_t done = 0;
    auto *p = static_cast<const char *>(buf);
    while (done < n) {
        ssize_t r = ::pwrite(fd_, p + done, n - done, off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throwSys(path_, "write error");
        }
        done += size_t(r);
    }
}

void OsFile::truncate(uint64_t size)
{
    if (guard_) {
        uint64_t now = this->size();
        // Only a shrinking cut is told to the guard, as the range being cut off, with no data.
        if (now > size)
            guard_->beforeWrite(*this, size, now - size, true);
    }
    // A growing cut is counted by the seam only while it is armed.
    if (failAt.load(std::memory_order_relaxed) != 0 && size > this->size() && writeRefused(true, path_))
        throwSys(path_, "cannot set the size");
    if (::ftruncate(fd_, off_t(size)) != 0)
        throwSys(path_, "cannot set the size");
}

void OsFile::sync()
{
    // A sync is counted as a write that takes no room, so stayFull alone never refuses it.
    if (writeRefused(false, path_))
        throwSys(path_, "cannot sync");
    if (::fdatasync(fd_) != 0)
        throwSys(path_, "cannot sync");
}

bool OsFile::lockRange(uint64_t offset, uint64_t length, Lock kind, int timeoutMs)
{
    struct flock fl {};
    fl.l_type = kind == Lock::Exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    return tryFor(timeoutMs, [&] {
        // Open-file-description locks require l_pid 0; it is set again before each try.
        fl.l_pid = 0;
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
            return Attempt::Held;
        // EAGAIN, EACCES and EINTR mean another holder or an interruption, worth retrying; any
        // other error gives up at once.
        return errno == EAGAIN || errno == EACCES || errno == EINTR ? Attempt::Busy : Attempt::Failed;
    });
}

bool OsFile::lockWhole(Lock kind, int timeoutMs)
{
    // LOCK_NB makes each try return at once; the waiting is done by tryFor.
    const int operation = (kind == Lock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    return tryFor(timeoutMs, [&] {
        if (::flock(fd_, operation) == 0)
            return Attempt::Held;
        return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
    });
}

bool OsFile::wholeLockApart() const
{
    // A failing fstatfs gives false.
    struct statfs fs {};
    // f_type is a 32-bit magic number, signed on some systems
    return ::fstatfs(fd_, &fs) == 0 && wholeLockApartOn(static_cast<uint32_t>(fs.f_type));
}

OsFile::Identity OsFile::identity() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throwSys(path_, "cannot read the file's identity");
    return Identity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

std::optional<OsFile::Identity> OsFile::identityOf(const std::string &path)
{
    struct stat st {};
    // Any stat failure gives nothing, not only a missing name.
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Identity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

const char *OsFile::map(uint64_t size) const
{
    // Nothing here unmaps the result; the caller owns the mapping.
    void *p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
    return p == MAP_FAILED ? nullptr : static_cast<const char *>(p);
}

void OsFile::unlockRange(uint64_t offset, uint64_t length)
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

bool OsFile::rangeLockedByOther(uint64_t offset, uint64_t length, Lock kind) const
{
    struct flock fl {};
    fl.l_type = kind == Lock::Exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    // F_OFD_GETLK leaves l_type F_UNLCK when nothing conflicts; locks held through this same open
    // file never conflict with it.
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

} // namespace dbf
