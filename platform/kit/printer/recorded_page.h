// A printed page kept as a list of drawing operations, in the device pixels of the printer it was
// laid out for (PageMetrics: its resolution and printable area). Playing a page onto any paint
// device scales from that resolution to the device's, so one page feeds the preview, a printer,
// a PDF file or a test that reads the operations back.
// Positions are relative to the top-left corner of the printable area; a text is placed by the
// top-left corner of its cell.
// A page keeps its size, or, in a document that may be scaled (a report keeps its count of lines
// on any paper), is scaled down to the printable area of the paper it goes on, keeping its
// proportions, wherever it would not fit there (fitScale).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <variant>

class QPainter;

namespace kit {

struct PageMetrics {
    int dpiX = 600;
    int dpiY = 600;
    QPageLayout layout; // paper and margins; the printable area lies inside the margins
    QSize pagePixels;   // printable area in device pixels
    QSizeF pageMm;      // printable area in millimetres
    // A document that may be scaled down to the paper: what every page is taken to cover at least,
    // in device pixels from the top-left of the printable area, so that its pages share one scale.
    // Empty: pages keep their size.
    QSizeF fitExtent;

    static PageMetrics fromLayout(const QPageLayout &layout, int dpiX, int dpiY);
    // The paper to show or draw the pages on: layout, or the default paper when it is not valid.
    QPageLayout paper() const;
};

struct TextOp {
    QPointF topLeft;
    QString text;
    QFont font; // pixel-sized for the recording resolution
    QColor color;
};
struct LineOp {
    QLineF line;
    QColor color;
    double width = 1; // device pixels
};
struct FillOp {
    QRectF rect;
    QColor color;
};
struct ImageOp {
    QRectF rect;
    QImage image;
};
using DrawOp = std::variant<TextOp, LineOp, FillOp, ImageOp>;

struct RecordedPage {
    QList<DrawOp> ops;

    // Draws the page onto a painter whose origin is the top-left of the printable area and whose
    // device has deviceDpiX/Y pixels per inch; `metrics` are those the page was recorded in.
    void play(QPainter &painter, const PageMetrics &metrics, double deviceDpiX, double deviceDpiY) const;
    // All texts of the page in drawing order (for checks and look-ups).
    QStringList texts() const;
    // How far right and down the page draws, in its device pixels from the top-left of the
    // printable area (a text as far as its last character that is not a blank).
    QSizeF extent() const;
};

// The scale at which `page`, recorded in `recorded`, is drawn on a printable area of roomMm: 1 for
// a page that keeps its size or fits; else the largest that puts the document's fitExtent and all
// the page draws on it.
double fitScale(const RecordedPage &page, const PageMetrics &recorded, const QSizeF &roomMm);

// A4 portrait with 5 mm margins: the paper of a document with no printer to ask.
QPageLayout defaultPageLayout();

// The paper as the user names it: its size and orientation ("A4, retrato").
QString paperName(const QPageLayout &paper);

} // namespace kit
