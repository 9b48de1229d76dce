// The control ids of the permission screen (fManut_PER) and the action-log query (fConsulta_LOG).
#pragma once

namespace utilities::permission_ids {

inline constexpr int kUsuario = 4796; // group box "Usuário"
inline constexpr int kCodigo = 4798;
inline constexpr int kLogin = 4800;
inline constexpr int kNome = 4801;
inline constexpr int kBusca = 4803;
inline constexpr int kGrid = 4804;
inline constexpr int kAlterar = 4805;
inline constexpr int kFechar = 4806;

} // namespace utilities::permission_ids

namespace utilities::log_query_ids {

inline constexpr int kFiltro = 4818; // group box "Filtro"
inline constexpr int kCodigo = 4820;
inline constexpr int kLogin = 4822;
inline constexpr int kNome = 4824;
inline constexpr int kBusca = 4825;
inline constexpr int kDataInicial = 4827;
inline constexpr int kDataFinal = 4829;
inline constexpr int kFiltrar = 4830;
inline constexpr int kGrid = 4831;
inline constexpr int kFechar = 4832;

} // namespace utilities::log_query_ids
