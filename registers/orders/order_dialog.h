// The order dialog (fDados_PDC, built in the register edit-dialog shell) for one action of the
// order screen, its notes dialog (OBS_PDC,
// fOBS) and the cancellation reason dialog (MOTIVO_PDC, fMotivo_PED). The order screen has
// loaded the order into OrderValues and applied the state rules first (DADOS_PDC); the writes
// themselves are order_store.h and order_receipt.h, which check the state again under the
// order's lock. Boxes about the products come after every lock is released. The screen's filter
// runs again (its copy TPD made anew) once the order dialog or the reason dialog has closed,
// never after one of their writes failed: that failure is told once, with nothing more written;
// a cancellation's success is said after it.
#pragma once

#include "registers/orders/order_rules.h"

#include "platform/text/date.h"

#include <QString>

#include <functional>

namespace kit {
class BrowseGrid;
}

namespace registers {

struct OrderValues {
    QString codigo = QStringLiteral("      ");
    text::Date data = text::Date::today();
    QString codFor = QStringLiteral("      ");
    QString razaoFor;
    text::Date pzoEnt = text::Date::today();
    text::Date dEnt;
    QString doc;
    QString situ;
    QString mCan;
    QString lastSequence = QStringLiteral("000");
    double total = 0;
    QString stateText, reasonText;
};

// What the dialogs do on the order screen: its grid, moving it to the top and redrawing it, and
// running its filter.
struct OrderScreenLink {
    kit::BrowseGrid *grid = nullptr;
    std::function<void()> redrawGrid;
    std::function<void()> refilter;
};

void showOrderDialog(OrderAction action, OrderValues &values, const OrderScreenLink &screen);
void OBS_PDC(const QString &codigo, OrderAction action);
void MOTIVO_PDC(const QString &codigo, const OrderScreenLink &screen);

} // namespace registers
