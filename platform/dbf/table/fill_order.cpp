#include "platform/dbf/cdx/entry_sort.h"
#include "platform/dbf/table/workarea_state.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dbf {

void orderFillBlock(WorkAreaState &s)
{
    DbfFile &dbf = *s.dbf;
    const uint32_t first = dbf.pendingFirst();
    if (first == 0 || s.fillOrder < 1 || size_t(s.fillOrder) > s.tags.size() || dbf.recordCount() <= first)
        return;
    const uint32_t count = dbf.recordCount() - first + 1;
    const TagState &t = s.tags[size_t(s.fillOrder - 1)];
    const size_t len = dbf.recordLength(), keyLength = size_t(t.keyLength);
    char *rows = dbf.pendingRows();
    // Rows outside the tag's condition take the lowest key: where they go does not matter.
    std::string keys(size_t(count) * keyLength, '\0');
    std::vector<uint32_t> numbers(count);
    for (uint32_t i = 0; i < count; ++i) {
        const char *row = rows + size_t(i) * len;
        if (!t.cond || t.cond->test(row, first + i)) {
            t.key->key(row, s.k1, first + i);
            std::memcpy(keys.data() + size_t(i) * keyLength, s.k1.data(), std::min(keyLength, s.k1.size()));
        }
        numbers[i] = i + 1; // equal keys keep the order the rows came in
    }
    const std::vector<uint32_t> places = cdx::sortedPlaces(keys, numbers, keyLength);
    bool inOrder = true;
    for (uint32_t i = 0; i < places.size() && inOrder; ++i)
        inOrder = places[i] == i;
    if (inOrder || places.size() != count)
        return;
    // Place i takes the row from places[i]: each cycle of places is followed once, the row of its
    // first place held aside, so every row is copied once and no second block is needed.
    std::vector<char> held(len);
    std::vector<bool> placed(count);
    for (uint32_t first = 0; first < count; ++first) {
        if (placed[first] || places[first] == first)
            continue;
        std::memcpy(held.data(), rows + size_t(first) * len, len);
        for (uint32_t at = first;;) {
            placed[at] = true;
            const uint32_t from = places[at];
            if (from == first) {
                std::memcpy(rows + size_t(at) * len, held.data(), len);
                break;
            }
            std::memcpy(rows + size_t(at) * len, rows + size_t(from) * len, len);
            at = from;
        }
    }
    // The current row is whichever row now stands at its number.
    if (s.recno >= first && s.recno <= dbf.recordCount() && !s.dirty) {
        std::memcpy(s.rec.data(), rows + size_t(s.recno - first) * len, len);
        s.orig = s.rec;
    }
    s.deletedFlags.valid = false;
    s.cursorOrder = -1;
}

} // namespace dbf
