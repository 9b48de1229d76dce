#include "platform/dbf/table/workarea_state.h"

namespace dbf {

bool keyRowsLeft(WorkAreaState &s, uint32_t first, uint32_t last)
{
    if (!s.cdx || first > last)
        return true;
    if (!s.cdx->beginWrite())
        return false;
    try {
        std::vector<char> row(s.dbf->recordLength());
        std::string key;
        for (uint32_t recno = first; recno <= last && recno <= s.dbf->recordCount(); ++recno) {
            s.dbf->readRecord(recno, row.data());
            for (TagState &t : s.tags) {
                if (!t.key || (t.cond && !t.cond->test(row.data(), recno)))
                    continue;
                t.key->key(row.data(), key, recno);
                if (!t.tag->find(key, recno).valid())
                    t.tag->insert(key, recno);
            }
        }
        s.cdx->endWrite();
    } catch (...) {
        s.cdx->abandonWrite();
        throw;
    }
    return true;
}

} // namespace dbf
