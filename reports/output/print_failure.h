// The first line of the box of a report whose print failed: not printed, or, where the print
// system's answer was lost, perhaps printed (the lines after it say which job and what to check).
#pragma once

#include <QString>

namespace reports {

inline QString reportNotPrinted(bool mayHavePrinted)
{
    return mayHavePrinted ? QStringLiteral("O relatório pode ter sido impresso.")
                          : QStringLiteral("Não foi possível imprimir o relatório.");
}

} // namespace reports
