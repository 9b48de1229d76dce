// "*" matches any run of bytes, "?" exactly one; the whole text must match. Greedy with one
// remembered star, so the time is bounded by pattern length times text length, never exponential.
#pragma once

#include <string_view>

namespace dbf {

bool wildcardMatch(std::string_view pattern, std::string_view text);

} // namespace dbf
