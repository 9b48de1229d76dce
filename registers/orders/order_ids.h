// Control ids of the order templates: fManut_PDC (the order screen), fDados_PDC (the order
// dialog), fOBS (notes) and fMotivo_PED (the cancellation reason).
#pragma once

namespace registers::order_ids {

// fManut_PDC
inline constexpr int kAbertos = 4676, kRecebidos = 4678, kCancelados = 4677;
// The filter inputs of fManut_PDC are the date range and the supplier code; kRazao shows the
// supplier's name, which the screen fills in and keeps disabled.
inline constexpr int kDataInicial = 4669, kDataFinal = 4670, kFornecedor = 4672, kRazao = 4673;
inline constexpr int kBuscaFor = 4674, kFiltrar = 4675;
// kBuscaCodigo takes an order code. kBuscaRapida shows only that order, while kFiltrar goes back
// to the full filter.
inline constexpr int kBuscaCodigo = 4681, kBuscaRapida = 4682;
// These are the sort options in the order the radio group is built from them, so option 1 is
// kOrdData.
inline constexpr int kOrdData = 4686, kOrdPrazo = 4688, kOrdEntrega = 4689, kOrdFornecedor = 4690, kOrdCodigo = 4691;
inline constexpr int kGrade = 4683;
// Every button here except kFechar first asks the permission codes "3.1" to "3.7", in the order
// listed.
inline constexpr int kNovo = 4684, kAlterarCabec = 4692, kContinuar = 4693, kCancelar = 4694, kReceber = 4695,
                     kConsultar = 4696, kImprimir = 4697, kFechar = 4698;

// fDados_PDC
inline constexpr int kTituloDados = 4737; // the title line the edit-dialog shell writes
inline constexpr int kCodigo = 4668, kData = 4700, kCodFor = 4702, kRazaoFor = 4703, kBuscaForDados = 4704;
inline constexpr int kPzoEnt = 4706, kDoc = 4749, kRotuloDEnt = 4707, kDEnt = 4708, kBotaoPrincipal = 4709;
inline constexpr int kRotuloItens = 4710, kRotuloMotivo = 4733, kRotuloSitu = 4734;
inline constexpr int kCodPro = 4712, kCodBar = 4714, kDescPro = 4716, kUnid = 4718, kBuscaPro = 4719;
inline constexpr int kQuantAtual = 4721, kQuant = 4723, kVUnit = 4725, kVTotal = 4727;
inline constexpr int kIncluirItem = 4728, kGradeItens = 4729, kExcluirItem = 4730;
inline constexpr int kRotuloTotal = 4731, kTotal = 4732, kObservacoes = 4735, kFecharDados = 4736;

// fOBS
inline constexpr int kObsTitulo = 4639, kObs = 4640, kGravarObs = 4641, kFecharObs = 4642;

// fMotivo_PED
inline constexpr int kMotivoTitulo = 4650, kCodigoMotivo = 4655, kRotuloMotivoPed = 4657, kMotivo = 4660,
                     kGravarMotivo = 4661, kFecharMotivo = 4662;

} // namespace registers::order_ids
