#include "reports/layer/report_context.h"

namespace reports {

void ReportContext::EndPage()
{
    if (textPrinter)
        textPrinter->EndPage();
    else if (pagePrinter)
        pagePrinter->endPage();
}

void ReportContext::StartPage()
{
    if (textPrinter)
        textPrinter->StartPage();
    else if (pagePrinter)
        pagePrinter->beginPage();
}

} // namespace reports
