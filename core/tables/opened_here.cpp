#include "core/tables/opened_here.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"
#include "platform/dbf/cleanup.h"
#include "platform/dbf/engine.h"

namespace core {

OpenedHere::OpenedHere(const QStringList &aliases)
{
    if (const dbf::WorkArea *current = engine().current())
        callers_ = current->alias();
    QStringList missing;
    for (const QString &alias : aliases)
        if (!engine().isOpen(alias.toStdString()))
            missing.append(alias);
    if (!missing.isEmpty())
        OPEN_FILES(missing);
    for (const QString &alias : missing) {
        if (engine().isOpen(alias.toStdString()))
            opened_.push_back(alias.toStdString());
        else
            complete_ = false;
    }
}

void OpenedHere::open(const QString &alias)
{
    if (engine().isOpen(alias.toStdString()))
        return;
    OPEN_FILES(QStringList{alias});
    if (engine().isOpen(alias.toStdString()))
        opened_.push_back(alias.toStdString());
    else
        complete_ = false;
}

OpenedHere::~OpenedHere()
{
    if (!ended_)
        dbf::cleanUp([this] { end(); });
}

void OpenedHere::end()
{
    ended_ = true;
    dbf::FirstFailure failure;
    for (const std::string &alias : opened_)
        failure.run([&] { engine().close(alias); });
    opened_.clear();
    if (!callers_.empty())
        engine().select(callers_);
    failure.rethrow();
}

} // namespace core
