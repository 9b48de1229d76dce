#include "platform/dbf/whole_file.h"

#include "platform/dbf/error.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

constexpr size_t kBlock = 64 * 1024;
// A temporary is named "<target>." + six letters or digits + this (OsFile::createUnique).
constexpr char kTemporaryEnd[] = ".tmp";

// The same failure told of the target: the user saves the target, not its temporary.
Error aboutTarget(const Error &e, const std::string &target) { return Error(target, e.what(), e.kind()); }

} // namespace

WholeFileWriter::WholeFileWriter(std::string target) : target_(std::move(target))
{
    try {
        file_ = OsFile::createUnique(target_ + ".", kTemporaryEnd);
    } catch (const Error &e) {
        throw aboutTarget(e, target_);
    }
}

WholeFileWriter::~WholeFileWriter() { discard(); }

void WholeFileWriter::discard()
{
    if (done_)
        return;
    done_ = true;
    const std::string temporary = file_.path();
    file_.close();
    ::unlink(temporary.c_str());
}

void WholeFileWriter::writeOut(const void *data, size_t n)
{
    try {
        file_.writeAt(onDisk_, data, n);
    } catch (const Error &e) {
        discard();
        throw aboutTarget(e, target_);
    }
    onDisk_ += n;
}

void WholeFileWriter::write(const void *data, size_t n)
{
    if (done_ || finished_)
        throw Error(target_, "write after the file was ended");
    if (pending_.size() + n > kBlock && !pending_.empty()) {
        writeOut(pending_.data(), pending_.size());
        pending_.clear();
    }
    if (n >= kBlock)
        writeOut(data, n);
    else
        pending_.append(static_cast<const char *>(data), n);
    written_ += n;
}

void WholeFileWriter::finish()
{
    if (done_)
        throw Error(target_, "commit after the file was ended");
    if (finished_)
        return;
    try {
        if (!pending_.empty())
            writeOut(pending_.data(), pending_.size());
        pending_.clear();
        file_.sync();
        // A file replaced keeps who may read it (a config.ini or an exported report made
        // readable to others stays so); a new one gets what the umask gave its temporary.
        struct stat st {};
        if (::stat(target_.c_str(), &st) == 0)
            file_.setPermissions(st.st_mode);
        file_.close();
    } catch (const Error &e) {
        discard();
        throw aboutTarget(e, target_);
    }
    finished_ = true;
}

void WholeFileWriter::commit()
{
    finish();
    try {
        renameFile(file_.path(), target_);
    } catch (const Error &e) {
        discard();
        throw aboutTarget(e, target_);
    }
    done_ = true;
    syncFolder(folderOf(target_));
}

std::string temporariesOf(const std::string &target) { return target + ".??????" + kTemporaryEnd; }

void writeWholeFile(const std::string &target, std::string_view bytes)
{
    WholeFileWriter file(target);
    file.write(bytes);
    file.commit();
}

void placeWholeFile(const std::string &written, const std::string &target)
{
    try {
        OsFile(written, OsFile::Mode::ReadWrite).sync();
        renameFile(written, target);
    } catch (const Error &e) {
        ::unlink(written.c_str());
        throw aboutTarget(e, target);
    }
    syncFolder(folderOf(target));
}

void renameFile(const std::string &from, const std::string &to)
{
    if (writeRefused(false, to) || ::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        throw Error(to, std::string("cannot rename ") + from + ": " + std::strerror(error), errorKindOfErrno(error));
    }
}

namespace {
std::atomic<uint64_t> flushFailAt{0};
std::atomic<uint64_t> flushesSeen{0};
std::atomic<bool> flushesFailForGood{false};
std::atomic<int> flushFailure{EIO};

// The folder-flush seam: the errno the flush is to fail with, or 0.
int flushRefused()
{
    const uint64_t at = flushFailAt.load(std::memory_order_relaxed);
    if (at == 0)
        return 0;
    const uint64_t n = flushesSeen.fetch_add(1, std::memory_order_relaxed) + 1;
    return n == at || (n > at && flushesFailForGood.load(std::memory_order_relaxed)) ? flushFailure.load() : 0;
}

[[noreturn]] void throwFolderError(const std::string &folder, const char *what, int error)
{
    throw Error(folder, std::string(what) + ": " + std::strerror(error), errorKindOfErrno(error));
}
} // namespace

void testing::failNthFolderFlush(uint64_t n, int error, bool forGood)
{
    flushFailAt.store(0);
    flushesSeen.store(0);
    flushesFailForGood.store(forGood);
    flushFailure.store(error);
    flushFailAt.store(n);
}

uint64_t testing::folderFlushesCounted() { return flushesSeen.load(); }

// Not asked of the write-failure seam: flushing a folder takes no room on the disk, and it comes
// after the rename that already put the file in place.
void syncFolder(const std::string &folder)
{
    int error = flushRefused();
    if (error == 0)
        error = flushFolder(folder);
    if (error != 0)
        throwFolderError(folder, "cannot flush the folder", error);
}

void makeFolder(const std::string &path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) == 0)
        return;
    const std::string parent = folderOf(path);
    if (parent != path && parent != "." && parent != "/")
        makeFolder(parent);
    if (writeRefused(true, path) || (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST))
        throwFolderError(path, "cannot make the folder", errno);
}

std::string makeUniqueFolder(const std::string &prefix)
{
    std::string name = prefix + "XXXXXX";
    if (writeRefused(true, prefix) || ::mkdtemp(name.data()) == nullptr)
        throwFolderError(prefix, "cannot make the folder", errno);
    return name;
}

} // namespace dbf
