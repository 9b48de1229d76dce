// The control ids of the movement maintenance template fManut_MovEstq.
#pragma once

namespace registers::movement_ids {

inline constexpr int kFiltro = 4165; // group box "Filtro"
inline constexpr int kDataInicial = 4170;
inline constexpr int kDataFinal = 4172;
inline constexpr int kCodPro = 4175;
inline constexpr int kDescPro = 4177;
inline constexpr int kBuscaPro = 4179;
inline constexpr int kFiltrar = 4180;
inline constexpr int kGrid = 4166;
inline constexpr int kExcluir = 4167;
inline constexpr int kFechar = 4168;

} // namespace registers::movement_ids
