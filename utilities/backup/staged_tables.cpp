/*
 * Checks a staged table against the layout the table set expects. backupTableLayout finds the
 * expected fields by file name. hasLayout then opens the staged file exclusively under a fixed
 * alias and compares its fields one by one.
 */
#include "utilities/backup/staged_tables.h"

#include "core/tables/engine_instance.h"
#include "core/tables/table_set.h"

#include <QFile>

#include <exception>

namespace utilities {

namespace {

constexpr char kCheckAlias[] = "RESTAURA_TESTE";

bool sameField(const dbf::FieldSpec &a, const dbf::FieldSpec &b)
{
    return QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive) == 0 &&
           a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

} // namespace

const std::vector<dbf::FieldSpec> *backupTableLayout(const QString &fileName)
{
    if (fileName.compare(QLatin1String(core::kVersaoFile), Qt::CaseInsensitive) == 0)
        return &core::versaoFields();
    for (const core::TableDef &table : core::tableSet())
        if (fileName.compare(QLatin1String(table.file), Qt::CaseInsensitive) == 0)
            return &table.fields;
    return nullptr;
}

bool hasLayout(const QString &stagedPath, const std::vector<dbf::FieldSpec> &layout, bool &opened)
{
    dbf::Engine &engine = core::engine();
    opened = false;
    bool same = false;
    try {
        opened = engine.open(QFile::encodeName(stagedPath).toStdString(), kCheckAlias, dbf::OpenMode::Exclusive);
        if (opened) {
            const dbf::WorkArea &area = *engine.area(kCheckAlias);
            // The count is read and dropped. A throw from it, as from the open, leaves the file
            // counted as not a table.
            area.recCount();
            same = area.fieldCount() == static_cast<int>(layout.size());
            for (int i = 0; same && i < area.fieldCount(); ++i)
                same = sameField(area.field(i), layout[static_cast<size_t>(i)]);
        }
    } catch (const std::exception &) {
        opened = false;
    }
    // Closed on every path, after a failed open or a throw as well, so the check alias is free
    // again for the next staged file.
    engine.close(kCheckAlias);
    return opened && same;
}

} // namespace utilities
