#include "platform/dbf/table/maintenance.h"

#include "platform/dbf/cdx/entry_sort.h"
#include "platform/dbf/cdx/key_runs.h"
#include "platform/dbf/cdx/node.h"
#include "platform/dbf/cdx/tree.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table/page_room.h"
#include "platform/dbf/table/row_blocks.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <exception>
#include <memory>
#include <thread>
#include <cstring>

namespace dbf {

namespace {
uint32_t batchRows(const DbfFile &dbf) { return std::max<uint32_t>(1, (4u << 20) / dbf.recordLength()); }

// The keys of all tags made at one time are held in memory together, with their sort entries and
// the sort's working room, up to about this much. A table with more rows has each tag's part
// sorted into a run kept in a temporary file as the rows go by, and a tag's runs merged as its
// pages are packed.
constexpr size_t kKeyBudget = size_t(16) << 20;
// Rows are read this much at a time, and so many blocks are held at once (the tags' threads go
// through them at their own pace).
constexpr size_t kBlockBytes = size_t(512) << 10;
constexpr size_t kBlocksHeld = 4;
// A tag's runs read at once by a merge, each through a chunk of the temporary file.
constexpr size_t kRunsMerged = 64;

size_t hardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// One tag's share of the build: the keys of the rows read since the last run (end to end), their
// sort entries, and the runs written so far.
struct TagBuild {
    uint8_t *keys = nullptr; // in the build's one room for keys
    cdx::SortEntry *entries = nullptr;
    cdx::SortEntry *sortRoom = nullptr; // the sort's working room
    size_t count = 0;
    uint32_t maxRecno = 0;
    std::unique_ptr<cdx::RunWriter> writer;
    std::vector<cdx::Run> runs;
    std::exception_ptr failure;
};

uint8_t padOf(const TagState &t) { return t.type == KeyType::Character ? uint8_t(' ') : uint8_t(0); }

// A tag's sorted part held in memory, handed to the page writer.
class SortedPart : public cdx::EntrySource {
  public:
    SortedPart(const TagBuild &b, size_t keyLength) : b_(b), keyLength_(keyLength) {}
    bool next(const uint8_t *&key, uint32_t &recno) override
    {
        if (next_ == b_.count)
            return false;
        const cdx::SortEntry &e = b_.entries[next_++];
        key = b_.keys + size_t(e.place) * keyLength_;
        recno = e.recno;
        return true;
    }

  private:
    const TagBuild &b_;
    size_t keyLength_;
    size_t next_ = 0;
};

constexpr size_t kEntry = sizeof(cdx::SortEntry);

size_t keyBytesOf(const std::vector<TagState> &tags)
{
    size_t bytes = 0;
    for (const TagState &t : tags)
        bytes += size_t(t.keyLength);
    return bytes;
}

// Rows whose keys all fit in memory at once, with their sort entries and the sort's room.
uint64_t rowsHeldWhole(const std::vector<TagState> &tags)
{
    return std::max<uint64_t>(1, kKeyBudget / (keyBytesOf(tags) + 2 * kEntry * tags.size()));
}

// Every tag's keys from one pass over the rows: each block of rows is read once, and every tag
// makes its keys from it on a thread of its own (its expressions are not shared). Within the
// budget the keys stay in memory, sorted; beyond it each tag's part is sorted into a run in
// `spill` whenever the tag's room is full. With `coming`, the rows are still being written (a
// fill): they are read from the file as `coming` says they are there, and always spilled.
std::vector<TagBuild> makeKeys(std::vector<TagState> &tagStates, DbfFile &dbf, const std::string &path,
                               PageRoom &keyRoom, std::unique_ptr<cdx::RunFile> &spill,
                               const RowBlocks::RowsUpTo &coming = nullptr)
{
    if (tagStates.empty())
        return {};
    const uint64_t n = coming ? UINT64_MAX : dbf.recordCount();
    const size_t len = dbf.recordLength();
    // A row takes its keys and a sort entry per tag, and the sort's working room as many entries
    // as are sorted at once: all of them in memory, a half of the room when spilling.
    const size_t keyBytes = keyBytesOf(tagStates);
    const size_t tags = tagStates.size();
    size_t room = size_t(std::min<uint64_t>(rowsHeldWhole(tagStates), std::max<uint64_t>(n, 1)));
    const bool spilling = n > room;
    if (spilling) {
        room = std::max<size_t>(kKeyBudget / (keyBytes + kEntry * tags + kEntry / 2 * tags), 2);
        spill = std::make_unique<cdx::RunFile>();
    }
    const size_t sorted = spilling ? room / 2 : room; // entries sorted at once
    const size_t sortThreads = std::max<size_t>(1, hardwareThreads() / tags);
    std::vector<TagBuild> builds(tags);
    // One room for every tag's keys and sort entries, so that it goes back to the system whole.
    keyRoom = takePages(room * keyBytes + (room + sorted) * kEntry * tags);
    uint8_t *at = keyRoom.get();
    for (size_t i = 0; i < tags; ++i) {
        builds[i].entries = reinterpret_cast<cdx::SortEntry *>(at);
        builds[i].sortRoom = builds[i].entries + room;
        at += (room + sorted) * kEntry;
    }
    for (size_t i = 0; i < tags; ++i) {
        builds[i].keys = at;
        at += room * size_t(tagStates[i].keyLength);
    }
    const uint32_t blockRows = uint32_t(std::clamp<uint64_t>(kBlockBytes / len, 1, std::max<uint64_t>(n, 1)));
    RowBlocks::RowsUpTo upTo = coming ? coming : [n](uint64_t wanted) { return std::min(wanted, n); };
    RowBlocks blocks(upTo, blockRows, len, kBlocksHeld, tags, [&](uint64_t first, uint32_t count, char *into) {
        if (coming) // written rows, read past the writer's rows in memory
            dbf.file().readAt(dbf.headerLength() + (first - 1) * len, into, size_t(count) * len);
        else if (dbf.readRecords(uint32_t(first), count, into) != count)
            throw Error(path, "arquivo DBF danificado: truncado", ErrorKind::Damaged);
    });

    auto tagWork = [&](TagState &t, TagBuild &b) {
        const size_t kl = size_t(t.keyLength);
        // Beyond the budget the tag's room is used in two halves: one half is sorted into a run
        // on a thread of its own while the keys of the next rows go to the other.
        const size_t part = spilling ? room / 2 : room;
        uint8_t *const keys[2] = {b.keys, b.keys + part * kl};
        cdx::SortEntry *const entries[2] = {b.entries, b.entries + part};
        int half = 0;
        std::thread sorter;
        std::exception_ptr sortFailure;
        auto writeRun = [&](int h, size_t count) {
            try {
                count = cdx::sortEntries(std::span(entries[h], count), keys[h], kl, 1, std::span(b.sortRoom, count));
                if (!b.writer)
                    b.writer = std::make_unique<cdx::RunWriter>(*spill, t.keyLength, padOf(t));
                for (size_t i = 0; i < count; ++i)
                    b.writer->add(keys[h] + size_t(entries[h][i].place) * kl, entries[h][i].recno);
                b.runs.push_back(b.writer->finish());
            } catch (...) {
                sortFailure = std::current_exception();
            }
        };
        auto spillHalf = [&] {
            if (sorter.joinable())
                sorter.join();
            if (sortFailure)
                std::rethrow_exception(sortFailure);
            sorter = std::thread(writeRun, half, b.count);
            half = 1 - half;
            b.count = 0;
        };
        // The tags' first runs end at different rows, so that they are not all sorting at once.
        // Within the budget every key fits in the one room.
        size_t full = spilling ? part - part * size_t(&t - tagStates.data()) / (2 * tags) : SIZE_MAX;
        std::string key;
        RowBlocks::Block block;
        for (uint64_t i = 0; blocks.take(i, block); blocks.done(i++)) {
            if (b.failure)
                continue;
            try {
                for (uint32_t r = 0; r < block.count; ++r) {
                    const char *rec = block.rows + size_t(r) * len;
                    const uint32_t recno = uint32_t(block.firstRow + r);
                    if (t.cond && !t.cond->test(rec, recno))
                        continue;
                    t.key->key(rec, key, recno);
                    if (key.size() != kl)
                        throw Error(path, "índice: chave de tamanho diferente do da tag");
                    if (b.count == full) {
                        spillHalf();
                        full = part;
                    }
                    std::memcpy(keys[half] + b.count * kl, key.data(), kl);
                    b.maxRecno = uint32_t(block.firstRow + r);
                    entries[half][b.count] = cdx::SortEntry{0, b.maxRecno, uint32_t(b.count)};
                    ++b.count;
                }
            } catch (...) {
                b.failure = std::current_exception();
            }
        }
        try {
            if (!b.failure && spilling && b.count > 0)
                spillHalf();
            else if (!b.failure && !spilling)
                b.count = cdx::sortEntries(std::span(b.entries, b.count), b.keys, kl, sortThreads,
                                           std::span(b.sortRoom, b.count));
        } catch (...) {
            b.failure = std::current_exception();
        }
        if (sorter.joinable())
            sorter.join();
        if (sortFailure && !b.failure)
            b.failure = sortFailure;
        b.writer.reset(); // only the runs are kept
    };
    std::vector<std::thread> threads;
    for (size_t i = 0; i < tags; ++i)
        threads.emplace_back(tagWork, std::ref(tagStates[i]), std::ref(builds[i]));
    for (std::thread &t : threads)
        t.join();
    if (blocks.failure())
        std::rethrow_exception(blocks.failure());
    for (TagBuild &b : builds)
        if (b.failure)
            std::rethrow_exception(b.failure);
    return builds;
}

// A tag's pages packed apart from the index, in the temporary file.
struct PackedTag {
    cdx::Run pages;
    uint32_t count = 0, root = 0;
};

// Merges every tag's runs and packs its pages, the tags on several threads.
std::vector<PackedTag> packTags(WorkAreaState &s, const std::vector<TagBuild> &builds, cdx::RunFile &spill)
{
    std::vector<PackedTag> packed(builds.size());
    std::vector<std::exception_ptr> failures(builds.size());
    // The tags with the most run bytes first, so that the last ones to start are short.
    std::vector<size_t> order(builds.size());
    std::vector<uint64_t> bytes(builds.size());
    for (size_t i = 0; i < builds.size(); ++i) {
        order[i] = i;
        for (const cdx::Run &r : builds[i].runs)
            bytes[i] += r.bytes;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < builds.size();) {
            const size_t i = order[k];
            try {
                const TagState &t = s.tags[i];
                std::vector<cdx::Run> runs = builds[i].runs;
                cdx::mergeDown(spill, runs, t.keyLength, padOf(t), kRunsMerged);
                cdx::RunMerge merged(spill, runs, t.keyLength, padOf(t));
                cdx::ChunkWriter out(spill);
                PackedTag &p = packed[i];
                p.root = cdx::Tree::pack(
                    cdx::makeShape(t.keyLength, padOf(t)), builds[i].maxRecno, merged, [&p] { return p.count++; },
                    [&out](uint32_t, const uint8_t *page) { out.put(page, cdx::kPageSize); });
                p.pages = out.finish();
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (size_t i = 1; i < std::min(builds.size(), hardwareThreads()); ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    for (const std::exception_ptr &f : failures)
        if (f)
            std::rethrow_exception(f);
    return packed;
}
} // namespace

// The keys of a long fill, made on other threads while the fill goes on: the rows are read from
// the file as commits write them. Spoiled when a row it may have read changes.
class FillBuild {
  public:
    FillBuild(WorkAreaState &s, uint64_t inFile) : dbf_(*s.dbf), path_(s.path), written_(inFile)
    {
        // expressions of its own: the fill's thread evaluates the table's (the fill's order)
        for (const TagState &t : s.tags)
            tags_.push_back(makeTagState(t.decl, dbf_.fields(), s.engine, s.path));
        thread_ = std::thread([this] {
            try {
                builds_ =
                    makeKeys(tags_, dbf_, path_, keyRoom_, spill_, [this](uint64_t wanted) { return upTo(wanted); });
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    }
    ~FillBuild()
    {
        tell([this] { cancelled_ = true; });
        if (thread_.joinable())
            thread_.join();
    }
    FillBuild(const FillBuild &) = delete;
    FillBuild &operator=(const FillBuild &) = delete;

    // Rows 1..rows are in the file.
    void written(uint64_t rows)
    {
        tell([&] { written_ = rows; });
    }
    void changing(uint64_t recno)
    {
        std::lock_guard lock(mutex_);
        if (recno <= written_)
            spoiled_ = true;
    }
    // The fill ended with `rows` rows, all in the file: the runs made, or false (spoiled, failed).
    // The build always spills, so its key room is let go with it.
    bool finish(uint64_t rows, std::vector<TagBuild> &builds, std::unique_ptr<cdx::RunFile> &spill)
    {
        tell([&] {
            written_ = rows;
            ended_ = true;
        });
        thread_.join();
        if (spoiled_ || failure_)
            return false;
        builds = std::move(builds_);
        spill = std::move(spill_);
        return true;
    }

  private:
    // Changes what the build waits on, and wakes it.
    template <class Change> void tell(const Change &change)
    {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    uint64_t upTo(uint64_t wanted)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return written_ >= wanted || ended_ || cancelled_; });
        return cancelled_ ? 0 : std::min(wanted, written_);
    }

    DbfFile &dbf_;
    std::string path_;
    uint64_t written_;
    std::vector<TagState> tags_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false, cancelled_ = false, spoiled_ = false;
    std::vector<TagBuild> builds_;
    PageRoom keyRoom_;
    std::unique_ptr<cdx::RunFile> spill_;
    std::exception_ptr failure_;
    std::thread thread_;
};

void fillCommitted(WorkAreaState &s)
{
    const DbfFile &dbf = *s.dbf;
    const uint32_t inFile = dbf.pendingFirst() ? dbf.pendingFirst() - 1 : dbf.recordCount();
    if (s.fillBuild)
        s.fillBuild->written(inFile);
    else if (s.cdx && !s.tags.empty() && inFile > rowsHeldWhole(s.tags))
        s.fillBuild = std::make_shared<FillBuild>(s, inFile);
}

void fillRowChanging(WorkAreaState &s, uint32_t recno)
{
    if (s.fillBuild)
        s.fillBuild->changing(recno);
}

void dropFillBuild(WorkAreaState &s) { s.fillBuild.reset(); }

void rebuildTags(WorkAreaState &s)
{
    if (!s.cdx)
        return;
    // Every key is made and sorted (and, beyond the budget, every tag's pages packed) before the
    // index is touched; then the tags' pages are written one tag after the other into an index
    // laid out anew, so it holds nothing else. A fill's keys may have been made beside it.
    PageRoom keyRoom;
    std::unique_ptr<cdx::RunFile> spill;
    std::vector<TagBuild> builds;
    bool made = false;
    if (std::shared_ptr<FillBuild> beside = std::exchange(s.fillBuild, nullptr)) {
        s.dbf->flushPending();
        made = beside->finish(s.dbf->recordCount(), builds, spill);
    }
    if (!made)
        builds = makeKeys(s.tags, *s.dbf, s.path, keyRoom, spill);
    if (spill) // only the runs are needed now
        keyRoom.reset();
    // Beyond the budget each tag's runs are merged and its pages packed on several threads at
    // once, into the temporary file; the pages then only take their places.
    std::vector<PackedTag> packed;
    if (spill)
        packed = packTags(s, builds, *spill);

    bool began = s.holdingIndex || s.cdx->beginWrite();
    if (!began)
        throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    try {
        s.cdx->recreate();
        for (size_t i = 0; i < s.tags.size(); ++i)
            s.tags[i].tag = &s.cdx->tag(static_cast<int>(i));
        s.cursorOrder = -1;
        for (size_t i = 0; i < s.tags.size(); ++i) {
            TagState &t = s.tags[i];
            TagBuild &b = builds[i];
            if (spill) {
                cdx::ChunkReader pages(*spill, packed[i].pages);
                t.tag->rebuildPacked(packed[i].count, packed[i].root,
                                     [&pages](uint8_t *page) { pages.get(page, cdx::kPageSize); });
                packed[i] = PackedTag{};
            } else {
                SortedPart sorted(b, size_t(t.keyLength));
                t.tag->rebuildSorted(b.maxRecno, sorted);
            }
            b = TagBuild{};
        }
    } catch (...) {
        if (!s.holdingIndex)
            s.cdx->abandonWrite();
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
    // A tag another program made, whose keys this engine cannot make, cannot be rebuilt here: the
    // index stays as found, for that program (or a reindexing) to mend, and writes are refused.
    if (std::any_of(s.tags.begin(), s.tags.end(), [](const TagState &t) { return !t.whyNotKept.empty(); }))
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
            s.cdx->abandonWrite();
        throw;
    }
    if (!s.holdingIndex)
        s.cdx->endWrite();
    return rebuilt;
}

void packTable(WorkAreaState &s)
{
    dropFillBuild(s);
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
    dropFillBuild(s);
    // The index is marked as being written before the rows go: a failure from here on leaves an
    // index that the next open rebuilds from the rows the table holds, never one that lists rows
    // that are gone.
    if (s.cdx)
        s.cdx->markWriting();
    s.dbf->truncateTo(0);
    s.deletedFlags.valid = false;
    rebuildTags(s);
}

} // namespace dbf
