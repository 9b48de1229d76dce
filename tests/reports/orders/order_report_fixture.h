// The purchase-order report tests: the register-list fixture (fresh data folder, test firm, pinned
// date, rows as field/value pairs, a key run to a text file) with the order procedures registered,
// and a small set of suppliers, products, orders and items written straight into their tables.
#pragma once

#include "../registers/list_report_fixture.h"

#include "reports/orders/order_reports.h"

namespace order_report_test {

using list_report_test::Row;

class OrderReports : public list_report_test::ListReports {
  public:
    void SetUp() override
    {
        ListReports::SetUp();
        reports::orders::registerOrderReports();
    }
    void TearDown() override
    {
        for (const char *name : {"RPDC_DATAS", "RPDC_PZOS", "RPDC_DATASFOR", "RPDC_PZOSFOR", "COMPROVANTE_PDC80"})
            reports::registerReportProcedure(QString::fromLatin1(name), nullptr);
        ListReports::TearDown();
    }

    // Two suppliers (one with a name longer than every column, and a full address), two products.
    static void addRegisters()
    {
        using namespace Qt::Literals::StringLiterals;
        add("FOR", {{{"FOR_Codigo", u"000001"_s},
                     {"FOR_Razao", u"Zeta Comércio de Ferragens e Materiais Elétricos Ltda"_s},
                     {"FOR_INSC", u"110.042.490.114"_s},
                     {"FOR_CNPJ", u"12.345.678/0001-90"_s},
                     {"FOR_Ender", u"Avenida Presidente Juscelino Kubitschek"_s},
                     {"FOR_NUMERO", u"1830"_s},
                     {"FOR_Bairro", u"Vila Nova Conceição do Sul"_s},
                     {"FOR_Comple", u"Torre II, 12º andar"_s},
                     {"FOR_CID", u"São Bernardo do Campo Velho"_s},
                     {"FOR_UF", u"SP"_s},
                     {"FOR_FONE1", u"(11) 3333-4444"_s},
                     {"FOR_Celula", u"(11) 98888-7777"_s}},
                    {{"FOR_Codigo", u"000002"_s}, {"FOR_Razao", u"Alfa Distribuidora Ltda"_s}}});
        add("PRO",
            {{{"PRO_Codigo", u"       101"_s},
              {"PRO_Desc", u"Parafuso sextavado 1/4 zincado com porca"_s},
              {"PRO_Unid", u"UN"_s}},
             {{"PRO_Codigo", u"       102"_s}, {"PRO_Desc", u"Tinta acrílica branca"_s}, {"PRO_Unid", u"GL"_s}}});
    }

    static Row order(QStringView code, QDate date, QStringView supplier, QDate promised, QStringView state,
                     QDate received, QStringView doc, double total, const QString &notes = {})
    {
        Row row{{"PDC_Codigo", code.toString()},
                {"PDC_CodFor", supplier.toString()},
                {"PDC_Situ", state.toString()},
                {"PDC_Doc", doc.toString()},
                {"PDC_Total", total},
                {"PDC_Obs", notes}};
        const std::pair<const char *, QDate> dates[] = {
            {"PDC_Data", date}, {"PDC_PzoEnt", promised}, {"PDC_DEnt", received}};
        for (const auto &[field, day] : dates)
            if (day.isValid())
                row.emplace_back(field, day);
        return row;
    }

    static Row item(const char16_t *order, int sequence, const char16_t *product, double quantity, double unit)
    {
        return {{"IPC_CodPDC", QString::fromUtf16(order)},
                {"IPC_Sequen", QString::number(sequence).rightJustified(3, u'0')},
                {"IPC_CodPro", QString::fromUtf16(product).rightJustified(10, u' ')},
                {"IPC_Quant", quantity},
                {"IPC_Valor", unit}};
    }

    static QDate may(int day) { return QDate(2011, 5, day); }
};

} // namespace order_report_test
