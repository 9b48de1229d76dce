/*
 * Opens the aliases a report needs that were not open, records which it opened and which areas it
 * scoped, and undoes both in end(), which the destructor also reaches through cleanUp when a run
 * unwinds.
 */
#include "reports/skeleton/table_session.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/cleanup.h"
#include "platform/dbf/workarea.h"

namespace reports::skeleton {

TableSession::TableSession(const QStringList &aliases, ClosePolicy policy) : policy_(policy)
{
    QStringList missing;
    for (const QString &alias : aliases)
        if (!core::engine().isOpen(alias.toStdString()))
            missing.append(alias);
    if (!missing.isEmpty())
        core::OPEN_FILES(missing);
    // Open status is checked again after OPEN_FILES, so an alias that failed to open is never
    // closed by this session.
    for (const QString &alias : missing)
        if (core::engine().isOpen(alias.toStdString()))
            opened_.push_back(alias.toStdString());
    // complete_ needs every listed alias open, including those that were open before the session.
    for (const QString &alias : aliases)
        complete_ = complete_ && core::engine().isOpen(alias.toStdString());
}

TableSession::~TableSession()
{
    if (!ended_)
        dbf::cleanUp([this] { end(); });
}

void TableSession::end()
{
    ended_ = true;
    dbf::FirstFailure failure;
    // Each restore runs inside failure, so one that throws does not skip the others; the first
    // failure is rethrown after the closes.
    for (const auto &[alias, tag] : scoped_) {
        failure.run([&] {
            if (dbf::WorkArea *area = core::engine().area(alias)) {
                area->setOrder(tag);
                area->clearScope();
            }
        });
    }
    scoped_.clear();
    if (policy_ == ClosePolicy::AllTables) {
        failure.run([] { core::engine().closeAll(); });
    } else {
        for (const std::string &alias : opened_)
            failure.run([&] { core::engine().close(alias); });
    }
    opened_.clear();
    failure.rethrow();
}

dbf::WorkArea &TableSession::ordered(const char *alias, const char *tag)
{
    dbf::WorkArea &area = core::areaOf(alias);
    area.setOrder(area.tagNumber(tag));
    area.goTop();
    return area;
}

dbf::WorkArea &TableSession::scoped(const char *alias, const char *tag, const std::string &top,
                                    const std::string &bottom)
{
    dbf::WorkArea &area = core::areaOf(alias);
    const int number = area.tagNumber(tag);
    area.setOrder(number);
    area.setScope(top, bottom);
    // The tag number is kept so end restores this exact order before clearing the scope.
    scoped_.emplace_back(alias, number);
    area.goTop();
    return area;
}

} // namespace reports::skeleton
