#include "platform/dbf/table/maintenance.h"

#include "platform/dbf/cdx/entry_sort.h"
#include "platform/dbf/cdx/key_runs.h"
#include "platform/dbf/error.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <cstring>

namespace dbf {

namespace {
uint32_t batchRows(const DbfFile &dbf) { return std::max<uint32_t>(1, (4u << 20) / dbf.recordLength()); }

// The keys of all tags made at one time are held in memory together, with their sort entries, up
// to about this much. A table with more rows has each tag's part sorted into a run kept in a
// temporary file as the rows go by, and a tag's runs merged as its pages are written.
constexpr size_t kKeyBudget = size_t(16) << 20;
// Rows are read this much at a time.
constexpr size_t kBlockBytes = size_t(2) << 20;

size_t hardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// One tag's share of the build: the keys of the rows read since the last run (end to end), their
// sort entries, and the runs written so far.
struct TagBuild {
    std::vector<uint8_t> keys;
    std::vector<cdx::SortEntry> entries;
    size_t count = 0;
    uint32_t maxRecno = 0;
    std::unique_ptr<cdx::RunWriter> writer;
    std::vector<cdx::Run> runs;
    std::exception_ptr failure;
};

uint8_t padOf(const TagState &t) { return t.type == KeyType::Character ? uint8_t(' ') : uint8_t(0); }

// Runs `job` over every tag on several threads, each tag on one thread only (its expressions are
// not shared); a tag's failure is kept for it and its later jobs are skipped.
template <class Job> void onTags(WorkAreaState &s, std::vector<TagBuild> &builds, const Job &job)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < builds.size();) {
            TagBuild &b = builds[i];
            if (b.failure)
                continue;
            try {
                job(s.tags[i], b);
            } catch (...) {
                b.failure = std::current_exception();
            }
        }
    };
    const size_t threads = std::min(builds.size(), hardwareThreads());
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    for (TagBuild &b : builds)
        if (b.failure)
            std::rethrow_exception(b.failure);
}

// A tag's sorted part held in memory, handed to the page writer.
class SortedPart : public cdx::EntrySource {
  public:
    SortedPart(const TagBuild &b, size_t keyLength) : b_(b), keyLength_(keyLength) {}
    bool next(const uint8_t *&key, uint32_t &recno) override
    {
        if (next_ == b_.count)
            return false;
        const cdx::SortEntry &e = b_.entries[next_++];
        key = b_.keys.data() + size_t(e.place) * keyLength_;
        recno = e.recno;
        return true;
    }

  private:
    const TagBuild &b_;
    size_t keyLength_;
    size_t next_ = 0;
};

// Every tag's keys from one pass over the rows, each block of rows read once and its keys made
// for all tags on several threads. Within the budget the keys stay in memory, sorted; beyond it
// they go to runs in `spill`.
std::vector<TagBuild> makeKeys(WorkAreaState &s, std::unique_ptr<cdx::RunFile> &spill)
{
    DbfFile &dbf = *s.dbf;
    const uint64_t n = dbf.recordCount();
    const size_t len = dbf.recordLength();
    size_t perRow = 0;
    for (const TagState &t : s.tags)
        perRow += size_t(t.keyLength) + sizeof(cdx::SortEntry);
    const uint64_t batch = std::clamp<uint64_t>(kKeyBudget / std::max<size_t>(perRow, 1), 1, std::max<uint64_t>(n, 1));
    const bool spilling = n > batch;
    if (spilling)
        spill = std::make_unique<cdx::RunFile>();
    const size_t sortThreads = std::max<size_t>(1, hardwareThreads() / s.tags.size());
    std::vector<TagBuild> builds(s.tags.size());
    for (size_t i = 0; i < builds.size(); ++i) {
        builds[i].keys.resize(size_t(batch) * size_t(s.tags[i].keyLength));
        builds[i].entries.resize(size_t(batch));
    }
    const uint64_t block = std::clamp<uint64_t>(kBlockBytes / len, 1, batch);
    std::vector<char> rows(size_t(block) * len);
    for (uint64_t first = 1; first <= n; first += batch) {
        const uint64_t last = std::min(n, first + batch - 1);
        for (uint64_t from = first; from <= last;) {
            const uint32_t got = dbf.readRecords(uint32_t(from), uint32_t(std::min(block, last - from + 1)), rows.data());
            if (got == 0)
                throw Error(s.path, "arquivo DBF danificado: truncado", ErrorKind::Damaged);
            onTags(s, builds, [&](TagState &t, TagBuild &b) {
                std::string key;
                const size_t keyLength = size_t(t.keyLength);
                for (uint32_t r = 0; r < got; ++r) {
                    const char *rec = rows.data() + size_t(r) * len;
                    if (t.cond && !t.cond->test(rec))
                        continue;
                    t.key->key(rec, key);
                    if (key.size() != keyLength)
                        throw Error(s.path, "índice: chave de tamanho diferente do da tag");
                    std::memcpy(b.keys.data() + b.count * keyLength, key.data(), keyLength);
                    b.maxRecno = uint32_t(from + r);
                    b.entries[b.count] = cdx::SortEntry{0, b.maxRecno, uint32_t(b.count)};
                    ++b.count;
                }
            });
            from += got;
        }
        onTags(s, builds, [&](TagState &t, TagBuild &b) {
            b.count = cdx::sortEntries(std::span(b.entries.data(), b.count), b.keys.data(), size_t(t.keyLength),
                                       sortThreads);
            if (!spilling)
                return;
            if (!b.writer)
                b.writer = std::make_unique<cdx::RunWriter>(*spill, t.keyLength, padOf(t));
            for (size_t i = 0; i < b.count; ++i)
                b.writer->add(b.keys.data() + size_t(b.entries[i].place) * size_t(t.keyLength), b.entries[i].recno);
            b.runs.push_back(b.writer->finish());
            b.count = 0;
        });
    }
    if (spilling)
        for (TagBuild &b : builds)
            b = TagBuild{{}, {}, 0, b.maxRecno, nullptr, std::move(b.runs), nullptr};
    return builds;
}
} // namespace

void rebuildTags(WorkAreaState &s)
{
    if (!s.cdx)
        return;
    // Every key is made and sorted before the index is touched; then the tags' pages are
    // written one tag after the other into an index laid out anew, so it holds nothing else.
    std::unique_ptr<cdx::RunFile> spill;
    std::vector<TagBuild> builds = makeKeys(s, spill);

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
                cdx::RunMerge merged(*spill, b.runs, t.keyLength, padOf(t));
                t.tag->rebuildSorted(b.maxRecno, merged);
            } else {
                SortedPart sorted(b, size_t(t.keyLength));
                t.tag->rebuildSorted(b.maxRecno, sorted);
            }
            b = TagBuild{};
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
