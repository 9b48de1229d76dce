// The process's set of work areas by alias, the current work area, the functions that key
// expressions may call, and the network-error hook. One Engine per program (or per test).
// create/open errors of the file (damaged, missing, unreadable) throw dbf::Error; an open refused
// because another holder has the table (or the file's access is refused) returns false after
// calling the network-error hook.
#pragma once

#include "platform/dbf/cleanup.h"
#include "platform/dbf/field.h"
#include "platform/dbf/table_hold.h"
#include "platform/dbf/workarea.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class Journal;
namespace journal {
struct RecoveryHost;
}

// A function callable from key and FOR expressions: writes f(in) into out (out is reused).
using KeyFunction = std::function<void(std::string_view in, std::string &out)>;

// What the engine mended on its own, for the program to tell the user and log: an index whose
// writer died mid-write rebuilt at open (file = the index), or the work of a dead process rolled
// back from its journal (file = the journal, tables = the files it put back).
struct Notice {
    enum class Kind { IndexRebuilt, WorkRolledBack } kind;
    std::string file;
    std::vector<std::string> tables;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Creates the DBF (and the CDX when tags is not empty); false when the DBF already exists.
    // Each file is written whole under a temporary name of the same folder before it takes its
    // own, so a creation cut short leaves no file that cannot be read (at worst the table without
    // its index, which createIndex makes).
    [[nodiscard]] bool create(const std::string &dbfPath, const std::vector<FieldSpec> &fields,
                              const std::vector<TagSpec> &tags = {});
    // Creates (or replaces) the CDX of an existing table with these tags built over its rows. The
    // index is built in a temporary file of the same folder and renamed over the old one, so an
    // interruption leaves the old index (or none), never a half-built one. A failure of the index
    // or of its temporary file tells the index as its Error::table().
    void createIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags);

    // Holds dbfPath (found in any letter case) against every other open, ours and other xBase
    // runtimes' (table_hold.h), until the returned hold ends; this engine's own opens and index
    // builds of the file go ahead. nullptr, after the bounded retry, when anyone else (another
    // process, or a work area of this engine) has the file open. Throws dbf::Error when the file
    // cannot be opened at all (missing, no access).
    [[nodiscard]] std::unique_ptr<TableHold> hold(const std::string &dbfPath);

    // Opens dbfPath (found in any letter case of its file name) and its CDX under alias, which
    // becomes current. Throws when the alias is already open.
    [[nodiscard]] bool open(const std::string &dbfPath, const std::string &alias, OpenMode mode);
    bool isOpen(std::string_view alias) const; // any letter case
    WorkArea *area(std::string_view alias);    // nullptr when not open
    bool select(std::string_view alias);       // makes it current; false when not open
    WorkArea *current();                       // nullptr when none
    // Writes what is pending and lets the table go. Throws when a write fails; the table is let go
    // all the same (inside a unit it stays parked, held for the unit's end).
    void close(std::string_view alias);
    // Closes every table, even after one failed to close, then throws the first failure (the
    // later ones are kept: cleanup.h). A destructor calls it through dbf::cleanUp.
    void closeAll();
    // The program's end: a unit still open is given up (its changes put back), every table
    // closed and the journal this process keeps for its next unit removed. The engine may be used
    // again afterwards.
    void shutdown();
    // Only the journal kept for the next unit is removed, when no unit is open: for an end that
    // leaves the tables as they are (a unit in progress keeps its journal, for the next process
    // to roll back).
    void removeIdleJournal();
    void commitAll();
    void reindex(std::string_view alias); // rebuilds every tag (exclusive)

    // Functions are looked up when a table's tags are read: register them before opening.
    void registerFunction(std::string name, KeyFunction fn);
    const KeyFunction *function(std::string_view name) const; // nullptr when unknown
    void setNetworkErrorHook(std::function<void(const std::string &file)> hook);
    void setNoticeHook(std::function<void(const Notice &)> hook);
    void notice(const Notice &n);
    // How long opens, record locks and the append lock are retried before they fail (ms).
    void setLockTimeout(int ms) { lockTimeoutMs_ = ms; }
    int lockTimeout() const { return lockTimeoutMs_; }
    void reportNetworkError(const std::string &file);

    // Units of work. Every change to a table or index between beginUnit and the matching endUnit
    // is journaled (see journal/journal.h): a crash leaves the files as before the unit or as
    // after it. From its first change of a shared file to its end, a unit keeps every other
    // writer out of what it may have to put back: the rows it wrote stay locked, a table it
    // appended to keeps its append lock, an index it wrote keeps its writers' lock and its write
    // lock (other processes, other xBase runtimes too, wait to read or write it); a table
    // closed meanwhile stays open (and is found again by a later open of the same file) until
    // the unit ends. Units nest; only the outermost counts, and an inner unit given up after it
    // wrote gives up the whole one (its endUnit then throws). endUnit commits every open table,
    // makes the files durable, empties the journal and lets the locks go. abandonUnit puts the
    // files back as they were before the unit, byte for byte (journal.h, rollback), while it
    // holds every changed index against readers, and drops what the work areas held pending or
    // cached of them (rows in memory, mapped rows, held keys, index pages); it throws when the
    // files could not be put back, leaving the journal for the next look at the folder.
    void beginUnit();
    void endUnit();
    void abandonUnit();
    bool inUnit() const { return unitDepth_ > 0; }
    // A write inside the unit failed or was refused: the unit can only be given up (endUnit
    // throws). Called by the work areas.
    void unitWriteFailed()
    {
        if (unitDepth_ > 0)
            doomed_ = true;
    }
    // Rolls back the journals of dead processes in the folder of path (looked at again only when
    // the folder changed), telling the notice hook. Called before a table is opened and whenever
    // a write lock is taken.
    void recoverJournals(const std::string &path);
    // A write is about to begin: every ReadBatch of this engine lets its read lock go (the next
    // step of its walk takes it again). Called by the work areas.
    void endReadBatches();

    // For a test process that stands in for another xBase program writing the same folder: from
    // now on this engine never looks at nor writes a journal (no units), and takes neither the
    // open-lock byte nor the index writers' byte; it takes flock(), the record locks, the append
    // lock and the index write lock as before, as other runtimes do, in the one layout the index
    // file's presence at open calls for (as they read it). Call before any open.
    void actAsOtherRuntime() { otherRuntime_ = true; }

  private:
    friend class TableHold;
    void forgetHold(const TableHold *hold);
    bool createFiles(const std::string &dbfPath, const std::vector<FieldSpec> &fields,
                     const std::vector<TagSpec> &tags);
    void buildIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags);
    // The table a unit wrote first (the table of an index when it wrote only indexes).
    // The table a failure at a unit's end is told of (Error::table): the failing file's own table
    // when it is one of the unit's files, otherwise (the journal) the unit's first table.
    static std::string unitTable(const Journal &journal, const std::string &failing);
    // Takes the open lock of a table file, unless this engine holds the file.
    bool lockForOpen(DbfFile &dbf, bool exclusive);
    // The table file the name leads to once its open lock is taken; nullptr when refused.
    std::unique_ptr<DbfFile> openLocked(const std::string &path, bool exclusive);
    void guard(WorkArea &area, bool on);
    void stopJournaling();
    void releaseUnitLocks();
    template <class F> void forEachArea(F f);
    WorkArea *unpark(const std::string &path, const std::string &alias, OpenMode mode);
    void closeParked(bool discard);
    bool dropUncommittedRows(WorkAreaState &s);
    void reloadAreas(const std::vector<std::string> &files, bool dropPending);
    journal::RecoveryHost recoveryHost();
    void rebuildTornIndexes(const std::vector<std::string> &files);
    // The folder changed: a table whose index file went away, or whose header no longer says it
    // has one, takes its locks in both layouts from now on (the ones it holds too).
    void noteIndexFiles(const std::string &folder);
    // A table opened without an index, which another program has given one since: the index is
    // opened, so that this process's writes keep it.
    void attachIndex(WorkAreaState &s);
    std::vector<std::unique_ptr<WorkArea>> areas_;
    std::vector<const TableHold *> holds_;
    std::vector<std::unique_ptr<WorkArea>> parked_; // closed inside the unit under way
    WorkArea *current_ = nullptr;
    std::map<std::string, KeyFunction, std::less<>> functions_;
    std::function<void(const std::string &)> networkErrorHook_;
    std::function<void(const Notice &)> noticeHook_;
    int lockTimeoutMs_ = 2000;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<Journal> spareJournal_; // emptied by the last unit, kept for the next
    int unitDepth_ = 0;
    std::vector<uint64_t> unitMarks_; // per inner unit, the journal's kept ranges at its start
    bool doomed_ = false;             // an inner unit was given up after it wrote
    std::map<std::string, timespec, std::less<>> folderStamps_;
    bool otherRuntime_ = false;
};

// The outermost unit of a scope: abandoned (rolled back) unless committed.
class WorkUnit {
  public:
    explicit WorkUnit(Engine &engine) : engine_(engine) { engine_.beginUnit(); }
    // A unit that cannot be put back here keeps its journal on disk, and the next look at the
    // folder rolls the work back; the failure is kept (cleanup.h).
    ~WorkUnit()
    {
        if (!done_)
            cleanUp([this] { engine_.abandonUnit(); });
    }
    WorkUnit(const WorkUnit &) = delete;
    WorkUnit &operator=(const WorkUnit &) = delete;
    void commit()
    {
        done_ = true;
        engine_.endUnit();
    }
    // Gives the unit up now; false when the files could not be put back (the journal is left
    // for the next look at the folder to roll back).
    bool abandon()
    {
        if (done_)
            return true;
        done_ = true;
        try {
            engine_.abandonUnit();
        } catch (...) {
            return false;
        }
        return true;
    }

  private:
    Engine &engine_;
    bool done_ = false;
};

// The CDX file name that goes with a DBF file name (same base name, extension in the same case).
std::string indexPathFor(const std::string &dbfPath);

// The path of an existing file whose name matches name's file name in any letter case, in name's
// folder; name itself when it exists or nothing matches.
std::string findFileAnyCase(const std::string &name);

} // namespace dbf
