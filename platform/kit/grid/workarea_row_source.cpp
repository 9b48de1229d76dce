#include "platform/kit/grid/workarea_row_source.h"

#include "platform/dbf/workarea.h"

#include <cstdlib>

namespace kit {

namespace {
// Short moves go row by row so that the count moved is exact at the edges; long ones (the scroll
// bar) let the engine skip and measure by key position only when an edge stopped them.
constexpr long kStepwiseLimit = 64;
} // namespace

void WorkAreaRowSource::top() { area_.goTop(); }
void WorkAreaRowSource::bottom() { area_.goBottom(); }
bool WorkAreaRowSource::eof() const { return area_.eof(); }
bool WorkAreaRowSource::bof() const { return area_.bof(); }
uint32_t WorkAreaRowSource::recno() const { return area_.recNo(); }
void WorkAreaRowSource::goTo(uint32_t recno) { area_.goTo(recno); }
uint64_t WorkAreaRowSource::keyPosition() { return area_.keyPosition(); }
uint64_t WorkAreaRowSource::keyCount() { return area_.keyCount(); }

long WorkAreaRowSource::skip(long n)
{
    if (n == 0 || area_.eof())
        return 0;
    const long step = n > 0 ? 1 : -1;
    if (std::labs(n) <= kStepwiseLimit) {
        long moved = 0;
        while (moved != n) {
            area_.skip(step);
            if (area_.eof()) {
                area_.goBottom();
                break;
            }
            if (area_.bof()) {
                area_.goTop();
                break;
            }
            moved += step;
        }
        return moved;
    }
    const uint64_t before = area_.keyPosition();
    area_.skip(n);
    if (area_.eof())
        area_.goBottom();
    else if (area_.bof())
        area_.goTop();
    else
        return n;
    return long(int64_t(area_.keyPosition()) - int64_t(before));
}

} // namespace kit
