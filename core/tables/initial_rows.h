// The rows written into a table right after CRIA_ARQUIVOS has created it (and never otherwise):
// C000 the three access switches off, EMP00 the placeholder firm, CONFIG the decimal places 3/2/2,
// CAB00 and UBA00 one blank row, CBA00 the eight label-sheet models. Other tables start empty.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// A text (stored as CP1252), a number, or bytes stored as they are (the enciphered switches).
using InitialValue = std::variant<QString, double, std::string>;
using InitialRow = std::vector<std::pair<std::string, InitialValue>>;

std::vector<InitialRow> initialRows(std::string_view alias);

} // namespace core
