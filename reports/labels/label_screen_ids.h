// The controls of the label screen's template fImpCodBar, by id.
#pragma once

namespace reports::labels::ids {

inline constexpr int kModelo = 6208;
inline constexpr int kMargemEsquerda = 6219;
inline constexpr int kMargemSuperior = 6221;
inline constexpr int kLinhaInicio = 6212;
inline constexpr int kColunaInicio = 6214;
inline constexpr int kCodPro = 6201;
inline constexpr int kCodBar = 6203;
inline constexpr int kDescricao = 6205;
inline constexpr int kBuscar = 6206;
inline constexpr int kQuantidade = 6210;
inline constexpr int kPreco = 6223;
inline constexpr int kIncluir = 6263;
inline constexpr int kGrade = 6260;
inline constexpr int kExcluir = 6264;
inline constexpr int kImprimir = 6215;
inline constexpr int kFechar = 6216;
inline constexpr int kPreview = 6217;

} // namespace reports::labels::ids
