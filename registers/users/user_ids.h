// The control ids of the user templates fManut_USU, fDados_USU and fBusca_USU.
#pragma once

namespace registers::user_ids {

// fManut_USU
inline constexpr int kScreenOptions[] = {4752, 4753, 4754}; // Código, Nome, Login
inline constexpr int kScreenLabel = 4755;
inline constexpr int kScreenText = 4756;
inline constexpr int kScreenSearch = 4757;
inline constexpr int kScreenGrid = 4758;
inline constexpr int kNovo = 4759;
inline constexpr int kAlterar = 4760;
inline constexpr int kExcluir = 4761;
inline constexpr int kFecharScreen = 4762;

// fDados_USU
inline constexpr int kTitle = 4763;
inline constexpr int kCodigo = 4765;
inline constexpr int kNome = 4767;
inline constexpr int kLogin = 4769;
inline constexpr int kSenha = 4771;
inline constexpr int kRepeteSenha = 4773;
inline constexpr int kAtivo = 4775;
inline constexpr int kConfirm = 4776;
inline constexpr int kFechar = 4777;

// fBusca_USU
inline constexpr int kPickerOptions[] = {4812, 4813, 4814};
inline constexpr int kPickerLabel = 4815;
inline constexpr int kPickerText = 4816;
inline constexpr int kPickerSearch = 4817;
inline constexpr int kPickerGrid = 4809;
inline constexpr int kSelecionar = 4810;
inline constexpr int kFecharPicker = 4811;

} // namespace registers::user_ids
