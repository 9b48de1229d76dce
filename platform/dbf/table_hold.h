// A table file held against every other open, without opening it as a work area: the table's
// exclusive open lock (its lock byte and, where the file system keeps the two apart, the flock()
// other xBase runtimes take), held from Engine::hold until the TableHold ends. Nothing of the file
// is read, so a damaged table can be held too. While it lasts, every open of the file by another
// process (ours or another runtime's) and by another Engine is refused; the Engine that holds it
// opens it and builds its index as usual, without the open lock those would take, so its work
// areas on the file must close before the hold ends. The hold follows the file, not its name: a
// held file renamed elsewhere stays held, and a file renamed over a held one is not held.
// It must end before its Engine.
#pragma once

#include "platform/dbf/file_io.h"

#include <memory>
#include <string>

namespace dbf {

class DbfFile;
class Engine;

class TableHold {
  public:
    ~TableHold();
    TableHold(const TableHold &) = delete;
    TableHold &operator=(const TableHold &) = delete;

    const std::string &path() const;
    OsFile::Identity identity() const;

  private:
    friend class Engine;
    TableHold(Engine &engine, std::unique_ptr<DbfFile> file);
    Engine &engine_;
    std::unique_ptr<DbfFile> file_;
};

} // namespace dbf
