#include "registers/orders/order_store.h"

#include "registers/orders/order_lock.h"
#include "registers/orders/order_texts.h"
#include "registers/framework/new_code_lock.h"
#include "registers/stock/line_value.h"
#include "registers/stock/stock_posting.h"

#include "core/access/action_log.h"
#include "core/records/codes.h"
#include "core/records/order_keeper.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

#include <algorithm>

namespace registers {

namespace {

using namespace order_texts;

constexpr int kTotalDecimals = 2; // PDC_Total is N14.2

OrderWriteResult outcome(OrderWrite result, const QString &message = {}, const QString &title = kInformacao)
{
    OrderWriteResult r;
    r.result = result;
    if (!message.isEmpty())
        r.refusal = Refusal{message, title};
    return r;
}

// Why the order could not be written: gone, held by another workstation, or in a state in which
// the dialog's action may no longer write.
std::optional<OrderWriteResult> notWritable(const OrderLock &lock, OrderAction action, const QString &missing,
                                            const QString &missingTitle)
{
    switch (lock.status()) {
    case OrderLock::Status::Missing: return outcome(OrderWrite::Missing, missing, missingTitle);
    case OrderLock::Status::Locked: return outcome(OrderWrite::Locked, kPedidoBloqueado);
    case OrderLock::Status::Held: break;
    }
    if (std::optional<Refusal> refusal = lock.refusal(action)) {
        OrderWriteResult r = outcome(OrderWrite::Refused);
        r.refusal = *refusal;
        return r;
    }
    return std::nullopt;
}

// Items are written while the order is open: a new order's items follow the rule of "Continuar".
OrderAction itemRule(OrderAction action) { return action == OrderAction::Novo ? OrderAction::Continuar : action; }

void writeHeaderFields(dbf::WorkArea &pdc, const OrderHeader &h)
{
    core::setFieldDate(pdc, "PDC_Data", h.data);
    core::setFieldDate(pdc, "PDC_PzoEnt", h.pzoEnt);
    core::setFieldStr(pdc, "PDC_Doc", h.doc);
    core::setFieldStr(pdc, "PDC_CodFor", h.codFor);
}

// The sum of quantity x unit value over the order's stored items, exact.
text::Decimal orderTotal(const QString &codigo)
{
    dbf::WorkArea &ipc = core::areaOf("IPC");
    core::OrderKeeper keep(ipc);
    setItemRange(ipc, codigo);
    text::Decimal total;
    for (; !ipc.eof(); ipc.skip(1))
        total += lineValue(ipc.getNumber("IPC_Quant"), ipc.getNumber("IPC_Valor"));
    ipc.goTop();
    return total;
}

// PDC_Total keeps two decimals: rounded once from the exact sum.
double storedTotal(const text::Decimal &total) { return total.rounded(kTotalDecimals).toDouble(); }

// PDC_Total from the items as stored now, written on the locked order row.
double writeTotal(OrderLock &lock, const QString &codigo)
{
    const text::Decimal total = orderTotal(codigo);
    dbf::WorkArea &pdc = lock.row();
    pdc.setNumber("PDC_Total", storedTotal(total));
    pdc.commit();
    return total.toDouble();
}

void logWithNumber(const QString &text, const QString &codigo) { core::GERA_LOG(text + codigo); }

// The writes of one action of the dialog (its rows, the order's total, its log line) as one unit
// of work: a write that fails (a full disk) or is refused puts back, byte for byte, what the action
// wrote, and the failure goes on to the caller (the error handler tells it, naming the file).
template <class Writes> OrderWriteResult asOneUnit(Writes writes)
{
    dbf::WorkUnit unit(core::engine());
    try {
        OrderWriteResult result = writes();
        unit.commit();
        return result;
    } catch (...) {
        static_cast<void>(unit.abandon());
        throw;
    }
}

} // namespace

QString orderCode(const QString &typed) { return core::padCode(typed, kOrderCodeWidth); }

void setItemRange(dbf::WorkArea &ipc, const QString &codigo)
{
    ipc.setOrder(2);
    ipc.setScope(core::toKey(codigo + QStringLiteral("999")), core::toKey(codigo + QStringLiteral("000")));
    ipc.goTop();
}

double TOTAL_PDC(const QString &codigo) { return orderTotal(codigo).toDouble(); }

int highestSequence(const QString &codigo)
{
    dbf::WorkArea &ipc = core::areaOf("IPC");
    core::OrderKeeper keep(ipc);
    setItemRange(ipc, codigo);
    return ipc.eof() ? 0 : core::fieldStr(ipc, "IPC_Sequen").trimmed().toInt();
}

OrderWriteResult saveNewHeader(const OrderHeader &header)
{
    return asOneUnit([&]() -> OrderWriteResult {
        dbf::WorkArea &pdc = core::areaOf("PDC");
        const NewCodeAppend appended =
            appendWithNewCode(pdc, orderCode(header.codigo), kOrderCodeWidth, "PDC_Codigo", [&](dbf::WorkArea &a) {
                writeHeaderFields(a, header);
                core::setFieldStr(a, "PDC_Situ", QStringLiteral("A"));
                a.setNumber("PDC_Total", 0);
            });
        if (!appended.written)
            return outcome(OrderWrite::Locked, kPedidoBloqueado);
        logWithNumber(kLogNovo, appended.code);
        OrderWriteResult r;
        r.codigo = appended.code;
        r.renumbered = appended.renumbered;
        return r;
    });
}

OrderWriteResult alterHeader(const OrderHeader &header)
{
    return asOneUnit([&]() -> OrderWriteResult {
        const QString codigo = orderCode(header.codigo);
        OrderLock lock(codigo);
        if (auto refused = notWritable(lock, OrderAction::AlterarCabec, kPedidoNaoEncontradoAlterar, kInformacaoExcl))
            return *refused;
        dbf::WorkArea &pdc = lock.row();
        writeHeaderFields(pdc, header);
        pdc.commit();
        lock.release();
        logWithNumber(kLogAlteracao, codigo);
        OrderWriteResult r;
        r.codigo = codigo;
        return r;
    });
}

OrderWriteResult addItem(const QString &codigo, OrderAction action, const QString &lastSequence, const OrderItem &item)
{
    return asOneUnit([&]() -> OrderWriteResult {
        OrderLock lock(codigo);
        if (auto refused = notWritable(lock, itemRule(action), kPedidoNaoEcontrado, kInformacoes))
            return *refused;
        // Another workstation may have added items since this dialog read the last sequence.
        const int last = std::max(lastSequence.trimmed().toInt(), highestSequence(codigo));
        if (last >= kMaxItems)
            return outcome(OrderWrite::TooManyItems, kLimiteItens);

        dbf::WorkArea &ipc = core::areaOf("IPC");
        dbf::WorkArea &pdc = lock.row();
        const double total = storedTotal(orderTotal(codigo) + lineValue(item.quantity, item.value));
        for (const auto &[area, field, value] :
             {std::tuple{&ipc, "IPC_Quant", item.quantity}, std::tuple{&ipc, "IPC_Valor", item.value},
              std::tuple{&pdc, "PDC_Total", total}})
            if (!fitsField(*area, field, value)) {
                OrderWriteResult r = outcome(OrderWrite::ValueTooLarge);
                r.field = QString::fromLatin1(field);
                return r;
            }

        const QString sequence = QStringLiteral("%1").arg(last + 1, 3, 10, QLatin1Char('0'));
        dbf::RowLock row = dbf::RowLock::appended(ipc);
        if (!row.held())
            return outcome(OrderWrite::Locked, kPedidoBloqueado);
        core::setFieldStr(ipc, "IPC_CodPDC", codigo);
        core::setFieldStr(ipc, "IPC_Sequen", sequence);
        core::setFieldStr(ipc, "IPC_CodPro", stockProductCode(item.codPro));
        ipc.setNumber("IPC_Quant", item.quantity);
        ipc.setNumber("IPC_Valor", item.value);
        ipc.commit();
        row.unlock();

        OrderWriteResult r;
        r.sequence = sequence;
        r.total = writeTotal(lock, codigo);
        setItemRange(ipc, codigo);
        return r;
    });
}

OrderWriteResult deleteItem(const QString &codigo, OrderAction action, uint32_t itemRecord)
{
    return asOneUnit([&]() -> OrderWriteResult {
        OrderLock lock(codigo);
        if (auto refused = notWritable(lock, itemRule(action), kPedidoNaoEcontrado, kInformacoes))
            return *refused;
        dbf::WorkArea &ipc = core::areaOf("IPC");
        ipc.goTo(itemRecord);
        if (ipc.eof() || ipc.deleted() || core::fieldStr(ipc, "IPC_CodPDC") != codigo)
            return outcome(OrderWrite::ItemGone, kItemJaExcluido);
        dbf::RowLock row(ipc);
        if (!row.held())
            return outcome(OrderWrite::Locked, kPedidoBloqueado);
        if (ipc.deleted()) {
            row.unlock();
            return outcome(OrderWrite::ItemGone, kItemJaExcluido);
        }
        ipc.deleteRecord();
        ipc.commit();
        row.unlock();

        OrderWriteResult r;
        r.total = writeTotal(lock, codigo);
        setItemRange(ipc, codigo);
        return r;
    });
}

OrderWriteResult saveNotes(const QString &codigo, OrderAction action, const QString &notes)
{
    // Measured as stored: the field keeps trailing blanks of its own.
    QString text = notes;
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    if (text.size() > kNotesWidth) {
        OrderWriteResult r = outcome(OrderWrite::NotesTooLong);
        r.refusal = Refusal{kObsLonga.arg(text.size()), kInformacao};
        return r;
    }
    return asOneUnit([&]() -> OrderWriteResult {
        OrderLock lock(codigo);
        if (auto refused = notWritable(lock, itemRule(action), kPedidoNaoEcontrado, kInformacoes))
            return *refused;
        dbf::WorkArea &pdc = lock.row();
        core::setFieldStr(pdc, "PDC_Obs", text);
        pdc.commit();
        lock.release();
        return OrderWriteResult{};
    });
}

std::pair<QString, QString> orderWriteMessage(const OrderWriteResult &r)
{
    switch (r.result) {
    case OrderWrite::Written: return {};
    case OrderWrite::ValueTooLarge: return {kItemNaoCabe.arg(r.field), kInformacao};
    default: return {r.refusal.message, r.refusal.title};
    }
}

} // namespace registers
