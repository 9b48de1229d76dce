#include "platform/dbf/workarea.h"

#include "platform/dbf/cleanup.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table/workarea_state.h"
#include "platform/dbf/table/maintenance.h"
#include "platform/dbf/table/wildcard.h"
#include "platform/text/number.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace dbf {

namespace {

// The key of a tag: its kind and a length within what an index key holds.
KeyType keyTypeOf(const Expression &key, const std::string &name, const std::string &file)
{
    switch (key.type()) {
    case Expression::Type::Character:
        if (key.keyLength() < 1 || key.keyLength() > 240)
            throw Error(file, "chave do tag " + name + " maior que 240");
        return KeyType::Character;
    case Expression::Type::Numeric: return KeyType::Numeric;
    case Expression::Type::Date: return KeyType::Date;
    case Expression::Type::Logical: break;
    }
    throw Error(file, "chave lógica no tag " + name);
}

std::unique_ptr<Expression> conditionOf(const TagSpec &decl, const std::vector<FieldLayout> &fields,
                                        const Engine *engine, const std::string &file, const std::string &name)
{
    if (decl.forExpr.empty())
        return nullptr;
    auto cond = std::make_unique<Expression>(decl.forExpr, fields, engine, file);
    if (cond->type() != Expression::Type::Logical)
        throw Error(file, "condição FOR não lógica no tag " + name);
    return cond;
}

} // namespace

TagState makeTagState(const TagSpec &decl, const std::vector<FieldLayout> &fields, const Engine *engine,
                      const std::string &file)
{
    TagState t;
    t.decl = decl;
    text::upperAsciiInPlace(t.decl.name);
    if (t.decl.name.empty() || t.decl.name.size() > 10)
        throw Error(file, "nome de tag inválido \"" + decl.name + "\"");
    t.key = std::make_unique<Expression>(decl.keyExpr, fields, engine, file);
    t.type = keyTypeOf(*t.key, t.decl.name, file);
    t.keyLength = t.key->keyLength();
    t.cond = conditionOf(decl, fields, engine, file, t.decl.name);
    return t;
}

CdxTagDef tagDef(const TagState &t)
{
    CdxTagDef d;
    d.name = t.decl.name;
    d.keyExpr = t.decl.keyExpr;
    d.forExpr = t.decl.forExpr;
    d.descending = t.decl.descending;
    d.type = t.type;
    d.keyLength = t.keyLength;
    return d;
}

TagState tagStateOf(CdxTag &tag, const std::vector<FieldLayout> &fields, const Engine *engine, const std::string &file)
{
    const CdxTagDef &d = tag.def();
    TagState t;
    t.tag = &tag;
    t.decl = TagSpec{d.name, d.keyExpr, d.forExpr, d.descending};
    t.type = d.type;
    t.keyLength = d.keyLength;
    try {
        auto key = std::make_unique<Expression>(d.keyExpr, fields, engine, file);
        if (!key->adoptKeyLength(d.keyLength))
            throw Error(file, "a expressão \"" + d.keyExpr + "\" dá chaves de " + std::to_string(key->keyLength()) +
                                  " bytes e o tag as guarda com " + std::to_string(d.keyLength));
        const KeyType type = keyTypeOf(*key, d.name, file);
        if (type != d.type) {
            if (d.keyLength != 8)
                throw Error(file, "a expressão \"" + d.keyExpr + "\" não dá chaves do tipo do tag");
            tag.setKeyType(type);
        }
        t.cond = conditionOf(t.decl, fields, engine, file, d.name);
        t.key = std::move(key);
        t.type = type;
    } catch (const Error &e) {
        t.cond.reset();
        t.whyNotKept = e.what();
    }
    return t;
}

void giveUpHeldWrites(WorkAreaState &s)
{
    if (!s.exclusive || s.writesGivenUp || (s.engine && s.engine->inUnit()))
        return;
    s.writesGivenUp = true;
    s.dirty = false;
    s.headerDirty = false;
    s.filling = false;
    s.fillOrder = 0;
    dropFillBuild(s);
    dropHeldKeys(s);
    if (s.dbf)
        s.dbf->discardPending();
    // (the index's pages still to be written go with the area's write session at its close)
}

void refuseUnkeptTags(const WorkAreaState &s)
{
    if (s.indexUnread)
        throw Error(indexPathFor(s.path), "índice feito por outro programa ainda não pode ser lido", ErrorKind::InUse);
    for (const TagState &t : s.tags) {
        if (t.whyNotKept.empty())
            continue;
        Error e(s.cdx ? s.cdx->path() : s.path,
                "o tag " + t.decl.name + " foi feito por outro programa e este não sabe atualizá-lo (" + t.whyNotKept +
                    "): nada foi gravado",
                ErrorKind::ForeignTag);
        e.setTable(s.path);
        e.setTag(t.decl.name);
        throw e;
    }
}

namespace {

// Read (shared) or write session on the index while another process may change it. A write
// session's changes go out at end(), whose failure reaches the caller; a session left without it
// (an error on the way) writes nothing and drops what it changed, since a destructor must not fail.
class IndexSession {
  public:
    IndexSession(WorkAreaState &s, bool write) : s_(s), write_(write)
    {
        applyHeldKeys(s);
        if (!s.cdx || s.holdingIndex)
            return;
        if (!(write ? s.cdx->beginWrite() : s.cdx->beginRead()))
            throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
        active_ = true;
    }
    void end()
    {
        if (!std::exchange(active_, false))
            return;
        if (write_)
            s_.cdx->endWrite();
        else
            s_.cdx->endRead();
    }
    ~IndexSession()
    {
        if (!active_)
            return;
        if (write_)
            s_.cdx->abandonWrite();
        else
            s_.cdx->endRead();
    }
    IndexSession(const IndexSession &) = delete;
    IndexSession &operator=(const IndexSession &) = delete;

  private:
    WorkAreaState &s_;
    bool write_;
    bool active_ = false;
};

using Cursor = CdxTag::Cursor;

// Inside a handler: an engine error met while this table was being written names the table,
// whatever file failed (its index, the journal, a temporary file), so the user is told what was
// not saved.
void nameTable(const std::string &table) noexcept
{
    try {
        throw;
    } catch (Error &e) {
        e.setTable(table);
    } catch (...) {
    }
}

// Runs a write of the area's files: a failure gives up what an exclusive area held to be written
// (giveUpHeldWrites), and names the table.
template <class Write> void writing(WorkAreaState &s, Write &&write)
{
    try {
        write();
    } catch (...) {
        nameTable(s.path);
        giveUpHeldWrites(s);
        throw;
    }
}

// Nothing is written to an area given up.
void refuseGivenUp(const WorkAreaState &s)
{
    if (s.writesGivenUp)
        throw Error(s.path, "uma gravação desta tabela falhou: ela precisa ser fechada e aberta de novo",
                    ErrorKind::ReadWrite);
}

// Compares key (over the limit's length) with a scope limit in index order.
int cmpIndex(const TagState &t, std::string_view key, std::string_view limit)
{
    size_t n = std::min(key.size(), limit.size());
    int c = std::memcmp(key.data(), limit.data(), n);
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return t.decl.descending ? -c : c;
}

// The smallest prefix of the same length after every key beginning with p, in index order.
std::optional<std::string> after(const TagState &t, std::string p)
{
    if (!t.decl.descending) {
        for (size_t i = p.size(); i-- > 0;) {
            if (static_cast<unsigned char>(p[i]) != 0xFF) {
                p[i] = static_cast<char>(static_cast<unsigned char>(p[i]) + 1);
                p.resize(i + 1);
                return p;
            }
        }
    } else {
        for (size_t i = p.size(); i-- > 0;) {
            if (static_cast<unsigned char>(p[i]) != 0x00) {
                p[i] = static_cast<char>(static_cast<unsigned char>(p[i]) - 1);
                for (size_t k = i + 1; k < p.size(); ++k)
                    p[k] = static_cast<char>(0xFF);
                return p;
            }
        }
    }
    return std::nullopt;
}

} // namespace

class WorkAreaOps {
  public:
    explicit WorkAreaOps(WorkAreaState &s) : s(s) {}
    WorkAreaState &s;

    const std::string &file() const { return s.path; }
    TagState *tag()
    {
        if (s.order == 0)
            return nullptr;
        if (s.filling)
            throw Error(file(), "tags em construção: ordem de índice indisponível até o fim do preenchimento");
        return &s.tags[static_cast<size_t>(s.order - 1)];
    }

    // (within a ReadBatch the count was read at the batch's edge)
    void refreshCount()
    {
        if (!s.exclusive && !s.batch.held)
            s.dbf->refreshCount();
    }
    // A write is coming: read batches of every work area let their read locks go first, so that
    // no two processes each hold a read lock while waiting for the other's to become a write lock.
    void beforeWrite()
    {
        if (!s.exclusive)
            s.engine->endReadBatches();
    }

    void forgetCursor() { s.cursorOrder = -1; }
    void keepCursor(const Cursor &c)
    {
        s.cursor = c;
        s.cursorOrder = s.order;
    }

    void setEof()
    {
        forgetCursor();
        s.recno = s.dbf->recordCount() + 1;
        s.dbf->blankRecord(s.rec.data());
        s.orig = s.rec;
        s.eof = true;
    }
    void load(uint32_t recno)
    {
        if (recno > s.dbf->recordCount())
            s.dbf->refreshCount();
        s.dbf->readRecord(recno, s.rec.data());
        s.orig = s.rec;
        s.recno = recno;
        s.eof = false;
    }
    // A row read again by its number (a jump, the current row once more, a lock): the count is
    // read first, since a unit rolled back elsewhere may have cut the row off the file.
    bool reload(uint32_t recno)
    {
        refreshCount();
        if (recno < 1 || recno > s.dbf->recordCount()) {
            setEof();
            return false;
        }
        load(recno);
        return true;
    }
    bool isDeleted(const std::vector<char> &r) const { return r[0] == '*'; }
    bool rowExists(uint32_t recno)
    {
        if (recno > s.dbf->recordCount())
            s.dbf->refreshCount();
        return recno >= 1 && recno <= s.dbf->recordCount();
    }

    // Writes the pending row and keeps every tag in step with it.
    void flush()
    {
        if (!s.dirty)
            return;
        refuseGivenUp(s);
        if (s.recno < 1 || s.recno > s.dbf->recordCount()) {
            s.dirty = false;
            if (s.pendingAppend)
                std::exchange(s.pendingAppend, nullptr)->giveUp();
            return;
        }
        beforeWrite();
        // A table without an index may have been given one since its row was locked (the look at
        // the folder finds it), which the row's write must keep.
        if (!s.cdx && !s.exclusive)
            s.engine->recoverJournals(s.path);
        if (s.filling && !s.isNew)
            fillRowChanging(s, s.recno);
        try {
            writeRow();
        } catch (...) {
            nameTable(s.path);
            // The change is not tried again behind the caller's back (by a later move, commit or
            // close: a close from a destructor must not fail): the caller was told it failed, and
            // the row reads as the file holds it. Inside a unit, the unit can only be given up now;
            // a row appended outside one goes, as if it had never been appended.
            s.dirty = false;
            if (!s.filling)
                s.rec = s.orig;
            if (s.dbf->file().guard())
                s.engine->unitWriteFailed();
            if (s.pendingAppend) {
                std::exchange(s.pendingAppend, nullptr)->giveUp();
                s.isNew = false;
                s.deletedFlags.valid = false;
                setEof();
            }
            throw;
        }
        if (s.pendingAppend)
            std::exchange(s.pendingAppend, nullptr)->done();
        s.deletedFlags.valid = false;
        forgetCursor();
        if (!s.filling) // a fill's tags hold nothing yet: endFill settles orig
            s.orig = s.rec;
        s.dirty = false;
        s.isNew = false;
    }

    // The pending row and its tags' entries, under the index's write session.
    void writeRow()
    {
        refuseUnkeptTags(s);
        {
            // a new row of an exclusive open: its keys wait with the others (held_keys.cpp)
            const bool hold = s.isNew && s.holdingIndex;
            std::optional<IndexSession> session;
            if (!hold)
                session.emplace(s, true);
            for (TagState &t : s.tags) {
                if (s.filling)
                    break; // built once at the end of the fill
                bool oldIn = !s.isNew && (!t.cond || t.cond->test(s.orig.data(), s.recno));
                bool newIn = !t.cond || t.cond->test(s.rec.data(), s.recno);
                if (oldIn)
                    t.key->key(s.orig.data(), s.k1, s.recno);
                if (newIn)
                    t.key->key(s.rec.data(), s.k2, s.recno);
                bool same = oldIn && newIn && s.k1 == s.k2;
                if (oldIn && !same)
                    t.tag->remove(s.k1, s.recno);
                if (newIn && !same) {
                    if (hold)
                        holdKey(s, t, s.k2, s.recno);
                    else
                        t.tag->insert(s.k2, s.recno);
                }
            }
            s.dbf->writeRecord(s.recno, s.rec.data());
            if (session)
                session->end();
        }
        if (!s.exclusive && s.dbf->file().guard())
            s.unitRows.insert(s.recno); // locked to the unit's end
    }

    bool inScope(const TagState &t, std::string_view key) const
    {
        if (t.top && cmpIndex(t, key, *t.top) < 0)
            return false;
        if (t.bottom && cmpIndex(t, key, *t.bottom) > 0)
            return false;
        return true;
    }
    Cursor scopeFirst(TagState &t) { return t.top ? t.tag->seek(*t.top) : t.tag->first(); }
    Cursor scopeLast(TagState &t)
    {
        if (!t.bottom)
            return t.tag->last();
        std::optional<std::string> a = after(t, *t.bottom);
        Cursor c = a ? t.tag->seek(*a) : Cursor();
        if (!c.valid())
            return t.tag->last();
        c.prev();
        return c;
    }
    // From c, moving forward (dir 1) or back (-1), finds the first visible row in scope and makes it
    // current; false (nothing changed) when there is none.
    bool settle(TagState &t, Cursor &c, int dir)
    {
        while (c.valid()) {
            if (!inScope(t, c.key())) {
                // before the top while going back, or past the bottom going forward: done
                bool beyond = dir > 0 ? (t.bottom && cmpIndex(t, c.key(), *t.bottom) > 0)
                                      : (t.top && cmpIndex(t, c.key(), *t.top) < 0);
                if (beyond)
                    return false;
            } else if (rowExists(c.recno())) {
                // (an entry beyond the rows, left by a table cut short, is passed over)
                load(c.recno());
                if (!isDeleted(s.rec))
                    return true;
            }
            if (!(dir > 0 ? c.next() : c.prev()))
                return false;
        }
        return false;
    }
    // The cursor on the current row in the current tag; when the row is not in the tag (its FOR
    // condition fails) the entry after where its key would be, with exact=false.
    Cursor locate(TagState &t, bool &exact)
    {
        if (s.cursorOrder == s.order && s.cursor.valid() && s.cursor.recno() == s.recno) {
            exact = true;
            return s.cursor;
        }
        bool in = !t.cond || t.cond->test(s.orig.data(), s.recno);
        t.key->key(s.orig.data(), s.k1, s.recno);
        if (in) {
            Cursor c = t.tag->find(s.k1, s.recno);
            if (c.valid()) {
                exact = true;
                return c;
            }
        }
        exact = false;
        Cursor c = t.tag->seek(s.k1);
        while (c.valid() && c.key() == std::string_view(s.k1) &&
               (t.decl.descending ? c.recno() > s.recno : c.recno() < s.recno))
            c.next();
        return c;
    }

    void goTop()
    {
        flush();
        s.found = false;
        refreshCount();
        if (TagState *t = tag()) {
            IndexSession session(s, false);
            Cursor c = scopeFirst(*t);
            if (settle(*t, c, 1)) {
                s.bof = false;
                keepCursor(c);
                return;
            }
        } else {
            for (uint32_t r = 1; r <= s.dbf->recordCount(); ++r) {
                load(r);
                if (!isDeleted(s.rec)) {
                    s.bof = false;
                    return;
                }
            }
        }
        setEof();
        s.bof = true;
    }
    void goBottom()
    {
        flush();
        s.found = false;
        refreshCount();
        if (TagState *t = tag()) {
            IndexSession session(s, false);
            Cursor c = scopeLast(*t);
            if (settle(*t, c, -1)) {
                s.eof = false;
                s.bof = false;
                keepCursor(c);
                return;
            }
        } else {
            for (uint32_t r = s.dbf->recordCount(); r >= 1; --r) {
                load(r);
                if (!isDeleted(s.rec)) {
                    s.bof = false;
                    return;
                }
            }
        }
        setEof();
        s.bof = true;
    }
    void skip(long n)
    {
        flush();
        s.found = false;
        if (n == 0) {
            if (!s.eof)
                reload(s.recno);
            return;
        }
        if (s.eof) {
            if (n > 0)
                return;
            goBottom();
            if (s.eof)
                return;
            ++n;
            if (n == 0)
                return;
        }
        s.bof = false;
        int dir = n > 0 ? 1 : -1;
        long steps = n > 0 ? n : -n;
        // a long skip passes rows by their deleted flags alone and reads only the row it stops on
        const std::vector<bool> *del = steps > 16 ? &deletedFlags().map : nullptr;
        if (TagState *t = tag()) {
            IndexSession session(s, false);
            bool exact = false;
            Cursor c = locate(*t, exact);
            uint32_t lastSeen = s.recno;
            for (long i = 0; i < steps; ++i) {
                uint32_t before = s.recno;
                bool moved;
                if (dir > 0) {
                    if (exact)
                        moved = c.next();
                    else
                        moved = c.valid();
                } else {
                    if (!c.valid()) {
                        c = t->tag->last();
                        moved = c.valid();
                    } else
                        moved = c.prev();
                }
                exact = true;
                if (del && i + 1 < steps) {
                    if (!stepPastHidden(*t, c, moved, dir, *del, lastSeen))
                        return;
                    continue;
                }
                if (!moved || !settle(*t, c, dir)) {
                    if (dir > 0) {
                        setEof();
                        return;
                    }
                    s.bof = true;
                    uint32_t back = del ? lastSeen : before;
                    if (back != s.recno || s.eof) {
                        load(back);
                        forgetCursor();
                    }
                    return;
                }
            }
            keepCursor(c);
        } else {
            refreshCount();
            uint32_t r = s.recno;
            uint32_t lastSeen = s.recno;
            for (long i = 0; i < steps; ++i) {
                uint32_t start = s.recno;
                for (;;) {
                    if (dir > 0 ? r >= s.dbf->recordCount() : r <= 1) {
                        if (dir > 0) {
                            setEof();
                            return;
                        }
                        s.bof = true;
                        uint32_t back = del ? lastSeen : start;
                        if (back != s.recno || s.eof)
                            load(back);
                        return;
                    }
                    r = static_cast<uint32_t>(static_cast<long>(r) + dir);
                    if (del && i + 1 < steps) {
                        if (hiddenByFlag(*del, r))
                            continue;
                        lastSeen = r;
                        break;
                    }
                    load(r);
                    if (!isDeleted(s.rec))
                        break;
                }
            }
        }
    }

    static bool hiddenByFlag(const std::vector<bool> &del, uint32_t r) { return r >= del.size() || del[r]; }

    // One step of a long skip on a tag, other than the last: the cursor, just moved (`moved` says
    // whether it could), goes on past the rows whose deleted flags hide them, without reading them;
    // lastSeen is the row it stops on. False when the skip ends here: at the end of the file, or at
    // the first row seen with bof set.
    bool stepPastHidden(TagState &t, Cursor &c, bool moved, int dir, const std::vector<bool> &del, uint32_t &lastSeen)
    {
        while (moved && inScope(t, c.key()) && hiddenByFlag(del, c.recno()))
            moved = dir > 0 ? c.next() : c.prev();
        if (moved && inScope(t, c.key())) {
            lastSeen = c.recno();
            return true;
        }
        bool beyond = moved && (dir > 0 ? (t.bottom && cmpIndex(t, c.key(), *t.bottom) > 0)
                                        : (t.top && cmpIndex(t, c.key(), *t.top) < 0));
        // outside the scope on the near side: the ordinary step handles it
        if (moved && !beyond && settle(t, c, dir)) {
            lastSeen = s.recno;
            return true;
        }
        if (dir > 0) {
            setEof();
            return false;
        }
        s.bof = true;
        load(lastSeen);
        forgetCursor();
        return false;
    }

    std::string userKey(TagState &t, std::string_view key) const
    {
        switch (t.type) {
        case KeyType::Character: return std::string(key.substr(0, static_cast<size_t>(t.keyLength)));
        case KeyType::Date: return dateKey(julianDay(key));
        case KeyType::Numeric: return numericKey(parseNumber(key));
        }
        return {};
    }

    bool seekKey(std::string_view key, bool soft)
    {
        flush();
        s.found = false;
        TagState *t = tag();
        if (!t)
            throw Error(file(), "busca sem ordem de índice");
        refreshCount();
        IndexSession session(s, false);
        Cursor c = t->tag->seek(key);
        if (t->top && cmpIndex(*t, key, *t->top) < 0)
            c = scopeFirst(*t);
        if (settle(*t, c, 1)) {
            keepCursor(c);
            t->key->key(s.orig.data(), s.k1, s.recno);
            s.found = s.k1.size() >= key.size() && std::memcmp(s.k1.data(), key.data(), key.size()) == 0;
            s.bof = false;
            if (s.found || soft)
                return s.found;
        }
        setEof();
        s.bof = false;
        return false;
    }

    bool wildSeek(std::string_view pattern, bool fromCurrent)
    {
        flush();
        s.found = false;
        TagState *t = tag();
        if (!t)
            throw Error(file(), "busca sem ordem de índice");
        refreshCount();
        IndexSession session(s, false);
        Cursor c;
        if (fromCurrent) {
            if (s.eof)
                return false;
            bool exact = false;
            c = locate(*t, exact);
            if (exact)
                c.next();
        } else {
            c = scopeFirst(*t);
        }
        for (; c.valid(); c.next()) {
            std::string_view k = c.key();
            if (t->bottom && cmpIndex(*t, k, *t->bottom) > 0)
                break;
            if (t->top && cmpIndex(*t, k, *t->top) < 0)
                continue;
            while (!k.empty() && k.back() == ' ')
                k.remove_suffix(1);
            if (!wildcardMatch(pattern, k))
                continue;
            if (!rowExists(c.recno()))
                continue;
            load(c.recno());
            if (isDeleted(s.rec))
                continue;
            keepCursor(c);
            s.found = true;
            s.bof = false;
            return true;
        }
        setEof();
        return false;
    }

    // The deleted flags of every row, read in batches; reused while the file has not changed.
    const WorkAreaState::DeletedFlags &deletedFlags()
    {
        refreshCount();
        uint32_t n = s.dbf->recordCount();
        WorkAreaState::DeletedFlags &d = s.deletedFlags;
        if (s.batch.held && s.batch.flagsChecked && d.valid && d.map.size() == size_t(n) + 1)
            return d;
        s.batch.flagsChecked = s.batch.held;
        struct stat st {};
        bool stamped = ::stat(s.path.c_str(), &st) == 0;
        int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (stamped && d.valid && d.size == uint64_t(st.st_size) && d.mtimeNs == mtime && d.map.size() == size_t(n) + 1)
            return d;
        d.map.assign(size_t(n) + 1, false);
        d.deleted = 0;
        const uint32_t batch = std::max<uint32_t>(1, (1u << 20) / s.dbf->recordLength());
        s.block.resize(size_t(batch) * s.dbf->recordLength());
        for (uint32_t r = 1; r <= n;) {
            uint32_t got = s.dbf->readRecords(r, batch, s.block.data());
            if (got == 0)
                break;
            for (uint32_t i = 0; i < got; ++i) {
                bool del = s.block[size_t(i) * s.dbf->recordLength()] == '*';
                d.map[r + i] = del;
                d.deleted += del ? 1 : 0;
            }
            r += got;
        }
        d.valid = stamped;
        d.size = uint64_t(st.st_size);
        d.mtimeNs = mtime;
        return d;
    }

    uint64_t countKeys(bool untilCurrent)
    {
        flush();
        const WorkAreaState::DeletedFlags &d = deletedFlags();
        const std::vector<bool> &del = d.map;
        uint64_t count = 0;
        TagState *t = tag();
        if (!t) {
            uint32_t n = s.dbf->recordCount();
            if (!untilCurrent)
                return n - d.deleted;
            uint32_t last = std::min<uint32_t>(s.recno, n);
            for (uint32_t r = 1; r <= last; ++r)
                count += del[r] ? 0 : 1;
            return count;
        }
        IndexSession session(s, false);
        if (!t->top && !t->bottom && d.deleted == 0) {
            // every entry counts: the tag's own count, and the position found by walking from the
            // current row towards whichever end is nearer
            uint64_t total = t->tag->count();
            bool sane = total <= s.dbf->recordCount(); // else entries beyond the rows: walk
            if (!untilCurrent && sane)
                return total;
            bool exact = false;
            Cursor here = sane ? locate(*t, exact) : Cursor();
            if (exact) {
                Cursor back = here, fwd = here;
                for (uint64_t i = 0;; ++i) {
                    if (!back.prev())
                        return i + 1;
                    if (!fwd.next())
                        return total - i;
                }
            }
        }
        if (untilCurrent)
            t->key->key(s.orig.data(), s.k1, s.recno);
        for (Cursor c = scopeFirst(*t); c.valid(); c.next()) {
            if (t->bottom && cmpIndex(*t, c.key(), *t->bottom) > 0)
                break;
            uint32_t r = c.recno();
            if (r < del.size() && !del[r])
                ++count;
            if (untilCurrent && r == s.recno && c.key() == std::string_view(s.k1))
                return count;
        }
        return untilCurrent ? 0 : count;
    }

    void needRow(const char *what)
    {
        refuseUnkeptTags(s);
        if (s.eof || s.recno < 1 || s.recno > s.dbf->recordCount())
            throw Error(file(), std::string(what) + " sem registro corrente");
        if (!s.exclusive && !s.isNew && !s.locks.count(s.recno))
            throw Error(file(), std::string(what) + " em registro não bloqueado (" + std::to_string(s.recno) + ")");
    }
    const FieldLayout &fieldOf(std::string_view name) const
    {
        int i = findField(s.dbf->fields(), name);
        if (i < 0)
            throw Error(file(), "campo inexistente " + std::string(name));
        return s.dbf->fields()[static_cast<size_t>(i)];
    }
    const FieldLayout &fieldAt(int i) const
    {
        if (i < 0 || static_cast<size_t>(i) >= s.dbf->fields().size())
            throw Error(file(), "campo inexistente nº " + std::to_string(i));
        return s.dbf->fields()[static_cast<size_t>(i)];
    }

    void putNumber(const FieldLayout &f, double value)
    {
        if (f.decl.type != FieldType::Numeric)
            throw Error(file(), "campo " + f.decl.name + " não é numérico");
        if (!std::isfinite(value))
            throw Error(file(), "valor inválido para o campo " + f.decl.name);
        double v = text::roundDecimal(value, f.decl.decimals);
        if (v == 0)
            v = 0; // no "-0"
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, f.decl.decimals);
        size_t len = r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf) : sizeof buf;
        size_t w = static_cast<size_t>(f.decl.width);
        if (len > w)
            throw Error(file(),
                        "valor " + std::string(buf, std::min(len, sizeof buf)) + " não cabe no campo " + f.decl.name);
        char *dst = s.rec.data() + f.offset;
        std::memset(dst, ' ', w - len);
        std::memcpy(dst + (w - len), buf, len);
        s.dirty = true;
    }
};

WorkArea::WorkArea(Engine &engine, std::unique_ptr<WorkAreaState> s) : s_(std::move(s)) { s_->engine = &engine; }

WorkArea::~WorkArea() = default;

const std::string &WorkArea::alias() const { return s_->alias; }
const std::string &WorkArea::path() const { return s_->path; }
bool WorkArea::exclusive() const { return s_->exclusive; }
int WorkArea::fieldCount() const { return static_cast<int>(s_->dbf->fields().size()); }
const FieldSpec &WorkArea::field(int i) const { return WorkAreaOps(*s_).fieldAt(i).decl; }
int WorkArea::fieldIndex(std::string_view name) const { return findField(s_->dbf->fields(), name); }

void WorkArea::setOrder(int n)
{
    if (n < 0 || n > tagCount())
        throw Error(s_->path, "ordem inexistente " + std::to_string(n));
    if (n > 0 && !s_->tags[static_cast<size_t>(n - 1)].whyNotKept.empty())
        throw Error(s_->path, "o tag " + s_->tags[static_cast<size_t>(n - 1)].decl.name +
                                  " foi feito por outro programa e não serve de ordem aqui");
    // The row does not move: a pending change stays pending (written at the next move or commit),
    // so that putting an order back (core::OrderKeeper, at a scope's end) never writes.
    WorkAreaOps(*s_).forgetCursor();
    s_->order = n;
}
int WorkArea::order() const { return s_->order; }
int WorkArea::tagCount() const { return static_cast<int>(s_->tags.size()); }
TagSpec WorkArea::tag(int n) const
{
    if (n < 1 || n > tagCount())
        throw Error(s_->path, "tag inexistente " + std::to_string(n));
    return s_->tags[static_cast<size_t>(n - 1)].decl;
}
int WorkArea::tagNumber(std::string_view name) const
{
    for (size_t i = 0; i < s_->tags.size(); ++i)
        if (text::equalsIgnoringCase(s_->tags[i].decl.name, name))
            return static_cast<int>(i) + 1;
    return 0;
}

void WorkArea::goTop()
{
    batchStep(*s_);
    WorkAreaOps(*s_).goTop();
}
void WorkArea::goBottom()
{
    batchStep(*s_);
    WorkAreaOps(*s_).goBottom();
}
void WorkArea::skip(long n)
{
    batchStep(*s_);
    WorkAreaOps(*s_).skip(n);
}
void WorkArea::goTo(uint32_t recno)
{
    batchStep(*s_);
    WorkAreaOps o(*s_);
    o.flush();
    s_->found = false;
    s_->bof = false;
    if (o.reload(recno))
        o.forgetCursor();
}
uint32_t WorkArea::recNo() const { return s_->eof ? s_->dbf->recordCount() + 1 : s_->recno; }
uint32_t WorkArea::recCount() const
{
    batchStep(*s_);
    if (!s_->exclusive && !s_->batch.held)
        s_->dbf->refreshCount();
    return s_->dbf->recordCount();
}
bool WorkArea::eof() const { return s_->eof; }
bool WorkArea::bof() const { return s_->bof; }
bool WorkArea::found() const { return s_->found; }
bool WorkArea::deleted() const { return !s_->eof && s_->rec[0] == '*'; }

bool WorkArea::seek(std::string_view key, bool soft)
{
    batchStep(*s_);
    WorkAreaOps o(*s_);
    TagState *t = o.tag();
    if (!t)
        throw Error(s_->path, "busca sem ordem de índice");
    return o.seekKey(o.userKey(*t, key), soft);
}
bool WorkArea::seek(double number, bool soft)
{
    batchStep(*s_);
    WorkAreaOps o(*s_);
    TagState *t = o.tag();
    if (!t)
        throw Error(s_->path, "busca sem ordem de índice");
    switch (t->type) {
    case KeyType::Numeric: return o.seekKey(numericKey(number), soft);
    case KeyType::Date: return o.seekKey(dateKey(static_cast<long>(number)), soft);
    case KeyType::Character: break;
    }
    throw Error(s_->path, "busca numérica em tag de texto " + t->decl.name);
}

void WorkArea::setScope(std::optional<std::string> top, std::optional<std::string> bottom)
{
    WorkAreaOps o(*s_);
    TagState *t = o.tag();
    if (!t)
        return;
    t->top = top ? std::optional<std::string>(o.userKey(*t, *top)) : std::nullopt;
    t->bottom = bottom ? std::optional<std::string>(o.userKey(*t, *bottom)) : std::nullopt;
}
void WorkArea::clearScope() { setScope(std::nullopt, std::nullopt); }

bool WorkArea::wildSeek(std::string_view pattern, bool fromCurrent)
{
    batchStep(*s_);
    return WorkAreaOps(*s_).wildSeek(pattern, fromCurrent);
}

uint64_t WorkArea::keyPosition()
{
    if (s_->eof)
        return 0;
    batchStep(*s_);
    return WorkAreaOps(*s_).countKeys(true);
}
uint64_t WorkArea::keyCount()
{
    batchStep(*s_);
    return WorkAreaOps(*s_).countKeys(false);
}

std::string WorkArea::getString(std::string_view name) const
{
    const FieldLayout &f = WorkAreaOps(*s_).fieldOf(name);
    return std::string(s_->rec.data() + f.offset, static_cast<size_t>(f.decl.width));
}
std::string WorkArea::getString(int i) const
{
    const FieldLayout &f = WorkAreaOps(*s_).fieldAt(i);
    return std::string(s_->rec.data() + f.offset, static_cast<size_t>(f.decl.width));
}
double WorkArea::getNumber(std::string_view name) const
{
    const FieldLayout &f = WorkAreaOps(*s_).fieldOf(name);
    return parseNumber(std::string_view(s_->rec.data() + f.offset, static_cast<size_t>(f.decl.width)));
}
double WorkArea::getNumber(int i) const
{
    const FieldLayout &f = WorkAreaOps(*s_).fieldAt(i);
    return parseNumber(std::string_view(s_->rec.data() + f.offset, static_cast<size_t>(f.decl.width)));
}
std::string WorkArea::getDate(std::string_view name) const { return dateText(WorkAreaOps(*s_).fieldOf(name)); }
std::string WorkArea::getDate(int i) const { return dateText(WorkAreaOps(*s_).fieldAt(i)); }
std::string WorkArea::dateText(const FieldLayout &f) const
{
    std::string d(s_->rec.data() + f.offset, 8);
    for (char c : d)
        if (c < '0' || c > '9')
            return std::string(8, ' ');
    return d;
}

void WorkArea::setString(std::string_view name, std::string_view bytes)
{
    putString(WorkAreaOps(*s_).fieldOf(name), bytes);
}
void WorkArea::setString(int i, std::string_view bytes) { putString(WorkAreaOps(*s_).fieldAt(i), bytes); }
void WorkArea::putString(const FieldLayout &f, std::string_view bytes)
{
    WorkAreaOps(*s_).needRow("gravação");
    if (f.decl.type != FieldType::Character)
        throw Error(s_->path, "campo " + f.decl.name + " não é texto");
    size_t w = static_cast<size_t>(f.decl.width);
    size_t n = std::min(w, bytes.size());
    char *dst = s_->rec.data() + f.offset;
    std::memcpy(dst, bytes.data(), n);
    std::memset(dst + n, ' ', w - n);
    s_->dirty = true;
}
void WorkArea::setNumber(std::string_view name, double value) { putNumber(WorkAreaOps(*s_).fieldOf(name), value); }
void WorkArea::setNumber(int i, double value) { putNumber(WorkAreaOps(*s_).fieldAt(i), value); }
void WorkArea::putNumber(const FieldLayout &f, double value)
{
    WorkAreaOps o(*s_);
    o.needRow("gravação");
    o.putNumber(f, value);
}
void WorkArea::setDate(std::string_view name, std::string_view d) { putDate(WorkAreaOps(*s_).fieldOf(name), d); }
void WorkArea::setDate(int i, std::string_view d) { putDate(WorkAreaOps(*s_).fieldAt(i), d); }
void WorkArea::putDate(const FieldLayout &f, std::string_view d)
{
    WorkAreaOps(*s_).needRow("gravação");
    if (f.decl.type != FieldType::Date)
        throw Error(s_->path, "campo " + f.decl.name + " não é data");
    char *dst = s_->rec.data() + f.offset;
    bool blank = std::all_of(d.begin(), d.end(), [](char c) { return c == ' '; });
    if (blank) {
        std::memset(dst, ' ', 8);
    } else {
        if (d.size() != 8 || julianDay(d) == 0)
            throw Error(s_->path, "data inválida \"" + std::string(d) + "\" no campo " + f.decl.name);
        std::memcpy(dst, d.data(), 8);
    }
    s_->dirty = true;
}

bool WorkArea::append()
{
    WorkAreaOps o(*s_);
    o.flush();
    refuseUnkeptTags(*s_);
    o.beforeWrite();
    s_->found = false;
    std::vector<char> &blank = s_->block; // scratch, no allocation per row
    blank.resize(s_->rec.size());
    s_->dbf->blankRecord(blank.data());
    if (s_->exclusive) {
        refuseGivenUp(*s_);
        writing(*s_, [&] { s_->dbf->appendRecords(blank.data(), 1, false); });
        s_->headerDirty = true;
    } else {
        OsFile &f = s_->dbf->file();
        // Before the append lock: undoing a dead unit's appends takes that lock itself.
        s_->engine->recoverJournals(s_->path);
        if (!s_->dbf->lockAppend(s_->lockTimeoutMs)) {
            s_->engine->reportNetworkError(s_->path);
            return false;
        }
        std::unique_ptr<PendingAppend> pending;
        try {
            unlock();
            s_->dbf->refreshCount();
            // No station of ours knows this record yet, but another runtime's lock on the whole
            // file covers it: then the row is not written, as when the append lock is refused.
            const uint32_t r = s_->dbf->recordCount() + 1;
            if (!s_->dbf->lockRecord(r, s_->lockTimeoutMs)) {
                keepOrLetGoAppendLock();
                s_->engine->reportNetworkError(s_->path);
                return false;
            }
            s_->locks.insert(r);
            // Outside a unit the append lock is kept until the row is written (pending_append.h).
            if (!f.guard())
                pending = std::make_unique<PendingAppend>(*s_, r);
            s_->dbf->appendRecord(blank.data());
        } catch (...) {
            nameTable(s_->path);
            if (pending)
                pending->giveUp();
            else
                keepOrLetGoAppendLock();
            throw;
        }
        if (pending) {
            pending->appended();
            s_->pendingAppend = std::move(pending);
        } else {
            keepOrLetGoAppendLock();
        }
    }
    o.forgetCursor();
    s_->deletedFlags.valid = false;
    s_->recno = s_->dbf->recordCount();
    s_->rec.assign(blank.begin(), blank.begin() + static_cast<long>(s_->rec.size()));
    if (!s_->filling)
        s_->orig = s_->rec;
    s_->eof = false;
    s_->bof = false;
    s_->isNew = true;
    s_->dirty = true;
    return true;
}

bool WorkArea::lock()
{
    WorkAreaOps o(*s_);
    o.flush();
    if (s_->eof)
        return false;
    if (s_->exclusive)
        return true;
    if (s_->locks.count(s_->recno))
        return true;
    unlock();
    o.beforeWrite();
    if (!s_->dbf->lockRecord(s_->recno, s_->lockTimeoutMs))
        return false;
    const uint32_t recno = s_->recno;
    try {
        s_->dbf->checkNotReplaced(); // no row of another file changed, nor ours where no one sees it
    } catch (...) {
        s_->dbf->unlockRecord(recno);
        throw;
    }
    s_->locks.insert(recno);
    // A writer that died holding this row left its work; an index file made or removed
    // meanwhile adds the other lock layout, which this row's lock must be had in too.
    s_->engine->recoverJournals(s_->path);
    if (!s_->dbf->heldWhole(recno)) {
        s_->locks.erase(recno);
        s_->dbf->unlockRecord(recno);
        return false;
    }
    o.forgetCursor();
    // Another station may have changed the row before we had the lock, or cut it off the file.
    if (!o.reload(recno)) {
        s_->locks.erase(recno);
        s_->dbf->unlockRecord(recno);
        return false;
    }
    return true;
}

// Inside a unit of work no other station appends until the unit ends: the unit may have to cut
// its rows off again.
void WorkArea::keepOrLetGoAppendLock()
{
    if (s_->dbf->file().guard())
        s_->unitAppend = true;
    else
        s_->dbf->unlockAppend();
}

void WorkArea::unlock()
{
    // The locks go even when the pending row cannot be written (its change is given up then): a
    // failed write must not leave rows locked against every other writer.
    FirstFailure failure;
    failure.run([this] { WorkAreaOps(*s_).flush(); });
    for (uint32_t r : s_->locks)
        if (!s_->unitRows.count(r))
            s_->dbf->unlockRecord(r);
    s_->locks.clear();
    failure.rethrow();
}

void WorkArea::commit()
{
    writing(*s_, [this] { commitPending(); });
}

void WorkArea::commitPending()
{
    if (s_->writesGivenUp)
        return; // (what it held was given up with the failure)
    WorkAreaOps(*s_).flush();
    applyHeldKeys(*s_);
    if (s_->filling && s_->fillOrder > 0)
        orderFillBlock(*s_);
    if (s_->headerDirty) {
        s_->dbf->checkNotReplaced(); // before the index is marked for rows that cannot go out
        // the index is marked before the rows go out: a crash between the two leaves an index
        // that the next open rebuilds, never one that lacks rows silently
        if (s_->cdx && s_->holdingIndex)
            s_->cdx->markWriting();
        s_->dbf->writeHeader();
        s_->headerDirty = false;
    }
    if (s_->filling)
        fillCommitted(*s_);
    // shared: every change was written when its write session ended; filling: the index keeps
    // its writing mark until endFill has built the tags
    if (s_->cdx && s_->holdingIndex && !s_->filling)
        s_->cdx->flush();
}

void WorkArea::deleteRecord()
{
    WorkAreaOps o(*s_);
    o.needRow("exclusão");
    s_->rec[0] = '*';
    s_->dirty = true;
}
void WorkArea::recall()
{
    WorkAreaOps o(*s_);
    o.needRow("recuperação");
    s_->rec[0] = ' ';
    s_->dirty = true;
}

} // namespace dbf

namespace dbf {

void WorkArea::pack()
{
    if (!s_->exclusive)
        throw Error(s_->path, "PACK exige a tabela aberta em modo exclusivo");
    refuseUnkeptTags(*s_);
    commit();
    writing(*s_, [this] { packTable(*s_); });
    goTop();
}

void WorkArea::zap()
{
    if (!s_->exclusive)
        throw Error(s_->path, "ZAP exige a tabela aberta em modo exclusivo");
    refuseUnkeptTags(*s_);
    commit();
    writing(*s_, [this] { zapTable(*s_); });
    goTop();
}

void WorkArea::reindex()
{
    if (!s_->exclusive)
        throw Error(s_->path, "reindexação exige a tabela aberta em modo exclusivo");
    refuseUnkeptTags(*s_);
    commit();
    writing(*s_, [this] { rebuildTags(*s_); });
    goTop();
}

void WorkArea::beginFill(int orderTag)
{
    if (!s_->exclusive)
        throw Error(s_->path, "preenchimento sem índices exige a tabela aberta em modo exclusivo");
    if (s_->filling)
        return;
    refuseUnkeptTags(*s_);
    commit();
    if (s_->cdx)
        writing(*s_, [this] { s_->cdx->markWriting(); });
    s_->filling = true;
    s_->fillOrder = orderTag >= 1 && orderTag <= tagCount() ? orderTag : 0;
}

void WorkArea::endFill()
{
    if (!s_->filling)
        return;
    writing(*s_, [this] {
        WorkAreaOps(*s_).flush();
        if (s_->fillOrder > 0)
            orderFillBlock(*s_);
        s_->orig = s_->rec; // the tags are built from the rows as written
        s_->filling = false;
        s_->fillOrder = 0;
        rebuildTags(*s_);
    });
    commit();
    WorkAreaOps(*s_).forgetCursor();
}

bool WorkArea::filling() const { return s_->filling; }

void WorkArea::close()
{
    if (!s_->dbf)
        return;
    try {
        if (!s_->writesGivenUp) {
            endFill();
            commit();
        }
    } catch (...) {
        nameTable(s_->path);
        unlockAndRelease();
        throw;
    }
    unlockAndRelease();
}

void WorkArea::unlockAndRelease()
{
    s_->pendingAppend.reset(); // (its row was written, or given up, by the commit)
    dropFillBuild(*s_);
    releaseBatch(*s_);
    for (uint32_t r : s_->locks)
        s_->dbf->unlockRecord(r);
    s_->locks.clear();
    if (s_->holdingIndex) {
        // close() committed it; after a failure nothing more is written
        s_->holdingIndex = false;
        s_->cdx->abandonWrite();
    }
    s_->cdx.reset();
    s_->dbf.reset();
}

} // namespace dbf
