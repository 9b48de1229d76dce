// Page offset -> decoded page, open addressing with linear probing: one probe into a flat array
// per lookup (descents look pages up all the time), deletion by backward shift (no tombstones).
#pragma once

#include "platform/dbf/cdx/node.h"

#include <memory>
#include <vector>

namespace dbf::cdx {

class PageMap {
  public:
    PageMap() { slots_.resize(1024); }
    ~PageMap() { clear(); }
    PageMap(const PageMap &) = delete;
    PageMap &operator=(const PageMap &) = delete;

    size_t size() const { return size_; }
    // Moves whenever a page leaves the map: a Node pointer kept since the same count is still live.
    uint64_t removals() const { return removals_; }

    Node *find(uint32_t offset) const
    {
        for (size_t i = home(offset);; i = (i + 1) & mask()) {
            const Slot &s = slots_[i];
            if (s.offset == offset)
                return s.node;
            if (!s.node)
                return nullptr;
        }
    }

    Node &insert(uint32_t offset, std::unique_ptr<Node> node)
    {
        if ((size_ + 1) * 4 > slots_.size() * 3)
            grow();
        Node *raw = node.release();
        place(offset, raw);
        ++size_;
        return *raw;
    }

    std::unique_ptr<Node> erase(uint32_t offset)
    {
        size_t i = home(offset);
        for (;; i = (i + 1) & mask()) {
            if (!slots_[i].node)
                return nullptr;
            if (slots_[i].offset == offset)
                break;
        }
        std::unique_ptr<Node> out(slots_[i].node);
        slots_[i] = Slot{};
        --size_;
        ++removals_;
        // Pull later entries of the run back into the gap where their home allows.
        for (size_t j = (i + 1) & mask(); slots_[j].node; j = (j + 1) & mask()) {
            size_t h = home(slots_[j].offset);
            bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (movable) {
                slots_[i] = slots_[j];
                slots_[j] = Slot{};
                i = j;
            }
        }
        return out;
    }

    void clear()
    {
        ++removals_;
        for (Slot &s : slots_) {
            delete s.node;
            s = Slot{};
        }
        size_ = 0;
    }

    template <class F> void forEach(F f) const
    {
        for (const Slot &s : slots_)
            if (s.node)
                f(s.offset, *s.node);
    }

  private:
    struct Slot {
        uint32_t offset = 0;
        Node *node = nullptr;
    };
    size_t mask() const { return slots_.size() - 1; }
    size_t home(uint32_t offset) const
    {
        return size_t((uint64_t(offset >> 9) * 0x9E3779B97F4A7C15ull) >> 20) & mask();
    }
    void place(uint32_t offset, Node *node)
    {
        size_t i = home(offset);
        while (slots_[i].node)
            i = (i + 1) & mask();
        slots_[i] = Slot{offset, node};
    }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.size() * 2);
        for (const Slot &s : old)
            if (s.node)
                place(s.offset, s.node);
    }
    std::vector<Slot> slots_;
    size_t size_ = 0;
    uint64_t removals_ = 0;
};

} // namespace dbf::cdx
