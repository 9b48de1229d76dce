// Table structure as callers describe it: fields (C, N, D; M reserved) and tags of the compound
// index. Field and tag names are used case-insensitively; they are stored in upper case.
#pragma once

#include <string>

namespace dbf {

enum class FieldType : char { Character = 'C', Numeric = 'N', Date = 'D', Memo = 'M' };

struct FieldSpec {
    std::string name;
    FieldType type = FieldType::Character;
    int width = 0;    // C: 1..65535 (wider than 255 keeps the high byte in the decimals byte)
    int decimals = 0; // N only
};

struct TagSpec {
    std::string name;    // at most 10 characters
    std::string keyExpr; // an index expression (expr/expression.h: fields, functions, operators)
    std::string forExpr; // empty = every row; otherwise a logical expression of the same language
    bool descending = false;
};

enum class OpenMode { Shared, Exclusive };

} // namespace dbf
