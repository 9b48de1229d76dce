// The pages of a text report file (REL.TXT), noted as the text printer writes them and read back
// from the file one at a time when they are shown or printed: memory keeps where each page lies,
// and the rows of the rare page whose bytes do not give them back (text_page.h), so a preview of
// thousands of pages costs a few bytes a page. The file must be complete (the printer ended)
// before a page is read.
#pragma once

#include "reports/output/text_page.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace reports {

class ReportPages {
  public:
    ReportPages() = default;
    explicit ReportPages(const QString &fileName);
    ReportPages(ReportPages &&) = default;
    ReportPages &operator=(ReportPages &&) = default;

    // The page the printer has just written: its bytes begin `offset` bytes into the file.
    void add(qint64 offset, const QByteArray &bytes, const QStringList &lines);

    int size() const { return int(places_.size()); }
    bool isEmpty() const { return places_.isEmpty(); }
    // Page `index` (from 0) as read from the file; empty when the file cannot give it.
    TextPage at(int index) const;

  private:
    struct Place {
        qint64 offset = 0;
        qint64 size = 0;
        qsizetype lines = -1; // into lines_, when the page keeps its rows
    };
    QString fileName_;
    QList<Place> places_;
    QList<QStringList> lines_;
    mutable std::unique_ptr<QFile> file_; // opened at the first read
};

} // namespace reports
