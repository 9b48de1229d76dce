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

// Makes every thread allocate from the main thread's arena. glibc gives each new thread an arena
// of its own (up to eight per core) and keeps up to a megabyte or so freed at the top of each,
// which malloc_trim does not reach: the threads of every index build took fresh arenas, and a
// long report run again and again left the program about two megabytes larger each time. The
// builds' large rooms come from whole pages, so the threads seldom meet in the allocator. Called
// before the first build starts a thread; elsewhere (another C library) it does nothing.
void allocateInOneArena();

} // namespace dbf
