#include "platform/dbf/table/field_layout.h"

namespace dbf {

namespace {
// field names are ASCII; no locale lookup per byte
inline char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
} // namespace

int findField(const std::vector<FieldLayout> &fields, std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string &n = fields[i].decl.name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < n.size() && same; ++k)
            same = fold(n[k]) == fold(name[k]);
        if (same) return static_cast<int>(i);
    }
    return -1;
}

} // namespace dbf
