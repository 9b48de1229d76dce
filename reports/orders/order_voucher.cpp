#include "reports/orders/order_voucher.h"

#include "core/records/lookups.h"
#include "core/records/order_state.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/opened_here.h"
#include "platform/dbf/cleanup.h"
#include "platform/kit/boxes.h"
#include "platform/text/decimal.h"
#include "reports/layer/report_layer.h"
#include "reports/layer/report_progress.h"
#include "reports/preview/txt_preview.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/report_skeleton.h"

#include <QStringList>

#include <string>
#include <vector>

namespace reports::orders {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kTitle = u"Pedido de Compra de Fornecedor"_s;
const QString kColumnHeader = u" Cód.Prod. Descrição do Produto           Unid. Quantidade    V.Unit.    V.Total"_s;
const QString kTotalMask = u"@E 999,999,999.99"_s;
constexpr int kPageLimit = 58;

// The tables the voucher reads that are not open yet: opened here and closed again however the
// run ends (core/tables/opened_here.h). The order screen holds them all, so from there nothing is
// opened or closed; the item scope goes with the run, since a screen that reads the items sets
// its own.
class VoucherTables {
  public:
    VoucherTables()
    {
        if (const dbf::WorkArea *ipc = core::engine().area("IPC"))
            itemOrder_ = ipc->order();
    }
    ~VoucherTables()
    {
        if (!ended_)
            dbf::cleanUp([this] { putItemsBack(); });
    }
    VoucherTables(const VoucherTables &) = delete;
    VoucherTables &operator=(const VoucherTables &) = delete;

    bool complete() const { return opened_.complete(); }
    void end()
    {
        ended_ = true;
        putItemsBack();
        opened_.end();
    }

  private:
    void putItemsBack()
    {
        if (dbf::WorkArea *ipc = core::engine().area("IPC")) {
            ipc->setOrder(ipc->tagNumber("IPC001"));
            ipc->clearScope();
            ipc->setOrder(itemOrder_);
        }
    }

    core::OpenedHere opened_{{u"PDC"_s, u"IPC"_s, u"PRO"_s, u"FOR"_s}};
    int itemOrder_ = 0;
    bool ended_ = false;
};

// What the voucher shows of the order, read once for all copies.
struct Order {
    QString code, state, supplier, notes;
    double total = 0;
};

// The supplier's registration data, cut to the widths the block gives them; blanks when the
// supplier is not registered.
struct SupplierBlock {
    QString stateTaxNumber, cnpj, street, number, district, complement, city, uf, phone, mobile;
};

QString cut(const dbf::WorkArea &area, const char *field, int width)
{
    return core::fieldStr(area, field).left(width).leftJustified(width, u' ');
}

SupplierBlock supplierBlock(const QString &code)
{
    dbf::WorkArea &suppliers = core::areaOf("FOR");
    suppliers.setOrder(suppliers.tagNumber("FOR001"));
    const bool found = suppliers.seek(core::toKey(code));
    auto take = [&](const char *field, int width) {
        return found ? cut(suppliers, field, width) : QString(width, u' ');
    };
    return {take("FOR_INSC", 20),   take("FOR_CNPJ", 18),   take("FOR_Ender", 29), take("FOR_NUMERO", 10),
            take("FOR_Bairro", 20), take("FOR_Comple", 30), take("FOR_CID", 24),   take("FOR_UF", 2),
            take("FOR_FONE1", 15),  take("FOR_Celula", 15)};
}

// The notes' slices of 80, 80, 80 and 60 characters that hold anything but blanks.
QStringList noteLines(const QString &notes)
{
    QStringList lines;
    for (int from = 0; from < 300; from += 80) {
        const QString slice = notes.mid(from, 80);
        if (!slice.trimmed().isEmpty())
            lines.append(slice);
    }
    return lines;
}

QString blanks(int n) { return QString(n, u' '); }

// The order and supplier block: (labels, values) per line.
std::vector<std::pair<QString, QString>> headerBlock(const Order &order)
{
    const SupplierBlock s = supplierBlock(order.supplier);
    return {
        {u"Pedido:       Situação:"_s, blanks(7) + order.code + blanks(10) + core::RETORNASITUPDC(order.state)},
        {u"Fornecedor:"_s, blanks(11) + order.supplier + u'/' + core::RETORNA_RAZAOFOR(order.supplier)},
        {u"RG/I.Estadual:                     CPF/CNPJ:"_s, blanks(14) + s.stateTaxNumber + blanks(10) + s.cnpj},
        {u"Ender.:                              Nro.:           Bairro:"_s,
         blanks(7) + s.street + blanks(6) + s.number + blanks(8) + s.district},
        {u"Complemento:                               Cidade:                         UF:"_s,
         blanks(12) + s.complement + blanks(8) + s.city + blanks(4) + s.uf},
        {u"Telefone:                Celular:"_s, blanks(9) + s.phone + blanks(9) + s.mobile},
    };
}

// Values in normal weight, then the bold labels over them on the same line.
void overprint(ReportContext &ctx, const QString &labels, const QString &values)
{
    IDADOS(ctx, values);
    ctx.NLIN -= ctx.NFATOR;
    IDESTAQUE(ctx, labels);
}

QString formatted(double value, const QString &mask) { return skeleton::formatValue(value, mask); }
QString formatted(const text::Decimal &value, const QString &mask) { return skeleton::formatValue(value, mask); }

QString itemLine(const dbf::WorkArea &items, const core::Settings &settings, text::Decimal &quantityTotal)
{
    const QString product = core::fieldStr(items, "IPC_CodPro");
    const double quantity = items.getNumber("IPC_Quant");
    const double unit = items.getNumber("IPC_Valor");
    quantityTotal += text::Decimal::of(quantity);
    const text::Decimal value = text::Decimal::of(quantity) * text::Decimal::of(unit);
    return product.leftJustified(10, u' ', true) + u' ' +
           core::RETORNA_DESCPRO(product).left(31).leftJustified(31, u' ') + u' ' + core::RETORNA_UNIDPRO(product) +
           u' ' + formatted(quantity, settings.AMB_PICTUREQ11) + u' ' + formatted(unit, settings.AMB_PICTUREPC10) +
           u' ' + formatted(value, settings.AMB_PICTUREPC10);
}

// One complete output. False when the order has no item (nothing was produced).
bool printCopy(const Order &order, const QStringList &notes, const QString &destination, const core::Settings &settings)
{
    ReportContext ctx(settings);
    ctx.CCABEC = kColumnHeader;
    text::Decimal quantityTotal;
    dbf::WorkArea &items = core::areaOf("IPC");
    items.setOrder(items.tagNumber("IPC001"));
    items.setScope(core::toKey(order.code), core::toKey(order.code));
    items.goTop();
    if (items.eof()) {
        kit::msgAlert(u"Não existe nenhum item nesse Pedido para ser impresso"_s, u"Informação"_s);
        return false;
    }
    const QDate today = skeleton::reportDate();
    CABECALHO(ctx, kTitle, today, ctx.NPAG, destination, true);
    for (const auto &[labels, values] : headerBlock(order))
        overprint(ctx, labels, values);
    ILINHA(ctx);
    IDESTAQUE(ctx, ctx.CCABEC);
    ILINHA(ctx);
    for (; !items.eof(); items.skip()) {
        ReportProgress::rowRead();
        if (ctx.pageFull(kPageLimit))
            newReportPage(ctx, kTitle, today, destination);
        IDADOS(ctx, itemLine(items, settings, quantityTotal));
    }
    ILINHA(ctx);
    if (settings.AMB_TOTQUANTPDC == u"S")
        IDESTAQUE(ctx, u"Total em Quantidade..............................................:"_s +
                           formatted(quantityTotal, settings.AMB_PICTUREQ14));
    IDESTAQUE(ctx, u"Valor Total......................................................:"_s +
                       formatted(order.total, kTotalMask));
    ILINHA(ctx);
    for (const QString &note : notes)
        IDADOS(ctx, note);
    FINALIZA_RELATORIO(ctx, destination, kTitle);
    return true;
}

} // namespace

namespace {

void printVoucher(const QString &destination, const QString &orderCode, int copies, const core::Settings &settings)
{
    dbf::WorkArea &orders = core::areaOf("PDC");
    orders.setOrder(orders.tagNumber("PDC001"));
    if (!orders.seek(core::toKey(orderCode))) {
        kit::msgAlert(u"Pedido de Compra não Cadastrado"_s, u"Informação"_s);
        return;
    }
    Order order;
    order.code = core::fieldStr(orders, "PDC_Codigo");
    order.state = core::fieldStr(orders, "PDC_Situ");
    order.supplier = core::fieldStr(orders, "PDC_CodFor");
    order.notes = core::fieldStr(orders, "PDC_Obs");
    order.total = orders.getNumber("PDC_Total");
    const QStringList notes = settings.AMB_OBSPDC.startsWith(u'S') ? noteLines(order.notes) : QStringList();

    const int outputs = destination == u"T" ? 1 : copies;
    for (int copy = 0; copy < outputs; ++copy)
        if (!printCopy(order, notes, destination, settings))
            return;
}

} // namespace

void COMPROVANTE_PDC80(const QString &destination, const QString &orderCode, const QString &callerTag, int copies,
                       const core::Settings &settings)
{
    Q_UNUSED(callerTag); // both callers are served alike: VoucherTables opens only what is missing
    SETMTXTPREVIEW(false, 5, 2, false, true);
    VoucherTables tables;
    if (tables.complete()) // (else the opener has already told the user)
        printVoucher(destination, orderCode, copies, settings);
    tables.end();
}

} // namespace reports::orders
