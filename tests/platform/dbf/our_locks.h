// A lock of ours in the lock tests: a row's, or an append's (the append lock and the new row's
// lock, from the append to the row's first write), on the unit table (unit_table.h).
#pragma once

#include "platform/dbf/workarea.h"

#include <cstdint>

namespace dbftest {

struct Ours {
    enum class Kind { Row, Append } kind;
    uint32_t row = 0;
};
constexpr Ours kAppend{Ours::Kind::Append};
constexpr Ours row(uint32_t r) { return Ours{Ours::Kind::Row, r}; }

// Takes it; false when refused.
inline bool take(dbf::WorkArea &t, const Ours &ours)
{
    if (ours.kind == Ours::Kind::Append)
        return t.append();
    t.goTo(ours.row);
    return t.lock();
}

// Lets it go: an appended row is written first.
inline void letGo(dbf::WorkArea &t, const Ours &ours)
{
    if (ours.kind == Ours::Kind::Append) {
        t.setNumber("COD", double(t.recNo()));
        t.commit();
    }
    t.unlock();
}

} // namespace dbftest
