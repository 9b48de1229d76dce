// The wait box of the running report (platform/kit/progress_box.h), in the style of the text
// preview's "Gerando Previsão..." box. RELATORIOS opens one around every report it runs, named for
// the destination ("Gerando Previsão...", "Imprimindo...", "Gerando Arquivo...", "Gerando PDF...");
// like every progress box it shows only once the report has run for half a second.
//
// The report loops count every row they read (rowRead), the page header every page it starts
// (page): the box says "Registros lidos: n" until the first page is begun, then "Página n", and
// keeps the windows painted between rows. FINALIZA_RELATORIO calls done() before the preview or
// the closing message; a report that ends earlier (nothing to print) closes it by returning.
// With no report running the counts do nothing, so a report run outside RELATORIOS (tests) shows
// no box.
#pragma once

#include "platform/kit/progress_box.h"

#include <QString>

namespace reports {

class ReportProgress {
  public:
    explicit ReportProgress(const QString &destination);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    static void rowRead()
    {
        if (ReportProgress *r = running_) {
            ++r->rows_;
            r->box_.step(r->page_ > 0 ? r->page_ : r->rows_);
        }
    }
    static void page(int number);
    static void done();

  private:
    static inline ReportProgress *running_ = nullptr;
    ReportProgress *outer_;
    kit::ProgressBox box_;
    qint64 rows_ = 0;
    int page_ = 0;
};

} // namespace reports
