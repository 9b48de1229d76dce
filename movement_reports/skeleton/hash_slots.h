// Rows a run keeps, found by a key's hash: an open-addressed table of (hash, row) slots, half full
// at most so that a search soon meets a free slot. The rows themselves live elsewhere and keep
// their place; the table only points at them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace movement_reports {

template <class Row> class HashSlots {
  public:
    // The row of `hash` that `same` accepts, or null.
    template <class Same> Row *find(size_t hash, const Same &same) const
    {
        if (slots_.empty())
            return nullptr;
        for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot &slot = slots_[i];
            if (!slot.row)
                return nullptr;
            if (slot.hash == hash && same(*slot.row))
                return slot.row;
        }
    }

    // Points `hash` at `row` (not there yet).
    void add(size_t hash, Row *row)
    {
        if (++count_ * 2 > slots_.size()) {
            std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(1024, slots_.size() * 2)));
            for (const Slot &slot : old)
                if (slot.row)
                    place(slot);
        }
        place(Slot{hash, row});
    }

    void clear()
    {
        slots_ = {};
        count_ = 0;
    }

  private:
    struct Slot {
        size_t hash = 0;
        Row *row = nullptr; // null: free
    };
    void place(const Slot &slot)
    {
        size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].row)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace movement_reports
