// R_CAD: the register lists, seven report procedures registered with the dispatcher by name:
//
//   REL_GRP, REL_GRF, REL_TIS   (destination, order "Codigo" / "Desc")
//   REL_FOR                     (destination, order "Codigo" / "Razao" / "Fanta")
//   REL_FORGRF                  (destination, order "Razao" / "Fanta")
//   REL_FORUMGRF                (destination, order, supplier-group code)
//   REL_PRO                     (destination, layout "I" .. "IV", order "Cod" / "Desc" / "Local")
//
// The grouped supplier lists regroup through the scratch table TRE by group description, group
// code and the chosen name. REL_PRO first asks whether the inactive products are printed. The
// one-group list opens only the tables its dialog does not hold and closes only those; the others
// close every table.
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <QVariantList>

#include <optional>

namespace reports::registers {

// The report a procedure runs for its arguments after the destination; nothing for a name that is
// not one of these. REL_PRO takes the answer to its question.
std::optional<skeleton::ReportSpec> registerList(const QString &procedure, const QVariantList &args,
                                                 bool withInactive = false);

// Registers the seven procedures with RELATORIOS (once at start-up).
void registerRegisterLists();

} // namespace reports::registers
