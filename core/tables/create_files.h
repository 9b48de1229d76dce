// CRIA_ARQUIVOS: creates every missing table and index file of the set in the working folder.
// All tables are closed first; the scratch tables (TRE, TPD, PRT, FOT with their indexes) are
// erased so they start empty; then, in creation order, a missing DBF is created with its fields
// and, if the table has them, its initial rows, and a missing CDX is built over the rows already
// there. An existing table is never altered. Each file about to be created is announced through
// waitText ("Criando Arquivo GRP00.DBF"); the caller repaints its wait box and keeps the screen
// alive there. Also run by the reindex utility after it has erased the index files.
// A failure goes to the error handler; one of the disk (no room, a failed write) stops the
// creation there, told once: what it did not make is made at the next start. With
// ScratchFailures::LeftToCaller a scratch table that cannot be made is not told and stops nothing:
// the caller tells missingScratchTables().
//   isScratchTable        whether a file ("TRE00.DBF") is one of the scratch tables.
//   missingScratchTables  the scratch tables (their DBF names) found without their table or index.
//   makeScratchTable      a scratch table found without its table or index made anew, both, as
//                         CRIA_ARQUIVOS makes it (a start or a restore's end that could not make
//                         it); a failure is told. True when the table is there with its index.
#pragma once

#include "core/tables/table_set.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace core {

using WaitText = std::function<void(const QString &text)>;

enum class ScratchFailures { Told, LeftToCaller };

void CRIA_ARQUIVOS(const WaitText &waitText, ScratchFailures scratch = ScratchFailures::Told);

bool isScratchTable(const char *file);
QStringList missingScratchTables();
bool makeScratchTable(const TableDef &table);

} // namespace core
