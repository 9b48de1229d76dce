#include "platform/kit/grid/browse_model.h"

#include <QGuiApplication>
#include <QPalette>

namespace kit {

BrowseModel::BrowseModel(const RowWindow &window, QObject *parent) : QAbstractTableModel(parent), window_(window) {}

void BrowseModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    shownRows_ = int(window_.rows().size());
    endResetModel();
}

void BrowseModel::setSelectedColors(RowColors focused, RowColors unfocused)
{
    selectedFocused_ = focused;
    selectedUnfocused_ = unfocused;
    windowChanged();
}

void BrowseModel::setFocused(bool focused)
{
    if (focused == focused_)
        return;
    focused_ = focused;
    windowChanged();
}

void BrowseModel::windowChanged()
{
    const int rows = int(window_.rows().size());
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    }
    if (rows > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rows - 1, int(columns_.size()) - 1));
}

int BrowseModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : shownRows_; }

int BrowseModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

RowColors BrowseModel::paintedColors(int row) const
{
    if (row < 0 || row >= window_.rows().size())
        return {};
    if (row != window_.cursor())
        return window_.rows()[row].colors;
    RowColors colors = focused_ ? selectedFocused_ : selectedUnfocused_;
    const QPalette::ColorGroup group = focused_ ? QPalette::Active : QPalette::Inactive;
    const QPalette palette = QGuiApplication::palette();
    if (!colors.text.isValid())
        colors.text = palette.color(group, QPalette::HighlightedText);
    if (!colors.background.isValid())
        colors.background = palette.color(group, QPalette::Highlight);
    return colors;
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row();
    const int c = index.column();
    if (!index.isValid() || r >= window_.rows().size() || c >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QStringList &cells = window_.rows()[r].cells;
        return c < cells.size() ? cells[c] : QString();
    }
    case Qt::FontRole: return columns_[c].font ? QVariant(*columns_[c].font) : QVariant();
    case Qt::TextAlignmentRole: return QVariant(int(columns_[c].alignment));
    case Qt::ForegroundRole: {
        const QColor color = paintedColors(r).text;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor color = paintedColors(r).background;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default: return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kit
