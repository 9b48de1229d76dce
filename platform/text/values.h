// The value rules every screen and report shares.
//   Text comparison is chosen at each call: exactEquals, or beginsWith, the system's non-exact rule
//   (the left text begins with the right one, so an empty right text matches anything). Both are
//   given for Unicode text and for CP1252 bytes.
//   padLeft/padRight/padCenter pad with the fill character to the width, and a longer text keeps its
//   first `width` characters (as xBase PADL/PADR/PADC do); padCenter puts the odd blank on the right.
//   rtrim/ltrim/alltrim remove blanks (spaces only). upper folds the letters upperCp1252 folds.
//   val reads the number a text begins with: leading blanks skipped, an optional sign, digits and a
//   point as decimal separator whatever the locale; no number gives 0.
//   str writes a number right-aligned in width characters, rounded half away from zero at decimals,
//   a point as separator; a number that does not fit gives `width` asterisks. strZero is str with
//   zeros in place of the leading blanks (a negative number keeps its "-" in front).
#pragma once

#include <string>
#include <string_view>

namespace text {

bool exactEquals(std::u16string_view left, std::u16string_view right);
bool exactEquals(std::string_view left, std::string_view right);
bool beginsWith(std::u16string_view left, std::u16string_view right);
bool beginsWith(std::string_view left, std::string_view right);

std::u16string padLeft(std::u16string_view text, int width, char16_t fill = u' ');
std::u16string padRight(std::u16string_view text, int width, char16_t fill = u' ');
std::u16string padCenter(std::u16string_view text, int width, char16_t fill = u' ');

std::u16string rtrim(std::u16string_view text);
std::u16string ltrim(std::u16string_view text);
std::u16string alltrim(std::u16string_view text);

char16_t upper(char16_t ch);
std::u16string upper(std::u16string_view text);

double val(std::u16string_view text);
double val(std::string_view text);

std::u16string str(double value, int width = 10, int decimals = 0);
std::u16string strZero(double value, int width, int decimals = 0);

} // namespace text
