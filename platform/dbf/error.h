// dbf::Error: a damaged or unreadable table/index file, or an I/O failure. The message always names
// the file. Lock refusals are results (bool), never this exception. Its kind lets a caller tell the
// user what happened in the caller's own words; the message stays the technical detail.
#pragma once

#include <stdexcept>
#include <string>

namespace dbf {

enum class ErrorKind {
    Other,        // a misuse of the engine (unknown field, wrong type, no order ...)
    NotFound,     // the file does not exist
    AccessDenied, // the system refused access to the file
    Damaged,      // the file's contents are not a valid table or index
    ReadWrite,    // the system failed a read, a write or a sync
    DiskFull,     // no room left on the device
    InUse,        // another holder has the file
    Replaced,     // another file was put in its place (or it was removed) while it was open
    ForeignTag,   // a write refused: the table's index has a tag another program made that this
                  // engine cannot keep up to date (Error::tag() names it)
};

// The kind of a failed system call, from its errno.
ErrorKind errorKindOfErrno(int error);

class Error : public std::runtime_error {
  public:
    Error(const std::string &file, const std::string &what, ErrorKind kind = ErrorKind::Other)
        : std::runtime_error(file + ": " + what), file_(file), kind_(kind)
    {
    }
    const std::string &file() const { return file_; }
    ErrorKind kind() const { return kind_; }
    // The table the failing work was writing, when the file is not the table itself (its index,
    // the journal or a temporary file that served the write): what the user was saving, the index
    // itself for an index being built. Set once, by the first layer that knows it.
    const std::string &table() const { return table_.empty() ? file_ : table_; }
    void setTable(const std::string &table)
    {
        if (table_.empty())
            table_ = table;
    }
    // The tag the error is about (ForeignTag), empty otherwise.
    const std::string &tag() const { return tag_; }
    void setTag(const std::string &tag) { tag_ = tag; }

  private:
    std::string file_;
    std::string table_;
    std::string tag_;
    ErrorKind kind_;
};

} // namespace dbf
