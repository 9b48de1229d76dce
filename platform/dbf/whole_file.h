// Files written whole: a file that is known to hold every byte given to it, or that was never
// touched. The bytes go to a temporary file beside the target (named "<target>.XXXXXX.tmp"),
// small pieces gathered into blocks of 64 KB, every write checked; commit() flushes them to the
// disk, renames the temporary over the target, keeps the target's permissions, and flushes the
// folder, so that the new name survives a power cut. Until the rename, the target is as it was.
// Any failure is a dbf::Error that names the target (never the temporary), of kind DiskFull on a
// full disk, and the temporary is removed at once; a writer dropped without commit() removes it
// too. Only a folder that cannot be flushed after the rename fails with the target already
// holding the new bytes (an I/O error of the device). Every write, flush and rename asks the
// engine's write-failure seam first (file_io.h), as the tables' own writes do.
//   WholeFileWriter  for a file written in pieces (a long report, a download). finish() does all
//                    of commit() but the rename, for a file that must take its place together with
//                    another store's change: commit() then only renames it (and flushes the folder).
//   writeWholeFile   for one whose bytes are all at hand.
//   placeWholeFile   for one another library wrote under a temporary name in the target's folder:
//                    flushed, renamed over the target and the folder flushed; removed on failure.
//   renameFile       one rename through the seam (the target's folder not flushed).
//   syncFolder       flushes a folder's entries: the renames and removals made in it. It asks the
//                    folder-flush seam below, not the write-failure seam: it takes no room.
//   makeFolder       a folder and any missing folder above it, each made through the seam; one
//                    that exists is left as it is.
//   makeUniqueFolder a new folder named prefix + six random letters or digits, readable by this
//                    user only, made through the seam; returns its path.
//   temporariesOf    the wildcard of a target's temporaries (what a writer killed midway leaves).
// The folders are made as the files are: a failure is a dbf::Error naming the folder, of kind
// DiskFull on a full disk.
#pragma once

#include "platform/dbf/error.h"
#include "platform/dbf/file_io.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

class WholeFileWriter {
  public:
    explicit WholeFileWriter(std::string target); // throws dbf::Error
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    void write(const void *data, size_t n); // throws dbf::Error
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    void finish(); // throws dbf::Error
    void commit(); // throws dbf::Error

    const std::string &target() const { return target_; }
    uint64_t written() const { return written_; }

  private:
    void discard();
    void writeOut(const void *data, size_t n);

    std::string target_;
    OsFile file_;
    std::string pending_;  // small pieces not written yet
    uint64_t written_ = 0; // given to write()
    uint64_t onDisk_ = 0;  // written to the temporary
    bool finished_ = false;
    bool done_ = false;
};

// The names the temporaries of target take, as a wildcard ("<target>.??????.tmp"): what a writer
// killed before its end leaves behind.
std::string temporariesOf(const std::string &target);

void writeWholeFile(const std::string &target, std::string_view bytes);
void placeWholeFile(const std::string &written, const std::string &target);
void renameFile(const std::string &from, const std::string &to);
void syncFolder(const std::string &folder);
void makeFolder(const std::string &path);
std::string makeUniqueFolder(const std::string &prefix);

namespace testing {
// Arms the folder-flush seam: counting from now, the n-th syncFolder fails with error, and so does
// every later one when forGood. n = 0 disarms it. folderFlushesCounted() is how many were asked
// since it was armed.
void failNthFolderFlush(uint64_t n, int error = EIO, bool forGood = false);
uint64_t folderFlushesCounted();
} // namespace testing

} // namespace dbf
