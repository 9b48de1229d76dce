#include "platform/dbf/engine.h"

#include "platform/dbf/cleanup.h"
#include "platform/dbf/error.h"
#include "platform/dbf/journal/journal.h"
#include "platform/dbf/journal/records.h"
#include "platform/dbf/journal/recovery.h"
#include "platform/dbf/table/maintenance.h"
#include "platform/dbf/table/page_room.h"
#include "platform/dbf/table/workarea_state.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<FieldLayout> layoutOf(const std::vector<FieldSpec> &fields)
{
    std::vector<FieldLayout> out;
    int offset = 1;
    for (const FieldSpec &f : fields) {
        out.push_back(FieldLayout{f, offset});
        offset += f.width;
    }
    return out;
}

// A name for a file built beside path and renamed over it when complete.
std::string temporaryPathBeside(const std::string &path) { return path + "." + std::to_string(::getpid()) + ".tmp"; }

// An index being built holds this lock byte of its temporary file until the rename; a temporary
// whose byte can be taken, and older than the moment between its making and its locking, was
// left by a builder that died.
constexpr uint64_t kBuildLock = 0x7FFFFFFFull;
constexpr time_t kStrayAgeSeconds = 2;

bool isBuildName(const std::string &name)
{
    if (journal::isJournalMakingName(name)) // locked on the same byte
        return true;
    // <name>.cdx.<digits>.tmp or <name>.dbf.<digits>.tmp, in any letter case
    size_t n = name.size();
    if (n < 10 || !text::equalsIgnoringCase(name.substr(n - 4), ".tmp"))
        return false;
    size_t dot = name.rfind('.', n - 5);
    if (dot == std::string::npos || dot + 1 >= n - 4)
        return false;
    for (size_t i = dot + 1; i < n - 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return dot >= 4 && (text::equalsIgnoringCase(name.substr(dot - 4, 4), ".cdx") ||
                        text::equalsIgnoringCase(name.substr(dot - 4, 4), ".dbf"));
}

// Removes the temporary files of builders that died (a reindex or a table's creation killed
// midway, a journal's making cut short).
void removeStrayBuilds(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (dirent *e = ::readdir(d))
            if (isBuildName(e->d_name))
                names.push_back(e->d_name);
        ::closedir(d);
    }
    for (const std::string &name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || ::time(nullptr) - st.st_mtim.tv_sec < kStrayAgeSeconds)
            continue;
        try {
            OsFile f(path, OsFile::Mode::ReadWrite);
            if (f.lockRange(kBuildLock, 1, OsFile::Lock::Exclusive, 0))
                ::unlink(path.c_str());
        } catch (const Error &) {
            // removed meanwhile, or no right to it: left alone
        }
    }
}

// A file of this process built under a temporary name beside its place, holding the build lock
// until it is put in place or given up (then removed).
class Build {
  public:
    explicit Build(const std::string &place) : path_(temporaryPathBeside(place))
    {
        ::unlink(path_.c_str()); // an earlier build of this process id, necessarily dead
        claim_ = OsFile(path_, OsFile::Mode::CreateNew);
        // The file was created just now by this process, so no other can hold its lock.
        static_cast<void>(claim_.lockRange(kBuildLock, 1, OsFile::Lock::Exclusive, 0));
    }
    ~Build()
    {
        if (!placed_)
            ::unlink(path_.c_str());
    }
    Build(const Build &) = delete;
    Build &operator=(const Build &) = delete;

    const std::string &path() const { return path_; }
    OsFile &file() { return claim_; }
    // Renames the build over place.
    void replace(const std::string &place, const char *failure)
    {
        if (writeRefused(false, place) || ::rename(path_.c_str(), place.c_str()) != 0)
            throw Error(place, failure, errorKindOfErrno(errno));
        placed_ = true;
    }
    // Gives the build the name place unless a file has that name by now: false then.
    bool placeIfFree(const std::string &place, const char *failure)
    {
        int err = 0;
        if (writeRefused(false, place))
            throw Error(place, failure, errorKindOfErrno(errno));
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, place.c_str(), RENAME_NOREPLACE) == 0) {
            placed_ = true;
            return true;
        }
        err = errno;
        if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
            // A file system without an exclusive rename (some network shares): looked at first.
            if (exists(findFileAnyCase(place)))
                return false;
            replace(place, failure);
            return true;
        }
        if (err == EEXIST)
            return false;
        throw Error(place, failure, errorKindOfErrno(err));
    }

  private:
    std::string path_;
    OsFile claim_;
    bool placed_ = false;
};

// The rows a unit's give-up left deleted, behind rows another program appended regardless of the
// append lock, get their keys. The index session held while the pages went back writes nothing;
// the keys go in under a new one, on the pages as they are again, while the index is still kept
// from other writers.
void keyRowsLeftBehind(WorkAreaState &area, const Journal::RowsLeft &rows, std::vector<CdxFile *> &writing)
{
    if (area.cdx) {
        const auto held = std::find(writing.begin(), writing.end(), area.cdx.get());
        if (held != writing.end()) {
            area.cdx->abandonWrite();
            writing.erase(held);
        }
    }
    try {
        static_cast<void>(keyRowsLeft(area, rows.first, rows.last));
    } catch (const Error &) {
        // The rows stay deleted, hidden everywhere, without keys until a reindex.
    }
}

// The file system stamps changes with a coarse clock (a few milliseconds a tick).
bool recentlyChanged(const timespec &stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t ns = (int64_t(now.tv_sec) - stamp.tv_sec) * 1000000000 + (now.tv_nsec - stamp.tv_nsec);
    return ns < 50'000'000;
}

// Makes a rename in path's folder durable, where the folder allows it.
void syncFolderOf(const std::string &path) { static_cast<void>(flushFolder(folderOf(path))); }

} // namespace

std::string findFileAnyCase(const std::string &name)
{
    if (exists(name))
        return name;
    size_t slash = name.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : name.substr(0, slash);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    DIR *d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (dirent *e = ::readdir(d)) {
        if (text::equalsIgnoringCase(e->d_name, base)) {
            found = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::string indexPathFor(const std::string &dbfPath)
{
    size_t slash = dbfPath.find_last_of('/');
    size_t dot = dbfPath.find_last_of('.');
    std::string base =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dbfPath.substr(0, dot) : dbfPath;
    std::string ext =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dbfPath.substr(dot + 1) : "";
    bool lower = !ext.empty() && std::islower(static_cast<unsigned char>(ext[0]));
    return base + (lower ? ".cdx" : ".CDX");
}

// The engine's index builds run on threads of their own, whose arenas must not keep what they free.
Engine::Engine() { boundFreedMemory(); }

Engine::~Engine()
{
    try {
        shutdown();
    } catch (...) {
        // files are closed by their destructors; nothing more can be reported here
    }
}

void Engine::removeIdleJournal() { spareJournal_.reset(); }

void Engine::shutdown()
{
    try {
        if (unitDepth_ > 0) {
            unitDepth_ = 1;
            abandonUnit();
        }
        closeAll();
    } catch (...) {
        removeIdleJournal();
        throw;
    }
    removeIdleJournal(); // emptied: its end removes the file
}

bool Engine::create(const std::string &dbfPath, const std::vector<FieldSpec> &fields, const std::vector<TagSpec> &tags)
{
    try {
        return createFiles(dbfPath, fields, tags);
    } catch (Error &e) {
        e.setTable(dbfPath); // not its temporary file
        throw;
    }
}

bool Engine::createFiles(const std::string &dbfPath, const std::vector<FieldSpec> &fields,
                         const std::vector<TagSpec> &tags)
{
    if (exists(findFileAnyCase(dbfPath)))
        return false; // in any letter case
    std::vector<FieldLayout> layout = layoutOf(fields);
    std::vector<CdxTagDef> defs;
    for (const TagSpec &t : tags)
        defs.push_back(tagDef(makeTagState(t, layout, this, dbfPath)));
    // Table and index are each written whole under a temporary name and only then given theirs,
    // so a creation cut short leaves no table or index that no open could read.
    {
        Build table(dbfPath);
        DbfFile::writeEmpty(table.file(), fields);
        if (!table.placeIfFree(dbfPath, "não foi possível criar a tabela"))
            return false; // created meanwhile by another process
    }
    syncFolderOf(dbfPath);
    if (!defs.empty()) {
        const std::string cdxPath = findFileAnyCase(indexPathFor(dbfPath));
        {
            Build index(cdxPath);
            CdxFile::create(index.path(), defs)->sync();
            index.replace(cdxPath, "não foi possível criar o índice"); // over an index left without its table
        }
        syncFolderOf(cdxPath);
        DbfFile(dbfPath, false).setStructuralIndex(true);
    }
    return true;
}

void Engine::createIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags)
{
    try {
        buildIndex(dbfPath, tags);
    } catch (Error &e) {
        // What failed is named as the index when it was the index or its temporary (whose name
        // means nothing to the user), as the table otherwise.
        const std::string table = findFileAnyCase(dbfPath);
        const std::string index = findFileAnyCase(indexPathFor(table));
        e.setTable(e.file().compare(0, index.size(), index) == 0 ? index : table);
        throw;
    }
}

void Engine::buildIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags)
{
    auto s = std::make_unique<WorkAreaState>();
    s->path = findFileAnyCase(dbfPath);
    s->dbf = openLocked(s->path, true);
    if (!s->dbf)
        throw Error(s->path, "tabela em uso por outro usuário", ErrorKind::InUse);
    s->dbf->readHeader();
    s->exclusive = true;
    std::vector<CdxTagDef> defs;
    for (const TagSpec &t : tags) {
        s->tags.push_back(makeTagState(t, s->dbf->fields(), this, s->path));
        defs.push_back(tagDef(s->tags.back()));
    }
    std::string cdxPath = findFileAnyCase(indexPathFor(s->path));
    if (defs.empty()) {
        ::unlink(cdxPath.c_str());
        s->dbf->setStructuralIndex(false);
        return;
    }
    {
        Build index(cdxPath);
        try {
            s->cdx = CdxFile::create(index.path(), defs);
            for (size_t i = 0; i < s->tags.size(); ++i)
                s->tags[i].tag = &s->cdx->tag(static_cast<int>(i));
            rebuildTags(*s);
            s->cdx->sync();
            s->cdx.reset();
        } catch (...) {
            s->cdx.reset();
            throw;
        }
        index.replace(cdxPath, "não foi possível substituir o índice");
    }
    syncFolderOf(cdxPath);
    s->dbf->setStructuralIndex(true);
}

bool Engine::open(const std::string &dbfPath, const std::string &alias, OpenMode mode)
{
    if (isOpen(alias))
        throw Error(dbfPath, "apelido já aberto: " + alias);
    std::string path = findFileAnyCase(dbfPath);
    if (WorkArea *area = unpark(path, alias, mode)) {
        current_ = area;
        area->goTop();
        return true;
    }
    auto s = std::make_unique<WorkAreaState>();
    s->alias = alias;
    text::upperAsciiInPlace(s->alias);
    s->path = std::move(path);
    s->exclusive = mode == OpenMode::Exclusive;
    s->lockTimeoutMs = lockTimeoutMs_;
    if (exists(s->path) && ::access(s->path.c_str(), R_OK | W_OK) != 0) {
        // access refused counts as a sharing failure, not as a damaged table
        reportNetworkError(s->path);
        return false;
    }
    s->dbf = openLocked(s->path, s->exclusive);
    if (!s->dbf) {
        reportNetworkError(s->path);
        return false;
    }
    recoverJournals(s->path);
    s->dbf->readHeader();
    const std::string cdxPath = findFileAnyCase(indexPathFor(s->path));
    const bool indexed = exists(cdxPath);
    // Another runtime reads its lock layout from the index file's presence alone.
    s->dbf->setLayouts(otherRuntime_ ? (indexed ? DbfFile::kTagged : DbfFile::kPlain)
                                     : DbfFile::layoutsFor(s->dbf->headerIndexed(), indexed));
    if (s->dbf->blockInterrupted() && !dropUncommittedRows(*s)) {
        reportNetworkError(s->path);
        return false;
    }
    s->dbf->setHeld(s->exclusive); // appended rows go out in blocks, at commit and close at the latest
    if (indexed) {
        s->cdx = CdxFile::open(cdxPath);
        if (otherRuntime_) {
            s->cdx->lockAsOtherRuntimes();
            s->cdx->setLockTimeout(lockTimeoutMs_);
        }
        // (a tag whose keys this engine cannot make is kept unread: the table opens, and writes
        // to it are refused)
        for (int i = 0; i < s->cdx->tagCount(); ++i)
            s->tags.push_back(tagStateOf(s->cdx->tag(i), s->dbf->fields(), this, s->path));
        if (s->exclusive) {
            if (!s->cdx->beginWrite())
                throw Error(cdxPath, "índice em uso por outro usuário", ErrorKind::InUse);
            s->holdingIndex = true;
        }
        // An index laid out anew is written without its tags, which its next commit lists: cut
        // short in between, it says it is being written and lists none, and there is nothing to
        // rebuild it from. (No index file of ours is ever made without tags.)
        if (s->cdx->interrupted() && s->cdx->tagCount() == 0)
            throw Error(cdxPath, "índice interrompido antes de receber suas tags", ErrorKind::Damaged);
        if (rebuildIfInterrupted(*s))
            notice(Notice{Notice::Kind::IndexRebuilt, cdxPath, {s->path}});
    }
    s->rec.assign(s->dbf->recordLength(), ' ');
    s->orig = s->rec;
    WorkArea *area = new WorkArea(*this, std::move(s));
    areas_.push_back(std::unique_ptr<WorkArea>(area));
    if (journal_)
        guard(*area, true);
    current_ = area;
    area->goTop();
    return true;
}

std::unique_ptr<TableHold> Engine::hold(const std::string &dbfPath)
{
    auto dbf = std::make_unique<DbfFile>(findFileAnyCase(dbfPath), false);
    if (!dbf->lockOpen(OsFile::Lock::Exclusive, lockTimeoutMs_))
        return nullptr;
    std::unique_ptr<TableHold> hold(new TableHold(*this, std::move(dbf)));
    holds_.push_back(hold.get());
    return hold;
}

void Engine::forgetHold(const TableHold *hold) { std::erase(holds_, hold); }

std::unique_ptr<DbfFile> Engine::openLocked(const std::string &path, bool exclusive)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeoutMs_);
    for (;;) {
        auto dbf = std::make_unique<DbfFile>(path, false);
        if (!lockForOpen(*dbf, exclusive))
            return nullptr;
        // A file renamed away while its lock was awaited (a restore putting another table in its
        // place) is not the table of that name any more: its rows would go where nobody reads.
        if (OsFile::identityOf(path) == dbf->identity())
            return dbf;
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
    }
}

bool Engine::lockForOpen(DbfFile &dbf, bool exclusive)
{
    if (!holds_.empty()) {
        const OsFile::Identity file = dbf.identity();
        if (std::any_of(holds_.begin(), holds_.end(), [&](const TableHold *h) { return h->identity() == file; }))
            return true; // held against everyone else already
    }
    if (otherRuntime_)
        return dbf.file().lockWhole(exclusive ? OsFile::Lock::Exclusive : OsFile::Lock::Shared, lockTimeoutMs_);
    return dbf.lockOpen(exclusive ? OsFile::Lock::Exclusive : OsFile::Lock::Shared, lockTimeoutMs_);
}

bool Engine::dropUncommittedRows(WorkAreaState &s)
{
    // The rows of a block whose writer died before it counted them: gone, as the rows of a unit
    // rolled back are. Only the process holding the append lock (or the table) does it.
    if (!s.exclusive && !s.dbf->lockAppend(lockTimeoutMs_))
        return false;
    try {
        s.dbf->readHeader();
        if (s.dbf->blockInterrupted())
            s.dbf->dropUncommittedRows();
    } catch (...) {
        if (!s.exclusive)
            s.dbf->unlockAppend();
        throw;
    }
    if (!s.exclusive)
        s.dbf->unlockAppend();
    return true;
}

bool Engine::isOpen(std::string_view alias) const
{
    return std::any_of(areas_.begin(), areas_.end(),
                       [&](const auto &a) { return text::equalsIgnoringCase(a->alias(), alias); });
}

WorkArea *Engine::area(std::string_view alias)
{
    for (auto &a : areas_)
        if (text::equalsIgnoringCase(a->alias(), alias))
            return a.get();
    return nullptr;
}

bool Engine::select(std::string_view alias)
{
    WorkArea *a = area(alias);
    if (!a)
        return false;
    current_ = a;
    return true;
}

WorkArea *Engine::current() { return current_; }

void Engine::close(std::string_view alias)
{
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if (!text::equalsIgnoringCase((*it)->alias(), alias))
            continue;
        std::unique_ptr<WorkArea> a = std::move(*it);
        areas_.erase(it);
        if (current_ == a.get())
            current_ = nullptr;
        if (journal_) {
            // Inside a unit the table stays open, with the locks that keep others out of it,
            // until the unit ends: the unit may still have to put its rows back. It is parked
            // before its commit, so that a commit that fails leaves it there for the give-up.
            WorkArea &parked = *a;
            parked_.push_back(std::move(a));
            parked.commit();
            return;
        }
        a->close();
        return;
    }
}

WorkArea *Engine::unpark(const std::string &path, const std::string &alias, OpenMode mode)
{
    for (auto it = parked_.begin(); it != parked_.end(); ++it) {
        WorkAreaState &s = *(*it)->s_;
        if (s.path != path || s.exclusive != (mode == OpenMode::Exclusive))
            continue;
        s.alias = alias;
        text::upperAsciiInPlace(s.alias);
        areas_.push_back(std::move(*it));
        parked_.erase(it);
        return areas_.back().get();
    }
    return nullptr;
}

void Engine::closeParked(bool discard)
{
    std::vector<std::unique_ptr<WorkArea>> parked = std::move(parked_);
    parked_.clear();
    FirstFailure failure;
    for (auto &a : parked) {
        if (discard)
            a->s_->dirty = false;
        failure.run([&] { a->close(); });
    }
    failure.rethrow();
}

void Engine::closeAll()
{
    // Every table is closed, even after one failed to close: each goes with its locks, and the
    // first failure is thrown once all are closed.
    FirstFailure failure;
    while (!areas_.empty())
        failure.run([&] { close(std::string(areas_.back()->alias())); });
    failure.rethrow();
}

void Engine::commitAll()
{
    for (auto &a : areas_)
        a->commit();
}

void Engine::reindex(std::string_view alias)
{
    WorkArea *a = area(alias);
    if (!a)
        throw Error(std::string(alias), "apelido não aberto");
    a->reindex();
}

// Every area, open or parked.
template <class F> void Engine::forEachArea(F f)
{
    for (auto &a : areas_)
        f(*a->s_);
    for (auto &a : parked_)
        f(*a->s_);
}

void Engine::guard(WorkArea &area, bool on)
{
    WorkAreaState &s = *area.s_;
    if (s.dbf)
        s.dbf->file().setGuard(on ? journal_.get() : nullptr, 'D');
    if (s.cdx) {
        s.cdx->file().setGuard(on ? journal_.get() : nullptr, 'X');
        if (on)
            s.cdx->keepWritersOut(true);
    }
}

void Engine::stopJournaling()
{
    forEachArea([](WorkAreaState &s) {
        if (s.dbf)
            s.dbf->file().setGuard(nullptr, 'D');
        if (s.cdx)
            s.cdx->file().setGuard(nullptr, 'X');
    });
}

void Engine::releaseUnitLocks()
{
    // Every row lock goes before any append lock: the next append, let in by the append lock,
    // takes the number of a row the give-up cut, whose lock must be free by then. A row that is
    // not there any more keeps no lock, not even one its work area took itself (the lock of the
    // row it appended).
    forEachArea([](WorkAreaState &s) {
        if (s.dbf) {
            for (uint32_t r : s.unitRows)
                if (!s.locks.count(r))
                    s.dbf->unlockRecord(r);
            for (auto r = s.locks.upper_bound(s.dbf->recordCount()); r != s.locks.end();) {
                s.dbf->unlockRecord(*r);
                r = s.locks.erase(r);
            }
        }
        s.unitRows.clear();
    });
    forEachArea([](WorkAreaState &s) {
        if (s.dbf && s.unitAppend)
            s.dbf->unlockAppend();
        s.unitAppend = false;
        if (s.cdx)
            s.cdx->keepWritersOut(false);
    });
}

void Engine::beginUnit()
{
    if (otherRuntime_)
        throw Error("", "unidade de trabalho num processo que faz as vezes de outro programa");
    if (unitDepth_++ > 0) {
        unitMarks_.push_back(journal_ ? journal_->keptRanges() : 0);
        return;
    }
    try {
        for (auto &a : areas_)
            recoverJournals(a->path());
        commitAll(); // what was written before the unit is no part of it
        journal_ = spareJournal_ ? std::move(spareJournal_) : std::make_unique<Journal>();
        for (auto &a : areas_)
            guard(*a, true);
    } catch (...) {
        unitDepth_ = 0;
        journal_.reset();
        throw;
    }
}

void Engine::endUnit()
{
    if (unitDepth_ == 0)
        return;
    if (--unitDepth_ > 0) {
        unitMarks_.pop_back();
        return;
    }
    try {
        if (doomed_)
            throw Error(journal_->path(), "parte da unidade de trabalho foi desfeita: nada foi gravado");
        commitAll();
        stopJournaling();
        journal_->complete(); // every file durable, then the journal emptied
    } catch (Error &e) {
        // The unit is given up; what fails in the give-up too is kept (cleanup.h): the caller is
        // told of the failure that ended the unit.
        e.setTable(unitTable(*journal_, e.file()));
        unitDepth_ = 1;
        cleanUp([this] { abandonUnit(); });
        throw;
    } catch (...) {
        unitDepth_ = 1;
        cleanUp([this] { abandonUnit(); });
        throw;
    }
    spareJournal_ = std::move(journal_);
    releaseUnitLocks();
    closeParked(false);
}

std::string Engine::unitTable(const Journal &journal, const std::string &failing)
{
    auto isIndex = [](const std::string &f) {
        return f.size() >= 4 && text::equalsIgnoringCase(f.substr(f.size() - 4), ".cdx");
    };
    auto tableOf = [](const std::string &index) {
        const bool lower = std::islower(static_cast<unsigned char>(index[index.size() - 3]));
        return findFileAnyCase(index.substr(0, index.size() - 4) + (lower ? ".dbf" : ".DBF"));
    };
    const std::vector<std::string> files = journal.files();
    // A table or an index of the unit that failed is named itself (an index by its table); only
    // the journal's own failure is told of the unit's first table.
    if (std::find(files.begin(), files.end(), failing) != files.end())
        return isIndex(failing) ? tableOf(failing) : failing;
    for (const std::string &f : files)
        if (!isIndex(f))
            return f;
    if (files.empty())
        return journal.path();
    return tableOf(files.front());
}

void Engine::abandonUnit()
{
    if (unitDepth_ == 0)
        return;
    if (--unitDepth_ > 0) {
        // A unit inside another given up after it wrote: the whole unit is given up at its end.
        if (journal_ && journal_->keptRanges() > unitMarks_.back())
            doomed_ = true;
        unitMarks_.pop_back();
        return;
    }
    doomed_ = false;
    unitMarks_.clear();
    std::unique_ptr<Journal> journal = std::move(journal_);
    stopJournaling();
    if (!journal || journal->empty()) {
        releaseUnitLocks();
        closeParked(true);
        if (journal)
            spareJournal_ = std::move(journal);
        // Nothing reached the files (the journal's first write may be what failed), but what the
        // work areas hold of the unit goes all the same: a row appended in memory would otherwise
        // be written by its table's next commit or close, outside any unit.
        reloadAreas({}, true);
        return;
    }
    const std::vector<std::string> files = journal->files();
    // Every index the unit changed is held as a writer holds it while its pages go back, so that
    // no reader meets a page half put back; the writers' lock, kept since the unit's first
    // change, stays until the files are whole again.
    std::set<std::string> held;
    std::vector<CdxFile *> writing;
    // The end of it all, put back or not: the index write sessions, the unit's locks, the tables
    // closed within it.
    auto letGo = [&] {
        // Nothing of these sessions is to be written: the pages are the journal's (or, when the
        // rollback failed, the next look's), and what the cache holds is not the file.
        for (CdxFile *c : writing)
            c->abandonWrite();
        releaseUnitLocks();
        closeParked(true);
    };
    try {
        forEachArea([&](WorkAreaState &s) {
            if (!s.cdx || held.count(s.cdx->path()) ||
                std::find(files.begin(), files.end(), s.cdx->path()) == files.end())
                return;
            bool had = s.cdx->beginWrite();
            for (int tries = 0; !had && tries < 15; ++tries)
                had = s.cdx->beginWrite();
            if (!had)
                throw Error(s.cdx->path(), "índice em uso: o trabalho não pôde ser desfeito", ErrorKind::InUse);
            writing.push_back(s.cdx.get());
            held.insert(s.cdx->path());
        });
        const std::vector<Journal::RowsLeft> left = journal->rollback(held);
        reloadAreas(files, true);
        for (const Journal::RowsLeft &rows : left) {
            // (a work area of the table whose index is held here, if one is)
            WorkAreaState *area = nullptr;
            forEachArea([&](WorkAreaState &s) {
                if (s.path == rows.table &&
                    (!area || std::find(writing.begin(), writing.end(), s.cdx.get()) != writing.end()))
                    area = &s;
            });
            if (area)
                keyRowsLeftBehind(*area, rows, writing);
        }
    } catch (...) {
        // The files could not be put back: what the work areas hold of the unit's changes goes all
        // the same, so that nothing of it is written later (by a close, a commit) over what the
        // journal, left behind, is to put back at the next look at the folder.
        cleanUp([&] { reloadAreas(files, true); });
        letGo();
        folderStamps_.clear(); // a journal left behind is rolled back at the next look
        throw;
    }
    letGo();
}

void Engine::reloadAreas(const std::vector<std::string> &files, bool dropPending)
{
    forEachArea([&](WorkAreaState &s) {
        bool touched = std::find(files.begin(), files.end(), s.path) != files.end() ||
                       (s.cdx && std::find(files.begin(), files.end(), s.cdx->path()) != files.end());
        // A unit given up also drops the row changes it had not written yet: a row being changed,
        // a row appended (in memory only, its journal refused) and the count it put in the header.
        if (!touched && !(dropPending && (s.dirty || s.isNew || s.headerDirty)))
            return;
        if (dropPending) {
            s.dirty = false;
            s.isNew = false;
            s.headerDirty = false;
            s.dbf->discardPending();
            dropHeldKeys(s);
            if (s.cdx)
                s.cdx->discardCache();
        }
        s.dbf->readHeader();
        s.deletedFlags.valid = false;
        s.cursorOrder = -1;
        if (s.dirty)
            return; // our own pending change of the row stays
        if (s.recno >= 1 && s.recno <= s.dbf->recordCount()) {
            s.dbf->readRecord(s.recno, s.rec.data());
            s.orig = s.rec;
            s.eof = false;
        } else {
            s.recno = s.dbf->recordCount() + 1;
            s.dbf->blankRecord(s.rec.data());
            s.orig = s.rec;
            s.eof = true;
        }
    });
}

void Engine::recoverJournals(const std::string &path)
{
    if (otherRuntime_)
        return;
    const std::string folder = folderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return;
    auto it = folderStamps_.find(folder);
    if (it != folderStamps_.end() && it->second.tv_sec == st.st_mtim.tv_sec && it->second.tv_nsec == st.st_mtim.tv_nsec)
        return;
    std::set<std::string> own;
    for (const Journal *j : {journal_.get(), spareJournal_.get()})
        if (j && !j->path().empty())
            own.insert(j->path());
    noteIndexFiles(folder);
    removeStrayBuilds(folder);
    bool liveSeen = false;
    std::vector<std::vector<std::string>> recovered = journal::recoverFolder(folder, own, recoveryHost(), liveSeen);
    // Another process's unit under way may end by its writer's death, which changes nothing in
    // the folder: while one is seen, every look reads the folder again. So does every look while
    // the folder's time is still the clock's: a file made or removed within the same tick of the
    // file system's clock would leave it as it is.
    if (liveSeen || recentlyChanged(st.st_mtim))
        folderStamps_.erase(folder);
    else
        folderStamps_[folder] = st.st_mtim;
    for (std::vector<std::string> &done : recovered) {
        std::string journal = done.front();
        done.erase(done.begin());
        reloadAreas(done, false);
        notice(Notice{Notice::Kind::WorkRolledBack, journal, done});
        rebuildTornIndexes(done);
    }
}

journal::RecoveryHost Engine::recoveryHost()
{
    journal::RecoveryHost host;
    host.engine = this;
    host.lockTimeoutMs = lockTimeoutMs_;
    // The undoing takes index write locks: no read batch of this process may hold one shared.
    host.beforeUndo = [this] { endReadBatches(); };
    host.holds = [this](const std::string &table, uint32_t recno) {
        bool held = false;
        forEachArea([&](WorkAreaState &s) {
            if (s.path != table || s.exclusive)
                return;
            if (recno == 0)
                held = held || s.unitAppend;
            else
                held = held || s.locks.count(recno) || s.unitRows.count(recno);
        });
        return held;
    };
    // A unit of this process keeps the indexes it wrote locked to its end, as does a table held
    // exclusive: the dead unit's index waits until then. (The unit's files are listed only when a
    // dead unit's index is met, not at every look at the folder.)
    host.indexBusy = [this](const std::string &index) {
        const std::vector<std::string> unitFiles = journal_ ? journal_->files() : std::vector<std::string>{};
        bool busy = std::find(unitFiles.begin(), unitFiles.end(), index) != unitFiles.end();
        forEachArea([&](WorkAreaState &s) { busy = busy || (s.cdx && s.holdingIndex && s.cdx->path() == index); });
        return busy;
    };
    return host;
}

void Engine::rebuildTornIndexes(const std::vector<std::string> &files)
{
    // An index the dead unit left mid-commit (its writing mark set) was left as it is: every work
    // area of it drops its pages and finds the mark, and the index is rebuilt from the rows.
    forEachArea([&](WorkAreaState &s) {
        if (!s.cdx || s.holdingIndex || std::find(files.begin(), files.end(), s.path) == files.end())
            return;
        s.cdx->discardCache();
        if (rebuildIfInterrupted(s))
            notice(Notice{Notice::Kind::IndexRebuilt, s.cdx->path(), {s.path}});
    });
}

void Engine::noteIndexFiles(const std::string &folder)
{
    forEachArea([&](WorkAreaState &s) {
        if (!s.dbf || s.exclusive || folderOf(s.path) != folder)
            return;
        if (!s.cdx) {
            attachIndex(s);
            return;
        }
        // Only a table whose locks lie in the tagged layout alone can learn of another reading.
        if (s.dbf->layouts() != DbfFile::kTagged)
            return;
        const bool indexed = exists(findFileAnyCase(indexPathFor(s.path)));
        const unsigned wanted = DbfFile::layoutsFor(s.dbf->readHeaderIndexed(), indexed);
        static_cast<void>(s.dbf->addLayouts(wanted)); // a row whose lock is refused there says so itself
    });
}

void Engine::attachIndex(WorkAreaState &s)
{
    const std::string cdxPath = findFileAnyCase(indexPathFor(s.path));
    if (!exists(cdxPath))
        return;
    std::unique_ptr<CdxFile> cdx;
    std::vector<TagState> tags;
    try {
        cdx = CdxFile::open(cdxPath);
        for (int i = 0; i < cdx->tagCount(); ++i)
            tags.push_back(tagStateOf(cdx->tag(i), s.dbf->fields(), this, s.path));
    } catch (const Error &) {
        // still being made, or unreadable: looked at again at the next look at the folder, and
        // the table's writes are refused meanwhile
        folderStamps_.erase(folderOf(s.path));
        s.indexUnread = true;
        return;
    }
    cdx->setLockTimeout(lockTimeoutMs_);
    if (journal_) {
        cdx->file().setGuard(journal_.get(), 'X');
        cdx->keepWritersOut(true);
    }
    s.cdx = std::move(cdx);
    s.tags = std::move(tags);
    s.indexUnread = false;
    s.cursorOrder = -1;
}

void Engine::endReadBatches()
{
    for (auto &a : areas_)
        releaseBatch(*a->s_);
}

void Engine::registerFunction(std::string name, KeyFunction fn)
{
    text::upperAsciiInPlace(name);
    functions_[std::move(name)] = std::move(fn);
}

const KeyFunction *Engine::function(std::string_view name) const
{
    auto it = functions_.find(text::upperAscii(name));
    return it == functions_.end() ? nullptr : &it->second;
}

void Engine::setNoticeHook(std::function<void(const Notice &)> hook) { noticeHook_ = std::move(hook); }

void Engine::notice(const Notice &n)
{
    if (noticeHook_)
        noticeHook_(n);
}

void Engine::setNetworkErrorHook(std::function<void(const std::string &)> hook) { networkErrorHook_ = std::move(hook); }

void Engine::reportNetworkError(const std::string &file)
{
    if (networkErrorHook_)
        networkErrorHook_(file);
}

} // namespace dbf
