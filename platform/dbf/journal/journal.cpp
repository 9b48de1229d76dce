#include "platform/dbf/journal/journal.h"

#include "platform/dbf/cdx/layout.h"
#include "platform/dbf/error.h"
#include "platform/dbf/journal/layout.h"
#include "platform/dbf/table/dbf_layout.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <random>
#include <unistd.h>

namespace dbf {

namespace {

using namespace journal;

constexpr uint64_t kJournalLock = 0x7FFFFFFFull;
constexpr uint64_t kIndexWriteLock = 0x7FFFFFFEull;       // the CDX write-session byte
constexpr uint64_t kCounterEnd = cdx::kHeaderCounter + 4; // an index this long has a change counter

uint32_t checksum(const char *p, size_t n, uint64_t salt)
{
    uint32_t h = 2166136261u;
    for (int i = 0; i < 8 && salt; ++i)
        h = (h ^ static_cast<unsigned char>(salt >> (8 * i))) * 16777619u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h;
}

void putLe(std::string &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t getLe(const char *p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes; i-- > 0;)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

std::string folderOf(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string &folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

struct Record {
    char type = 0; // 'F': a file and its size before the unit; 'B': bytes before the unit
    char kind = 0; // 'D' table, 'X' index
    std::string name;
    uint64_t offset = 0;
    std::string data;
};

// Every whole record with a good checksum, up to the first that is not (a record being written
// when its writer died: the change it announces never began).
std::vector<Record> parse(const std::string &bytes)
{
    std::vector<Record> out;
    if (bytes.size() < sizeof kMagic)
        return out;
    size_t at = 0;
    uint64_t salt = 0;
    if (std::memcmp(bytes.data(), kMagic01, sizeof kMagic01) == 0) {
        at = sizeof kMagic01;
    } else if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0) {
        salt = getLe(bytes.data() + kHeaderSalt, kSaltSize);
        at = kHeaderSize;
    } else {
        return out; // an emptied journal
    }
    while (at + kRecordHead <= bytes.size()) {
        const char *p = bytes.data() + at;
        size_t nameLen = getLe(p + kRecordNameLen, kNameLenSize);
        uint64_t len = getLe(p + kRecordLength, kLengthSize);
        size_t whole = kRecordHead + nameLen + len + kChecksumSize;
        if (at + whole > bytes.size())
            break;
        if (uint32_t(getLe(p + whole - kChecksumSize, kChecksumSize)) != checksum(p, whole - kChecksumSize, salt))
            break;
        Record r;
        r.type = p[kRecordType];
        r.kind = p[kRecordKind];
        r.offset = getLe(p + kRecordOffset, kOffsetSize);
        r.name.assign(p + kRecordHead, nameLen);
        r.data.assign(p + kRecordHead + nameLen, len);
        if (r.type != 'F' && r.type != 'B')
            break;
        out.push_back(std::move(r));
        at += whole;
    }
    return out;
}

std::string resolve(const std::string &folder, const std::string &name)
{
    return !name.empty() && name[0] == '/' ? name : folder + "/" + name;
}

// A file's name as the journal in folder records it: relative to that folder when inside it.
std::string nameIn(const std::string &folder, const std::string &path)
{
    return path.compare(0, folder.size() + 1, folder + "/") == 0 ? path.substr(folder.size() + 1) : path;
}

// Whose journal is being applied: a dead process's (recovery) or this process's own unit, given up
// while it still keeps every other writer out of the files it changed.
enum class Applier { Recovery, Owner };

// Whether the unit wrote the table's header (its row count, its mark of a block of rows): only a
// unit that appended rows does, and only such a table is cut back (rows that other stations
// appended to a table the unit changed in place are theirs).
bool headerWritten(const std::vector<Record> &records, const std::string &name)
{
    for (const Record &r : records)
        if (r.type == 'B' && r.name == name && r.offset < table::kHeaderSize)
            return true;
    return false;
}

// Writes the images back (leaving bytes that already hold them) and cuts the files to their sizes
// before the unit. Each index is locked as a writer locks it while its pages go back, except
// those in `held`, whose caller holds them so.
// Recovery: an index busy for 2 s makes the whole journal wait for a later look (false, nothing
// written); every index gets a change counter it never had, so that every process drops the
// pages it cached (another writer may have come after the dead one).
// Owner: every index is waited for; no other process wrote the files since the unit's first
// change, so the files become what they were then, byte for byte, change counter included: a
// process that cached pages under that counter holds them as they are again, and one that read
// the unit's pages saw a later counter and drops them.
bool apply(const std::vector<Record> &records, const std::string &folder, Applier applier,
           const std::set<std::string> &held, std::vector<std::string> &files)
{
    struct Target {
        std::unique_ptr<OsFile> file;
        char kind;
        uint64_t sizeBefore;
        bool cut = true;
        bool locked = false;
        uint32_t counterBefore = 0;
    };
    std::map<std::string, Target> targets;
    auto unlockAll = [&] {
        for (auto &[name, t] : targets)
            if (t.locked)
                t.file->unlockRange(kIndexWriteLock, 1);
    };
    try {
        for (const Record &r : records) {
            if (r.type != 'F' || targets.count(r.name))
                continue;
            std::string path = resolve(folder, r.name);
            if (::access(path.c_str(), F_OK) != 0)
                continue; // gone since: nothing to put back
            Target t{std::make_unique<OsFile>(path, OsFile::Mode::ReadWrite), r.kind, r.offset};
            t.cut = r.kind != 'D' || headerWritten(records, r.name);
            if (r.kind == 'X' && !held.count(path)) {
                const bool recovering = applier == Applier::Recovery;
                t.locked = t.file->lockRange(kIndexWriteLock, 1, OsFile::Lock::Exclusive, 2000);
                for (int tries = 0; !t.locked && !recovering && tries < 15; ++tries)
                    t.locked = t.file->lockRange(kIndexWriteLock, 1, OsFile::Lock::Exclusive, 2000);
                if (!t.locked) {
                    unlockAll();
                    if (recovering)
                        return false;
                    throw Error(path, "índice em uso: o trabalho não pôde ser desfeito", ErrorKind::InUse);
                }
            }
            if (r.kind == 'X' && t.file->size() >= kCounterEnd) {
                unsigned char c[4];
                t.file->readAt(cdx::kHeaderCounter, c, 4);
                t.counterBefore = uint32_t(getLe(reinterpret_cast<char *>(c), 4));
            }
            files.push_back(path);
            targets.emplace(r.name, std::move(t));
        }
        std::string now;
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            if (r->type != 'B')
                continue;
            auto t = targets.find(r->name);
            if (t == targets.end())
                continue;
            // An image of a write that never happened (it failed, or the unit stopped before it)
            // is what the file holds: nothing to write, even where no write could go now.
            now.resize(r->data.size());
            now.resize(t->second.file->readSome(r->offset, now.data(), now.size()));
            if (now != r->data)
                t->second.file->writeAt(r->offset, r->data.data(), r->data.size());
        }
        for (auto &[name, t] : targets) {
            if (t.cut && t.file->size() > t.sizeBefore)
                t.file->truncate(t.sizeBefore);
            if (applier == Applier::Recovery && t.kind == 'X' && t.sizeBefore >= kCounterEnd) {
                unsigned char c[4];
                t.file->readAt(cdx::kHeaderCounter, c, 4);
                uint32_t restored = uint32_t(getLe(reinterpret_cast<char *>(c), 4));
                std::string v;
                putLe(v, std::max(restored, t.counterBefore) + 1, 4);
                t.file->writeAt(cdx::kHeaderCounter, v.data(), 4);
            }
            t.file->sync();
        }
    } catch (...) {
        unlockAll();
        throw;
    }
    unlockAll();
    return true;
}

std::string readAll(OsFile &f)
{
    std::string bytes(f.size(), '\0');
    size_t got = f.readSome(0, bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

bool isJournalName(const char *name)
{
    size_t n = std::strlen(name);
    if (n < 5)
        return false;
    const char *ext = name + n - 4;
    return text::equalsIgnoringCase(std::string_view(ext, 4), ".jnl");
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
        if (writeRefused(true) || ::rename(making.c_str(), named.c_str()) != 0)
            throw Error(making, "não foi possível criar o journal", errorKindOfErrno(errno));
    } catch (...) {
        if (file_.isOpen())
            ::unlink(making.c_str());
        file_.close();
        end_ = 0;
        throw;
    }
    path_ = named;
    syncFolder(folder);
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
    const std::string name = nameIn(folderOf(path_), f.path);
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
}

void Journal::beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now)
{
    if (file_.isOpen() && end_ == 0) {
        // the emptied journal of an earlier unit: used again when it lies beside this unit's files
        if (folderOf(path_) == folderOf(file.path())) {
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
    file_.sync();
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
}

void Journal::rollback(const std::set<std::string> &heldIndexes)
{
    if (!file_.isOpen())
        return;
    // Records not yet in the file announce writes that never began.
    pending_.clear();
    try {
        const std::string folder = folderOf(path_);
        std::set<std::string> held;
        for (const std::string &path : heldIndexes)
            held.insert(resolve(folder, nameIn(folder, path)));
        std::vector<std::string> files;
        apply(parse(readAll(file_)), folder, Applier::Owner, held, files);
    } catch (...) {
        // Left on disk, its lock let go: the next look at the folder rolls the work back.
        file_.close();
        files_.clear();
        throw;
    }
    remove();
}

void Journal::remove()
{
    file_.truncate(0);
    ::unlink(path_.c_str());
    file_.close();
    files_.clear();
    pending_.clear();
}

std::vector<std::vector<std::string>> Journal::recover(const std::string &folder, const std::set<std::string> &own,
                                                       bool &liveSeen)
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
            std::string bytes = readAll(f);
            if (!bytes.empty() && !apply(parse(bytes), folder, Applier::Recovery, {}, files)) {
                liveSeen = true; // an index is busy: later
                continue;
            }
            f.truncate(0); // whoever opened it meanwhile finds it empty
            ::unlink(path.c_str());
            if (files.empty())
                continue; // finished by another process, or nothing written yet
            files.insert(files.begin(), path);
            out.push_back(std::move(files));
        } catch (const Error &) {
            // unreadable now (removed meanwhile, or no right to it): left to the next look
        }
    }
    return out;
}

} // namespace dbf
