// Where the labels of a print run land: the fixed geometry of each label-sheet model (pitch,
// symbol size, where description, symbol and price sit on a label), the printer-pixel positions of
// one label on the sheet, the texts printed on it, and the order in which the queued labels fill
// the sheets from the chosen start position.
// Positions are printer pixels from the top-left of the printable area (x across, y down); the
// margins and offsets are centimetres converted with the printer's own pixels per inch.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace reports::labels {

struct CmOffset {
    double down = 0;
    double across = 0;
};

struct LabelPrice {
    const char16_t *face;
    double points; // bold
    int width;     // characters the price text is centred in
};

// The models' numbers are those of the sheet models table (1 to 8); a model "without price" shares
// its sheet's geometry and prints no price.
struct LabelGeometry {
    int model;
    double pitchDownCm, pitchAcrossCm;
    double moduleCm, barHeightCm;
    int descriptionWidth; // characters the description is centred in; 0: no description
    CmOffset description, symbol, priceAt;
    const LabelPrice *price; // null: no price
};
// Null for a number that names no model.
const LabelGeometry *labelGeometry(int model);

// The description's font, on every model.
inline constexpr const char16_t *descriptionFace = u"COURIER NEW";
inline constexpr double descriptionPoints = 6; // bold

struct SheetScale {
    double pixelsPerCmDown;
    double pixelsPerCmAcross;
};
SheetScale sheetScale(int dpiX, int dpiY);

// The largest left and top margins, in the thousandths of a centimetre the margin fields hold,
// that keep the sheet's first label whole on a printable area of pageMm: a larger one leaves no
// label on the page. 0 where not even one label fits.
struct MarginLimits {
    double left, top;
};
MarginLimits largestMargins(const LabelGeometry &geometry, const QSizeF &pageMm);

struct LabelPlacement {
    QPointF origin, description, symbol, price;
};
// sheetRow and sheetColumn count from 1.
LabelPlacement placeLabel(const LabelGeometry &geometry, const SheetScale &scale, double leftCm, double topCm,
                          int sheetRow, int sheetColumn);

// The description without its trailing blanks, centred in width characters (cut when longer).
QString labelDescription(const QString &description, int width);
// "R$ " and the price as "@E 999,999,999.99", trimmed, centred in width characters (whole when
// longer).
QString labelPriceText(double price, int width);

struct LabelSlot {
    int page;   // from 0
    int row;    // from 1
    int column; // from 1
};

// The places of a run's labels one after another on sheets of rows x columns from (startRow,
// startColumn): later pages start at 1/1, and no page is begun after the last label. A start row
// or column beyond the sheet has no place for any label (the run is one empty page); a start
// below 1 counts as 1. Only the current place is kept, so a run of any length walks in constant
// memory.
class SheetCursor {
  public:
    SheetCursor(int rows, int columns, int startRow, int startColumn);
    // A place for the next label.
    bool onSheet() const { return slot_.row <= rows_; }
    const LabelSlot &place() const { return slot_; }
    // The label at place() is drawn; labelsRemain: another one follows it.
    void advance(bool labelsRemain);

  private:
    int rows_, columns_;
    LabelSlot slot_;
};

} // namespace reports::labels
