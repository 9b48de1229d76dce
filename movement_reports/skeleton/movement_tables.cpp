#include "movement_reports/skeleton/movement_tables.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"

namespace movement_reports {

namespace {

text::Date toDate(const QDate &day)
{
    return day.isValid() ? text::Date::fromYmd(day.year(), day.month(), day.day()) : text::Date();
}

} // namespace

MovementTables::MovementTables(const QStringList &aliases, ClosePolicy policy) : policy_(policy)
{
    QStringList missing;
    for (const QString &alias : aliases)
        if (!core::engine().isOpen(alias.toStdString()))
            missing.append(alias);
    if (!missing.isEmpty())
        core::OPEN_FILES(missing);
    for (const QString &alias : missing)
        if (core::engine().isOpen(alias.toStdString()))
            opened_.push_back(alias.toStdString());
    for (const QString &alias : aliases)
        complete_ = complete_ && core::engine().isOpen(alias.toStdString());
}

MovementTables::~MovementTables()
{
    if (scoped_)
        scoped_->clearScope();
    if (policy_ == ClosePolicy::AllTables) {
        core::engine().closeAll();
    } else {
        for (const std::string &alias : opened_)
            core::engine().close(alias);
    }
}

dbf::WorkArea &MovementTables::movements(const char *tag, const QString &prefix, const QDate &start, const QDate &end)
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    mmc.setOrder(mmc.tagNumber(tag));
    const std::string key = core::toKey(prefix);
    mmc.setScope(key + toDate(start).key(), key + toDate(end).key());
    scoped_ = &mmc;
    mmc.goTop();
    return mmc;
}

QString periodLine(const QDate &start, const QDate &end)
{
    auto shown = [](const QDate &day) { return QString::fromStdU16String(toDate(day).toText()); };
    return QStringLiteral("Período:") + shown(start) + QStringLiteral(" a ") + shown(end);
}

} // namespace movement_reports
