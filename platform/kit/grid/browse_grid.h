// The browse grid: a table of the rows of a row source (a work area: its order, scope and FOR
// condition) showing only the rows that fit, read through the columns' text sources. The cursor
// row is the source's current row: every move puts the source on it, so screens read the fields
// of the row under the cursor. The vertical scroll bar stands for the key position within the
// key count (a dragged slider moves the grid when it is let go). Rows are fixed in height;
// dividers are light grey (192, 192, 192); a column is as wide as its header and the widest value
// it can show (grid_column.h), and widens to fit longer texts in sight as they appear; when the
// columns are wider than the grid it scrolls sideways. Without colours of their own, the selected
// row takes
// the palette's selection colours (active with the focus, inactive without).
// Keys: Up, Down, Page Up, Page Down, Home (first row), End (last row); the mouse wheel moves
// three rows. Events: clicked, doubleClicked, rightClicked (with the column) after the clicked
// row became current; rowMoved whenever the cursor row changes.
#pragma once

#include "platform/kit/grid/browse_model.h"
#include "platform/kit/grid/grid_column.h"
#include "platform/kit/grid/row_source.h"
#include "platform/kit/grid/row_window.h"

#include <QWidget>

#include <memory>

class QScrollBar;
class QTableView;

namespace dbf {
class WorkArea;
}

namespace kit {

class BrowseGrid : public QWidget {
    Q_OBJECT
  public:
    explicit BrowseGrid(QWidget *parent = nullptr);
    ~BrowseGrid() override;

    // A grid in the place of a dialog template's placeholder widget (the item with the grid's
    // id): same parent, object name, geometry and place in its layout. The placeholder is deleted.
    static BrowseGrid *inPlaceOf(QWidget *placeholder);

    // Binds the grid to rows (nullptr: none) and shows them from the source's current row.
    void setSource(std::unique_ptr<RowSource> source);
    void bindWorkArea(dbf::WorkArea *area);
    RowSource *source() const { return window_.source(); }

    void setColumns(QList<GridColumn> columns);
    void addColumn(GridColumn column);
    int columnCount() const;
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;

    void setRowColorHandler(RowColorHandler handler);
    void setSelectedColors(RowColors withFocus, RowColors withoutFocus);

    void goTop();
    void goBottom();
    void goUp();
    void goDown();
    void pageUp();
    void pageDown();
    // Re-reads the shown rows around the source's current row (after a search, an edit, a
    // deletion, a change of order).
    void redraw();

    // what is shown
    int visibleRows() const { return window_.capacity(); }
    int rowCount() const { return int(window_.rows().size()); }
    int cursorLine() const { return window_.cursor(); }
    QString cellText(int line, int column) const;
    RowColors rowColors(int line) const; // the colours the line is painted in
    uint64_t keyPosition(int line) const;
    QTableView *view() const { return view_; }
    QScrollBar *scrollBar() const { return scrollBar_; }

  signals:
    void clicked(int column);
    void doubleClicked(int column);
    void rightClicked(int column, QPoint globalPos);
    void rowMoved();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    template <class Move> void navigate(Move move);
    GridRow readRow(uint64_t keyPosition);
    void fitRows();
    void widenColumns();
    int leastWidth(int column) const;
    void applyHidden();
    void updateScrollBar();
    void scrollAction(int action);
    int scrollValue(uint64_t keyPosition) const;
    uint64_t scrollPosition(int value) const;

    std::unique_ptr<RowSource> source_;
    RowWindow window_;
    RowColorHandler colorHandler_;
    BrowseModel *model_ = nullptr;
    QTableView *view_ = nullptr;
    QScrollBar *scrollBar_ = nullptr;
    double scrollScale_ = 1;
    bool updatingScrollBar_ = false;
};

} // namespace kit
