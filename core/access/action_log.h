// GERA_LOG: appends one row to the action log LOG00 when both the action log and login are on
// ("S"): the logged user, today's date, the time "hh:mm:ss" and the text cut to 60 characters.
// LOG is opened and closed here; the caller's current table is current again on return. A row
// whose append lock is refused is not written (the network-error flag is set by the engine's hook).
#pragma once

#include <QDateTime>
#include <QString>

namespace dbf {
class WorkArea;
}

namespace core {

void GERA_LOG(const QString &text);

// One row on an open LOG; false (nothing written) when the append lock is refused.
[[nodiscard]] bool appendLogRow(dbf::WorkArea &log, const QString &codUsu, const QDateTime &when, const QString &text);

inline constexpr int kLogTextLength = 60;

} // namespace core
