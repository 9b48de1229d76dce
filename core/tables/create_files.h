// CRIA_ARQUIVOS: creates every missing table and index file of the set in the working folder.
// All tables are closed first; the scratch tables (TRE, TPD, PRT, FOT with their indexes) are
// erased so they start empty; then, in creation order, a missing DBF is created with its fields
// and, if the table has them, its initial rows, and a missing CDX is built over the rows already
// there. An existing table is never altered. Each file about to be created is announced through
// waitText ("Criando Arquivo GRP00.DBF"); the caller repaints its wait box and keeps the screen
// alive there. Also run by the reindex utility after it has erased the index files.
#pragma once

#include <QString>
#include <functional>

namespace core {

using WaitText = std::function<void(const QString &text)>;

void CRIA_ARQUIVOS(const WaitText &waitText);

// Whether a table file ("TRE00.DBF") is one of the scratch tables CRIA_ARQUIVOS makes anew.
bool isScratchTable(const char *file);

} // namespace core
