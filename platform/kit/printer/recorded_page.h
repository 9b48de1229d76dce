// A printed document kept as a list of drawing operations per page, in the device pixels of the
// printer it was laid out for (its resolution and printable area travel with it). Playing a page
// onto any paint device scales from that resolution to the device's, so one recording feeds the
// print preview, a printer, a PDF file or a test that reads the operations back.
// Positions are relative to the top-left corner of the printable area; a text is placed by the
// top-left corner of its cell.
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

#include <variant>

class QPainter;
class QPagedPaintDevice;

namespace kit {

struct PageMetrics {
    int dpiX = 600;
    int dpiY = 600;
    QPageLayout layout; // paper and margins; the printable area lies inside the margins
    QSize pagePixels;   // printable area in device pixels
    QSizeF pageMm;      // printable area in millimetres

    static PageMetrics fromLayout(const QPageLayout &layout, int dpiX, int dpiY);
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
};

// A4 portrait with 5 mm margins: the paper of a document with no printer to ask.
QPageLayout defaultPageLayout();

class RecordedDocument {
  public:
    QString name;
    PageMetrics metrics;
    QList<RecordedPage> pages;

    // Draws one page onto a painter whose origin is the top-left of the printable area and whose
    // device has deviceDpiX/Y pixels per inch.
    void playPage(QPainter &painter, int page, double deviceDpiX, double deviceDpiY) const;
    // Every page onto a paged device already opened by painter, a new page between pages.
    void playAll(QPainter &painter, QPagedPaintDevice &device, double deviceDpiX, double deviceDpiY) const;
    // The whole document as a PDF file on the recording's paper and margins; false when it cannot be written.
    bool writePdf(const QString &path) const;

    // All texts of a page in drawing order (for checks and look-ups).
    QStringList pageTexts(int page) const;
};

} // namespace kit
