// The tag check of tests/platform/dbf/tags_match_rows.h over the program's own tables, whose key
// expressions call the functions the program's engine registers (CONVERTEOEM).
#pragma once

#include "core/tables/engine_instance.h"
#include "tests/platform/dbf/tags_match_rows.h"

namespace testdata {

inline std::vector<std::string> tagsNotMatchingRows(const std::string &dbfPath, const std::string &cdxPath)
{
    return dbftest::tagsNotMatchingRows(dbfPath, cdxPath, core::engine());
}

} // namespace testdata
