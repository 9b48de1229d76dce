// TELA_IMPCODBAR: the barcode label screen (template fImpCodBar). The user picks a label-sheet
// model (CBA), adjusts its margins, names the first free position of a partly used sheet, queues
// products by code or barcode with a number of labels each (ETI), removes queued rows, and
// previews or prints the queue (label_print.h). Opens PRO, CBA and ETI itself and closes all
// tables when it ends. The product picker comes from the registers layer by name ("BUSCA_PRO",
// parameters/code_pickers.h).
#pragma once

#include <QString>

namespace reports::labels {

void TELA_IMPCODBAR();

// The screen's entry on the main menu.
void registerLabelScreen();

// What INCCODBAR refuses in a barcode: not 13 characters once trimmed, or not 13 digits whose
// last is the check digit of the first twelve.
enum class BarcodeFault { None, NotThirteen, NotEan13 };
BarcodeFault barcodeFault(const QString &barcode);

} // namespace reports::labels
