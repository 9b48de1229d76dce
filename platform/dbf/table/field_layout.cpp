#include "platform/dbf/table/field_layout.h"

#include <cctype>

namespace dbf {

int findField(const std::vector<FieldLayout> &fields, std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string &n = fields[i].spec.name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < n.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(n[k])) == std::toupper(static_cast<unsigned char>(name[k]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

} // namespace dbf
