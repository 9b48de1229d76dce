// The control ids of the supplier templates fManut_FOR, fDados_FOR and fBusca_FOR.
#pragma once

namespace registers::supplier_ids {

// fManut_FOR
inline constexpr int kScreenGrid = 4346;
inline constexpr int kNovo = 4347;
inline constexpr int kAlterar = 4348;
inline constexpr int kExcluir = 4349;
inline constexpr int kConsultar = 4350;
inline constexpr int kFecharScreen = 4351;
inline constexpr int kScreenOptions[] = {4352, 4353, 4354, 4355}; // Código .. CNPJ/CPF
inline constexpr int kScreenLabel = 4356;
inline constexpr int kScreenText = 4357;
inline constexpr int kScreenSearch = 4358;

// fDados_FOR
inline constexpr int kTitle = 4360;
inline constexpr int kCodigo = 4362;
inline constexpr int kRazao = 4364;
inline constexpr int kCnpj = 4366;
inline constexpr int kFanta = 4368;
inline constexpr int kInsc = 4370;
inline constexpr int kEnder = 4372;
inline constexpr int kNumero = 4374;
inline constexpr int kComple = 4376;
inline constexpr int kBairro = 4378;
inline constexpr int kCidade = 4380;
inline constexpr int kUf = 4382;
inline constexpr int kCep = 4384;
inline constexpr int kFone1 = 4386;
inline constexpr int kFone2 = 4388;
inline constexpr int kFone3 = 4390;
inline constexpr int kContato = 4392;
inline constexpr int kFax = 4394;
inline constexpr int kCelular = 4396;
inline constexpr int kBanco = 4398;
inline constexpr int kAgencia = 4400;
inline constexpr int kConta = 4402;
inline constexpr int kEmail = 4404;
inline constexpr int kHomePage = 4406;
inline constexpr int kGrupo = 4408;
inline constexpr int kGrupoDesc = 4409;
inline constexpr int kGrupoBusca = 4410;
inline constexpr int kDataCad = 4412;
inline constexpr int kObs = 4414;
inline constexpr int kConfirm = 4415;
inline constexpr int kFechar = 4416;

// fBusca_FOR
inline constexpr int kPickerGrid = 4424;
inline constexpr int kPickerOptions[] = {4425, 4426, 4427, 4428, 4956}; // Código .. Palavra Chave
inline constexpr int kPickerLabel = 4429;
inline constexpr int kPickerText = 4430;
inline constexpr int kPickerSearch = 4431;
inline constexpr int kSelecionar = 4433;
inline constexpr int kFecharPicker = 4434;

} // namespace registers::supplier_ids
