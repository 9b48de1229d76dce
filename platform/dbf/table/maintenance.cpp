#include "platform/dbf/table/maintenance.h"

#include "platform/dbf/error.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <cstring>

namespace dbf {

namespace {
uint32_t batchRows(const DbfFile &dbf) { return std::max<uint32_t>(1, (4u << 20) / dbf.recordLength()); }
} // namespace

void rebuildTags(WorkAreaState &s) {
    if (!s.cdx) return;
    DbfFile &dbf = *s.dbf;
    uint32_t n = dbf.recordCount();
    uint32_t batch = batchRows(dbf);
    s.block.resize(size_t(batch) * dbf.recordLength());
    std::string keys, key;
    std::vector<uint32_t> recnos;
    bool began = s.holdingIndex || s.cdx->beginWrite();
    if (!began) throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    try {
        for (TagState &t : s.tags) {
            keys.clear();
            recnos.clear();
            keys.reserve(size_t(n) * size_t(t.keyLength));
            recnos.reserve(n);
            for (uint32_t r = 1; r <= n;) {
                uint32_t got = dbf.readRecords(r, batch, s.block.data());
                if (got == 0) break;
                for (uint32_t i = 0; i < got; ++i) {
                    const char *rec = s.block.data() + size_t(i) * dbf.recordLength();
                    if (t.cond && !t.cond->test(rec)) continue;
                    t.key->key(rec, key);
                    keys.append(key);
                    recnos.push_back(r + i);
                }
                r += got;
            }
            t.tag->rebuildFlat(keys, recnos);
        }
    } catch (...) {
        if (!s.holdingIndex) s.cdx->endWrite();
        throw;
    }
    if (!s.holdingIndex) s.cdx->endWrite();
    s.cdx->flush();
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
