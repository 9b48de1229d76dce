// The table model of a browse grid: the rows of its window and the columns' headers, fonts and
// alignment. The cursor row takes the selected-row colours (with or without the focus); every
// other row the colours its row handler gave it. Structure changes are announced row by row, so
// that the view keeps its column widths and hidden columns.
#pragma once

#include "platform/kit/grid/grid_column.h"
#include "platform/kit/grid/row_window.h"

#include <QAbstractTableModel>
#include <QList>

namespace kit {

class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    BrowseModel(const RowWindow &window, QObject *parent = nullptr);

    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const { return columns_; }
    QList<GridColumn> &columns() { return columns_; }

    void setSelectedColors(RowColors focused, RowColors unfocused);
    void setFocused(bool focused);

    // The colours a row is painted in (the cursor row's are the selected-row colours).
    RowColors paintedColors(int row) const;

    // The window changed: rows added or removed at the end, every cell repainted.
    void windowChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const RowWindow &window_;
    QList<GridColumn> columns_;
    int shownRows_ = 0;
    bool focused_ = false;
    RowColors selectedFocused_;
    RowColors selectedUnfocused_;
};

} // namespace kit
