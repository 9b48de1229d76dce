// The options of a printer's driver, which the print system publishes only in the printer's PPD
// file (a label printer's darkness and speed, a tray, a colour mode): read over the connection
// given, in the user's language where the PPD has it. The parts the printer dialog offers itself
// (paper, two-sided printing) are left out. A printer without a PPD (a raw queue) has none.
#pragma once

#include "platform/kit/printer/printer_info.h"

#include <QByteArray>
#include <QList>

#include <cups/cups.h>

namespace kit::cups {

QList<PrinterOption> driverOptions(http_t *http, const QByteArray &queue);

} // namespace kit::cups
