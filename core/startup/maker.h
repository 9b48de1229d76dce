// The maker's address and telephone as the program is built with them: the message bar shows
// them and the web forms live on that site.
#pragma once

namespace core {

inline constexpr char kMakerName[] = "Quorvin Informática";
inline constexpr char kMakerSite[] = "www.tavrelo.com.br";
inline constexpr char kMakerPhone[] = "(11) 4000-2026";

} // namespace core
