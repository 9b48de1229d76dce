// How a movement screen opens the product picker: F5 in its product-code field or in its barcode
// field, and its product search button. The chosen code is written into the code field and the
// focus goes back to that field (deferred), so the screen's own validation of the code runs when
// the user leaves it.
#pragma once

#include <QString>

namespace kit {
class Dialog;
}

namespace registers {

void bindProductPicker(kit::Dialog &dialog, const QString &callerTag, int codeId, int barcodeId, int buttonId);

} // namespace registers
