// A page sink that draws every page onto a printer or a PDF file as it comes: the first page
// opens the device, every later one starts a new sheet, and nothing is kept, so a document of any
// length costs one page of memory. A document without pages still gives one empty sheet; a sink
// destroyed before finish() cancels the print job or removes the unfinished file.
#pragma once

#include "platform/kit/printer/page_source.h"

#include <QPainter>

#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace kit {

class DeviceSink : public PageSink {
  public:
    // A printer set up for the document (printer, paper, name); it must outlive the sink.
    DeviceSink(QPrinter &printer, const PageMetrics &metrics);
    // A new PDF file on the document's paper and resolution.
    DeviceSink(const QString &pdfPath, const QString &title, const PageMetrics &metrics);
    ~DeviceSink() override;

    void addPage(const RecordedPage &page) override;
    QString finish() override;

  private:
    bool open();

    std::unique_ptr<QPdfWriter> pdf_;
    QString pdfPath_;
    QPrinter *printer_ = nullptr;
    QPagedPaintDevice *device_;
    double dpiX_, dpiY_;
    PageMetrics metrics_;
    QString what_; // the device as named in a failure
    QPainter painter_;
    bool started_ = false;
    bool finished_ = false;
    QString problem_;
};

} // namespace kit
