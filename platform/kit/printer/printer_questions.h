// What the print system says of its printers, for the printer dialog and the page printer. Each
// question goes over a connection of its own (cups_link.h) on a thread of its own while the caller
// waits a bounded time (print_calls.h: the windows repaint, a wait box after a second); a print
// system that does not answer in time is told as such (printServiceSilent), never waited for.
#pragma once

#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct PrinterList {
    PrintService service;        // HasPrinter, NoPrinter, or Failed with what to tell the user
    QList<PrinterInfo> printers; // by name; the one asked to be shown carries its driver's options
    QString defaultName;         // where a job for no printer in particular goes; empty when none
};
// Every printer with its attributes, asked within PrintWaits::probeMs: the question asked before a
// printer dialog is shown. shown (or, when empty, the default printer) comes with its driver's
// options too.
PrinterList askPrinters(const QString &shown = {});

struct PrinterAnswer {
    std::optional<PrinterInfo> printer; // nothing when the print system has no such printer
    QString problem;                    // the print system did not answer or refused: what to tell
    bool answered() const { return problem.isEmpty(); }
};
// One printer (the user's default when name is empty), asked within ms; with its driver's options
// when asked for them.
enum class DriverOptions { Read, Skip };
PrinterAnswer askPrinter(const QString &name, int ms, DriverOptions options = DriverOptions::Read);

} // namespace kit
