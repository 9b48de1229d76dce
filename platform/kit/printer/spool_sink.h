// A page sink for a printer: the pages are written as they come, as PDF on the paper given (by
// default the one they were laid out for, see DeviceSink), into a spool file in a private
// temporary folder (the folder readable by the user alone, the file mode 0600), and finish()
// sends the file to the print system (print_spooler.h). The document counts as printed
// only when the print system accepted the job; otherwise finish() says why, and whether the print
// system may have printed it all the same (its answer lost). The spool file and its
// folder are removed in every case, a sink destroyed unfinished included.
#pragma once

#include "platform/kit/printer/page_source.h"
#include "platform/kit/printer/print_spooler.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kit {

class DeviceSink;

class SpoolSink : public PageSink {
  public:
    SpoolSink(const SpoolOptions &options, const PageMetrics &metrics, const QPageLayout &paper = {});
    ~SpoolSink() override;

    void addPage(const RecordedPage &page) override;
    QString finish() override;
    // The print system's number of the accepted job.
    int jobId() const { return jobId_; }
    bool mayHavePrinted() const override { return mayHavePrinted_; }

  private:
    void removeSpool();

    SpoolOptions options_;
    QTemporaryDir folder_;
    QFile file_;
    std::unique_ptr<DeviceSink> pdf_;
    QString problem_;
    int jobId_ = 0;
    bool mayHavePrinted_ = false;
};

} // namespace kit
