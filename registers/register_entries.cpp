#include "registers/register_entries.h"

#include "registers/movements/movement_screen.h"
#include "registers/orders/order_screen.h"
#include "registers/product_picker/product_picker.h"
#include "registers/products/product_screen.h"
#include "registers/simple/simple_registers.h"
#include "registers/stock/stock_entries.h"
#include "registers/suppliers/supplier_screen.h"
#include "registers/users/user_screen.h"

#include "core/menu/menu_entries.h"

namespace registers {

void registerRegisterEntries()
{
    core::registerMenuEntry(QStringLiteral("MANUT_GRP"), [](const QStringList &) { MANUT_GRP(); });
    core::registerMenuEntry(QStringLiteral("MANUT_GRF"), [](const QStringList &) { MANUT_GRF(); });
    core::registerMenuEntry(QStringLiteral("MANUT_TIS"), [](const QStringList &) { MANUT_TIS(); });
    core::registerMenuEntry(QStringLiteral("MANUT_PRO"), [](const QStringList &) { MANUT_PRO(); });
    core::registerMenuEntry(QStringLiteral("MANUT_FOR"), [](const QStringList &) { MANUT_FOR(); });
    core::registerMenuEntry(QStringLiteral("MANUT_USU"), [](const QStringList &) { MANUT_USU(); });
    core::registerMenuEntry(QStringLiteral("BUSCA_PRO"), [](const QStringList &a) { BUSCA_PRO(a.value(0), nullptr); });
    registerStockEntries();
    core::registerMenuEntry(QStringLiteral("MANUT_MOVESTQ"), [](const QStringList &) { MANUT_MOVESTQ(); });
    registerOrderEntries();
}

} // namespace registers
