// Memory taken from the system in whole pages and given back to it when let go. A large room that
// lives only while a build runs never stays with the allocator afterwards (an allocator's arena
// may keep the top of its heap after the last free, above all one of another thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dbf {

struct PageRelease {
    size_t bytes = 0;
    void operator()(uint8_t *pages) const;
};
using PageRoom = std::unique_ptr<uint8_t[], PageRelease>;

// `bytes` of room, not cleared; throws std::bad_alloc when the system has none.
PageRoom takePages(size_t bytes);

// Bounds what the allocator keeps of freed memory. glibc raises its mmap and trim thresholds
// each time a large block is freed (up to 32 and 64 MB), so the arenas of the index builds'
// threads (one per thread, up to eight per core) each kept a megabyte or so freed at its top,
// which malloc_trim does not reach: a long report run again and again left the program about
// 2 MB larger each time. Fixed thresholds give large blocks back to the system when freed and
// let no arena keep more than 128 KB above its last block; at most four arenas serve the
// threads. Called before the first build starts a thread; elsewhere (another C library) it does
// nothing.
void boundFreedMemory();

} // namespace dbf
