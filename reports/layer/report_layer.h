// The report output layer: the page header, the line routines and the finishing of a report for its
// destination ("T" screen, "I" printer, "X" text file, "P" PDF file).
//
// A report calls, in this order: CABECALHO(first page true) - which creates the output - then
// IDESTAQUE with its column header and ILINHA; its lines with IDADOS / IDESTAQUE while
// !ctx.pageFull(); at the limit, when rows remain, newReportPage (end and start of page, NLIN 0,
// NPAG + 1, header, column header, rule); totals; FINALIZA_RELATORIO.
//
// Text mode: rows of at most 80 characters through the text printer, accents folded (CONVERTEOEM),
// row 0 of each page empty. Graphic mode: the kit's page printer in device pixels, six lines per
// inch. A text-file or PDF report always prints in text mode.
//
// Every page header counts its page in the running report's wait box (report_progress.h), which
// FINALIZA_RELATORIO takes away before the preview or its message. It tells the user when a file,
// print job or preview failed (a screen report whose REL.TXT could not be written is not shown),
// and reports success for a text or PDF file only once it is written; it returns false on such a
// failure.
#pragma once

#include "reports/layer/report_context.h"

#include <QDate>
#include <QString>

namespace reports {

void CABECALHO(ReportContext &ctx, const QString &title, const QDate &date, int page, const QString &destination,
               bool firstPage);
void ILINHA(ReportContext &ctx);
void IDESTAQUE(ReportContext &ctx, const QString &text);
void IDADOS(ReportContext &ctx, const QString &text);
bool FINALIZA_RELATORIO(ReportContext &ctx, const QString &destination, const QString &title);

// Step 8 of a report: the page break, then the next page's header, column header and rule (a
// running group heading is the report's own).
void newReportPage(ReportContext &ctx, const QString &title, const QDate &date, const QString &destination);

// The working-folder files of the layer.
QString reportScreenFile();  // REL.TXT
QString reportPdfTextFile(); // pdftemp.txt

} // namespace reports
