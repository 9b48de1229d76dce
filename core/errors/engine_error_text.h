// What the user reads about a failure of the table engine: the engine's kind of error in
// Portuguese (the caller names the file beside it). The engine's own message is technical and
// goes only into Error.log.
#pragma once

#include "platform/dbf/error.h"

#include <QString>

namespace core {

QString engineErrorText(dbf::ErrorKind kind, const QString &fileName);
// The same text with the name of the table being written beside it (dbf::Error::table(): never
// its index, the journal or a temporary file), for a box that tells why a write was not done:
// "Não há espaço no disco para gravar o arquivo (MMC00.DBF)".
QString engineErrorCause(const dbf::Error &error);
// A write refused because the table's index has a tag another program made that the engine cannot
// keep up to date (dbf::ErrorKind::ForeignTag): names the table and the tag.
QString foreignTagText(const dbf::Error &error);

} // namespace core
