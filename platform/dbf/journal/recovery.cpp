#include "platform/dbf/journal/recovery.h"

#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/journal/layout.h"
#include "platform/dbf/journal/records.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/table/workarea_state.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace dbf::journal {

namespace {

// One row the unit wrote, as it was before the unit, after each of the unit's writes of it, as
// found now and as the recovery leaves it.
struct Row {
    bool inPlace = false;            // there before the unit (else appended by it)
    std::string current;             // as found; empty when beyond the file's end
    std::string before;              // in place: current with the unit's images of the row laid over it
    std::vector<char> put;           // per byte: written by the unit (an 'A' record holds it)
    std::vector<char> had;           // per byte: kept by the unit ('B')
    std::vector<std::string> afters; // after each of the unit's writes, in order
    std::string last;                // the last of afters, or empty
    std::string prior;               // the row as the unit's last write of it found it
    std::vector<char> priorKnown;    // per byte: what prior says is known (a new row's is not)
    std::vector<char> known;         // per byte: known after the unit's writes so far
    std::string final;               // what the recovery leaves; empty = cut off

    // Whether the unit's last write of the row is known for every byte it changed (and, for a
    // row it appended, for the whole row): an 'A' record lost with the power leaves it unknown.
    bool lastKnown() const
    {
        if (afters.empty())
            return false;
        for (size_t i = 0; i < put.size(); ++i)
            if (inPlace ? (had[i] && !put[i]) : !put[i])
                return false;
        return true;
    }
    // Whether the row holds what the unit's last write of it put, whole or in part: a kill can
    // cut a write short where it crosses a page, and what is left of the row is then the write
    // up to there and the row as it was after it. Another program's write is neither.
    bool holdsLastWrite() const
    {
        if (!lastKnown() || current.size() != last.size())
            return false;
        for (size_t i = 0; i < current.size(); ++i)
            if (current[i] != last[i] && !(priorKnown[i] && current[i] == prior[i]))
                return false;
        return true;
    }
};

// A table the unit wrote, its locks, its rows and its index.
struct Table {
    std::string path;
    uint64_t sizeBefore = 0;
    std::vector<const Record *> records; // its 'B' and 'A' records, in the journal's order
    std::unique_ptr<DbfFile> dbf;
    uint32_t headerLength = 0, recordLength = 0, countBefore = 0;
    bool afterImages = false;          // the journal has the unit's 'A' records
    bool appended = false;             // the unit announced a header write (it appended rows)
    std::optional<uint32_t> unitCount; // the row count the unit's last header write put
    bool cut = false;                  // cut back to the size before the unit
    std::map<uint32_t, Row> rows;
    std::vector<uint32_t> locked; // the locks taken here: rows, 0 for the append lock
    std::unique_ptr<CdxFile> cdx;
    bool writing = false;

    uint64_t rowOffset(uint32_t recno) const { return headerLength + uint64_t(recno - 1) * recordLength; }
    uint64_t rowsEnd() const { return rowOffset(countBefore + 1); }

    // Rows overlapped by [offset, offset + n).
    std::pair<uint32_t, uint32_t> rowsOf(uint64_t offset, uint64_t n) const
    {
        const uint64_t end = offset + n;
        if (end <= headerLength || n == 0)
            return {1, 0};
        const uint64_t from = std::max<uint64_t>(offset, headerLength);
        return {uint32_t((from - headerLength) / recordLength + 1),
                uint32_t((end - 1 - headerLength) / recordLength + 1)};
    }

    void readHeader()
    {
        dbf = std::make_unique<DbfFile>(path, false);
        dbf->readHeader();
        // the locks where every program of either reading of the files takes them
        const bool indexed = ::access(findFileAnyCase(indexPathFor(path)).c_str(), F_OK) == 0;
        dbf->setLayouts(DbfFile::layoutsFor(dbf->headerIndexed(), indexed));
        headerLength = dbf->headerLength();
        recordLength = dbf->recordLength();
        countBefore = sizeBefore > headerLength ? uint32_t((sizeBefore - headerLength) / recordLength) : 0;
        const HeaderCounts counts = headerCounts(records);
        appended = counts.written;
        // (the size before may hold a row that an append cut short left beyond the count)
        if (counts.before)
            countBefore = *counts.before;
        unitCount = counts.unit;
        // Killed before its first header write (whose record comes right before the write), the
        // unit counted no row of its own.
        if (appended && afterImages && !unitCount)
            unitCount = countBefore;
    }

    // The lock of row recno, or the append lock for 0.
    bool lock(uint32_t recno, const RecoveryHost &host)
    {
        if (host.holds && host.holds(path, recno))
            return true; // this process holds it already, for a work area of its own
        if (!(recno ? dbf->lockRecord(recno, host.lockTimeoutMs) : dbf->lockAppend(host.lockTimeoutMs)))
            return false;
        locked.push_back(recno);
        return true;
    }

    // Everything the recovery writes under: the append lock of a table the unit appended to, the
    // lock of every row it writes, the index's write lock. false when one is not had.
    bool lockAll(const RecoveryHost &host)
    {
        if (appended && !lock(0, host))
            return false;
        const uint32_t countNow = dbf->refreshCount();
        // Rows appended after the unit's own (by a program that knows nothing of the journal)
        // stay, and so do the unit's before them: its rows are marked deleted instead.
        cut = appended && !(unitCount && countNow > *unitCount);
        std::set<uint32_t> touched;
        for (const Record *r : records) {
            auto [first, last] = rowsOf(r->offset, r->data.size());
            for (uint32_t n = first; n <= last; ++n)
                touched.insert(n);
        }
        if (cut)
            for (uint32_t n = countBefore + 1; n <= countNow; ++n)
                touched.insert(n);
        for (uint32_t n : touched) {
            Row &row = rows[n];
            row.inPlace = n <= countBefore;
            if ((row.inPlace || !cut) && !lock(n, host))
                return false;
        }
        const std::string cdxPath = findFileAnyCase(indexPathFor(path));
        if (::access(cdxPath.c_str(), F_OK) != 0)
            return true;
        if (host.indexBusy && host.indexBusy(cdxPath))
            return false;
        try {
            cdx = CdxFile::open(cdxPath);
        } catch (const Error &) {
            return true; // unreadable: the next open of the table deals with it
        }
        cdx->setLockTimeout(host.lockTimeoutMs);
        writing = cdx->beginWrite();
        return writing;
    }

    // The unit's images of every row laid over the rows as found.
    void compose()
    {
        const uint64_t size = dbf->file().size();
        for (auto &[n, row] : rows) {
            const uint64_t at = rowOffset(n);
            if (at + recordLength <= size) {
                row.current.resize(recordLength);
                dbf->file().readAt(at, row.current.data(), recordLength);
            }
            row.put.assign(recordLength, 0);
            row.had.assign(recordLength, 0);
            row.before = row.current.empty() ? std::string(recordLength, ' ') : row.current;
        }
        auto overlay = [&](const Record &r, auto &&apply) {
            auto [first, last] = rowsOf(r.offset, r.data.size());
            for (uint32_t n = first; n <= last; ++n) {
                auto it = rows.find(n);
                if (it == rows.end())
                    continue;
                const uint64_t at = rowOffset(n);
                const uint64_t from = std::max(at, r.offset),
                               to = std::min(at + recordLength, r.offset + r.data.size());
                apply(it->second, size_t(from - at), r.data.data() + (from - r.offset), size_t(to - from));
            }
        };
        for (const Record *r : records)
            if (r->type == 'B')
                overlay(*r, [](Row &row, size_t i, const char *p, size_t k) {
                    row.before.replace(i, k, p, k);
                    std::fill_n(row.had.begin() + long(i), k, 1);
                });
        for (auto &[n, row] : rows) {
            row.last = row.before;
            row.known = row.inPlace ? std::vector<char>(recordLength, 1) : row.had;
        }
        for (const Record *r : records)
            if (r->type == 'A')
                overlay(*r, [](Row &row, size_t i, const char *p, size_t k) {
                    row.prior = row.last;
                    row.priorKnown = row.known;
                    row.last.replace(i, k, p, k);
                    std::fill_n(row.known.begin() + long(i), k, 1);
                    std::fill_n(row.put.begin() + long(i), k, 1);
                    row.afters.push_back(row.last);
                });
        for (auto &[n, row] : rows) {
            if (row.afters.empty())
                row.last.clear();
            if (row.current.empty()) {
                row.final.clear(); // gone from the file since: nothing to put back
            } else if (row.inPlace) {
                // Put back where the row still holds the unit's last write of it (or where that
                // write is not known, as before); a row another program wrote since is theirs.
                row.final = !row.lastKnown() || row.holdsLastWrite() ? row.before : row.current;
            } else if (cut) {
                row.final.clear();
            } else {
                row.final = row.current;
                if (row.holdsLastWrite())
                    row.final[0] = '*';
            }
        }
    }

    void writeRows()
    {
        OsFile &f = dbf->file();
        for (auto &[n, row] : rows)
            if (!row.final.empty() && row.final != row.current)
                f.writeAt(rowOffset(n), row.final.data(), row.final.size());
        if (cut) {
            if (f.size() > sizeBefore)
                f.truncate(sizeBefore);
            // the header and the end-of-file byte, as before the unit
            for (auto r = records.rbegin(); r != records.rend(); ++r)
                if ((*r)->type == 'B' && ((*r)->offset < headerLength || (*r)->offset >= rowsEnd()))
                    f.writeAt((*r)->offset, (*r)->data.data(), (*r)->data.size());
        }
        f.sync();
    }

    // Every tag made to hold, for every row the unit touched, exactly the entry its final bytes
    // call for: the entries any of its states (before, after each write, as found) made are
    // taken out unless wanted, and the wanted one put in unless there. Right whether the unit died
    // before, during or after its index commit, and done again to the same end.
    void mendIndex(const RecoveryHost &host)
    {
        if (!cdx || !writing || cdx->interrupted())
            return; // a torn index is rebuilt from the rows by the next open of the table
        for (int i = 0; i < cdx->tagCount(); ++i) {
            CdxTag &tag = cdx->tag(i);
            const TagState t = tagStateOf(tag, dbf->fields(), host.engine, path);
            if (!t.key)
                continue; // a tag whose keys the engine cannot make: the table's writes are refused
            std::string k;
            for (auto &[n, row] : rows) {
                std::optional<std::string> wanted;
                if (!row.final.empty() && (!t.cond || t.cond->test(row.final.data(), n))) {
                    t.key->key(row.final.data(), k, n);
                    wanted = k;
                }
                std::set<std::string> seen;
                auto candidate = [&](const std::string &bytes) {
                    if (bytes.size() != recordLength)
                        return;
                    t.key->key(bytes.data(), k, n);
                    if (k != wanted && seen.insert(k).second)
                        tag.remove(k, n);
                };
                if (row.inPlace)
                    candidate(row.before);
                for (const std::string &a : row.afters)
                    candidate(a);
                candidate(row.current);
                if (wanted && !tag.find(*wanted, n).valid())
                    tag.insert(*wanted, n);
            }
        }
    }

    // The mended index written, then every lock let go. A failure leaves the journal for the
    // next look, which mends the same rows again.
    void release()
    {
        if (writing) {
            writing = false;
            cdx->endWrite();
        }
        letGo();
    }
    // Only lets go: an index left half mended by an error is not written (the next look mends
    // it key by key from the journal again).
    void letGo() noexcept
    {
        if (writing) {
            writing = false;
            cdx->abandonWrite();
        }
        for (uint32_t recno : locked) {
            if (recno)
                dbf->unlockRecord(recno);
            else
                dbf->unlockAppend();
        }
        locked.clear();
    }
    ~Table() { letGo(); }
};

// Undoes one dead unit; false when something it needs is held by another (a later look).
bool undo(const std::vector<Record> &records, bool afterImages, const std::string &folder, const RecoveryHost &host,
          std::vector<std::string> &files)
{
    std::map<std::string, std::unique_ptr<Table>> tables;
    for (const Record &r : records) {
        const std::string path = resolve(folder, r.name);
        if (r.type == 'F') {
            if (::access(path.c_str(), F_OK) != 0 || std::find(files.begin(), files.end(), path) != files.end())
                continue; // gone since: nothing to put back
            files.push_back(path);
            if (r.kind == 'D') {
                auto t = std::make_unique<Table>();
                t->path = path;
                t->sizeBefore = r.offset;
                t->afterImages = afterImages;
                tables[path] = std::move(t);
            }
            continue;
        }
        // Index pages are never put back: another program may have written the index since.
        auto t = tables.find(path);
        if (t != tables.end())
            t->second->records.push_back(&r);
    }
    for (auto &[path, t] : tables) {
        t->readHeader();
        if (!t->lockAll(host))
            return false;
    }
    for (auto &[path, t] : tables) {
        t->compose();
        t->writeRows();
        t->mendIndex(host);
        t->release();
    }
    return true;
}

} // namespace

std::vector<std::vector<std::string>> recoverFolder(const std::string &folder, const std::set<std::string> &own,
                                                    const RecoveryHost &host, bool &liveSeen)
{
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (dirent *e = ::readdir(d))
            if (isJournalName(e->d_name))
                names.push_back(e->d_name);
        ::closedir(d);
    }
    liveSeen = false;
    for (const std::string &name : names) {
        const std::string path = folder + "/" + name;
        if (own.count(path))
            continue;
        try {
            OsFile f(path, OsFile::Mode::ReadWrite);
            if (!f.lockRange(kJournalLock, 1, OsFile::Lock::Exclusive, 0)) {
                liveSeen = true; // its writer lives, for now
                continue;
            }
            std::vector<std::string> files;
            const std::string bytes = readAll(f);
            int version = 0;
            const std::vector<Record> records = parse(bytes, &version);
            if (!records.empty() && host.beforeUndo)
                host.beforeUndo();
            if (!records.empty() && !undo(records, version >= 3, folder, host, files)) {
                liveSeen = true; // a row, a table or an index is busy: later
                continue;
            }
            f.truncate(0); // whoever opened it meanwhile finds it empty
            ::unlink(path.c_str());
            if (files.empty())
                continue; // finished by another process, or nothing written yet
            files.insert(files.begin(), path);
            out.push_back(std::move(files));
        } catch (const Error &) {
            // unreadable now (removed meanwhile, damaged, or no right to it): left to the next look
        }
    }
    return out;
}

} // namespace dbf::journal
