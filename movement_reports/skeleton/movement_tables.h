// The tables of one movement report run: opens the aliases that are not open yet, sets the period's
// scope on the movement table, and however the run ends clears that scope and closes either every
// table (reports started from the period dialog) or only the ones it opened (reports started from
// a dialog that holds its register open).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace dbf { class WorkArea; }

namespace movement_reports {

enum class ClosePolicy { AllTables, OpenedOnly };

class MovementTables {
public:
    MovementTables(const QStringList &aliases, ClosePolicy policy);
    ~MovementTables();
    MovementTables(const MovementTables &) = delete;
    MovementTables &operator=(const MovementTables &) = delete;

    // False when an alias could not be opened (the opener has told the user).
    bool complete() const { return complete_; }

    // MMC in `tag` order, scoped to prefix + start ... prefix + end (dates as yyyymmdd), at the top.
    dbf::WorkArea &movements(const char *tag, const QString &prefix, const QDate &start, const QDate &end);

private:
    ClosePolicy policy_;
    std::vector<std::string> opened_;
    dbf::WorkArea *scoped_ = nullptr;
    bool complete_ = true;
};

// The period line: "Período:" + start + " a " + end, dates as dd/mm/yyyy.
QString periodLine(const QDate &start, const QDate &end);

} // namespace movement_reports
