// The small keyed byte cipher of the stored access switches.
//   ENCRYPT / DECRYPT  same length out as in; DECRYPT(ENCRYPT(t, k), k) == t for every t and every
//                      non-empty k. Bytes are taken as they are (any value 0..255). An empty key
//                      gives the text back unchanged rather than failing: no caller passes one.
#pragma once

#include <string>
#include <string_view>

namespace core {

std::string ENCRYPT(std::string_view text, std::string_view key);
std::string DECRYPT(std::string_view text, std::string_view key);

} // namespace core
