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
    // The rows are read once; the tags' keys are made and sorted on several threads at once (each
    // tag's expressions on one thread only), and the pages written one tag after the other.
    std::vector<char> rows(size_t(n) * len);
    if (n > 0 && dbf.readRecords(1, n, rows.data()) != n) throw Error(s.path, "arquivo DBF danificado: truncado", ErrorKind::Damaged);
    struct Prepared {
        std::string keys;
        std::vector<uint32_t> recnos, order;
        std::exception_ptr failure;
    };
    std::vector<Prepared> prepared(s.tags.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        std::string key;
        for (size_t i; (i = next++) < s.tags.size();) {
            TagState &t = s.tags[i];
            Prepared &p = prepared[i];
            try {
                p.keys.reserve(size_t(n) * size_t(t.keyLength));
                p.recnos.reserve(n);
                for (uint32_t r = 0; r < n; ++r) {
                    const char *rec = rows.data() + size_t(r) * len;
                    if (t.cond && !t.cond->test(rec)) continue;
                    t.key->key(rec, key);
                    p.keys.append(key);
                    p.recnos.push_back(r + 1);
                }
                p.order = CdxTag::sortEntries(p.keys, p.recnos, size_t(t.keyLength));
            } catch (...) {
                p.failure = std::current_exception();
            }
        }
    };
    const size_t threads = std::min<size_t>(s.tags.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
    rows.clear();
    rows.shrink_to_fit();
    for (Prepared &p : prepared)
        if (p.failure) std::rethrow_exception(p.failure);

    bool began = s.holdingIndex || s.cdx->beginWrite();
    if (!began) throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    try {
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
            s.cdx->recreate();
            for (size_t i = 0; i < s.tags.size(); ++i) s.tags[i].tag = &s.cdx->tag(static_cast<int>(i));
            rebuildTags(s);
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
