// The process's set of work areas by alias, the current work area, the functions that key
// expressions may call, and the network-error hook. One Engine per program (or per test).
// create/open errors of the file (damaged, missing, unreadable) throw dbf::Error; an open refused
// because another holder has the table (or the file's access is refused) returns false after
// calling the network-error hook.
#pragma once

#include "platform/dbf/field.h"
#include "platform/dbf/workarea.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// A function callable from key and FOR expressions: writes f(in) into out (out is reused).
using KeyFunction = std::function<void(std::string_view in, std::string &out)>;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Creates the DBF (and the CDX when tags is not empty); false when the DBF already exists.
    bool create(const std::string &dbfPath, const std::vector<FieldSpec> &fields,
                const std::vector<TagSpec> &tags = {});
    // Creates (or replaces) the CDX of an existing table with these tags built over its rows.
    void createIndex(const std::string &dbfPath, const std::vector<TagSpec> &tags);

    // Opens dbfPath (found in any letter case of its file name) and its CDX under alias, which
    // becomes current. Throws when the alias is already open.
    bool open(const std::string &dbfPath, const std::string &alias, OpenMode mode);
    bool isOpen(std::string_view alias) const;     // any letter case
    WorkArea *area(std::string_view alias);        // nullptr when not open
    bool select(std::string_view alias);           // makes it current; false when not open
    WorkArea *current();                           // nullptr when none
    void close(std::string_view alias);
    void closeAll();
    void commitAll();
    void reindex(std::string_view alias);          // rebuilds every tag (exclusive)

    // Functions are looked up when a table's tags are read: register them before opening.
    void registerFunction(std::string name, KeyFunction fn);
    const KeyFunction *function(std::string_view name) const;   // nullptr when unknown
    void setNetworkErrorHook(std::function<void(const std::string &file)> hook);
    // How long opens, record locks and the append lock are retried before they fail (ms).
    void setLockTimeout(int ms) { lockTimeoutMs_ = ms; }
    int lockTimeout() const { return lockTimeoutMs_; }
    void reportNetworkError(const std::string &file);

  private:
    std::vector<std::unique_ptr<WorkArea>> areas_;
    WorkArea *current_ = nullptr;
    std::map<std::string, KeyFunction, std::less<>> functions_;
    std::function<void(const std::string &)> networkErrorHook_;
    int lockTimeoutMs_ = 2000;
};

// The CDX file name that goes with a DBF file name (same base name, extension in the same case).
std::string indexPathFor(const std::string &dbfPath);

// The path of an existing file whose name matches name's file name in any letter case, in name's
// folder; name itself when it exists or nothing matches.
std::string findFileAnyCase(const std::string &name);

} // namespace dbf
