#include "platform/dbf/table/workarea_state.h"

#include "platform/dbf/cdx/entry_sort.h"

namespace dbf {

namespace {
// Past this many bytes of held keys they go into their tags at once.
constexpr size_t kHeldKeyBytes = size_t(32) << 20;
} // namespace

void holdKey(WorkAreaState &s, TagState &t, const std::string &key, uint32_t recno)
{
    t.heldKeys += key;
    t.heldRecnos.push_back(recno);
    s.heldKeyBytes += key.size() + sizeof(uint32_t);
    if (s.heldKeyBytes >= kHeldKeyBytes)
        applyHeldKeys(s);
}

void applyHeldKeys(WorkAreaState &s)
{
    if (s.heldKeyBytes == 0)
        return;
    // Taken out first, so that after a failure halfway (a damaged index, reported to the caller)
    // no entry is ever inserted twice.
    s.heldKeyBytes = 0;
    for (TagState &t : s.tags) {
        std::string keys = std::move(t.heldKeys);
        std::vector<uint32_t> recnos = std::move(t.heldRecnos);
        t.heldKeys.clear();
        t.heldRecnos.clear();
        if (recnos.empty())
            continue;
        const size_t kl = keys.size() / recnos.size();
        for (uint32_t i : cdx::sortedPlaces(keys, recnos, kl))
            t.tag->insert(std::string_view(keys).substr(size_t(i) * kl, kl), recnos[i]);
    }
}

void dropHeldKeys(WorkAreaState &s)
{
    for (TagState &t : s.tags) {
        t.heldKeys.clear();
        t.heldRecnos.clear();
    }
    s.heldKeyBytes = 0;
}

} // namespace dbf
