#include "platform/kit/grid/row_window.h"

#include <algorithm>

namespace kit {

void RowWindow::setCapacity(int rows)
{
    rows = std::max(1, rows);
    if (rows == capacity_)
        return;
    capacity_ = rows;
    if (source_ && !rows_.isEmpty()) {
        const uint64_t position = current()->keyPosition;
        settle();
        rebuild(std::min(cursor_, capacity_ - 1), position);
    }
}

void RowWindow::clear()
{
    rows_.clear();
    cursor_ = 0;
    keyCount_ = 0;
}

GridRow RowWindow::read(uint64_t keyPosition)
{
    GridRow row = reader_ ? reader_(keyPosition) : GridRow{};
    row.recno = source_->recno();
    row.keyPosition = keyPosition;
    return row;
}

void RowWindow::settle()
{
    if (const GridRow *row = current())
        source_->goTo(row->recno);
}

void RowWindow::rebuild(int line, uint64_t position)
{
    rows_.clear();
    cursor_ = 0;
    if (!source_)
        return;
    if (source_->eof()) {
        source_->bottom();
        position = 0;
    }
    if (source_->eof())
        return;
    const uint32_t cursorRecno = source_->recno();
    line = std::max(0, line);
    uint64_t first = 0;
    int above = 0;
    if (position != 0) {
        above = int(-source_->skip(-long(line)));
        first = position - uint64_t(above);
    } else {
        // One row further back tells whether the window starts at the top of the order, where
        // the key position is known without asking the source (which may have to count).
        above = int(-source_->skip(-long(line) - 1));
        if (above <= line) {
            first = 1;
        } else {
            source_->skip(1);
            above = line;
            first = source_->keyPosition();
        }
    }
    for (int i = 0; i < capacity_; ++i) {
        rows_.append(read(first + uint64_t(i)));
        if (i + 1 < capacity_ && source_->skip(1) != 1)
            break;
    }
    cursor_ = std::min(above, int(rows_.size()) - 1);
    if (rows_.size() < capacity_) {
        source_->goTo(rows_.first().recno);
        while (rows_.size() < capacity_ && first > 1 && source_->skip(-1) == -1) {
            rows_.prepend(read(--first));
            ++cursor_;
        }
    }
    // The cursor row may not be where it was counted when another user changed the table.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].recno == cursorRecno) {
            cursor_ = i;
            break;
        }
    keyCount_ = std::max<uint64_t>(keyCount_, rows_.last().keyPosition);
    settle();
}

void RowWindow::reload()
{
    if (!source_) {
        clear();
        return;
    }
    keyCount_ = source_->keyCount();
    rebuild(cursor_, 0);
}

void RowWindow::top()
{
    if (!source_)
        return;
    source_->top();
    rebuild(0, 1);
}

void RowWindow::bottom()
{
    if (!source_)
        return;
    source_->bottom();
    keyCount_ = source_->keyCount();
    rebuild(capacity_ - 1, keyCount_);
}

bool RowWindow::up()
{
    if (rows_.isEmpty())
        return false;
    if (cursor_ > 0) {
        --cursor_;
        settle();
        return true;
    }
    source_->goTo(rows_.first().recno);
    if (source_->skip(-1) != -1) {
        settle();
        return false;
    }
    rows_.prepend(read(rows_.first().keyPosition - 1));
    if (rows_.size() > capacity_)
        rows_.removeLast();
    cursor_ = 0;
    return true;
}

bool RowWindow::down()
{
    if (rows_.isEmpty())
        return false;
    if (cursor_ + 1 < rows_.size()) {
        ++cursor_;
        settle();
        return true;
    }
    source_->goTo(rows_.last().recno);
    if (source_->skip(1) != 1) {
        settle();
        return false;
    }
    rows_.append(read(rows_.last().keyPosition + 1));
    if (rows_.size() > capacity_)
        rows_.removeFirst();
    cursor_ = int(rows_.size()) - 1;
    keyCount_ = std::max<uint64_t>(keyCount_, rows_.last().keyPosition);
    return true;
}

void RowWindow::pageDown() { page(capacity_); }
void RowWindow::pageUp() { page(-capacity_); }

void RowWindow::page(long rows)
{
    if (rows_.isEmpty())
        return;
    const uint64_t here = current()->keyPosition;
    settle();
    const long moved = source_->skip(rows);
    if (moved != 0)
        rebuild(cursor_, uint64_t(int64_t(here) + moved));
}

void RowWindow::goToKeyPosition(uint64_t position)
{
    if (!source_ || rows_.isEmpty())
        return;
    const uint64_t count = keyCount_;
    position = std::clamp<uint64_t>(position, 1, std::max<uint64_t>(count, 1));
    const auto distance = [](uint64_t a, uint64_t b) { return a > b ? a - b : b - a; };
    const uint64_t here = current()->keyPosition;
    const uint64_t fromTop = position - 1;
    const uint64_t fromBottom = count - position;
    int64_t reached = 0;
    if (distance(here, position) <= std::min(fromTop, fromBottom)) {
        settle();
        reached = int64_t(here) + source_->skip(long(int64_t(position) - int64_t(here)));
    } else if (fromTop <= fromBottom) {
        source_->top();
        reached = 1 + source_->skip(long(fromTop));
    } else {
        source_->bottom();
        reached = int64_t(count) + source_->skip(-long(fromBottom));
    }
    rebuild(cursor_, reached > 0 ? uint64_t(reached) : 0);
}

void RowWindow::select(int line)
{
    if (line < 0 || line >= rows_.size())
        return;
    cursor_ = line;
    settle();
}

} // namespace kit
