// Case folding of names: field, tag, alias and function names and file extensions are matched
// without regard to case and kept in upper case. Only the ASCII letters a-z fold, whatever the
// process locale; every other byte stays as it is. (Text in tables folds by upperCp1252, codepage.h.)
#pragma once

#include <string>
#include <string_view>

namespace text {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

void upperAsciiInPlace(std::string &s);
std::string upperAscii(std::string_view s);

// Same length and the same bytes once folded.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace text
