/*
 * Folds a-z to A-Z in byte strings, in place or as a copy, and compares two names by length and
 * folded bytes, so any other byte must match exactly.
 */
#include "platform/text/upper.h"

#include <algorithm>

namespace text {

void upperAsciiInPlace(std::string &s)
{
    for (char &c : s)
        c = upperAscii(c);
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    upperAsciiInPlace(out);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

} // namespace text
