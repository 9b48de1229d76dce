// The workstation copy TPD of the order screen, rebuilt from PDC (FILTRA_PDC's table work).
//   copyOrdersOfToday   the opening: every order dated today, whatever its state; TPD left in
//                       order 2 (order date).
//   copyFilteredOrders  the filter: the date the sort option names (1, 4, 5 the order date;
//                       2 the promised date; 3 the delivery date) within start..end, with the
//                       supplier in the key when one is given, and the states whose boxes are
//                       checked; TPD left in order 1 (order number).
//   copyOneOrder        the quick search: that order alone (order 1), or false with TPD untouched.
//   setCopyOrder        AOPCAOPDC: the order of TPD for a sort option (1 date, 2 promised date,
//                       3 delivery date, 4 supplier name, 5 number).
// TPD must be open exclusive, PDC and FOR open; PDC's order and range are put back.
#pragma once

#include "platform/text/date.h"

#include <QString>

namespace registers {

struct OrderFilter {
    text::Date start, end;
    bool open = true, received = true, cancelled = true;
    QString codFor; // blank: every supplier
    int sortOption = 1;
};

void copyOrdersOfToday();
void copyFilteredOrders(const OrderFilter &filter);
bool copyOneOrder(const QString &codigo);
void setCopyOrder(int sortOption);

} // namespace registers
