#include "platform/kit/grid/browse_grid.h"

#include "platform/kit/grid/workarea_row_source.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
// The cursor row is drawn by the model's colours; the view's own focus frame would only add a
// dotted cell in the middle of it.
class NoFocusFrameDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

constexpr int kWheelRows = 3;
constexpr int kMaxScrollRange = 100'000'000;
} // namespace

BrowseGrid::BrowseGrid(QWidget *parent) : QWidget(parent)
{
    window_.setReader([this](uint64_t keyPosition) { return readRow(keyPosition); });
    model_ = new BrowseModel(window_, this);

    view_ = new QTableView(this);
    view_->setModel(model_);
    view_->setItemDelegate(new NoFocusFrameDelegate(view_));
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setTabKeyNavigation(false);
    view_->setWordWrap(false);
    view_->setTextElideMode(Qt::ElideNone);
    view_->setShowGrid(true);
    view_->setGridStyle(Qt::SolidLine);
    view_->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setSectionsClickable(false);

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    // A drag walks the table once, when the slider is let go, not at every mouse move.
    scrollBar_->setTracking(false);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &BrowseGrid::scrollAction);
    connect(scrollBar_, &QScrollBar::sliderReleased, this, [this] { scrollAction(QAbstractSlider::SliderMove); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(scrollBar_);
    setFocusProxy(view_);

    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    fitRows();
}

BrowseGrid *BrowseGrid::inPlaceOf(QWidget *placeholder)
{
    QWidget *parent = placeholder->parentWidget();
    auto *grid = new BrowseGrid(parent);
    grid->setObjectName(placeholder->objectName());
    grid->setGeometry(placeholder->geometry());
    grid->setSizePolicy(placeholder->sizePolicy());
    grid->setMinimumSize(placeholder->minimumSize());
    grid->setEnabled(placeholder->isEnabled());
    grid->setToolTip(placeholder->toolTip());
    if (placeholder->testAttribute(Qt::WA_SetFont))
        grid->setFont(placeholder->font());
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, grid);
    QWidget::setTabOrder(placeholder, grid);
    grid->setVisible(!placeholder->isHidden());
    delete placeholder;
    return grid;
}

BrowseGrid::~BrowseGrid() { window_.setSource(nullptr); }

template <class Move> void BrowseGrid::navigate(Move move)
{
    const GridRow *before = window_.current();
    const uint32_t recnoBefore = before ? before->recno : 0;
    const uint64_t rowsBefore = before ? 1 : 0;
    move();
    model_->windowChanged();
    widenColumns();
    updateScrollBar();
    const GridRow *after = window_.current();
    const uint32_t recnoAfter = after ? after->recno : 0;
    if (recnoAfter != recnoBefore || (after ? 1 : 0) != rowsBefore)
        emit rowMoved();
}

void BrowseGrid::setSource(std::unique_ptr<RowSource> source)
{
    std::unique_ptr<RowSource> old = std::move(source_);
    source_ = std::move(source);
    window_.setSource(source_.get());
    window_.clear();
    navigate([this] { window_.reload(); });
    view_->resizeColumnsToContents();
    widenColumns();
}

void BrowseGrid::bindWorkArea(dbf::WorkArea *area)
{
    setSource(area ? std::make_unique<WorkAreaRowSource>(*area) : nullptr);
}

void BrowseGrid::setColumns(QList<GridColumn> columns)
{
    model_->setColumns(std::move(columns));
    applyHidden();
    fitRows();
    redraw();
    view_->resizeColumnsToContents();
    widenColumns();
}

void BrowseGrid::addColumn(GridColumn column)
{
    QList<GridColumn> columns = model_->columns();
    columns.append(std::move(column));
    setColumns(std::move(columns));
}

int BrowseGrid::columnCount() const { return int(model_->columns().size()); }

void BrowseGrid::setColumnHidden(int column, bool hidden)
{
    if (column < 0 || column >= columnCount())
        return;
    model_->columns()[column].hidden = hidden;
    view_->setColumnHidden(column, hidden);
    redraw();
}

bool BrowseGrid::isColumnHidden(int column) const
{
    return column >= 0 && column < columnCount() && model_->columns()[column].hidden;
}

void BrowseGrid::applyHidden()
{
    for (int c = 0; c < columnCount(); ++c)
        view_->setColumnHidden(c, model_->columns()[c].hidden);
}

void BrowseGrid::setRowColorHandler(RowColorHandler handler)
{
    colorHandler_ = std::move(handler);
    redraw();
}

void BrowseGrid::setSelectedColors(RowColors withFocus, RowColors withoutFocus)
{
    model_->setSelectedColors(withFocus, withoutFocus);
}

void BrowseGrid::goTop()
{
    navigate([this] { window_.top(); });
}
void BrowseGrid::goBottom()
{
    navigate([this] { window_.bottom(); });
}
void BrowseGrid::goUp()
{
    navigate([this] { window_.up(); });
}
void BrowseGrid::goDown()
{
    navigate([this] { window_.down(); });
}
void BrowseGrid::pageUp()
{
    navigate([this] { window_.pageUp(); });
}
void BrowseGrid::pageDown()
{
    navigate([this] { window_.pageDown(); });
}
void BrowseGrid::redraw()
{
    navigate([this] { window_.reload(); });
}

GridRow BrowseGrid::readRow(uint64_t keyPosition)
{
    GridRow row;
    const QList<GridColumn> &columns = model_->columns();
    row.cells.reserve(columns.size());
    for (const GridColumn &column : columns)
        row.cells.append(column.text && !column.hidden ? column.text() : QString());
    if (colorHandler_)
        row.colors = colorHandler_(keyPosition);
    return row;
}

QString BrowseGrid::cellText(int line, int column) const
{
    if (line < 0 || line >= rowCount() || column < 0)
        return {};
    const QStringList &cells = window_.rows()[line].cells;
    return column < cells.size() ? cells[column] : QString();
}

RowColors BrowseGrid::rowColors(int line) const { return model_->paintedColors(line); }

uint64_t BrowseGrid::keyPosition(int line) const
{
    return line >= 0 && line < rowCount() ? window_.rows()[line].keyPosition : 0;
}

int BrowseGrid::leastWidth(int column) const
{
    // What the column's values can show at their widest, in its font, with the margins the view
    // puts around a cell's text and the divider.
    // Measured in fractions of a pixel and rounded up, as the view lays out a cell's text.
    const GridColumn &c = model_->columns()[column];
    const QFontMetricsF metrics(c.font ? *c.font : view_->font());
    QChar widestDigit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(d);
    QString widest = c.widest;
    for (QChar &ch : widest)
        if (ch.isDigit())
            ch = widestDigit;
    const int text =
        int(std::ceil(std::max(metrics.horizontalAdvance(widest), c.characters * metrics.averageCharWidth())));
    if (text == 0)
        return 0;
    const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    return text + 2 * margin + (view_->showGrid() ? 1 : 0);
}

void BrowseGrid::widenColumns()
{
    // Columns start as wide as the widest value they can show (or their header) and grow to the
    // rows in sight as they appear; they never shrink while the user moves, so the grid does not
    // jump.
    QHeaderView *header = view_->horizontalHeader();
    const QAbstractItemView *cells = view_; // the table's measure of the rows it shows
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view_->isColumnHidden(c))
            continue;
        const int needed = std::max({cells->sizeHintForColumn(c), header->sectionSizeHint(c), leastWidth(c)});
        if (needed > view_->columnWidth(c))
            view_->setColumnWidth(c, needed);
    }
}

void BrowseGrid::fitRows()
{
    QFontMetrics metrics(view_->font());
    int height = metrics.height();
    for (const GridColumn &column : model_->columns())
        if (column.font)
            height = std::max(height, QFontMetrics(*column.font).height());
    const int rowHeight = height + 6;
    view_->verticalHeader()->setDefaultSectionSize(rowHeight);
    const int rows = std::max(1, view_->viewport()->height() / rowHeight);
    if (rows != window_.capacity())
        navigate([this, rows] { window_.setCapacity(rows); });
}

int BrowseGrid::scrollValue(uint64_t keyPosition) const
{
    if (keyPosition == 0)
        return 0;
    return int(std::lround(double(keyPosition - 1) / scrollScale_));
}

uint64_t BrowseGrid::scrollPosition(int value) const { return uint64_t(std::llround(value * scrollScale_)) + 1; }

void BrowseGrid::updateScrollBar()
{
    const uint64_t count = window_.keyCount();
    const GridRow *row = window_.current();
    if (count <= 1 || !row) {
        scrollBar_->setRange(0, 0);
        return;
    }
    const int max = int(std::min<uint64_t>(count - 1, kMaxScrollRange));
    scrollScale_ = double(count - 1) / max;
    scrollBar_->setRange(0, max);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(std::max(1, int(window_.capacity() / scrollScale_)));
    // Moving the slider from here must not read as the user dragging it.
    updatingScrollBar_ = true;
    scrollBar_->setValue(scrollValue(row->keyPosition));
    scrollBar_->setSliderPosition(scrollValue(row->keyPosition));
    updatingScrollBar_ = false;
}

void BrowseGrid::scrollAction(int action)
{
    if (updatingScrollBar_)
        return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: goDown(); break;
    case QAbstractSlider::SliderSingleStepSub: goUp(); break;
    case QAbstractSlider::SliderPageStepAdd: pageDown(); break;
    case QAbstractSlider::SliderPageStepSub: pageUp(); break;
    case QAbstractSlider::SliderToMinimum: goTop(); break;
    case QAbstractSlider::SliderToMaximum: goBottom(); break;
    case QAbstractSlider::SliderMove: {
        const uint64_t position = scrollPosition(scrollBar_->sliderPosition());
        if (position <= 1)
            goTop();
        else if (position >= window_.keyCount())
            goBottom();
        else
            navigate([this, position] { window_.goToKeyPosition(position); });
        break;
    }
    default: break;
    }
}

void BrowseGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitRows();
        widenColumns();
    }
}

bool BrowseGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up: goUp(); return true;
            case Qt::Key_Down: goDown(); return true;
            case Qt::Key_PageUp: pageUp(); return true;
            case Qt::Key_PageDown: pageDown(); return true;
            case Qt::Key_Home: goTop(); return true;
            case Qt::Key_End: goBottom(); return true;
            default: return false;
            }
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: model_->setFocused(event->type() == QEvent::FocusIn); return false;
        default: return false;
        }
    }
    if (watched == view_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint pos = mouse->position().toPoint();
            const int line = view_->rowAt(pos.y());
            const int column = view_->columnAt(pos.x());
            view_->setFocus(Qt::MouseFocusReason);
            if (line < 0)
                return true;
            navigate([this, line] { window_.select(line); });
            if (event->type() == QEvent::MouseButtonDblClick) {
                if (mouse->button() == Qt::LeftButton)
                    emit doubleClicked(column);
            } else if (mouse->button() == Qt::LeftButton) {
                emit clicked(column);
            } else if (mouse->button() == Qt::RightButton) {
                emit rightClicked(column, mouse->globalPosition().toPoint());
            }
            return true;
        }
        case QEvent::Wheel: {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            const int steps = wheel->angleDelta().y() / 120 * kWheelRows;
            for (int i = 0; i < std::abs(steps); ++i)
                steps > 0 ? goUp() : goDown();
            return wheel->angleDelta().y() != 0;
        }
        case QEvent::Resize: fitRows(); return false;
        default: return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
