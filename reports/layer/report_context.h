// The report context: what one running report and the layer routines share. Each report procedure
// creates its own and passes it to every layer routine; nothing of it is program-wide, so the print
// mode a report switches to (text for text-file and PDF reports) never touches AMB_TG.
//
// The output object (OPRNREL) exists from the first CABECALHO to FINALIZA_RELATORIO: the text
// printer in text mode, the kit's page printer in graphic mode. A text report to the screen notes
// where each page lies in REL.TXT for the preview, a PDF report hands its pages to the PDF as they
// are made; every other destination only writes them. No destination holds the report's pages.
#pragma once

#include "core/settings/settings.h"
#include "platform/kit/printer/page_printer.h"
#include "reports/output/dos_printer.h"
#include "reports/output/pdf_writer.h"
#include "reports/output/report_pages.h"

#include <QFont>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace reports {

// The line heights a report page holds: page numbers and totals are laid out on them.
inline constexpr int kPageLines = 58;

struct ReportContext {
    explicit ReportContext(const core::Settings &settings = core::amb()) : settings(settings) {}

    const core::Settings &settings;

    // OPRNREL
    std::unique_ptr<TDosPrn> textPrinter;
    std::unique_ptr<kit::PagePrinter> pagePrinter;
    ReportPages screenPages;        // "T" in text mode: where REL.TXT's pages lie
    std::unique_ptr<ReportPdf> pdf; // "P"

    double NLIN = 0;   // text: row; graphic: device pixels from the top of the printable area
    double NFATOR = 1; // line height
    double NCOL = 0;   // left position of every line
    int NPAG = 1;
    QString CSTR, CSTR2;
    QString CCABEC, CCABEC2;

    // graphic mode fonts, made by CABECALHO for this report
    QFont OFONTP, OFONTPBOLD, OFONTCABEC;

    bool graphic = false; // print mode of this report, taken from AMB_TG on its first page
    QString CARQPDF;      // PDF file of a "P" report

    // The text-mode page header's lines that stay the same from page to page, made for the first
    // page of a title and date and kept for the next ones.
    struct PageHeaderTexts {
        QString title;
        QDate date;
        QStringList fixed; // company line and the header lines that are not blank
        QString dateLead;  // the date and the page label before the page number
        QString centredTitle;
    } pageHeader;

    bool hasOutput() const { return textPrinter || pagePrinter; }
    // The output object's end and start of a page (a page break of the report).
    void EndPage();
    void StartPage();
    // True once the line position has reached `limit` line heights (58, or 57 in the movement
    // reports that print from the scratch table).
    bool pageFull(int limit = kPageLines) const { return NLIN >= limit * NFATOR; }
};

} // namespace reports
