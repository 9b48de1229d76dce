// A field of an open table: its declaration and where its bytes lie inside a record (byte 0 of a record
// is the deleted flag, so the first field starts at offset 1).
#pragma once

#include "platform/dbf/field.h"

#include <string_view>
#include <vector>

namespace dbf {

struct FieldLayout {
    FieldSpec decl;
    int offset = 0;
};

// Index of name among fields in any letter case, or -1.
int findField(const std::vector<FieldLayout> &fields, std::string_view name);

} // namespace dbf
