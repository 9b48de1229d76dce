#include "core/tables/create_files.h"

#include "core/errors/error_guard.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/initial_rows.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"

namespace core {

namespace {

const char *const kScratchFiles[] = {"TRE00.DBF", "TRE00.CDX", "TPD00.DBF", "TPD00.CDX",
                                     "PRT00.DBF", "PRT00.CDX", "FOT00.DBF", "FOT00.CDX"};

void writeInitialRows(const TableDef &table, const std::string &path)
{
    const std::vector<InitialRow> rows = initialRows(table.alias);
    if (rows.empty())
        return;
    dbf::Engine &e = engine();
    if (!e.open(path, table.alias, dbf::OpenMode::Exclusive))
        return;
    dbf::WorkArea &area = *e.area(table.alias);
    for (const InitialRow &row : rows) {
        if (!area.append())
            break;
        for (const auto &[field, value] : row) {
            if (const auto *t = std::get_if<QString>(&value))
                setFieldStr(area, field, *t);
            else if (const auto *n = std::get_if<double>(&value))
                area.setNumber(field, *n);
            else
                area.setString(field, std::get<std::string>(value));
        }
    }
    area.commit();
    e.close(table.alias);
}

void createMissing(const TableDef &table, const WaitText &waitText)
{
    dbf::Engine &e = engine();
    const std::string dbfPath = workingPath(table.file);
    if (!fileExistsAnyCase(dbfPath)) {
        waitText(QStringLiteral("Criando Arquivo ") + QLatin1String(table.file));
        bool created = false;
        if (guarded([&] { created = e.create(dbfPath, table.fields); }, QStringLiteral("CRIA_ARQUIVOS")) && created)
            guarded([&] { writeInitialRows(table, workingPath(table.file)); }, QStringLiteral("CRIA_ARQUIVOS"));
    }
    // No index for a table that could not be created: its failure has been reported once.
    if (!table.tags.empty() && fileExistsAnyCase(workingPath(table.file)) &&
        !fileExistsAnyCase(workingPath(table.indexFile()))) {
        waitText(QStringLiteral("Criando Arquivo ") + QString::fromStdString(table.indexFile()));
        guarded([&] { e.createIndex(workingPath(table.file), table.tags); }, QStringLiteral("CRIA_ARQUIVOS"));
    }
}

} // namespace

bool isScratchTable(const char *file)
{
    for (const char *name : kScratchFiles)
        if (qstricmp(name, file) == 0)
            return true;
    return false;
}

void CRIA_ARQUIVOS(const WaitText &waitText)
{
    engine().closeAll();
    for (const char *name : kScratchFiles)
        removeAnyCase(workingPath(name));
    for (const char *alias : creationOrder())
        createMissing(*findTable(QLatin1String(alias)), waitText);
}

} // namespace core
