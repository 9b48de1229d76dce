// The writes of the order dialog on PDC and IPC. Every write to an existing order first seeks it
// (PDC order 1) and locks its row, which re-reads it, then asks the state rule of the dialog's
// action once more (order_rules.h): an order another workstation received or cancelled meanwhile
// is refused with the rule's own message, and nothing is written. The order row stays locked
// until the write ends, so two workstations change one order one after the other; the lock order
// is always the order row, then anything else (an item row, the append lock of IPC).
//   saveNewHeader  "Novo": appends the header under the new-code lock of PDC (a number taken
//                  meanwhile is replaced by the next free one: renumbered).
//   alterHeader    "Alterar_Cabec": date, promised date, document and supplier.
//   addItem        INC_IPC's write: sequence = 1 + the larger of the dialog's last sequence and the
//                  highest stored; the 1000th item is refused (TooManyItems); PDC_Total is then
//                  summed again from the stored items under the order's lock.
//   deleteItem     "Excluir": the IPC row given by its record number, which must still belong to
//                  the order (ItemGone otherwise); PDC_Total summed again.
//   saveNotes      "OPDC": PDC_Obs; a text longer than the field is refused, never cut.
// Each write is one unit of work (dbf::WorkUnit) with all it writes: the rows, PDC_Total, the log
// line. A write that fails (a full disk) or is refused gives it up, the files put back byte for
// byte, and its dbf::Error goes on to the caller (the error handler tells it, naming the file).
// PDC and IPC must be open; their orders are put back (IPC is left on order 2, scoped to the
// order, at its first row, which is what the items grid shows).
#pragma once

#include "registers/orders/order_rules.h"

#include "platform/text/date.h"

#include <QString>

#include <cstdint>

namespace dbf {
class WorkArea;
}

namespace registers {

inline constexpr int kOrderCodeWidth = 6;
inline constexpr int kNotesWidth = 300;
inline constexpr int kMaxItems = 999;

struct OrderHeader {
    QString codigo; // zero-padded to 6
    text::Date data;
    QString codFor; // may be blank
    text::Date pzoEnt;
    QString doc;
};

struct OrderItem {
    QString codPro; // right-aligned to 10
    double quantity = 0;
    double value = 0; // unit value
};

enum class OrderWrite { Written, Missing, Locked, Refused, ValueTooLarge, TooManyItems, ItemGone, NotesTooLong };

struct OrderWriteResult {
    OrderWrite result = OrderWrite::Written;
    Refusal refusal;  // Refused
    QString field;    // ValueTooLarge
    QString sequence; // addItem: the sequence written
    double total = 0; // addItem, deleteItem: PDC_Total as written
    bool renumbered = false;
    QString codigo; // saveNewHeader: the number written
};

[[nodiscard]] OrderWriteResult saveNewHeader(const OrderHeader &header);
[[nodiscard]] OrderWriteResult alterHeader(const OrderHeader &header);
[[nodiscard]] OrderWriteResult addItem(const QString &codigo, OrderAction action, const QString &lastSequence,
                                       const OrderItem &item);
[[nodiscard]] OrderWriteResult deleteItem(const QString &codigo, OrderAction action, uint32_t itemRecord);
[[nodiscard]] OrderWriteResult saveNotes(const QString &codigo, OrderAction action, const QString &notes);

// IPC on order 2 (IPC002, descending), its range set to the order's items, at the newest one.
void setItemRange(dbf::WorkArea &ipc, const QString &codigo);

// TOTAL_PDC: sum of quantity x unit value over the order's stored items.
double TOTAL_PDC(const QString &codigo);

// The highest stored sequence of the order (0 without items).
int highestSequence(const QString &codigo);

// The order number typed, zero-padded to 6 (a non-number gives zeros).
QString orderCode(const QString &typed);

// The message that says why a write did not happen (empty for Written); the title is second.
std::pair<QString, QString> orderWriteMessage(const OrderWriteResult &r);

} // namespace registers
