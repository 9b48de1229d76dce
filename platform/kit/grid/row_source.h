// What a browse grid needs of the rows it shows: navigation in the current order (with its scope
// and FOR condition applied by the source), the row's identity and its key position. The grid
// never asks for all rows; it walks from a known row with skip.
#pragma once

#include <cstdint>

namespace kit {

class RowSource {
  public:
    virtual ~RowSource() = default;

    virtual void top() = 0;
    virtual void bottom() = 0;
    // Moves up to n rows (negative: back), stopping on the first or last row - never past them;
    // returns the rows actually moved.
    virtual long skip(long n) = 0;
    virtual bool eof() const = 0; // no current row (an empty order, or past the end)
    virtual bool bof() const = 0;
    virtual uint32_t recno() const = 0;
    virtual void goTo(uint32_t recno) = 0;
    virtual uint64_t keyPosition() = 0; // 1-based within order and scope
    virtual uint64_t keyCount() = 0;
};

} // namespace kit
