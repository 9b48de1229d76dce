// A page sink that draws every page into a PDF as it comes: the first page opens the file, every
// later one starts a new sheet, and nothing is kept, so a document of any length costs one page of
// memory. The sheets are of the paper given (by default the one the pages were laid out for); a
// page of a document that may be scaled goes onto it scaled down wherever it does not fit
// (fitScale, recorded_page.h). A document without pages still gives one empty sheet; a sink destroyed before finish()
// removes the unfinished file it named. Printers get their pages through a SpoolSink
// (spool_sink.h), which writes them with this one and hands the file to the print system.
#pragma once

#include "platform/kit/printer/page_source.h"

#include <QPainter>

#include <memory>

class QIODevice;
class QPdfWriter;

namespace kit {

class DeviceSink : public PageSink {
  public:
    // A new PDF file at the document's resolution; metrics are those the pages were laid out in.
    DeviceSink(const QString &pdfPath, const QString &title, const PageMetrics &metrics, const QPageLayout &paper = {});
    // The PDF written into an open output the caller owns; `what` names it in a failure.
    DeviceSink(QIODevice &output, const QString &what, const QString &title, const PageMetrics &metrics,
               const QPageLayout &paper = {});
    ~DeviceSink() override;

    void addPage(const RecordedPage &page) override;
    QString finish() override;

  private:
    bool open();

    void setUp(const QString &title, const QPageLayout &paper);

    std::unique_ptr<QPdfWriter> pdf_;
    QString pdfPath_; // the file to remove when unfinished; empty for an output of the caller's
    double dpiX_, dpiY_;
    PageMetrics metrics_;
    QSizeF roomMm_; // the printable area of the paper written
    QString what_;  // the device as named in a failure
    QPainter painter_;
    bool started_ = false;
    bool finished_ = false;
    QString problem_;
};

} // namespace kit
