#include "platform/dbf/journal/journal.h"

#include "platform/dbf/error.h"
#include "platform/dbf/journal/layout.h"
#include "platform/dbf/journal/records.h"
#include "platform/dbf/table/dbf_layout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

using namespace journal;

constexpr uint64_t kIndexWriteLock = 0x7FFFFFFEull; // the CDX write-session byte

// A file's name as the journal in folder records it: relative to that folder when inside it.
std::string nameIn(const std::string &folder, const std::string &path)
{
    return path.compare(0, folder.size() + 1, folder + "/") == 0 ? path.substr(folder.size() + 1) : path;
}

// What the rollback does with the end of a table. Only a table whose header the unit wrote (it
// appended rows) is cut back: rows other stations appended to a table the unit changed in place
// are theirs. And when another program appended after the unit's rows regardless of the append
// lock, its rows past `keepFrom` are never cut: the table keeps its count and its end, and the
// unit's rows (first..last) stay, marked deleted, as a recovery leaves a dead unit's rows then.
struct TableEnd {
    bool cut = false;
    bool othersAfter = false;
    uint64_t keepFrom = 0;
    uint32_t first = 0, last = 0;
    uint32_t headerLength = 0, recordLength = 0;
};

TableEnd tableEnd(const std::vector<Record> &records, const std::string &name, const OsFile &file)
{
    std::vector<const Record *> own;
    for (const Record &r : records)
        if (r.name == name && r.type != 'F')
            own.push_back(&r);
    const HeaderCounts counts = headerCounts(own);
    TableEnd a;
    a.cut = counts.written;
    if (!counts.written || !counts.before)
        return a;
    char h[table::kHeaderSize];
    file.readAt(0, h, sizeof h);
    const auto countNow = uint32_t(getLe(h + table::kHeaderCount, 4));
    const uint32_t unitCount = counts.unit.value_or(*counts.before);
    if (countNow <= unitCount)
        return a;
    a.cut = false;
    a.othersAfter = true;
    a.headerLength = uint32_t(getLe(h + table::kHeaderLength, 2));
    a.recordLength = uint32_t(getLe(h + table::kHeaderRecordLength, 2));
    a.keepFrom = a.headerLength + uint64_t(*counts.before) * a.recordLength;
    a.first = *counts.before + 1;
    a.last = unitCount;
    return a;
}

// The unit's own rollback, while it still keeps every other writer out of the files it changed:
// writes the images back (leaving bytes that already hold them) and cuts the files to their sizes
// before the unit. Each index is locked as a writer locks it while its pages go back, except
// those in `held`, whose caller holds them so, waited for. No other process wrote the files since
// the unit's first change, so the files become what they were then, byte for byte, change counter
// included: a process that cached pages under that counter holds them as they are again, and one
// that read the unit's pages saw a later counter and drops them. The one exception is a program
// that appends without the append lock: rows it appended after the unit's are never cut, and the
// unit's rows before them are left deleted (returned, for their keys).
std::vector<Journal::RowsLeft> apply(const std::vector<Record> &records, const std::string &folder,
                                     const std::set<std::string> &held)
{
    struct Target {
        std::unique_ptr<OsFile> file;
        char kind;
        uint64_t sizeBefore;
        TableEnd end;
        bool locked = false;
    };
    std::map<std::string, Target> targets;
    auto unlockAll = [&] {
        for (auto &[name, t] : targets)
            if (t.locked)
                t.file->unlockRange(kIndexWriteLock, 1);
    };
    std::vector<Journal::RowsLeft> left;
    try {
        for (const Record &r : records) {
            if (r.type != 'F' || targets.count(r.name))
                continue;
            std::string path = resolve(folder, r.name);
            if (::access(path.c_str(), F_OK) != 0)
                continue; // gone since: nothing to put back
            Target t{std::make_unique<OsFile>(path, OsFile::Mode::ReadWrite), r.kind, r.offset, {}};
            t.end.cut = r.kind != 'D';
            if (r.kind == 'D')
                t.end = tableEnd(records, r.name, *t.file);
            if (r.kind == 'X' && !held.count(path)) {
                t.locked = t.file->lockRange(kIndexWriteLock, 1, OsFile::Lock::Exclusive, 2000);
                for (int tries = 0; !t.locked && tries < 15; ++tries)
                    t.locked = t.file->lockRange(kIndexWriteLock, 1, OsFile::Lock::Exclusive, 2000);
                if (!t.locked) {
                    unlockAll();
                    throw Error(path, "índice em uso: o trabalho não pôde ser desfeito", ErrorKind::InUse);
                }
            }
            targets.emplace(r.name, std::move(t));
        }
        std::string now;
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            if (r->type != 'B')
                continue;
            auto t = targets.find(r->name);
            if (t == targets.end())
                continue;
            // Rows kept: the count is the other program's, and so is the end of the file.
            const TableEnd &a = t->second.end;
            if (a.othersAfter && (r->offset < a.headerLength || r->offset >= a.keepFrom))
                continue;
            // An image of a write that never happened (it failed, or the unit stopped before it)
            // is what the file holds: nothing to write, even where no write could go now.
            now.resize(r->data.size());
            now.resize(t->second.file->readSome(r->offset, now.data(), now.size()));
            if (now != r->data)
                t->second.file->writeAt(r->offset, r->data.data(), r->data.size());
        }
        for (auto &[name, t] : targets) {
            const TableEnd &a = t.end;
            if (a.othersAfter) {
                for (uint32_t n = a.first; n <= a.last; ++n)
                    t.file->writeAt(a.headerLength + uint64_t(n - 1) * a.recordLength, "*", 1);
                if (a.first <= a.last)
                    left.push_back(Journal::RowsLeft{name, a.first, a.last});
            } else if (a.cut && t.file->size() > t.sizeBefore) {
                t.file->truncate(t.sizeBefore);
            }
            t.file->sync();
        }
    } catch (...) {
        unlockAll();
        throw;
    }
    unlockAll();
    return left;
}


// The folder's identity on disk: the working folder may have changed since a journal was made
// beside "./", so its spelling alone does not tell where the journal lies.
std::pair<uint64_t, uint64_t> folderIdentity(const std::string &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return {0, 0};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}
} // namespace

Journal::~Journal()
{
    // Only cleans up: an emptied journal goes (its lock with it); one still holding work is closed,
    // its lock let go, and the next look at the folder (this process's or another's) rolls the work
    // back.
    if (file_.isOpen() && files_.empty())
        ::unlink(path_.c_str());
}

void Journal::open(const std::string &folder)
{
    std::random_device rd;
    char name[32];
    std::snprintf(name, sizeof name, "TVJ%08X.JNL", static_cast<unsigned>(rd()));
    // Made under another name and locked before it is given its own: no one ever finds a journal
    // whose writer has not locked it yet. A making that fails (a full disk) leaves nothing behind.
    const std::string making = folder + "/" + name + ".tmp";
    const std::string named = folder + "/" + name;
    try {
        file_ = OsFile(making, OsFile::Mode::CreateNew);
        if (!file_.lockRange(kJournalLock, 1, OsFile::Lock::Exclusive, 0))
            throw Error(making, "journal não bloqueado");
        writeHeader();
        if (writeRefused(true, making) || ::rename(making.c_str(), named.c_str()) != 0)
            throw Error(making, "não foi possível criar o journal", errorKindOfErrno(errno));
    } catch (...) {
        if (file_.isOpen())
            ::unlink(making.c_str());
        file_.close();
        end_ = 0;
        throw;
    }
    path_ = named;
    folder_ = folderIdentity(folder);
    static_cast<void>(flushFolder(folder)); // the name made durable where the folder allows it
}

void Journal::writeHeader()
{
    std::random_device rd;
    salt_ = (uint64_t(rd()) << 32 | rd()) | 1;
    std::string h(kMagic, sizeof kMagic);
    putLe(h, salt_, kSaltSize);
    file_.writeAt(0, h.data(), h.size());
    end_ = kHeaderSize;
}

void Journal::add(char type, const FileState &f, uint64_t offset, const char *data, uint32_t n)
{
    const std::string &name = f.name;
    if (type != 'A')
        ++kept_;
    size_t start = pending_.size();
    pending_.push_back(type);
    pending_.push_back(f.kind);
    putLe(pending_, name.size(), kNameLenSize);
    putLe(pending_, offset, kOffsetSize);
    putLe(pending_, n, kLengthSize);
    pending_ += name;
    if (n)
        pending_.append(data, n);
    putLe(pending_, checksum(pending_.data() + start, pending_.size() - start, salt_), kChecksumSize);
    // An image of bytes before the unit must be on disk before they change; what a write puts
    // ('A') goes out with it and becomes durable with the next flush or the unit's end.
    if (type != 'A')
        unsynced_ = true;
}

void Journal::beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now, const void *data)
{
    if (file_.isOpen() && end_ == 0) {
        // the emptied journal of an earlier unit: used again when it lies beside this unit's files
        const auto here = folderIdentity(folderOf(file.path()));
        if (here == folder_ && here.second != 0) {
            writeHeader();
        } else {
            remove();
        }
    }
    if (!file_.isOpen())
        open(folderOf(file.path()));
    auto it = files_.find(file.path());
    if (it == files_.end()) {
        FileState f;
        f.path = file.path();
        f.name = nameIn(folderOf(path_), f.path);
        f.kind = file.guardKind();
        f.sizeBefore = file.size();
        f.order = files_.size();
        it = files_.emplace(f.path, std::move(f)).first;
        add('F', it->second, it->second.sizeBefore, nullptr, 0);
    }
    FileState &f = it->second;
    const uint64_t end = std::min(offset + n, f.sizeBefore);
    std::string bytes;
    for (uint64_t a = offset; a < end;) {
        auto next = f.saved.upper_bound(a);
        if (next != f.saved.begin() && std::prev(next)->second > a) {
            a = std::prev(next)->second;
            continue;
        }
        uint64_t b = next == f.saved.end() ? end : std::min(end, next->first);
        bytes.resize(b - a);
        file.readAt(a, bytes.data(), bytes.size());
        add('B', f, a, bytes.data(), uint32_t(bytes.size()));
        f.saved[a] = b;
        a = b;
    }
    // Rows only: index pages are never put back by a recovery, which mends them key by key.
    if (data && f.kind == 'D' && n > 0)
        add('A', f, offset, static_cast<const char *>(data), uint32_t(n));
    if (now)
        flush();
}

void Journal::flush()
{
    if (pending_.empty())
        return;
    file_.writeAt(end_, pending_.data(), pending_.size());
    end_ += pending_.size();
    pending_.clear();
    if (unsynced_)
        file_.sync();
    unsynced_ = false;
}

std::vector<std::string> Journal::files() const
{
    std::vector<const FileState *> v;
    for (auto &[p, f] : files_)
        v.push_back(&f);
    std::sort(v.begin(), v.end(), [](auto *a, auto *b) { return a->order < b->order; });
    std::vector<std::string> out;
    for (auto *f : v)
        out.push_back(f->path);
    return out;
}

void Journal::complete()
{
    if (!file_.isOpen())
        return;
    for (auto &[path, f] : files_)
        OsFile(path, OsFile::Mode::ReadWrite).sync();
    // Emptied by wiping its header, in place: the next unit writes over the same blocks, and
    // flushing those to disk costs no change of the file's size.
    const char none[kHeaderSize] = {};
    file_.writeAt(0, none, sizeof none);
    end_ = 0;
    files_.clear();
    pending_.clear();
    unsynced_ = false;
}

std::vector<Journal::RowsLeft> Journal::rollback(const std::set<std::string> &heldIndexes)
{
    if (!file_.isOpen())
        return {};
    // Records not yet in the file announce writes that never began.
    pending_.clear();
    std::vector<RowsLeft> left;
    try {
        const std::string folder = folderOf(path_);
        std::set<std::string> held;
        for (const std::string &path : heldIndexes)
            held.insert(resolve(folder, nameIn(folder, path)));
        left = apply(parse(readAll(file_)), folder, held);
        // Named as the unit's files are, not as the records name them.
        for (RowsLeft &rows : left) {
            const auto f = std::find_if(files_.begin(), files_.end(),
                                        [&](const auto &file) { return file.second.name == rows.table; });
            if (f != files_.end())
                rows.table = f->first;
        }
    } catch (...) {
        // Left on disk, its lock let go: the next look at the folder rolls the work back.
        file_.close();
        files_.clear();
        throw;
    }
    remove();
    return left;
}

void Journal::remove()
{
    file_.truncate(0);
    ::unlink(path_.c_str());
    file_.close();
    files_.clear();
    pending_.clear();
    unsynced_ = false;
}

} // namespace dbf
