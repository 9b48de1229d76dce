#include "platform/dbf/table/wildcard.h"

namespace dbf {

bool wildcardMatch(std::string_view p, std::string_view s)
{
    size_t i = 0, j = 0;
    size_t star = std::string_view::npos, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (i < p.size() && (p[i] == '?' || p[i] == s[j])) {
            ++i;
            ++j;
        } else if (star != std::string_view::npos) {
            // let the last star swallow one more byte; earlier stars never need to move
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*')
        ++i;
    return i == p.size();
}

} // namespace dbf
