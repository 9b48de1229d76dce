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

} // namespace dbf
