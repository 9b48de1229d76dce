// Receipt and cancellation of a purchase order: what they write on the stock and on the order.
// Each runs in one function, so that a wrapper can surround either as a whole.
//
// Both begin by locking the order's row (order_lock.h) and asking the state rule of their action
// on the state as re-read, so two workstations never receive or cancel one order at once; the
// order row stays locked to the end. The lock order is always: the order row, then each
// product, then the movement-number lock (inside postMovement).
//
// receiveOrder ("Receber", only from "A"): every item, newest first, is posted as an entry
// ("E") through postMovement with the receipt's average cost (receiptAverageCost, not rounded),
// the margin on the sale price and the order's supplier as the product's last supplier; the
// movement row takes the delivery date, the document's first 10 characters and the supplier
// zero-padded to 6 ("000000" without one). A product that no longer exists keeps its movement
// row. Then PDC_Situ "R", PDC_DEnt and PDC_Doc, and the log line.
//
// cancelOrder ("Cancelar", from "A" or "R"): a received order's items are first taken back out
// (entry-reversal rows "T" dated today, receiptReversalAverageCost on the stock as stored);
// then PDC_Situ "C" and PDC_MCan, and the log line. Whether to reverse is decided from the
// state re-read under the lock.
//
// All or nothing: before anything is written, every item's new values (stock, cost and margin,
// applied one after the other as the posting will, and the movement's quantity and value) are
// checked against their fields, and every product's lock is tried once. Each runs as one unit of
// work (dbf::WorkUnit) from its first posting to its log line (GERA_LOG, after the order's row): a
// crash inside it, a write that fails (a full disk) or is refused (an index held elsewhere), or a
// product another workstation holds before or during the postings, gives the unit up, and the
// files are put back as they were, byte for byte, with every lock let go (NotWritten, with the
// reason naming the file whose write failed: the caller writes nothing more after it, so that
// the failure is told once). Then a product held
// elsewhere asks retry(product): true runs the whole action again from the start, false leaves
// everything as it was (GivenUp). Boxes about the products (negative margin, product missing)
// are handed back as notices, for the caller to show once every lock is released. PDC, IPC, PRO
// and MMC must be open.
#pragma once

#include "registers/orders/order_rules.h"

#include "platform/text/date.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace registers {

struct LockedProductHandler {
    std::function<bool(const QString &codPro)> retry; // true: run again, false: give up
};

enum class StockRun { Done, Missing, Locked, Refused, ValueTooLarge, GivenUp, NotWritten };

struct StockRunOutcome {
    StockRun result = StockRun::Done;
    QString message, title;                           // why nothing was written
    std::vector<std::pair<QString, QString>> notices; // text and title, to show afterwards
    bool reversed = false;                            // cancelOrder: stock taken back out
};

struct ReceiptRequest {
    QString codigo;
    text::Date deliveryDate;
    QString doc;
};

[[nodiscard]] StockRunOutcome receiveOrder(const ReceiptRequest &request, const LockedProductHandler &onLocked);
[[nodiscard]] StockRunOutcome cancelOrder(const QString &codigo, const QString &reason,
                                          const LockedProductHandler &onLocked);

} // namespace registers
