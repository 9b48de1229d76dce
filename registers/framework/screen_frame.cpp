#include "registers/framework/screen_frame.h"

#include "core/startup/screen_fonts.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/dialog/dialog.h"

#include <QLabel>
#include <QLineEdit>

namespace registers {

void frameScreen(kit::Dialog &dialog, const QString &title, int titleLabelId)
{
    dialog.setTitle(title);
    kit::Label &label = dialog.label(titleLabelId);
    label.widget()->setFont(core::OFONTETITULO());
    label.setText(title);
}

} // namespace registers
