#include "registers/framework/screen_fonts.h"

#include "platform/kit/fonts.h"

namespace registers {

QFont OFONTEPADRAO() { return kit::makeFont(QStringLiteral("ARIAL"), -12, true); }
QFont OFONTETITULO() { return kit::makeFont(QStringLiteral("ARIAL"), -16, true); }
QFont OFONTEGETS() { return kit::makeFont(QStringLiteral("COURIER NEW"), -13); }

} // namespace registers
