// A document of the print tests: "Relação", one line "Página N" on each of its pages, to the
// printer chosen (or its preview).
#pragma once

#include "platform/kit/printer/page_printer.h"

#include <QString>

namespace kittest {

inline kit::PrintOutcome printPages(int pages, bool preview = false)
{
    kit::PagePrinter printer;
    printer.beginDocument(QStringLiteral("Relação"), preview);
    for (int page = 1; page <= pages; ++page) {
        printer.beginPage();
        printer.text(100, 100, QStringLiteral("Página %1").arg(page), printer.font(QStringLiteral("ARIAL"), 0, 10));
        printer.endPage();
    }
    return printer.endDocument();
}

} // namespace kittest
