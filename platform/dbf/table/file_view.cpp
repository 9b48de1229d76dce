#include "platform/dbf/table/file_view.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace dbf {

bool FileView::copy(const OsFile &file, uint64_t offset, size_t n, char *out)
{
    if (copied_ > kLetGoBytes)
        letGo();
    if (offset + n > len_) {
        letGo();
        const uint64_t size = file.size();
        if (offset + n > size)
            return false;
        // Room for the file to grow (an index grows a page at a time, and the next commit writes
        // over the pages the last one added): a page beyond the file's end is never touched.
        const uint64_t len = size + std::max<uint64_t>(size, uint64_t(16) << 20);
        map_ = file.map(len);
        if (!map_)
            return false;
        len_ = len;
    }
    std::memcpy(out, map_ + offset, n);
    copied_ += n;
    return true;
}

void FileView::letGo()
{
    if (map_)
        ::munmap(const_cast<char *>(map_), len_);
    map_ = nullptr;
    len_ = 0;
    copied_ = 0;
}

} // namespace dbf
