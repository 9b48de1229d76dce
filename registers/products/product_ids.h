// The control ids of the product templates fManut_PRO and fDados_PRO.
#pragma once

namespace registers::product_ids {

// fManut_PRO
inline constexpr int kOrderOptions[] = {4024, 4025, 4934, 4026, 4027};  // Código .. Localização
inline constexpr int kSearchOptions[] = {4028, 4029, 4030, 4031, 4032}; // Código .. Observações
inline constexpr int kSearchLabel = 4033;
inline constexpr int kSearchText = 4034;
inline constexpr int kSearchButton = 4035;
inline constexpr int kGrid = 4037;
inline constexpr int kNovo = 4038;
inline constexpr int kAlterar = 4039;
inline constexpr int kConsultar = 4040;
inline constexpr int kExcluir = 4041;
inline constexpr int kFecharScreen = 4042;

// fDados_PRO
inline constexpr int kTitle = 4173;
inline constexpr int kCodigo = 4205;
inline constexpr int kDesc = 4206;
inline constexpr int kUnid = 4211;
inline constexpr int kGrupo = 4212;
inline constexpr int kGrupoDesc = 4213;
inline constexpr int kGrupoBusca = 4214;
inline constexpr int kEMin = 4218;
inline constexpr int kEMax = 4219;
inline constexpr int kQuantLabel = 4220;
inline constexpr int kQuant = 4221;
inline constexpr int kCusto = 4223;
inline constexpr int kMargem = 4225;
inline constexpr int kVenda = 4226;
inline constexpr int kLocal = 4228;
inline constexpr int kRefer = 4231;
inline constexpr int kCodBar = 4233;
inline constexpr int kObs = 4241;
inline constexpr int kConfirm = 4243;
inline constexpr int kFechar = 4245;
inline constexpr int kAtivo = 4304;
inline constexpr int kFornLabel = 4423;
inline constexpr int kCodFor = 4435;
inline constexpr int kRazaoFor = 4436;
inline constexpr int kUltimoCodigoLabel = 4440;
inline constexpr int kUltimoCodigo = 4441;
inline constexpr int kUCompLabel = 4935;
inline constexpr int kUComp = 4936;
inline constexpr int kGeraCodBar = 4951;

} // namespace registers::product_ids
