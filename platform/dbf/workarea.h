// One open table under an alias: the DBF file, its compound index, the current row, the current
// order (0 = record order, n = n-th tag) and scope. Deleted rows are invisible to navigation,
// seeks and counts. Field values are CP1252 bytes; numbers are rounded to the field's decimals.
// Errors of the file (damage, I/O, a number too wide for its field, an unknown field) throw
// dbf::Error; locks are results. A work area belongs to one thread.
#pragma once

#include "platform/dbf/field.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

class Engine;
struct FieldLayout;
struct WorkAreaState;

class WorkArea {
  public:
    ~WorkArea();
    WorkArea(const WorkArea &) = delete;
    WorkArea &operator=(const WorkArea &) = delete;

    const std::string &alias() const;
    const std::string &path() const; // the DBF file as opened
    bool exclusive() const;

    // structure
    int fieldCount() const;
    const FieldSpec &field(int i) const;
    int fieldIndex(std::string_view name) const; // -1 when absent; any letter case

    // order: 0 = record order, 1..tagCount() = tags in creation order
    void setOrder(int tagNumber);
    int order() const;
    int tagCount() const;
    TagSpec tag(int tagNumber) const;           // 1-based
    int tagNumber(std::string_view name) const; // 0 when absent

    // navigation (deleted rows hidden everywhere)
    void goTop();
    void goBottom();
    void skip(long n = 1);
    void goTo(uint32_t recno); // any physical row, deleted or not; beyond the end = EOF
    uint32_t recNo() const;    // at EOF: recCount()+1
    uint32_t recCount() const; // physical rows (re-read in shared mode)
    bool eof() const;
    bool bof() const;
    bool found() const;
    bool deleted() const;

    // seek on the current tag. A character key shorter than the tag's key finds the first key
    // beginning with it; a date tag takes "yyyymmdd"; a numeric tag takes a number (or its text).
    bool seek(std::string_view key, bool soft = false);
    bool seek(double number, bool soft = false);

    // scope on the current tag: both limits included, in index order; std::nullopt = open end.
    // Kept per tag; clearScope() clears the current tag's scope.
    void setScope(std::optional<std::string> top, std::optional<std::string> bottom);
    void clearScope();

    // "*" matches any run, "?" one byte; matched against the whole key (trailing blanks of the key
    // ignored). From the top of the order/scope, or from the row after the current one.
    bool wildSeek(std::string_view pattern, bool fromCurrent = false);

    uint64_t keyPosition(); // 1-based within order and scope; 0 at EOF
    uint64_t keyCount();    // within order and scope

    // fields (at EOF: blanks, 0, empty date)
    std::string getString(std::string_view field) const; // raw bytes, padded to width
    std::string getString(int fieldIndex) const;
    double getNumber(std::string_view field) const;
    double getNumber(int fieldIndex) const;
    std::string getDate(std::string_view field) const; // "yyyymmdd" or 8 blanks
    std::string getDate(int fieldIndex) const;
    void setString(std::string_view field, std::string_view bytes); // truncated/padded to width
    void setString(int fieldIndex, std::string_view bytes);
    void setNumber(std::string_view field, double value); // rounded; throws if it does not fit
    void setNumber(int fieldIndex, double value);
    void setDate(std::string_view field, std::string_view yyyymmdd); // blank or empty = empty date
    void setDate(int fieldIndex, std::string_view yyyymmdd);
    // The current row's bytes of a field, read in place (getString without the copy): valid until
    // the row changes or is written (a move, a set, an append, a commit).
    std::string_view fieldView(int fieldIndex) const;

    // writes
    [[nodiscard]] bool append(); // blank row, made current; locked at once when shared
    [[nodiscard]] bool lock();   // the current row; bounded retry
    void unlock();               // every row lock this work area holds (a unit's rows: at its end)
    // Writes the pending row and flushes the index. A row write that fails (dbf::Error) gives the
    // change up: the row reads as the file holds it, and nothing tries it again later.
    void commit();
    void deleteRecord();
    void recall();
    void pack();    // exclusive only; rebuilds the tags
    void zap();     // exclusive only; the index is laid out anew, as small as new
    void reindex(); // exclusive only

    // Filling a scratch table (exclusive only): between beginFill and endFill rows are appended
    // and changed without touching the tags, and endFill builds every tag once over all the rows
    // (close does it when endFill was not called). Meanwhile walks and seeks on a tag order throw.
    // A crash in between leaves the index marked as being written: the next open rebuilds it.
    // With `orderTag` (1-based), the rows appended meanwhile go to the file a committed block at a
    // time in that tag's order (equal keys as they were appended), so that a walk on that tag
    // after the fill reads the file in long runs. A block's record numbers are settled at its
    // commit: after it, the current row is whichever row then stands at the current number.
    void beginFill(int orderTag = 0);
    void endFill();
    bool filling() const;

  private:
    friend class Engine;
    friend class ReadBatch;
    void close(); // writes what is pending, drops locks (Engine::close)
    std::string dateText(const FieldLayout &f) const;
    void putString(const FieldLayout &f, std::string_view bytes);
    void putNumber(const FieldLayout &f, double value);
    void putDate(const FieldLayout &f, std::string_view yyyymmdd);
    void unlockAndRelease();
    void keepOrLetGoAppendLock();
    void commitPending();
    WorkArea(Engine &engine, std::unique_ptr<WorkAreaState> state);
    std::unique_ptr<WorkAreaState> s_;
};

} // namespace dbf
