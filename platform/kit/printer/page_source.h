// Where the pages of a document come from and where they go, one page at a time, so that no
// document is ever held whole in memory.
//   PageSource  pages read when asked for (the preview shows one, printing plays them in turn):
//               PageSpool (page_spool.h).
//   PageSink    pages handed over as they are finished: PageSpool keeps them for a preview,
//               DeviceSink (device_sink.h) draws each into a PDF file at once, SpoolSink
//               (spool_sink.h) into a spool file it hands to the print system at the end.
// The page printer (page_printer.h) feeds a sink; the preview (page_preview.h) reads a source.
#pragma once

#include "platform/kit/printer/recorded_page.h"

#include <QString>

namespace kit {

class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual const PageMetrics &metrics() const = 0;
    virtual int pageCount() const = 0;
    // Page `index` (from 0); an empty page when it cannot be read.
    virtual RecordedPage page(int index) const = 0;
};

class PageSink {
  public:
    virtual ~PageSink() = default;
    // The next page. After a failure the sink takes no more pages and says so in finish().
    virtual void addPage(const RecordedPage &page) = 0;
    // The document is complete: empty when every page went out, else what failed.
    virtual QString finish() = 0;
    // After a failed finish(): the print system may have printed the document all the same (its
    // answer was lost, spool_sink.h), and the failure says what to check.
    virtual bool mayHavePrinted() const { return false; }
};

} // namespace kit
