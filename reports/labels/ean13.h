// EAN-13 symbols on the page printer: the module string of a product barcode ("1" bar, "0" space,
// 95 modules, no quiet zone), drawn as filled rectangles whose sizes come in centimetres and
// become whole device pixels, with the human-readable digits under it.
// A code is taken trimmed, padded with zeros or cut to 12 characters, and always gets its own
// check digit (a 13th character given is not used); a character that is not a digit counts as 0
// in the bars and is written as "0" in the digits, so the text always reads what the bars say.
// Colours are device colour values (0x00BBGGRR), 0 being black.
// The module-string builders are EAN13_MODULES and EAN13BL_MODULES: a leading underscore
// followed by a capital is reserved in C++.
// Drawing turned by a quarter turn (horizontal false): the bars lie across, read top to bottom,
// and no digits are written.
#pragma once

#include <QColor>
#include <QString>

namespace kit {
class PagePrinter;
struct PageMetrics;
} // namespace kit

namespace reports::labels {

// The 12 characters a code is drawn from (trimmed, padded with "0" or cut; non-digits as "0").
QString ean13Digits(const QString &code);

QString EAN13_CHECK(const QString &twelve);
QString EAN13_MODULES(const QString &code);
// Guards only: "101", digits/2 x 7 "0", "01010", digits/2 x 7 "0", "101".
QString EAN13BL_MODULES(int digits = 12);

// A module is a whole number of printer dots, the nearest to its nominal width (never less
// than one): ROUND(module cm x resolution / 2.54). Each printer thus draws every bar and space of
// a symbol equally wide and the symbol within half a dot per module of its nominal width. Bar
// heights are whole dots of the same physical height on any printer; the digits' cell height is
// 0.04 points per bar-height pixel of a 300 dpi printer and their width follows the nominal
// module, so they keep one physical size too. Across uses the horizontal resolution, down the
// vertical one.
int moduleDotsAcross(const kit::PageMetrics &metrics, double moduleCm);
int moduleDotsDown(const kit::PageMetrics &metrics, double moduleCm);
int dotsAcross(const kit::PageMetrics &metrics, double cm);
int dotsDown(const kit::PageMetrics &metrics, double cm);

QColor deviceColour(int colour);

void GO_CODE(const QString &modules, double row, double col, kit::PagePrinter &device, bool horizontal = true,
             int colour = 0, double moduleCm = 0.025, double heightCm = 1.5);

void BARLEN13(const QString &code, kit::PagePrinter &device, double row, double col, int colour = 0,
              bool horizontal = true, double moduleCm = 0.025, double heightCm = 1.5,
              const QString &face = QStringLiteral("arial"));

// A complete symbol with its top-left corner at (row, col): data bars 90 % of heightCm, the
// guards the full height, the digits in the strip below the data bars when digits is true.
void EAN13(double row, double col, const QString &code, kit::PagePrinter &device, int colour = 0,
           bool horizontal = true, double moduleCm = 0.025, double heightCm = 1.5, bool digits = false,
           const QString &face = QStringLiteral("arial"));

} // namespace reports::labels
