// The movement reports by supplier: the entries and entry reversals of a period by the supplier on
// each movement (an unregistered supplier under its code with a blank name), eight procedures
// registered with the dispatcher by name:
//
//   RMOVESTQ_FORENTRADAS, RMOVESTQ_UMFORENTRADAS              entries ("I", "II" with the
//                                                            document) or reversals ("III", "IV")
//   RMOVESTQRES_FORENTRADAS, RMOVESTQRES_UMFORENTRADAS        summaries: entries ("I") or
//                                                            reversals ("II")
//   RMOVESTQ_FORENTRADASESTORNOS, RMOVESTQ_UMFORENTRADASESTORNOS    entries with their reversals
//   RMOVESTQRES_FORENTRADASESTORNOS, RMOVESTQRES_UMFORENTRADASESTORNOS   and their summaries
//
// (destination, start, end, [supplier,] variant).
#pragma once

namespace movement_reports {

void registerSupplierReports();

} // namespace movement_reports
