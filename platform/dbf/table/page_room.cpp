/*
 * Takes build memory straight from the system, through an anonymous private mapping on Unix-like
 * systems or new[] elsewhere, and the deleter returns it the same way. boundFreedMemory fixes
 * glibc's thresholds and arena count, and does nothing without glibc.
 */
#include "platform/dbf/table/page_room.h"

#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define TAVRELO_PAGES_FROM_MMAP 1
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dbf {

// munmap needs the mapped length, so PageRelease carries the byte count that takePages recorded.
void PageRelease::operator()(uint8_t *pages) const
{
#ifdef TAVRELO_PAGES_FROM_MMAP
    ::munmap(pages, bytes);
#else
    delete[] pages;
#endif
}

PageRoom takePages(size_t bytes)
{
    // A zero request becomes one byte, since mmap rejects a zero length.
    bytes = bytes == 0 ? 1 : bytes;
#ifdef TAVRELO_PAGES_FROM_MMAP
    void *pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return PageRoom(static_cast<uint8_t *>(pages), PageRelease{bytes});
#else
    return PageRoom(new uint8_t[bytes], PageRelease{bytes});
#endif
}

void boundFreedMemory()
{
#ifdef __GLIBC__
    constexpr int kKept = 128 << 10; // glibc's own starting thresholds, kept fixed
    ::mallopt(M_MMAP_THRESHOLD, kKept);
    ::mallopt(M_TRIM_THRESHOLD, kKept);
    ::mallopt(M_ARENA_MAX, 4);
#endif
}

} // namespace dbf
