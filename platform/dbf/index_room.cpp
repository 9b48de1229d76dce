#include "platform/dbf/index_room.h"

#include "platform/dbf/cdx/node.h"
#include "platform/dbf/table/field_layout.h"
#include "platform/dbf/table/workarea_state.h"

#include <algorithm>
#include <limits>

namespace dbf {

namespace {

using cdx::kHeaderSize;
using cdx::kLeafHeader;
using cdx::kPageSize;

uint64_t up(uint64_t n, uint64_t per) { return (n + per - 1) / per; }

// Pages of one tree of `entries` entries packed left to right: full leaves of whole keys, then
// each interior level spread over as few pages as hold it.
uint64_t packedPages(const cdx::KeyShape &shape, uint64_t entries, uint32_t largestRecno)
{
    if (entries == 0)
        return 1; // the empty root leaf
    const int entryBytes = cdx::leafLayout(largestRecno, shape).entryBytes;
    const uint64_t perLeaf = uint64_t(std::max(1, (int(kPageSize) - kLeafHeader) / (entryBytes + shape.keyLen)));
    uint64_t level = up(entries, perLeaf), pages = level;
    const uint64_t perInterior = uint64_t(cdx::interiorCapacity(shape));
    while (level > 1) {
        level = up(level, perInterior);
        pages += level;
    }
    return pages;
}

// The tag directory: one key per tag (its name, 10 bytes), inserted one by one, so its leaves
// beyond the first may be split half full.
uint64_t directoryPages(size_t tags)
{
    const cdx::KeyShape shape = cdx::makeShape(10, ' ');
    const uint32_t lastHeader = uint32_t(kHeaderSize + kPageSize + tags * (kHeaderSize + kPageSize));
    const uint64_t perLeaf =
        uint64_t((int(kPageSize) - kLeafHeader) / (cdx::leafLayout(lastHeader, shape).entryBytes + shape.keyLen));
    if (tags <= perLeaf)
        return 1;
    const uint64_t leaves = up(tags, std::max<uint64_t>(1, perLeaf / 2));
    return 2 * leaves; // the interior pages over them are fewer than the leaves
}

} // namespace

uint64_t indexBytesBound(const Engine &engine, const std::vector<FieldSpec> &fields, const std::vector<TagSpec> &tags,
                         uint64_t rows)
{
    if (tags.empty())
        return 0;
    std::vector<FieldLayout> layout;
    int offset = 1;
    for (const FieldSpec &f : fields) {
        layout.push_back(FieldLayout{f, offset});
        offset += f.width;
    }
    const uint32_t largestRecno = uint32_t(std::min<uint64_t>(rows, std::numeric_limits<uint32_t>::max()));
    uint64_t bytes = kHeaderSize + kPageSize * directoryPages(tags.size());
    for (const TagSpec &declared : tags) {
        const TagState tag = makeTagState(declared, layout, &engine, std::string());
        // The pad byte does not matter: no key is counted shorter for its trailing pad.
        const cdx::KeyShape shape = cdx::makeShape(tag.keyLength, ' ');
        // A tag's first page is its root as the file was laid out, which the build frees and takes
        // again.
        bytes += kHeaderSize + kPageSize * packedPages(shape, rows, largestRecno);
    }
    return bytes;
}

} // namespace dbf
