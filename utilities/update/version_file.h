// The version texts of the update check.
//   versionText    a version file's body as the user sees it: CP1252 bytes with every carriage
//                  return and line feed removed (so a file ending in CRLF, or in a bare LF, reads
//                  the same as one without).
//   dateAtEnd      the date ddmmyyyy in the last 8 characters of a version text: day and month read
//                  as numbers and zero-padded, the year as written; anything that is not a day of
//                  the calendar gives the empty date.
//   dateName       a date as ddmmyyyy, the form of the installer's name on the server.
#pragma once

#include "platform/text/date.h"

#include <QString>

#include <string_view>

namespace utilities {

QString versionText(std::string_view body);
text::Date dateAtEnd(const QString &version);
QString dateName(text::Date date);

} // namespace utilities
