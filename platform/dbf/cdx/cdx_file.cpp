// Placeholder bodies so that the table engine links while the index layer is filled in.
#include "platform/dbf/cdx/cdx_file.h"

#include "platform/dbf/error.h"

namespace dbf {
namespace cdx {
class Store {};
class Tree {};
}  // namespace cdx

std::string numericKey(double) { return std::string(8, '\0'); }
std::string dateKey(long) { return std::string(8, '\0'); }
double numberFromKey(std::string_view) { return 0; }

bool CdxTag::Cursor::next() { return false; }
bool CdxTag::Cursor::prev() { return false; }
CdxTag::CdxTag(cdx::Store &, CdxTagDef def, uint32_t) : def_(std::move(def)) {}
CdxTag::~CdxTag() = default;
void CdxTag::insert(std::string_view, uint32_t) {}
bool CdxTag::remove(std::string_view, uint32_t) { return false; }
void CdxTag::rebuild(std::vector<std::pair<std::string, uint32_t>>) {}
void CdxTag::rebuildFlat(std::string_view, const std::vector<uint32_t> &) {}
CdxTag::Cursor CdxTag::first() { return {}; }
CdxTag::Cursor CdxTag::last() { return {}; }
CdxTag::Cursor CdxTag::seek(std::string_view) { return {}; }
CdxTag::Cursor CdxTag::find(std::string_view, uint32_t) { return {}; }
uint64_t CdxTag::count() { return 0; }

CdxFile::CdxFile() = default;
CdxFile::~CdxFile() = default;
std::unique_ptr<CdxFile> CdxFile::create(const std::string &, const std::vector<CdxTagDef> &tags) {
    std::unique_ptr<CdxFile> f(new CdxFile());
    f->store_ = std::make_unique<cdx::Store>();
    for (auto &t : tags) f->tags_.push_back(std::make_unique<CdxTag>(*f->store_, t, 0));
    return f;
}
std::unique_ptr<CdxFile> CdxFile::open(const std::string &path, bool) {
    throw Error(path, "index files cannot be opened yet");
}
const std::string &CdxFile::path() const {
    static const std::string none;
    return none;
}
int CdxFile::tagIndex(std::string_view) const { return -1; }
bool CdxFile::beginWrite() { return true; }
void CdxFile::endWrite() {}
bool CdxFile::beginRead() { return true; }
void CdxFile::endRead() {}
void CdxFile::flush() {}
void CdxFile::loadTags() {}

}  // namespace dbf
