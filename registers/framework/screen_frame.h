// The frame of a register or stock screen: the dialog font, the title as the window's caption
// and again in the title label (title font), and the edit font on every edit field.
#pragma once

#include <QString>

namespace kit {
class Dialog;
}

namespace registers {

void frameScreen(kit::Dialog &dialog, const QString &title, int titleLabelId);

} // namespace registers
