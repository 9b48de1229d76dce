#include "platform/dbf/table/row_blocks.h"

#include <algorithm>

namespace dbf {

RowBlocks::RowBlocks(RowsUpTo rowsUpTo, uint32_t blockRows, size_t rowBytes, size_t slots, size_t users, Read read)
    : bytes_(takePages(slots * blockRows * rowBytes)), slots_(slots), rowsUpTo_(std::move(rowsUpTo)), blockRows_(blockRows),
      rowBytes_(rowBytes), users_(users), read_(std::move(read))
{
}

bool RowBlocks::take(uint64_t b, Block &out)
{
    const size_t i = size_t(b % slots_.size());
    char *room = reinterpret_cast<char *>(bytes_.get()) + i * blockRows_ * rowBytes_;
    const uint64_t first = b * blockRows_ + 1;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_)
            return false;
        if (filled_ > b) {
            out = Block{room, first, slots_[i].count};
            return true;
        }
        if (ended_)
            return false;
        if (!reading_ && filled_ == b && slots_[i].users == 0)
            break;
        changed_.wait(lock);
    }
    reading_ = true;
    lock.unlock();
    std::exception_ptr failed;
    uint32_t count = 0;
    try {
        const uint64_t rows = rowsUpTo_(first + blockRows_ - 1);
        count = rows >= first ? uint32_t(rows - first + 1) : 0;
        if (count > 0)
            read_(first, count, room);
    } catch (...) {
        failed = std::current_exception();
    }
    lock.lock();
    reading_ = false;
    if (failed)
        failure_ = failed;
    else if (count == 0)
        ended_ = true;
    else {
        slots_[i] = Slot{users_, count};
        filled_ = b + 1;
    }
    lock.unlock();
    changed_.notify_all();
    out = Block{room, first, count};
    return !failed && count > 0;
}

void RowBlocks::done(uint64_t b)
{
    bool free;
    {
        std::lock_guard lock(mutex_);
        free = --slots_[size_t(b % slots_.size())].users == 0;
    }
    if (free)
        changed_.notify_all();
}

} // namespace dbf
