// The pages of a document kept on disk for a preview, in an unnamed temporary file that goes with
// the spool: each finished page is written at once in a compact form (texts as Latin-1 where they
// can be, the fonts and images of the document kept once, in memory, and named by number), and
// read back and decoded only when it is asked for. Memory holds the fonts, the images and a
// place per page, whatever the length of the document.
#pragma once

#include "platform/kit/printer/page_source.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTemporaryFile>

namespace kit {

class PageSpool : public PageSource, public PageSink {
  public:
    explicit PageSpool(const PageMetrics &metrics);

    const PageMetrics &metrics() const override { return metrics_; }
    int pageCount() const override { return int(places_.size()); }
    RecordedPage page(int index) const override;

    void addPage(const RecordedPage &page) override;
    QString finish() override;

  private:
    struct Place {
        qint64 offset;
        qint64 size;
    };
    int fontIndex(const QFont &font);
    int imageIndex(const QImage &image);
    void fail(const QString &problem);

    PageMetrics metrics_;
    mutable QTemporaryFile file_;
    QList<Place> places_;
    qint64 end_ = 0;
    QList<QFont> fonts_;
    QList<QImage> images_;
    QHash<qint64, int> imageByKey_;
    QByteArray record_; // the page being written, its room kept
    QString problem_;
};

} // namespace kit
