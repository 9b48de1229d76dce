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

// One step of the creation (a table or an index made) under the error handler, or without it for
// a scratch table whose failure is left to the caller. False when the disk failed: the creation
// stops.
class Step {
  public:
    explicit Step(bool quiet) : quiet_(quiet) {}
    template <class Op> bool run(Op &&op)
    {
        done_ = false;
        if (quiet_) {
            try {
                op();
                done_ = true;
            } catch (const std::exception &) {
                // The caller finds the table missing and tells it.
            }
            return true;
        }
        bool diskFailed = false;
        done_ = guardedOnDisk(op, QStringLiteral("CRIA_ARQUIVOS"), diskFailed);
        return done_ || !diskFailed;
    }
    bool done() const { return done_; }

  private:
    bool quiet_;
    bool done_ = false;
};

// False when the disk failed.
bool createMissing(const TableDef &table, const WaitText &waitText, bool quiet)
{
    dbf::Engine &e = engine();
    const std::string dbfPath = workingPath(table.file);
    Step step(quiet);
    if (!fileExistsAnyCase(dbfPath)) {
        waitText(QStringLiteral("Criando Arquivo ") + QLatin1String(table.file));
        bool created = false;
        if (!step.run([&] { created = e.create(dbfPath, table.fields); }))
            return false;
        if (step.done() && created && !step.run([&] { writeInitialRows(table, dbfPath); }))
            return false;
    }
    // No index for a table that could not be created: its failure has been reported once.
    if (!table.tags.empty() && fileExistsAnyCase(dbfPath) && !fileExistsAnyCase(workingPath(table.indexFile()))) {
        waitText(QStringLiteral("Criando Arquivo ") + QString::fromStdString(table.indexFile()));
        return step.run([&] { e.createIndex(dbfPath, table.tags); });
    }
    return true;
}

bool hasItsFiles(const TableDef &table)
{
    return fileExistsAnyCase(workingPath(table.file)) &&
           (table.tags.empty() || fileExistsAnyCase(workingPath(table.indexFile())));
}

} // namespace

bool isScratchTable(const char *file)
{
    for (const char *name : kScratchFiles)
        if (qstricmp(name, file) == 0)
            return true;
    return false;
}

void CRIA_ARQUIVOS(const WaitText &waitText, ScratchFailures scratch)
{
    engine().closeAll();
    for (const char *name : kScratchFiles)
        removeAnyCase(workingPath(name));
    for (const char *alias : creationOrder()) {
        const TableDef &table = *findTable(QLatin1String(alias));
        const bool quiet = scratch == ScratchFailures::LeftToCaller && isScratchTable(table.file);
        if (!createMissing(table, waitText, quiet))
            return; // told once; the rest is made at the next start
    }
}

QStringList missingScratchTables()
{
    QStringList missing;
    for (const char *alias : creationOrder()) {
        const TableDef &table = *findTable(QLatin1String(alias));
        if (isScratchTable(table.file) && !hasItsFiles(table))
            missing << QLatin1String(table.file);
    }
    return missing;
}

bool makeScratchTable(const TableDef &table)
{
    if (hasItsFiles(table))
        return true;
    removeAnyCase(workingPath(table.file));
    removeAnyCase(workingPath(table.indexFile()));
    createMissing(table, [](const QString &) {}, false);
    return hasItsFiles(table);
}

} // namespace core
