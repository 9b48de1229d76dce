// The four screen fonts every dialog uses, created once at start-up (step 5) and kept for the run.
// Dialogs and their edit fields get the first and the third without asking (kit::installScreenFonts).
//   OFONTEPADRAO     "ARIAL" -12 bold      dialogs
//   OFONTETITULO     "ARIAL" -16 bold      titles, the main screen's text
//   OFONTEGETS       "COURIER NEW" -13     edit fields
//   OFONTEGETGRANDE  "ARIAL" -22 bold      the large edit of the purchase-order total
#pragma once

#include <QFont>

namespace core {

const QFont &OFONTEPADRAO();
const QFont &OFONTETITULO();
const QFont &OFONTEGETS();
const QFont &OFONTEGETGRANDE();

} // namespace core
