/*
 * Builds the 95-module string of an EAN-13 symbol and draws it on a kit::PagePrinter as filled
 * rectangles, optionally with the human-readable digits. A code is normalised to twelve digits,
 * given a check digit from core::DIGITOCODBAR, then encoded through the number-set tables. EAN13
 * draws the data bars at 90 % of the height, overlays the full-height guards from a string of the
 * same length, and finally writes the digits. Centimetre sizes become whole device dots with each
 * printer's own resolution.
 */
#include "reports/labels/ean13.h"

#include "core/records/text_codes.h"
#include "platform/kit/printer/page_printer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reports::labels {

namespace {

// Number sets A (left half, odd parity), B (left half, even parity) and C (right half).
constexpr std::array<const char16_t *, 10> setA = {u"0001101", u"0011001", u"0010011", u"0111101", u"0100011",
                                                   u"0110001", u"0101111", u"0111011", u"0110111", u"0001011"};
constexpr std::array<const char16_t *, 10> setB = {u"0100111", u"0110011", u"0011011", u"0100001", u"0011101",
                                                   u"0111001", u"0000101", u"0010001", u"0001001", u"0010111"};
constexpr std::array<const char16_t *, 10> setC = {u"1110010", u"1100110", u"1101100", u"1000010", u"1011100",
                                                   u"1001110", u"1010000", u"1000100", u"1001000", u"1110100"};
// The left half's number sets chosen by the first digit.
constexpr std::array<const char16_t *, 10> firstDigitParity = {u"AAAAAA", u"AABABB", u"AABBAB", u"AABBBA", u"ABAABB",
                                                               u"ABBAAB", u"ABBBAA", u"ABABAB", u"ABABBA", u"ABBABA"};

constexpr double dataBarShare = 0.9;

int digitAt(const QString &digits, int index) { return digits.at(index).unicode() - u'0'; }

// The whole 13-character text: 12 drawn characters and their check digit.
QString thirteen(const QString &code)
{
    const QString twelve = ean13Digits(code);
    return twelve + EAN13_CHECK(twelve);
}

// 2.54 cm per inch: a 0.025 cm module at 300 dpi gives 2.95 dots.
double exactDots(double cm, int dpi) { return cm * dpi / 2.54; }

// The example's 2.95 dots round to 3.
int wholeDots(double cm, int dpi) { return int(std::lround(exactDots(cm, dpi))); }

// The digits' height follows the bar height in pixels of a 300 dpi printer, the resolution the
// label figures were made for: in the device's own pixels a finer printer would write them larger
// and run them into the price line and the next label.
constexpr int digitsReferenceDpi = 300;

} // namespace

QString ean13Digits(const QString &code)
{
    // Padding before cutting makes short codes zero-filled and long ones cut: "789" becomes
    // "789000000000", and any 13th character given is dropped.
    QString twelve = (code.trimmed() + QString(12, u'0')).left(12);
    for (QChar &c : twelve)
        if (c < u'0' || c > u'9')
            c = u'0';
    return twelve;
}

QString EAN13_CHECK(const QString &twelve) { return core::DIGITOCODBAR(twelve); }

QString EAN13_MODULES(const QString &code)
{
    const QString digits = thirteen(code);
    // The first digit gets no bars of its own; it only chooses which of the six left digits use
    // set A and which set B.
    const QString parity = QString::fromUtf16(firstDigitParity[digitAt(digits, 0)]);
    QString modules = QStringLiteral("101");
    // Digits 1 to 6 form the left half, after the three-module start guard.
    for (int i = 1; i <= 6; ++i) {
        const auto &set = parity.at(i - 1) == u'A' ? setA : setB;
        modules += QString::fromUtf16(set[digitAt(digits, i)]);
    }
    // The centre guard falls after 3 + 6 × 7 = 45 modules.
    modules += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        modules += QString::fromUtf16(setC[digitAt(digits, i)]);
    // 3 + 42 + 5 + 42 + 3 = 95 modules in all.
    modules += QStringLiteral("101");
    return modules;
}

QString EAN13BL_MODULES(int digits)
{
    // With the default 12 digits each half is 42 zeros, so the string is 95 long and its guard
    // bars sit exactly where EAN13_MODULES puts them; a negative count gives empty halves.
    const QString half(std::max(0, digits / 2) * 7, u'0');
    return QStringLiteral("101") + half + QStringLiteral("01010") + half + QStringLiteral("101");
}

int moduleDotsAcross(const kit::PageMetrics &metrics, double moduleCm)
{
    // Never below one dot, so a tiny module on a coarse printer still draws.
    return std::max(1, wholeDots(moduleCm, metrics.dpiX));
}

int moduleDotsDown(const kit::PageMetrics &metrics, double moduleCm)
{
    return std::max(1, wholeDots(moduleCm, metrics.dpiY));
}

int dotsAcross(const kit::PageMetrics &metrics, double cm) { return wholeDots(cm, metrics.dpiX); }

int dotsDown(const kit::PageMetrics &metrics, double cm) { return wholeDots(cm, metrics.dpiY); }

// The low byte is red, the next green, the third blue.
QColor deviceColour(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

void GO_CODE(const QString &modules, double row, double col, kit::PagePrinter &device, bool horizontal, int colour,
             double moduleCm, double heightCm)
{
    const kit::PageMetrics &metrics = device.metrics();
    const QColor brush = deviceColour(colour);
    if (horizontal) {
        const int width = moduleDotsAcross(metrics, moduleCm);
        const int height = dotsDown(metrics, heightCm);
        double x = col;
        // Every character advances by one module, so spaces are simply skipped positions and "0"
        // draws nothing.
        for (const QChar c : modules) {
            if (c == u'1')
                device.fillRect(QRectF(x, row, width, height), brush);
            x += width;
        }
        return;
    }
    // Turned drawing stacks the modules downward, so the module uses the vertical resolution and
    // the bar length the horizontal one.
    const int width = moduleDotsDown(metrics, moduleCm);
    const int length = dotsAcross(metrics, heightCm);
    double y = row;
    for (const QChar c : modules) {
        if (c == u'1')
            device.fillRect(QRectF(col, y, length, width), brush);
        y += width;
    }
}

void BARLEN13(const QString &code, kit::PagePrinter &device, double row, double col, int colour, bool horizontal,
              double moduleCm, double heightCm, const QString &face)
{
    // Turned symbols get no digits.
    if (!horizontal)
        return;
    const kit::PageMetrics &metrics = device.metrics();
    const QString digits = thirteen(code);
    const int m = moduleDotsAcross(metrics, moduleCm);
    const int h = dotsDown(metrics, heightCm);
    // 5.6 nominal modules wide and h x 0.04 points high with h counted at the reference
    // resolution: the same size on any device, whatever whole module it got.
    const QFont font = device.font(face, int(std::lround(exactDots(moduleCm, metrics.dpiX) * 5.6)),
                                   wholeDots(heightCm, digitsReferenceDpi) * 0.04, 400);
    const QColor ink = deviceColour(colour);
    // The digits start where the data bars end, in the strip the full-height guards reach into.
    const double y = row + h * dataBarShare;
    // The first digit stands 8 modules left of the symbol, outside its start guard.
    device.text(col - 8 * m, y, digits.left(1), font, ink);
    // The left six start after the 3-module start guard; the right six after 3 + 42 + 5 = 50
    // modules.
    device.text(col + 3 * m, y, digits.mid(1, 6), font, ink);
    device.text(col + 50 * m, y, digits.mid(7, 6), font, ink);
}

void EAN13(double row, double col, const QString &code, kit::PagePrinter &device, int colour, bool horizontal,
           double moduleCm, double heightCm, bool digits, const QString &face)
{
    // The data pass is shorter, and the guard pass draws only guard bars at full height, so
    // neither pass covers the other's bars.
    GO_CODE(EAN13_MODULES(code), row, col, device, horizontal, colour, moduleCm, heightCm * dataBarShare);
    GO_CODE(EAN13BL_MODULES(), row, col, device, horizontal, colour, moduleCm, heightCm);
    if (digits)
        BARLEN13(code, device, row, col, colour, horizontal, moduleCm, heightCm, face);
}

} // namespace reports::labels
