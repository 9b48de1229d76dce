#include "reports/orders/order_reports.h"

#include "reports/keys/dispatcher.h"
#include "reports/orders/order_lists.h"
#include "reports/orders/order_voucher.h"

namespace reports::orders {

void registerOrderReports()
{
    using namespace Qt::Literals::StringLiterals;
    for (const QString &name : {u"RPDC_DATAS"_s, u"RPDC_PZOS"_s, u"RPDC_DATASFOR"_s, u"RPDC_PZOSFOR"_s}) {
        registerReportProcedure(name, [name](const QString &destination, const QVariantList &args) {
            if (const std::optional<skeleton::ReportSpec> decl = orderList(name, args))
                skeleton::runReport(*decl, destination);
        });
    }
    registerReportProcedure(u"COMPROVANTE_PDC80"_s, [](const QString &destination, const QVariantList &args) {
        COMPROVANTE_PDC80(destination, args.value(0).toString(), args.value(1).toString(), args.value(2).toInt());
    });
}

} // namespace reports::orders
