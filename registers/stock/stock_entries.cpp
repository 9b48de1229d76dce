#include "registers/stock/stock_entries.h"

#include "registers/stock/entry_screen.h"
#include "registers/stock/exit_screen.h"

#include "core/menu/menu_entries.h"

namespace registers {

void registerStockEntries()
{
    core::registerMenuEntry(QStringLiteral("ENTRADA_ESTQ"),
                            [](const QStringList &arguments) { ENTRADA_ESTQ(arguments.value(0)); });
    core::registerMenuEntry(QStringLiteral("SAIDA_ESTQ"),
                            [](const QStringList &arguments) { SAIDA_ESTQ(arguments.value(0)); });
}

} // namespace registers
