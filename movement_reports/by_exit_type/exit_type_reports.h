// The movement reports by exit type: the exits and exit reversals of a period by the exit type on
// each movement (an empty or unregistered type under its code with a blank description), eight
// procedures registered with the dispatcher by name:
//
//   RMOVESTQ_TISSAIDAS, RMOVESTQ_UMTISSAIDAS                  exits ("I", "II" with the document)
//                                                            or reversals ("III", "IV")
//   RMOVESTQRES_TISSAIDAS, RMOVESTQRES_UMTISSAIDAS            summaries: exits ("I") or
//                                                            reversals ("II")
//   RMOVESTQ_TISSAIDASESTORNOS, RMOVESTQ_UMTISSAIDASESTORNOS  exits with their reversals
//   RMOVESTQRES_TISSAIDASESTORNOS, RMOVESTQRES_UMTISSAIDASESTORNOS   and their summaries
//
// (destination, start, end, [exit type,] variant).
#pragma once

namespace movement_reports {

void registerExitTypeReports();

} // namespace movement_reports
