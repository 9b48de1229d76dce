// What the user reads about a failure of the table engine: the engine's kind of error in
// Portuguese (the caller names the file beside it). The engine's own message is technical and
// goes only into Error.log.
#pragma once

#include "platform/dbf/error.h"

#include <QString>

namespace core {

QString engineErrorText(dbf::ErrorKind kind, const QString &fileName);

} // namespace core
