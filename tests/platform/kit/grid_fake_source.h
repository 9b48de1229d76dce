// A row source over a list of record numbers in order, cheap at any size, that counts how far it
// was walked, so that tests see that a grid never walks the whole order.
#pragma once

#include "platform/kit/grid/row_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace kit_test {

class FakeRows : public kit::RowSource {
  public:
    // count rows; recno(i) gives the record number of the i-th row (0-based) in order.
    explicit FakeRows(uint64_t count, std::function<uint32_t(uint64_t)> recnoAt = {})
        : count_(count), recnoAt_(std::move(recnoAt))
    {
        if (!recnoAt_)
            recnoAt_ = [](uint64_t i) { return uint32_t(i + 1); };
    }

    void top() override { pos_ = 0; }
    void bottom() override { pos_ = count_ == 0 ? 0 : count_ - 1; }
    long skip(long n) override
    {
        if (count_ == 0)
            return 0;
        const int64_t target = std::clamp<int64_t>(int64_t(pos_) + n, 0, int64_t(count_) - 1);
        const long moved = long(target - int64_t(pos_));
        walked += uint64_t(std::labs(moved));
        pos_ = uint64_t(target);
        return moved;
    }
    bool eof() const override { return count_ == 0 || pos_ >= count_; }
    bool bof() const override { return count_ == 0; }
    uint32_t recno() const override { return eof() ? 0 : recnoAt_(pos_); }
    void goTo(uint32_t recno) override
    {
        // Tests use orders where the record number tells the position.
        for (uint64_t probe : {uint64_t(recno - 1), count_ - recno})
            if (probe < count_ && recnoAt_(probe) == recno) {
                pos_ = probe;
                return;
            }
        pos_ = count_;
    }
    uint64_t keyPosition() override
    {
        ++positionCalls;
        return eof() ? 0 : pos_ + 1;
    }
    uint64_t keyCount() override
    {
        ++countCalls;
        return count_;
    }

    uint64_t index() const { return pos_; }
    // Rows appended or taken away behind the grid's back (another screen saved or deleted).
    void setCount(uint64_t count) { count_ = count; }
    void setIndex(uint64_t i) { pos_ = i; }
    uint64_t walked = 0;
    int positionCalls = 0; // key positions and counts may cost a walk in a real table
    int countCalls = 0;

  private:
    uint64_t count_;
    uint64_t pos_ = 0;
    std::function<uint32_t(uint64_t)> recnoAt_;
};

} // namespace kit_test
