// The control ids of the product picker's template fBusca_PRO.
#pragma once

namespace registers::picker_ids {

inline constexpr int kOrderOptions[] = {4120, 4121, 4952, 4122, 4123};        // Código .. Localização
inline constexpr int kSearchOptions[] = {4127, 4128, 4129, 4130, 4131, 4953}; // Código .. Palavra Chave
inline constexpr int kSearchLabel = 4132;
inline constexpr int kSearchText = 4133;
inline constexpr int kSearchButton = 4134;
inline constexpr int kGrid = 4124;
inline constexpr int kSelecionar = 4125;
inline constexpr int kFechar = 4126;

} // namespace registers::picker_ids
