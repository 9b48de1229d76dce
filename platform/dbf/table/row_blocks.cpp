#include "platform/dbf/table/row_blocks.h"

#include <algorithm>

namespace dbf {

RowBlocks::RowBlocks(uint64_t rows, uint32_t blockRows, size_t rowBytes, size_t slots, size_t users, Read read)
    : bytes_(slots * blockRows * rowBytes), slots_(slots), rows_(rows), blockRows_(blockRows), rowBytes_(rowBytes),
      users_(users), read_(std::move(read))
{
}

bool RowBlocks::take(uint64_t b, Block &out)
{
    const size_t i = size_t(b % slots_.size());
    char *room = bytes_.data() + i * blockRows_ * rowBytes_;
    const uint64_t first = b * blockRows_ + 1;
    if (first > rows_)
        return false;
    const uint32_t count = uint32_t(std::min<uint64_t>(blockRows_, rows_ - first + 1));
    out = Block{room, first, count};
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_)
            return false;
        if (filled_ > b)
            return true;
        if (!reading_ && filled_ == b && slots_[i].users == 0)
            break;
        changed_.wait(lock);
    }
    reading_ = true;
    lock.unlock();
    std::exception_ptr failed;
    try {
        read_(first, count, room);
    } catch (...) {
        failed = std::current_exception();
    }
    lock.lock();
    reading_ = false;
    if (failed)
        failure_ = failed;
    else {
        slots_[i].users = users_;
        filled_ = b + 1;
    }
    lock.unlock();
    changed_.notify_all();
    return !failed;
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
