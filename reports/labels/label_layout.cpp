#include "reports/labels/label_layout.h"

#include "platform/text/picture.h"

#include <algorithm>
#include <cmath>

namespace reports::labels {

namespace {

constexpr LabelPrice arial13{u"ARIAL", 13, 20};
constexpr LabelPrice arial10{u"ARIAL", 10, 20};
constexpr LabelPrice courier6{u"COURIER NEW", 6, 15};

// Pimaco A4355 (27 a page), A4351-P (65), 6180 (30) and 6089 (60), each with and without price.
constexpr LabelGeometry geometries[] = {
    {1, 3.1, 6.6, 0.035, 1.7, 45, {0, 0.1}, {0.45, 1.45}, {0.45 + 1.90, 1.55}, &arial13},
    {2, 2.1, 4.1, 0.025, 1.2, 0, {0, 0}, {0, 0.4}, {1.5, 0.5}, &arial10},
    {3, 2.54, 7, 0.035, 1.3, 47, {0, 0.1}, {0.35, 1.45}, {0.35 + 1.30, 1.55}, &arial13},
    {4, 3.1, 6.6, 0.035, 1.7, 45, {0, 0.1}, {0.45, 1.45}, {}, nullptr},
    {5, 2.1, 4.1, 0.025, 1.2, 0, {0, 0}, {0, 0.4}, {}, nullptr},
    {6, 2.54, 7, 0.035, 1.3, 47, {0, 0.1}, {0.35, 1.45}, {}, nullptr},
    {7, 1.69, 4.75, 0.020, 0.8, 30, {0, 0.1}, {0.35, 1.45}, {0.35 + 0.925, 1.55}, &courier6},
    {8, 1.69, 4.75, 0.020, 0.8, 30, {0, 0.1}, {0.35, 1.45}, {}, nullptr},
};

// Blanks on both sides, the odd one on the right; a longer text keeps its beginning.
QString centred(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    const qsizetype left = (width - text.size()) / 2;
    return QString(left, u' ') + text + QString(width - text.size() - left, u' ');
}

} // namespace

const LabelGeometry *labelGeometry(int model)
{
    for (const LabelGeometry &g : geometries)
        if (g.model == model)
            return &g;
    return nullptr;
}

SheetScale sheetScale(int dpiX, int dpiY) { return SheetScale{dpiY / 2.54, dpiX / 2.54}; }

MarginLimits largestMargins(const LabelGeometry &geometry, const QSizeF &pageMm)
{
    // the small addend keeps 20 - 6.6 at 13.400 rather than one thousandth short of it
    const auto largest = [](double pageCm, double pitchCm) {
        return std::max(0.0, std::floor((pageCm - pitchCm) * 1000 + 1e-6) / 1000);
    };
    return MarginLimits{largest(pageMm.width() / 10, geometry.pitchAcrossCm),
                        largest(pageMm.height() / 10, geometry.pitchDownCm)};
}

LabelPlacement placeLabel(const LabelGeometry &geometry, const SheetScale &scale, double leftCm, double topCm,
                          int sheetRow, int sheetColumn)
{
    const double y0 = topCm * scale.pixelsPerCmDown + geometry.pitchDownCm * scale.pixelsPerCmDown * (sheetRow - 1);
    const double x0 =
        leftCm * scale.pixelsPerCmAcross + geometry.pitchAcrossCm * scale.pixelsPerCmAcross * (sheetColumn - 1);
    const auto at = [&](const CmOffset &offset) {
        return QPointF(x0 + offset.across * scale.pixelsPerCmAcross, y0 + offset.down * scale.pixelsPerCmDown);
    };
    return LabelPlacement{QPointF(x0, y0), at(geometry.description), at(geometry.symbol), at(geometry.priceAt)};
}

QString labelDescription(const QString &description, int width)
{
    QString text = description;
    while (text.endsWith(u' '))
        text.chop(1);
    return centred(text, width);
}

QString labelPriceText(double price, int width)
{
    const QString amount = QString::fromStdU16String(text::formatNumber(price, u"@E 999,999,999.99")).trimmed();
    // A price wider than its place is printed whole: a cut price would read as another one.
    const QString text = QStringLiteral("R$ ") + amount;
    return text.size() > width ? text : centred(text, width);
}

SheetCursor::SheetCursor(int rows, int columns, int startRow, int startColumn)
    : rows_(rows), columns_(columns), slot_{0, std::max(1, startRow), std::max(1, startColumn)}
{
    // A start the sheet does not have - a row or a column left from a larger model - would put
    // the labels off the paper: like a start row past the sheet, it has no place.
    if (slot_.column > columns_)
        slot_.row = rows_ + 1;
}

void SheetCursor::advance(bool labelsRemain)
{
    ++slot_.column;
    if (slot_.column > columns_ && labelsRemain) {
        ++slot_.row;
        slot_.column = 1;
    }
    if (slot_.row > rows_) {
        ++slot_.page;
        slot_.row = 1;
        slot_.column = 1;
    }
}

} // namespace reports::labels
