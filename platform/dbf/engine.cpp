#include "platform/dbf/engine.h"

#include "platform/dbf/error.h"
#include "platform/dbf/table/maintenance.h"
#include "platform/dbf/table/workarea_state.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<FieldLayout> layoutOf(const std::vector<FieldSpec> &fields) {
    std::vector<FieldLayout> out;
    int offset = 1;
    for (const FieldSpec &f : fields) {
        out.push_back(FieldLayout{f, offset});
        offset += f.width;
    }
    return out;
}

} // namespace

std::string findFileAnyCase(const std::string &name) {
    if (exists(name)) return name;
    size_t slash = name.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : name.substr(0, slash);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    DIR *d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent *e = ::readdir(d)) {
        if (sameNoCase(e->d_name, base)) {
            found = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::string indexPathFor(const std::string &dbfPath) {
    size_t slash = dbfPath.find_last_of('/');
    size_t dot = dbfPath.find_last_of('.');
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dbfPath.substr(0, dot) : dbfPath;
    std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dbfPath.substr(dot + 1) : "";
    bool lower = !ext.empty() && std::islower(static_cast<unsigned char>(ext[0]));
    return base + (lower ? ".cdx" : ".CDX");
}

Engine::Engine() = default;

Engine::~Engine() {
    try {
        closeAll();
    } catch (...) {
        // files are closed by their destructors; nothing more can be reported here
    }
}

bool Engine::create(const std::string &dbfPath, const std::vector<FieldSpec> &fields, const std::vector<TagSpec> &tags) {
    if (exists(findFileAnyCase(dbfPath))) return false;   // in any letter case
    std::vector<FieldLayout> layout = layoutOf(fields);
    std::vector<CdxTagDef> defs;
    for (const TagSpec &t : tags) defs.push_back(tagDef(makeTagState(t, layout, this, dbfPath)));
    DbfFile::create(dbfPath, fields);
    if (!defs.empty()) {
        std::string cdxPath = findFileAnyCase(indexPathFor(dbfPath));
        ::unlink(cdxPath.c_str());   // an index left without its table
        CdxFile::create(cdxPath, defs);
        DbfFile(dbfPath, false).setStructuralIndex(true);
    }
    return true;
}

void Engine::createIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags) {
    auto s = std::make_unique<WorkAreaState>();
    s->path = findFileAnyCase(dbfPath);
    s->dbf = std::make_unique<DbfFile>(s->path, false);
    if (!s->dbf->file().lockRange(DbfFile::kOpenLock, 1, OsFile::Lock::Exclusive, lockTimeoutMs_))
        throw Error(s->path, "tabela em uso por outro usuário", ErrorKind::InUse);
    s->dbf->readHeader();
    s->exclusive = true;
    std::vector<CdxTagDef> defs;
    for (const TagSpec &t : tags) {
        s->tags.push_back(makeTagState(t, s->dbf->fields(), this, s->path));
        defs.push_back(tagDef(s->tags.back()));
    }
    std::string cdxPath = findFileAnyCase(indexPathFor(s->path));
    ::unlink(cdxPath.c_str());
    s->dbf->setStructuralIndex(!defs.empty());
    if (defs.empty()) return;
    s->cdx = CdxFile::create(cdxPath, defs);
    for (size_t i = 0; i < s->tags.size(); ++i) s->tags[i].tag = &s->cdx->tag(static_cast<int>(i));
    rebuildTags(*s);
}

bool Engine::open(const std::string &dbfPath, const std::string &alias, OpenMode mode) {
    if (isOpen(alias)) throw Error(dbfPath, "apelido já aberto: " + alias);
    auto s = std::make_unique<WorkAreaState>();
    s->alias = alias;
    for (char &c : s->alias) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s->path = findFileAnyCase(dbfPath);
    s->exclusive = mode == OpenMode::Exclusive;
    s->lockTimeoutMs = lockTimeoutMs_;
    if (exists(s->path) && ::access(s->path.c_str(), R_OK | W_OK) != 0) {
        // access refused counts as a sharing failure, not as a damaged table
        reportNetworkError(s->path);
        return false;
    }
    s->dbf = std::make_unique<DbfFile>(s->path, false);
    if (!s->dbf->file().lockRange(DbfFile::kOpenLock, 1, s->exclusive ? OsFile::Lock::Exclusive : OsFile::Lock::Shared,
                                  lockTimeoutMs_)) {
        reportNetworkError(s->path);
        return false;
    }
    s->dbf->readHeader();
    std::string cdxPath = findFileAnyCase(indexPathFor(s->path));
    if (exists(cdxPath)) {
        s->cdx = CdxFile::open(cdxPath);
        for (int i = 0; i < s->cdx->tagCount(); ++i) {
            const CdxTagDef &d = s->cdx->tag(i).def();
            TagState t = makeTagState(TagSpec{d.name, d.keyExpr, d.forExpr, d.descending}, s->dbf->fields(), this, s->path);
            // A file written by another program does not say whether an 8-byte key is a number,
            // a date or text: the key expression does.
            if (t.type != d.type && t.keyLength == d.keyLength && d.keyLength == 8)
                s->cdx->tag(i).setKeyType(t.type);
            else if (t.type != d.type || t.keyLength != d.keyLength)
                throw Error(cdxPath, "tag " + d.name + " não confere com a tabela", ErrorKind::Damaged);
            t.tag = &s->cdx->tag(i);
            s->tags.push_back(std::move(t));
        }
        if (s->exclusive) {
            if (!s->cdx->beginWrite()) throw Error(cdxPath, "índice em uso por outro usuário", ErrorKind::InUse);
            s->holdingIndex = true;
        }
    }
    s->rec.assign(s->dbf->recordLength(), ' ');
    s->orig = s->rec;
    WorkArea *area = new WorkArea(*this, std::move(s));
    areas_.push_back(std::unique_ptr<WorkArea>(area));
    current_ = area;
    area->goTop();
    return true;
}

bool Engine::isOpen(std::string_view alias) const {
    return std::any_of(areas_.begin(), areas_.end(), [&](const auto &a) { return sameNoCase(a->alias(), alias); });
}

WorkArea *Engine::area(std::string_view alias) {
    for (auto &a : areas_)
        if (sameNoCase(a->alias(), alias)) return a.get();
    return nullptr;
}

bool Engine::select(std::string_view alias) {
    WorkArea *a = area(alias);
    if (!a) return false;
    current_ = a;
    return true;
}

WorkArea *Engine::current() { return current_; }

void Engine::close(std::string_view alias) {
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if (!sameNoCase((*it)->alias(), alias)) continue;
        std::unique_ptr<WorkArea> a = std::move(*it);
        areas_.erase(it);
        if (current_ == a.get()) current_ = nullptr;
        a->close();
        return;
    }
}

void Engine::closeAll() {
    while (!areas_.empty()) close(std::string(areas_.back()->alias()));
}

void Engine::commitAll() {
    for (auto &a : areas_) a->commit();
}

void Engine::reindex(std::string_view alias) {
    WorkArea *a = area(alias);
    if (!a) throw Error(std::string(alias), "apelido não aberto");
    a->reindex();
}

void Engine::registerFunction(std::string name, KeyFunction fn) {
    for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    functions_[std::move(name)] = std::move(fn);
}

const KeyFunction *Engine::function(std::string_view name) const {
    std::string up(name);
    for (char &c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = functions_.find(up);
    return it == functions_.end() ? nullptr : &it->second;
}

void Engine::setNetworkErrorHook(std::function<void(const std::string &)> hook) { networkErrorHook_ = std::move(hook); }

void Engine::reportNetworkError(const std::string &file) {
    if (networkErrorHook_) networkErrorHook_(file);
}

} // namespace dbf
