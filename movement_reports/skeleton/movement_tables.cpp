#include "movement_reports/skeleton/movement_tables.h"

#include "core/tables/fields.h"

namespace movement_reports {

namespace {

text::Date toDate(const QDate &day)
{
    return day.isValid() ? text::Date::fromYmd(day.year(), day.month(), day.day()) : text::Date();
}

} // namespace

dbf::WorkArea &MovementTables::movements(const char *tag, const QString &prefix, const QDate &start, const QDate &end)
{
    const std::string key = core::toKey(prefix);
    return session_.scoped("MMC", tag, key + toDate(start).key(), key + toDate(end).key());
}

QString periodLine(const QDate &start, const QDate &end)
{
    auto shown = [](const QDate &day) { return QString::fromStdU16String(toDate(day).toText()); };
    return QStringLiteral("Período:") + shown(start) + QStringLiteral(" a ") + shown(end);
}

} // namespace movement_reports
