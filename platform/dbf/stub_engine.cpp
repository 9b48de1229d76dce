// Temporary bodies so that callers link while the engine is being written.
#include "platform/dbf/engine.h"

#include <stdexcept>

namespace dbf {

struct WorkAreaState {
    std::string alias, path;
    FieldSpec none;
};

namespace {
[[noreturn]] void notYet() { throw std::runtime_error("table engine not built yet"); }
}

WorkArea::WorkArea(Engine &, std::unique_ptr<WorkAreaState> s) : s_(std::move(s)) {}
WorkArea::~WorkArea() = default;
const std::string &WorkArea::alias() const { return s_->alias; }
const std::string &WorkArea::path() const { return s_->path; }
bool WorkArea::exclusive() const { return false; }
int WorkArea::fieldCount() const { return 0; }
const FieldSpec &WorkArea::field(int) const { return s_->none; }
int WorkArea::fieldIndex(std::string_view) const { return -1; }
void WorkArea::setOrder(int) {}
int WorkArea::order() const { return 0; }
int WorkArea::tagCount() const { return 0; }
TagSpec WorkArea::tag(int) const { return {}; }
int WorkArea::tagNumber(std::string_view) const { return 0; }
void WorkArea::goTop() {}
void WorkArea::goBottom() {}
void WorkArea::skip(long) {}
void WorkArea::goTo(uint32_t) {}
uint32_t WorkArea::recNo() const { return 1; }
uint32_t WorkArea::recCount() const { return 0; }
bool WorkArea::eof() const { return true; }
bool WorkArea::bof() const { return true; }
bool WorkArea::found() const { return false; }
bool WorkArea::deleted() const { return false; }
bool WorkArea::seek(std::string_view, bool) { return false; }
bool WorkArea::seek(double, bool) { return false; }
void WorkArea::setScope(std::optional<std::string>, std::optional<std::string>) {}
void WorkArea::clearScope() {}
bool WorkArea::wildSeek(std::string_view, bool) { return false; }
uint64_t WorkArea::keyPosition() { return 0; }
uint64_t WorkArea::keyCount() { return 0; }
std::string WorkArea::getString(std::string_view) const { return {}; }
std::string WorkArea::getString(int) const { return {}; }
double WorkArea::getNumber(std::string_view) const { return 0; }
double WorkArea::getNumber(int) const { return 0; }
std::string WorkArea::getDate(std::string_view) const { return std::string(8, ' '); }
std::string WorkArea::getDate(int) const { return std::string(8, ' '); }
void WorkArea::setString(std::string_view, std::string_view) {}
void WorkArea::setNumber(std::string_view, double) {}
void WorkArea::setDate(std::string_view, std::string_view) {}
bool WorkArea::append() { return false; }
bool WorkArea::lock() { return false; }
void WorkArea::unlock() {}
void WorkArea::commit() {}
void WorkArea::deleteRecord() {}
void WorkArea::recall() {}
void WorkArea::pack() {}
void WorkArea::zap() {}
void WorkArea::reindex() {}

Engine::Engine() = default;
Engine::~Engine() = default;
bool Engine::create(const std::string &, const std::vector<FieldSpec> &, const std::vector<TagSpec> &) { notYet(); }
void Engine::createIndex(const std::string &, const std::vector<TagSpec> &) { notYet(); }
bool Engine::open(const std::string &, const std::string &, OpenMode) { notYet(); }
bool Engine::isOpen(std::string_view) const { return false; }
WorkArea *Engine::area(std::string_view) { return nullptr; }
bool Engine::select(std::string_view) { return false; }
WorkArea *Engine::current() { return current_; }
void Engine::close(std::string_view) {}
void Engine::closeAll() {}
void Engine::commitAll() {}
void Engine::reindex(std::string_view) {}
void Engine::registerFunction(std::string name, KeyFunction fn) { functions_[std::move(name)] = std::move(fn); }
const KeyFunction *Engine::function(std::string_view) const { return nullptr; }
void Engine::setNetworkErrorHook(std::function<void(const std::string &)> h) { networkErrorHook_ = std::move(h); }
void Engine::reportNetworkError(const std::string &file) { if (networkErrorHook_) networkErrorHook_(file); }
std::string findFileAnyCase(const std::string &name) { return name; }

} // namespace dbf
