// The keyword search of the supplier picker. The pattern is "*" + the text folded as the keys of
// FOR006/FOR007 are (CONVERTEOEM, then upper case) and trimmed + "*"; a typed "*" or "?" is a
// wildcard too. FOT is emptied and filled with every supplier whose folded company name matches
// and then every further one whose folded trade name matches (each supplier once), and is left
// in code order (tag 1) at its first row; FOR is left on tag 7.
#pragma once

#include <QString>

#include <string>

namespace registers {

// Empty when the text holds nothing to search for.
std::string keywordPattern(const QString &text);

// Fills FOT from FOR with the suppliers matching the pattern; both must be open. Returns the
// number of rows in FOT.
int fillKeywordResult(const std::string &pattern);

} // namespace registers
