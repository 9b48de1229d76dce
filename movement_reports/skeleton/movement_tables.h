// The tables of one movement report run: a report table session (reports/skeleton/table_session.h)
// that also sets the period's scope on the movement table, cleared however the run ends.
#pragma once

#include "reports/skeleton/table_session.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace dbf {
class WorkArea;
}

namespace movement_reports {

using ClosePolicy = reports::skeleton::ClosePolicy;

class MovementTables {
  public:
    MovementTables(const QStringList &aliases, ClosePolicy policy) : session_(aliases, policy) {}

    // False when an alias could not be opened (the opener has told the user).
    bool complete() const { return session_.complete(); }
    // The end of a run that went through (TableSession::end: throws when a close fails).
    void end() { session_.end(); }

    // MMC in `tag` order, scoped to prefix + start ... prefix + end (dates as yyyymmdd), at the top.
    dbf::WorkArea &movements(const char *tag, const QString &prefix, const QDate &start, const QDate &end);

  private:
    reports::skeleton::TableSession session_;
};

// The period line: "Período:" + start + " a " + end, dates as dd/mm/yyyy.
QString periodLine(const QDate &start, const QDate &end);

} // namespace movement_reports
