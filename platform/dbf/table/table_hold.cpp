#include "platform/dbf/table_hold.h"

#include "platform/dbf/engine.h"
#include "platform/dbf/table/dbf_file.h"

namespace dbf {

TableHold::TableHold(Engine &engine, std::unique_ptr<DbfFile> file) : engine_(engine), file_(std::move(file)) {}

// Closing the file lets its locks go.
TableHold::~TableHold() { engine_.forgetHold(this); }

const std::string &TableHold::path() const { return file_->path(); }

OsFile::Identity TableHold::identity() const { return file_->identity(); }

} // namespace dbf
