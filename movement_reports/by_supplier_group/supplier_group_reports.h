// The movement reports by supplier group: the entries and entry reversals of a period grouped by
// the group of the supplier on each movement (a blank group when the supplier or its group is not
// registered), eight procedures registered with the dispatcher by name:
//
//   RMOVESTQ_GRFENTRADAS, RMOVESTQ_UMGRFENTRADAS              entries ("I" one line, "II" two
//                                                            lines) or reversals ("III", "IV")
//   RMOVESTQRES_GRFENTRADAS, RMOVESTQRES_UMGRFENTRADAS        summaries: entries ("I") or
//                                                            reversals ("II")
//   RMOVESTQ_GRFENTRADASESTORNOS, RMOVESTQ_UMGRFENTRADASESTORNOS    entries with their reversals
//   RMOVESTQRES_GRFENTRADASESTORNOS, RMOVESTQRES_UMGRFENTRADASESTORNOS   and their summaries
//
// (destination, start, end, [group,] variant).
#pragma once

namespace movement_reports {

void registerSupplierGroupReports();

} // namespace movement_reports
