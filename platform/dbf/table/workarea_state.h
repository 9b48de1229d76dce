// The inside of a WorkArea: the open files, the tags with their parsed expressions and scopes,
// the current row and its pending changes. Private to the engine.
#pragma once

#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/expr/expression.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/table/file_view.h"
#include "platform/dbf/table/pending_append.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dbf {

class Engine;
class FillBuild;

struct TagState {
    CdxTag *tag = nullptr;
    TagSpec decl;
    std::unique_ptr<Expression> key;  // null for a tag the engine does not keep (whyNotKept)
    std::unique_ptr<Expression> cond; // FOR; null = every row
    // A tag another program made whose keys this engine cannot make (an expression it does not
    // read, a key of a length or type the expression cannot give): why. The table is read through
    // its other tags, and every write to it is refused (refuseUnkeptTags), so that the tag is never
    // left behind the rows.
    std::string whyNotKept;
    KeyType type = KeyType::Character;
    int keyLength = 0;
    std::optional<std::string> top, bottom; // scope limits in key form (C: a prefix)
    // keys of rows appended on an exclusive open, not yet in the tag (held_keys.cpp)
    std::string heldKeys;
    std::vector<uint32_t> heldRecnos;
};

struct WorkAreaState {
    Engine *engine = nullptr;
    std::string alias;
    std::string path;
    bool exclusive = false;
    int lockTimeoutMs = 2000;
    std::unique_ptr<DbfFile> dbf;
    std::unique_ptr<CdxFile> cdx;
    bool holdingIndex = false; // exclusive: one outer write session for the whole open
    bool filling = false;      // beginFill .. endFill: the tags are left behind the rows
    int fillOrder = 0;         // filling: the tag whose order each committed block of rows takes
    std::vector<TagState> tags;
    int order = 0;
    // An index file another program made while the table was open here could not be read yet
    // (Engine::attachIndex): writes wait for it.
    bool indexUnread = false;

    uint32_t recno = 0;
    bool eof = true, bof = true, found = false;
    std::vector<char> rec;  // current row as it will be written
    std::vector<char> orig; // current row as the tags hold it
    bool dirty = false;
    bool isNew = false;       // appended: not in any tag yet
    bool headerDirty = false; // exclusive appends: header count written at commit
    // Exclusive, outside a unit of work: a write failed, and what the area held to be written was
    // given up (giveUpHeldWrites); nothing more is written to its files, its close included.
    bool writesGivenUp = false;
    std::set<uint32_t> locks;
    // Inside a unit of work: the rows it wrote (their locks kept to its end) and whether it holds
    // the append lock (it appended).
    std::set<uint32_t> unitRows;
    bool unitAppend = false;
    size_t heldKeyBytes = 0; // over every tag's heldKeys

    // the cursor on the current row in the current order, kept between moves while nothing changed
    CdxTag::Cursor cursor;
    int cursorOrder = -1;

    // deleted flags of every row, kept while the file's size and change time stay the same
    struct DeletedFlags {
        std::vector<bool> map; // [recno]
        uint32_t deleted = 0;
        bool valid = false;
        uint64_t size = 0;
        int64_t mtimeNs = 0;
    } deletedFlags;

    // a ReadBatch on a shared open: the index's read lock held over many steps (read_batch.cpp)
    struct Batch {
        int depth = 0;             // ReadBatch objects alive
        bool held = false;         // the read lock is held and the row count is fresh
        bool flagsChecked = false; // deletedFlags looked at the file within this hold
        int steps = 0;
        std::chrono::steady_clock::time_point start;
    } batch;

    std::string k1, k2;      // key scratch
    std::vector<char> block; // batch reads

    // filling: the tags' keys made beside a long fill (maintenance.h); gone before the files
    std::shared_ptr<FillBuild> fillBuild;

    // a shared append outside a unit, from the row's append to the end of its first write
    // (pending_append.h), and the view of the index its images are copied from; gone before the
    // files
    std::unique_ptr<PendingAppend> pendingAppend;
    FileView indexView;
};

// Builds a tag's expressions against the table's fields; throws dbf::Error on a bad expression.
TagState makeTagState(const TagSpec &decl, const std::vector<FieldLayout> &fields, const Engine *engine,
                      const std::string &file);
CdxTagDef tagDef(const TagState &t);
// The TagState of a tag found in an index file, bound to it. A file written by another program
// does not say whether an 8-byte key is a number, a date or text: the key expression does, and
// the tag takes that type; nor how its maker sized a key of texts that vary in width: the tag's
// key length is taken. A tag whose keys the engine cannot make as they are stored is kept with
// whyNotKept set, never refused: the table still opens.
TagState tagStateOf(CdxTag &tag, const std::vector<FieldLayout> &fields, const Engine *engine, const std::string &file);
// Throws dbf::Error (ErrorKind::ForeignTag, naming the table and the tag) when the table's index
// has a tag the engine does not keep: called before anything of a write is done.
void refuseUnkeptTags(const WorkAreaState &s);

// A read step of a work area inside a ReadBatch: starts a new hold when none is held or the
// current one has run its course. Nothing outside a batch or on an exclusive open.
void batchStep(WorkAreaState &s);
// Lets the batch's read lock go (before a write, at the batch's end).
void releaseBatch(WorkAreaState &s);

// Tag entries of new rows on an exclusive open wait in memory and go into their tags sorted, all
// at once, before the index is next looked at or changed otherwise, and at commit and close.
// Sorted, consecutive entries land on the same few pages instead of one random descent each.
// holdKey keeps one (and applies them all past a memory bound); applyHeldKeys inserts them;
// dropHeldKeys forgets them (their rows were rolled back).
void holdKey(WorkAreaState &s, TagState &t, const std::string &key, uint32_t recno);
void applyHeldKeys(WorkAreaState &s);
void dropHeldKeys(WorkAreaState &s);

// Rows left in place, marked deleted, where an append was given up after another program appended
// behind it regardless of the append lock (first..last, read from the file): each keeps the entries
// its bytes call for in every tag (where the tag's FOR holds), as every deleted row does until a
// pack, under a write session of the index taken here. false, nothing written, when the index is
// not had within the lock wait: the rows then stay deleted without keys, hidden everywhere, until
// a reindex gives them theirs.
bool keyRowsLeft(WorkAreaState &s, uint32_t first, uint32_t last);

// A write of a table held exclusive failed outside a unit of work (a full disk): what the area
// held in memory to be written (the pending row, rows, tag entries and index pages, the header, a
// fill under way) is given up, and nothing more is written to its files, not even by its close.
// The files stay as the failure left them, which the next open mends: rows past the header's
// count are not the table's, and an index that may have had a page written is marked as being
// written and is rebuilt from the rows. Inside a unit the unit's give-up puts everything back.
void giveUpHeldWrites(WorkAreaState &s);

// Filling in a tag's order: the rows appended since the last commit, still in memory, are put in
// the order of s.fillOrder's keys (equal keys keep their order) before they are written.
void orderFillBlock(WorkAreaState &s);

} // namespace dbf
