// Text forms used by the error report and the error dialog.
//   ERRORMESSAGE  the one-line description of an error record.
//   CGETINFO      a value as the report's variables section shows it (passwords as asterisks).
//   ERRORTYPE     the value's type letter ("C", "N", "D", "L", "A", "B", "O", "M", "H", "U").
#pragma once

#include "core/errors/error_record.h"

namespace core {

QString ERRORMESSAGE(const ErrorRecord &error);
QString CGETINFO(const ErrorValue &value);
QString ERRORTYPE(const ErrorValue &value);

} // namespace core
