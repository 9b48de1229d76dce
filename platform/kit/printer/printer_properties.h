// The properties of the printer chosen in the printer dialog (template "fImprimir_Propriedades"):
// its paper, orientation and margins, the pages per sheet and their order, when the job prints, its
// priority, billing and banner pages, and the options of its driver. Everything it offers comes
// from what the print system said of the printer (printer_info.h): it asks the print system
// nothing. The margins are never below those the printer leaves blank on the paper.
#pragma once

#include "platform/kit/printer/printer_info.h"

#include <QList>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace kit {

struct PrinterProperties {
    QPageLayout layout;                              // paper, orientation and margins
    int numberUp = 1;                                // pages per sheet
    QString numberUpLayout = QStringLiteral("lrtb"); // their order on the sheet
    QString hold = QStringLiteral("no-hold");        // when the job prints; "hh:mm" in UTC
    int priority = 50;                               // 1 to the printer's highest
    QString billing;                                 // the job's billing text
    QString sheetsBefore = QStringLiteral("none");   // banner pages
    QString sheetsAfter = QStringLiteral("none");
    QList<std::pair<QString, QString>> driverChoices; // the driver's options set off their default

    bool operator==(const PrinterProperties &) const = default;

    // A printer's own settings: its default paper and orientation, its priority.
    static PrinterProperties of(const PrinterInfo &printer);
    // The same settings carried over to another printer: its own paper of the same size, or its
    // default one, at its own margins, and the driver's options of its own.
    PrinterProperties carriedTo(const PrinterInfo &printer) const;
};

// What the dialog offers: everything for a printer; the paper alone for a PDF file; no pages per
// sheet for a document whose every page must go out at its size.
enum class PropertiesFor { Printer, WholeDocument, PdfFile };

// The properties dialog over start; nothing when cancelled.
std::optional<PrinterProperties> editPrinterProperties(const PrinterInfo &printer, const PrinterProperties &start,
                                                       PropertiesFor what, QWidget *parent);

} // namespace kit
