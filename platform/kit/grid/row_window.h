// The rows a browse grid shows: a window of at most capacity() consecutive rows of the source's
// order around the cursor row, read through a row reader while the source stands on each row.
// Every operation walks with skip from a row it knows and leaves the source on the cursor row;
// nothing beyond the window is read, so the size of the table does not matter. Key positions are
// counted along the walks; the source is asked for one (and for the key count) only when the
// window is reloaded around a row it did not walk to, or sent to the bottom.
#pragma once

#include "platform/kit/grid/grid_column.h"
#include "platform/kit/grid/row_source.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace kit {

struct GridRow {
    uint32_t recno = 0;
    uint64_t keyPosition = 0;
    QStringList cells;
    RowColors colors;
};

class RowWindow {
  public:
    // Reads the source's current row; the key position is given.
    using RowReader = std::function<GridRow(uint64_t keyPosition)>;

    void setSource(RowSource *source) { source_ = source; }
    RowSource *source() const { return source_; }
    void setReader(RowReader reader) { reader_ = std::move(reader); }
    void setCapacity(int rows);
    int capacity() const { return capacity_; }

    // Re-reads the window around the source's current row, keeping the cursor on its line when
    // the rows allow it (at the end of the order the window fills from above).
    void reload();
    void top();
    void bottom();
    bool up();   // false at the first row
    bool down(); // false at the last row
    void pageUp();
    void pageDown();
    // Moves to the row at a key position (the scroll bar), by the shortest walk from the top, the
    // bottom or the cursor row.
    void goToKeyPosition(uint64_t position);
    void select(int line); // a shown line becomes the cursor row
    void clear();

    const QList<GridRow> &rows() const { return rows_; }
    int cursor() const { return cursor_; }
    const GridRow *current() const { return rows_.isEmpty() ? nullptr : &rows_[cursor_]; }
    uint64_t keyCount() const { return keyCount_; }

  private:
    // Reads the window with the source's current row on line; position is that row's key
    // position when known (0: ask the source).
    void rebuild(int line, uint64_t position);
    void page(long rows);
    GridRow read(uint64_t keyPosition);
    void settle(); // source back on the cursor row

    RowSource *source_ = nullptr;
    RowReader reader_;
    int capacity_ = 1;
    QList<GridRow> rows_;
    int cursor_ = 0;
    uint64_t keyCount_ = 0;
};

} // namespace kit
