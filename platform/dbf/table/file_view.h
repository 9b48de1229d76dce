// A read-only view of an open file through a mapping kept from one use to the next, to copy bytes
// out without a system call each: the images a shared append keeps of the index pages its commit
// writes over (pending_append.h) come from it. The mapping reaches past the file's end, so that a
// growing file is mapped anew only now and then (every new mapping touches its pages anew), and it
// is dropped after every kLetGoBytes copied, so that the pages it touched do not stay with the
// process for good.
#pragma once

#include "platform/dbf/file_io.h"

#include <cstddef>
#include <cstdint>

namespace dbf {

class FileView {
  public:
    FileView() = default;
    ~FileView() { letGo(); }
    FileView(const FileView &) = delete;
    FileView &operator=(const FileView &) = delete;

    // Copies n bytes at offset of file into out. The caller knows them to lie within the file as
    // it is now (a mapping touched beyond the end faults). false when the file cannot be mapped:
    // the caller reads them instead.
    bool copy(const OsFile &file, uint64_t offset, size_t n, char *out);
    void letGo();

  private:
    static constexpr uint64_t kLetGoBytes = uint64_t(256) << 20;
    const char *map_ = nullptr;
    uint64_t len_ = 0;
    uint64_t copied_ = 0;
};

} // namespace dbf
