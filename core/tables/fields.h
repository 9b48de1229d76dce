// Field access in the system's text type. The engine holds CP1252 bytes; these helpers convert
// once, here, so that screens and reports only see QString.
//   fieldStr       the field's text as stored (blank-padded to its width; blanks at end of file).
//   setFieldStr    stores the text; the engine cuts it to the field's width.
//   toKey/fromKey  the same conversion for seek keys and scope limits.
//   fieldDate / setFieldDate  a D field as text::Date (the empty date for blanks).
// The alias forms look the area up in the program's engine and throw dbf::Error when that alias
// is not open, so the caller's guard reports it.
#pragma once

#include "platform/dbf/workarea.h"
#include "platform/text/date.h"

#include <QString>
#include <string>
#include <string_view>

namespace core {

std::string toKey(const QString &text);
QString fromKey(std::string_view bytes);

QString fieldStr(const dbf::WorkArea &area, std::string_view field);
void setFieldStr(dbf::WorkArea &area, std::string_view field, const QString &value);

text::Date fieldDate(const dbf::WorkArea &area, std::string_view field);
void setFieldDate(dbf::WorkArea &area, std::string_view field, const text::Date &date);

dbf::WorkArea &areaOf(std::string_view alias);
QString fieldStr(std::string_view alias, std::string_view field);
text::Date fieldDate(std::string_view alias, std::string_view field);

} // namespace core
