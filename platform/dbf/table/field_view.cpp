#include "platform/dbf/error.h"
#include "platform/dbf/table/workarea_state.h"
#include "platform/dbf/workarea.h"

#include <string>

namespace dbf {

std::string_view WorkArea::fieldView(int i) const
{
    const std::vector<FieldLayout> &fields = s_->dbf->fields();
    if (i < 0 || static_cast<size_t>(i) >= fields.size())
        throw Error(s_->path, "campo inexistente nº " + std::to_string(i));
    const FieldLayout &f = fields[static_cast<size_t>(i)];
    return std::string_view(s_->rec.data() + f.offset, static_cast<size_t>(f.decl.width));
}

} // namespace dbf
