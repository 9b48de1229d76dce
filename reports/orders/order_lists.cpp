#include "reports/orders/order_lists.h"

#include "core/records/lookups.h"
#include "core/tables/fields.h"

namespace reports::orders {

namespace {

using namespace skeleton;
using namespace Qt::Literals::StringLiterals;

// One list: which procedure and state it answers, and how it reads and prints the orders.
struct OrderList {
    const char16_t *procedure;
    const char16_t *state; // as the key passes it; "PzoEntrega" lists the open orders
    const char16_t *title;
    const char *tag;
    const char16_t *columnHeader;
    std::vector<Column> line; // 80 characters, run together
};

const Column kTotal = number(field("PDC_Total"), mask(u"@E 999,999,999.99"));

// Columns of the all-suppliers lists: the supplier as code + "/" + the start of its name.
std::vector<Column> withSupplier(std::vector<Column> dates, int nameWidth, bool blankBeforeTotal)
{
    std::vector<Column> line{text("PDC_Codigo", 6), blanks(1)};
    for (Column &c : dates) {
        line.push_back(std::move(c));
        line.push_back(blanks(1));
    }
    line.insert(line.end(),
                {text("PDC_CodFor", 6), literal(u"/"), described("PDC_CodFor", &core::RETORNA_RAZAOFOR, nameWidth)});
    if (blankBeforeTotal)
        line.push_back(blanks(1));
    line.push_back(kTotal);
    return line;
}

// Columns of the per-supplier lists: the dates and the document, spaced as given.
std::vector<Column> withDocument(std::initializer_list<Column> middle, int blanksBeforeTotal)
{
    std::vector<Column> line{text("PDC_Codigo", 6)};
    line.insert(line.end(), middle);
    line.insert(line.end(), {text("PDC_Doc", 20), blanks(blanksBeforeTotal), kTotal});
    return line;
}

const std::vector<OrderList> &allLists()
{
    static const std::vector<OrderList> lists = [] {
        const char16_t *openHeader =
            u"Código Data       Pzo.Ent.   Fornecedor                              Valor Total";
        const char16_t *openTitle = u"Relatório de Pedidos de Compra por Data (Em Aberto) I";
        const char16_t *byPromisedTitle = u"Relatório de Pedidos de Compra por Prazo da Entrega (Em Aberto) I";
        const std::vector<Column> openLine = withSupplier({date("PDC_Data"), date("PDC_PzoEnt")}, 30, false);
        const std::vector<Column> openLineFor =
            withDocument({blanks(2), date("PDC_Data"), blanks(2), date("PDC_PzoEnt"), blanks(2)}, 14);
        return std::vector<OrderList>{
            {u"RPDC_DATAS", u"R", u"Relatório de Pedidos de Compra por Data do Recebimento (Recebidos) I", "PDC004",
             u"Código D.Entrega  Fornecedor                                         Valor Total",
             withSupplier({date("PDC_DEnt")}, 40, true)},
            {u"RPDC_DATAS", u"C", u"Relatório de Pedidos de Compra por Data (Cancelados) I", "PDC002",
             u"Código Data       Fornecedor                                         Valor Total",
             withSupplier({date("PDC_Data")}, 41, false)},
            {u"RPDC_DATAS", u"A", openTitle, "PDC002", openHeader, openLine},
            {u"RPDC_PZOS", u"PzoEntrega", byPromisedTitle, "PDC003", openHeader, openLine},
            {u"RPDC_DATASFOR", u"R", u"Relatório Pedidos de Compra por Data de Entrega (Recebidos) I", "PDC007",
             u"Código   D.Receb.     Documento                                      Valor Total",
             withDocument({blanks(3), date("PDC_DEnt"), blanks(3)}, 24)},
            {u"RPDC_DATASFOR", u"C", u"Relatório de Pedidos de Compra por Data (Cancelados) I", "PDC005",
             u"Código        Data                 Documento                         Valor Total",
             withDocument({blanks(8), date("PDC_Data"), blanks(11)}, 11)},
            {u"RPDC_DATASFOR", u"A", openTitle, "PDC005",
             u"Código   Data       Pzo.Ent.    Documento                            Valor Total", openLineFor},
            {u"RPDC_PZOSFOR", u"PzoEntrega", byPromisedTitle, "PDC006",
             u"Código  Data        Pzo.Ent.    Documento                            Valor Total", openLineFor},
        };
    }();
    return lists;
}

QString shown(const QDate &day) { return day.isValid() ? day.toString(u"dd/MM/yyyy") : u"  /  /    "_s; }
QString keyed(const QDate &day) { return day.isValid() ? day.toString(u"yyyyMMdd") : QString(8, u' '); }

ReportSpec listReport(const OrderList &list, const QDate &start, const QDate &end, std::optional<QString> supplier)
{
    const QString state = list.state == std::u16string_view(u"PzoEntrega") ? u"A"_s : QString::fromUtf16(list.state);
    ReportSpec decl;
    decl.tables = {u"PDC"_s, u"FOR"_s};
    decl.title = QString::fromUtf16(list.title);
    decl.columnHeaders = {QString::fromUtf16(list.columnHeader)};
    const std::string situ = core::toKey(state);
    const auto inState = [situ](const dbf::WorkArea &pdc) { return pdc.getString("PDC_Situ") == situ; };
    decl.lines = {{list.line, false}};
    decl.sums = {field("PDC_Total")};
    decl.totals = {
        {u"Valor Total dos Pedidos..........................................:", 0, mask(u"@E 999,999,999.99")}};
    decl.empty = {EmptyPolicy::Message, u"Nenhum Pedido de Compra nesse Período"_s, u"Informação"_s, {}};
    if (!supplier) {
        decl.pageTopLines = {u"Período:"_s + shown(start) + u" a "_s + shown(end)};
        decl.rows = {"PDC", list.tag, ScopeKeys(keyed(start), keyed(end)), inState};
        return decl;
    }
    // The supplier's dialog holds FOR open: only what the list opened is closed.
    const QString code = supplier->left(6).leftJustified(6, u' ');
    decl.close = ClosePolicy::OpenedOnly;
    decl.pageTopLines = {u"Período...:"_s + shown(start) + u" a "_s + shown(end)};
    decl.ruleAfterPageTopLines = false;
    decl.group.source = GroupHeading::Fixed;
    decl.group.label = u"Fornecedor:";
    decl.group.code = code;
    decl.group.describedBy = {"FOR", "FOR001", "FOR_Razao"};
    decl.rows = {"PDC", list.tag, ScopeKeys(code + keyed(start), code + keyed(end)), inState};
    return decl;
}

} // namespace

std::optional<ReportSpec> orderList(const QString &procedure, const QVariantList &args)
{
    const QString state = args.value(2).toString();
    for (const OrderList &list : allLists()) {
        if (procedure != list.procedure || state != list.state)
            continue;
        std::optional<QString> supplier;
        if (procedure.endsWith(u"FOR"))
            supplier = args.value(3).toString();
        return listReport(list, args.value(0).toDate(), args.value(1).toDate(), supplier);
    }
    return std::nullopt;
}

} // namespace reports::orders
