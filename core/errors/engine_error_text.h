// What the user reads about a failure of the table engine: the engine's kind of error in
// Portuguese (the caller names the file beside it). The engine's own message is technical and
// goes only into Error.log.
#pragma once

#include "platform/dbf/error.h"

#include <QString>

namespace core {

QString engineErrorText(dbf::ErrorKind kind, const QString &fileName);

// The file a failure names, as the user is told of it: a table, an index, a temporary file that
// served the write of one ("temporário do índice GRP00.CDX") or the journal of a unit of work
// ("de controle das alterações TVJ0A1B2C3D.JNL"). words is what follows "arquivo" in the kind's
// text (empty for a table, an index or any other file: name says it all); name is the file's own
// name, without its folder.
struct FailingFile {
    QString words;
    QString name;
};
FailingFile failingFile(const QString &path);

// The kind's text naming the file that failed, for a box that tells why a write was not done:
// "Não há espaço no disco para gravar o arquivo MMC00.CDX", "... o arquivo temporário do índice
// GRP00.CDX", "... o arquivo de controle das alterações TVJ0A1B2C3D.JNL (MMC00.DBF)": the journal
// is followed by the table being written (dbf::Error::table()).
QString engineErrorCause(const dbf::Error &error);
// A write refused because the table's index has a tag another program made that the engine cannot
// keep up to date (dbf::ErrorKind::ForeignTag): names the table and the tag.
QString foreignTagText(const dbf::Error &error);

} // namespace core
