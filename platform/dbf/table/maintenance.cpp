#include "platform/dbf/table/maintenance.h"

#include "platform/dbf/error.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <cstring>

namespace dbf {

namespace {
uint32_t batchRows(const DbfFile &dbf) { return std::max<uint32_t>(1, (4u << 20) / dbf.recordLength()); }
} // namespace

void rebuildTags(WorkAreaState &s) {
    if (!s.cdx) return;
    DbfFile &dbf = *s.dbf;
    const uint32_t n = dbf.recordCount();
    const size_t len = dbf.recordLength();
    // The rows are read once, a block at a time; the tags' keys are made on several threads at
    // once (each tag's expressions on one thread only) and sorted the same way, and the pages
    // written one tag after the other into an index laid out anew, so it holds nothing else.
    struct Prepared {
        std::string keys;
        std::vector<uint32_t> recnos, order;
        std::exception_ptr failure;
    };
    std::vector<Prepared> prepared(s.tags.size());
    for (size_t i = 0; i < s.tags.size(); ++i) {
        prepared[i].keys.reserve(size_t(n) * size_t(s.tags[i].keyLength));
        prepared[i].recnos.reserve(n);
    }
    const size_t threads = std::min<size_t>(s.tags.size(), std::max(1u, std::thread::hardware_concurrency()));
    auto onEveryTag = [&](auto job) {
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i; (i = next++) < s.tags.size();) {
                if (prepared[i].failure) continue;
                try {
                    job(s.tags[i], prepared[i]);
                } catch (...) {
                    prepared[i].failure = std::current_exception();
                }
            }
        };
        std::vector<std::thread> pool;
        for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
        work();
        for (std::thread &t : pool) t.join();
    };
    const uint32_t batch = std::max<uint32_t>(1, (16u << 20) / uint32_t(len));
    std::vector<char> rows(size_t(std::min(batch, std::max<uint32_t>(n, 1))) * len);
    for (uint32_t first = 1; first <= n;) {
        uint32_t got = dbf.readRecords(first, std::min(batch, n - first + 1), rows.data());
        if (got == 0) throw Error(s.path, "arquivo DBF danificado: truncado", ErrorKind::Damaged);
        onEveryTag([&](TagState &t, Prepared &p) {
            std::string key;
            for (uint32_t r = 0; r < got; ++r) {
                const char *rec = rows.data() + size_t(r) * len;
                if (t.cond && !t.cond->test(rec)) continue;
                t.key->key(rec, key);
                p.keys.append(key);
                p.recnos.push_back(first + r);
            }
        });
        first += got;
    }
    rows.clear();
    rows.shrink_to_fit();
    onEveryTag([](TagState &t, Prepared &p) { p.order = CdxTag::sortEntries(p.keys, p.recnos, size_t(t.keyLength)); });
    for (Prepared &p : prepared)
        if (p.failure) std::rethrow_exception(p.failure);

    bool began = s.holdingIndex || s.cdx->beginWrite();
    if (!began) throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    try {
        s.cdx->recreate();
        for (size_t i = 0; i < s.tags.size(); ++i) s.tags[i].tag = &s.cdx->tag(static_cast<int>(i));
        s.cursorOrder = -1;
        for (size_t i = 0; i < s.tags.size(); ++i) {
            Prepared &p = prepared[i];
            s.tags[i].tag->rebuildSorted(p.keys, p.recnos, p.order);
            p = Prepared{};
        }
    } catch (...) {
        if (!s.holdingIndex) s.cdx->endWrite();
        throw;
    }
    if (!s.holdingIndex) s.cdx->endWrite();
    s.cdx->flush();
}

bool rebuildIfInterrupted(WorkAreaState &s) {
    if (!s.cdx || !s.cdx->interrupted()) return false;
    if (!s.holdingIndex && !s.cdx->beginWrite()) throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    bool rebuilt = false;
    try {
        if (s.cdx->interrupted()) {   // read again under the lock
            rebuildTags(s);   // lays the index out anew
            rebuilt = true;
        }
    } catch (...) {
        if (!s.holdingIndex) s.cdx->endWrite();
        throw;
    }
    if (!s.holdingIndex) s.cdx->endWrite();
    return rebuilt;
}

void packTable(WorkAreaState &s) {
    DbfFile &dbf = *s.dbf;
    uint32_t n = dbf.recordCount();
    uint32_t batch = batchRows(dbf);
    const uint32_t len = dbf.recordLength();
    std::vector<char> in(size_t(batch) * len);
    uint32_t out = 0;
    for (uint32_t r = 1; r <= n;) {
        uint32_t got = dbf.readRecords(r, batch, in.data());
        if (got == 0) break;
        for (uint32_t i = 0; i < got; ++i) {
            const char *rec = in.data() + size_t(i) * len;
            if (rec[0] == '*') continue;
            ++out;
            // rows only ever move towards the start, past rows already read
            if (out != r + i) dbf.file().writeAt(dbf.headerLength() + uint64_t(out - 1) * len, rec, len);
        }
        r += got;
    }
    dbf.truncateTo(out);
    s.deletedFlags.valid = false;
    rebuildTags(s);
}

void zapTable(WorkAreaState &s) {
    s.dbf->truncateTo(0);
    s.deletedFlags.valid = false;
    rebuildTags(s);
}

} // namespace dbf
