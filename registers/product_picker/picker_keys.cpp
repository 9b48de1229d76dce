#include "registers/product_picker/picker_keys.h"

#include "registers/product_picker/product_picker.h"

#include "core/records/dialog_routines.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

namespace registers {

namespace {
constexpr int kF5 = 116; // virtual-key code
} // namespace

void bindProductPicker(kit::Dialog &dialog, const QString &callerTag, int codeId, int barcodeId, int buttonId)
{
    kit::Edit &code = dialog.edit(codeId);
    auto pick = [&code, callerTag] {
        BUSCA_PRO(callerTag, &code);
        core::XSETFOCUS(code.widget());
    };
    auto onF5 = [pick](int key) {
        if (key == kF5)
            pick();
    };
    code.onKey(onF5);
    dialog.edit(barcodeId).onKey(onF5);
    kit::Button &button = dialog.button(buttonId);
    button.setBitmap(QStringLiteral("BMPBUSCAR"));
    button.onClick(pick);
}

} // namespace registers
