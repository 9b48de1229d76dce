#include "platform/dbf/table/field_layout.h"

#include "platform/text/upper.h"

namespace dbf {

int findField(const std::vector<FieldLayout> &fields, std::string_view name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (text::equalsIgnoringCase(fields[i].decl.name, name))
            return static_cast<int>(i);
    return -1;
}

} // namespace dbf
