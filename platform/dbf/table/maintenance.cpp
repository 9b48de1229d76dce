#include "platform/dbf/table/maintenance.h"

#include "platform/dbf/error.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <memory>
#include <thread>
#include <cstring>

namespace dbf {

namespace {
uint32_t batchRows(const DbfFile &dbf) { return std::max<uint32_t>(1, (4u << 20) / dbf.recordLength()); }

// The keys of the tags built at one time are held in memory together, up to about this much; a
// table with more rows is read again for the next tags (its rows are then in the page cache).
constexpr size_t kKeyBudget = size_t(24) << 20;

// One tag's build: its keys end to end (in its room of the build's one key buffer, which every
// group uses again, so that no group's keys are left to the allocator), their record numbers and
// their sorted order.
struct Prepared {
    char *keys = nullptr;
    size_t keyBytes = 0;
    std::vector<uint32_t> recnos, order;
    std::exception_ptr failure;
    std::string_view keyText() const { return {keys, keyBytes}; }
};

// What building a tag over `rows` rows holds at its peak: key, record number, order and the sort's
// two items.
size_t buildBytes(const TagState &t, uint32_t rows) { return size_t(rows) * (size_t(t.keyLength) + 40); }

// Eight key bytes from `offset` as one number, so that numbers compare as the bytes do (zeros past
// the key's end).
uint64_t wordAt(const uint8_t *key, size_t offset, size_t keyLength)
{
    if (offset + 8 <= keyLength) {
        uint64_t w;
        std::memcpy(&w, key + offset, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(w) : w;
    }
    uint64_t w = 0;
    for (size_t b = offset; b < offset + 8; ++b)
        w = (w << 8) | (b < keyLength ? key[b] : 0);
    return w;
}

struct SortItem {
    uint64_t word;  // eight key bytes
    uint32_t index; // the entry's place in the keys
    bool operator<(const SortItem &o) const { return word != o.word ? word < o.word : index < o.index; }
};

// Puts [first, last) in key order, then place. Entries are sorted on eight key bytes at a time and
// only those that tie there go on to the next eight; eight bytes that all entries of a run share
// are passed over without sorting. Keys that begin alike (a description, then blanks) are so never
// compared byte by byte.
void sortItems(SortItem *first, SortItem *last, const uint8_t *base, size_t keyLength)
{
    struct Run {
        SortItem *first, *last;
        size_t offset;
    };
    std::vector<Run> runs;
    if (last - first > 1)
        runs.push_back({first, last, 0});
    while (!runs.empty()) {
        Run r = runs.back();
        runs.pop_back();
        bool alike = true;
        for (;;) {
            for (SortItem *it = r.first; it != r.last; ++it) {
                it->word = wordAt(base + size_t(it->index) * keyLength, r.offset, keyLength);
                alike = alike && it->word == r.first->word;
            }
            if (!alike || r.offset + 8 >= keyLength)
                break;
            r.offset += 8;
        }
        std::sort(r.first, r.last);
        if (alike || r.offset + 8 >= keyLength)
            continue;
        for (SortItem *a = r.first, *b; a != r.last; a = b) {
            for (b = a + 1; b != r.last && b->word == a->word;)
                ++b;
            if (b - a > 1)
                runs.push_back({a, b, r.offset + 8});
        }
    }
}

// The entries of one tag in index order: by key, then record number (`recnos` ascend, so an
// entry's place in the keys stands for it). A large tag is sorted in parts on up to `threads`
// threads, and the parts merged.
std::vector<uint32_t> sortedOrder(std::string_view keys, size_t count, size_t keyLength, size_t threads)
{
    const auto *base = reinterpret_cast<const uint8_t *>(keys.data());
    std::vector<SortItem> items(count), merged;
    for (size_t i = 0; i < count; ++i)
        items[i].index = uint32_t(i);
    const size_t parts = std::clamp<size_t>(count / 16384, 1, std::max<size_t>(threads, 1));
    std::vector<size_t> bounds;
    for (size_t i = 0; i <= parts; ++i)
        bounds.push_back(count * i / parts);
    auto inParallel = [](size_t jobs, const auto &job) {
        std::vector<std::thread> pool;
        for (size_t j = 1; j < jobs; ++j)
            pool.emplace_back(job, j);
        job(size_t(0));
        for (std::thread &t : pool)
            t.join();
    };
    inParallel(parts,
               [&](size_t j) { sortItems(items.data() + bounds[j], items.data() + bounds[j + 1], base, keyLength); });
    auto before = [&](const SortItem &a, const SortItem &b) {
        const int c = std::memcmp(base + size_t(a.index) * keyLength, base + size_t(b.index) * keyLength, keyLength);
        return c != 0 ? c < 0 : a.index < b.index;
    };
    if (parts > 1)
        merged.resize(count);
    while (bounds.size() > 2) { // neighbouring parts merged two by two
        const size_t pairs = (bounds.size() - 1) / 2;
        inParallel(pairs, [&](size_t j) {
            const size_t a = bounds[2 * j], m = bounds[2 * j + 1], b = bounds[2 * j + 2];
            std::merge(items.begin() + ptrdiff_t(a), items.begin() + ptrdiff_t(m), items.begin() + ptrdiff_t(m),
                       items.begin() + ptrdiff_t(b), merged.begin() + ptrdiff_t(a), before);
        });
        if ((bounds.size() - 1) % 2 == 1) { // an odd part out is carried over as it is
            const size_t a = bounds[bounds.size() - 2];
            std::copy(items.begin() + ptrdiff_t(a), items.end(), merged.begin() + ptrdiff_t(a));
        }
        items.swap(merged);
        std::vector<size_t> next;
        for (size_t i = 0; i < bounds.size(); i += 2)
            next.push_back(bounds[i]);
        if (next.back() != count)
            next.push_back(count);
        bounds.swap(next);
    }
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = items[i].index;
    return order;
}

// The first tag after `first` that no longer fits the budget with those before it (at least one).
size_t groupEnd(const std::vector<TagState> &tags, size_t first, uint32_t rows)
{
    size_t last = first + 1, bytes = buildBytes(tags[first], rows);
    while (last < tags.size() && bytes + buildBytes(tags[last], rows) <= kKeyBudget)
        bytes += buildBytes(tags[last++], rows);
    return last;
}

// Runs `job` over the tags [first, last) on several threads, each tag on one thread only (its
// expressions are not shared); a tag's failure is kept for it and its later jobs are skipped.
template <class Job>
void onTags(WorkAreaState &s, size_t first, size_t last, std::vector<Prepared> &prepared, const Job &job)
{
    std::atomic<size_t> next{first};
    auto work = [&] {
        for (size_t i; (i = next++) < last;) {
            Prepared &p = prepared[i - first];
            if (p.failure)
                continue;
            try {
                job(s.tags[i], p);
            } catch (...) {
                p.failure = std::current_exception();
            }
        }
    };
    const size_t threads = std::min<size_t>(last - first, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

// The bytes the keys of the tags [first, last) take at most.
size_t keyRoom(const std::vector<TagState> &tags, size_t first, size_t last, uint32_t rows)
{
    size_t bytes = 0;
    for (size_t i = first; i < last; ++i)
        bytes += size_t(rows) * size_t(tags[i].keyLength);
    return bytes;
}

// The sorted keys of the tags [first, last), from one pass over the rows a block at a time, laid
// in `keyBuffer` (keyRoom bytes).
std::vector<Prepared> prepareTags(WorkAreaState &s, size_t first, size_t last, char *keyBuffer)
{
    DbfFile &dbf = *s.dbf;
    const uint32_t n = dbf.recordCount();
    const size_t len = dbf.recordLength();
    std::vector<Prepared> prepared(last - first);
    for (size_t i = first; i < last; ++i) {
        prepared[i - first].keys = keyBuffer;
        keyBuffer += size_t(n) * size_t(s.tags[i].keyLength);
        prepared[i - first].recnos.reserve(n);
    }
    const uint32_t batch = batchRows(dbf);
    std::vector<char> rows(size_t(std::min(batch, std::max<uint32_t>(n, 1))) * len);
    for (uint32_t from = 1; from <= n;) {
        const uint32_t got = dbf.readRecords(from, std::min(batch, n - from + 1), rows.data());
        if (got == 0)
            throw Error(s.path, "arquivo DBF danificado: truncado", ErrorKind::Damaged);
        onTags(s, first, last, prepared, [&](TagState &t, Prepared &p) {
            std::string key;
            const size_t keyLength = size_t(t.keyLength);
            for (uint32_t r = 0; r < got; ++r) {
                const char *rec = rows.data() + size_t(r) * len;
                if (t.cond && !t.cond->test(rec))
                    continue;
                t.key->key(rec, key);
                if (key.size() != keyLength)
                    throw Error(s.path, "índice: chave de tamanho diferente do da tag");
                std::memcpy(p.keys + p.keyBytes, key.data(), keyLength);
                p.keyBytes += keyLength;
                p.recnos.push_back(from + r);
            }
        });
        from += got;
    }
    rows = {};
    // Each tag's sort has its share of the threads.
    const size_t sortThreads = std::max<size_t>(1, std::thread::hardware_concurrency() / (last - first));
    onTags(s, first, last, prepared, [sortThreads](TagState &t, Prepared &p) {
        p.order = sortedOrder(p.keyText(), p.recnos.size(), size_t(t.keyLength), sortThreads);
    });
    for (Prepared &p : prepared)
        if (p.failure)
            std::rethrow_exception(p.failure);
    return prepared;
}
} // namespace

void rebuildTags(WorkAreaState &s)
{
    if (!s.cdx)
        return;
    const uint32_t n = s.dbf->recordCount();
    // The tags are built a group at a time, each group's keys made on several threads from one
    // pass over the rows and sorted, and their pages written one tag after the other into an
    // index laid out anew, so it holds nothing else. The first group is ready before the index is
    // touched.
    std::vector<size_t> ends; // where each group ends
    size_t room = 0;
    for (size_t from = 0; from < s.tags.size(); from = ends.back()) {
        ends.push_back(groupEnd(s.tags, from, n));
        room = std::max(room, keyRoom(s.tags, from, ends.back(), n));
    }
    const std::unique_ptr<char[]> keyBuffer = std::make_unique_for_overwrite<char[]>(std::max<size_t>(room, 1));
    size_t group = 0, first = 0;
    std::vector<Prepared> prepared =
        ends.empty() ? std::vector<Prepared>() : prepareTags(s, 0, ends[0], keyBuffer.get());

    bool began = s.holdingIndex || s.cdx->beginWrite();
    if (!began)
        throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    try {
        s.cdx->recreate();
        for (size_t i = 0; i < s.tags.size(); ++i)
            s.tags[i].tag = &s.cdx->tag(static_cast<int>(i));
        s.cursorOrder = -1;
        for (; group < ends.size(); ++group) {
            const size_t last = ends[group];
            if (group > 0)
                prepared = prepareTags(s, first, last, keyBuffer.get());
            for (size_t i = first; i < last; ++i) {
                Prepared &p = prepared[i - first];
                s.tags[i].tag->rebuildSorted(p.keyText(), p.recnos, p.order);
                p = Prepared{};
            }
            prepared.clear();
            first = last;
        }
    } catch (...) {
        if (!s.holdingIndex)
            s.cdx->endWrite();
        throw;
    }
    if (!s.holdingIndex)
        s.cdx->endWrite();
    s.cdx->flush();
}

bool rebuildIfInterrupted(WorkAreaState &s)
{
    if (!s.cdx || !s.cdx->interrupted())
        return false;
    if (!s.holdingIndex && !s.cdx->beginWrite())
        throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    bool rebuilt = false;
    try {
        if (s.cdx->interrupted()) { // read again under the lock
            rebuildTags(s);         // lays the index out anew
            rebuilt = true;
        }
    } catch (...) {
        if (!s.holdingIndex)
            s.cdx->endWrite();
        throw;
    }
    if (!s.holdingIndex)
        s.cdx->endWrite();
    return rebuilt;
}

void packTable(WorkAreaState &s)
{
    DbfFile &dbf = *s.dbf;
    uint32_t n = dbf.recordCount();
    uint32_t batch = batchRows(dbf);
    const uint32_t len = dbf.recordLength();
    std::vector<char> in(size_t(batch) * len);
    uint32_t out = 0;
    for (uint32_t r = 1; r <= n;) {
        uint32_t got = dbf.readRecords(r, batch, in.data());
        if (got == 0)
            break;
        for (uint32_t i = 0; i < got; ++i) {
            const char *rec = in.data() + size_t(i) * len;
            if (rec[0] == '*')
                continue;
            ++out;
            // rows only ever move towards the start, past rows already read
            if (out != r + i)
                dbf.file().writeAt(dbf.headerLength() + uint64_t(out - 1) * len, rec, len);
        }
        r += got;
    }
    dbf.truncateTo(out);
    s.deletedFlags.valid = false;
    rebuildTags(s);
}

void zapTable(WorkAreaState &s)
{
    s.dbf->truncateTo(0);
    s.deletedFlags.valid = false;
    rebuildTags(s);
}

} // namespace dbf
