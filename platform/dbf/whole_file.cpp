#include "platform/dbf/whole_file.h"

#include "platform/dbf/error.h"

#include <cerrno>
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
    if (done_)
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

void WholeFileWriter::commit()
{
    if (done_)
        throw Error(target_, "commit after the file was ended");
    if (!pending_.empty())
        writeOut(pending_.data(), pending_.size());
    pending_.clear();
    try {
        file_.sync();
        // A file replaced keeps who may read it (a config.ini or an exported report made
        // readable to others stays so); a new one gets what the umask gave its temporary.
        struct stat st {};
        if (::stat(target_.c_str(), &st) == 0)
            file_.setPermissions(st.st_mode);
        file_.close();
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
    if (writeRefused(false) || ::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        throw Error(to, std::string("cannot rename ") + from + ": " + std::strerror(error), errorKindOfErrno(error));
    }
}

// Not asked of the write-failure seam: flushing a folder takes no room on the disk, and it comes
// after the rename that already put the file in place.
void syncFolder(const std::string &folder)
{
    if (const int error = flushFolder(folder))
        throw Error(folder, std::string("cannot flush the folder: ") + std::strerror(error), errorKindOfErrno(error));
}

} // namespace dbf
