// COMPROVANTE_PDC80: the 80-column voucher of one purchase order, report procedure of the key
// "Pedido de Compra de Fornecedor", arguments (destination, order code, caller tag, copies).
//
// Caller "Rel" (the voucher dialog of the menu, which holds PDC open) opens the item, product and
// supplier tables it lacks and closes them again; "Manut_PDC" (the order screen) finds them open
// and leaves them so. The screen gets exactly one preview; any other destination gets `copies`
// complete outputs, each with its own pages, file or print job.
//
// The page carries the order and supplier block - six lines, each printed as its values and then,
// one line up, its bold labels over the blanks the values leave (a lone CR between the two in a
// text file) - the items in the order they were stored, the quantity total when AMB_TOTQUANTPDC is
// exactly "S", the order's stored total, and with AMB_OBSPDC "S" the non-blank slices of the
// order's notes. A following page repeats only the page header, the column header and a rule.
#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace reports::orders {

void COMPROVANTE_PDC80(const QString &destination, const QString &orderCode, const QString &callerTag, int copies,
                       const core::Settings &settings = core::amb());

} // namespace reports::orders
