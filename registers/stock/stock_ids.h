// The control ids of the stock movement templates fEntrada and fSaida.
#pragma once

namespace registers::entry_ids {

inline constexpr int kTitle = 4087;
inline constexpr int kCodPro = 4091;
inline constexpr int kCodBar = 4092;
inline constexpr int kDescPro = 4093;
inline constexpr int kBuscaPro = 4094;
inline constexpr int kUnid = 4100;
inline constexpr int kQuantA = 4101;
inline constexpr int kQuant = 4102;
inline constexpr int kVUnit = 4103;
inline constexpr int kVTotal = 4104;
inline constexpr int kData = 4106;
inline constexpr int kDoc = 4108;
inline constexpr int kPCustoMedio = 4110;
inline constexpr int kMargem = 4112;
inline constexpr int kPVenda = 4114;
inline constexpr int kGravar = 4115;
inline constexpr int kFechar = 4116;
inline constexpr int kCodFor = 4419;
inline constexpr int kRazaoFor = 4420;
inline constexpr int kBuscaFor = 4421;

} // namespace registers::entry_ids

namespace registers::exit_ids {

inline constexpr int kTitle = 4136;
inline constexpr int kCodPro = 4140;
inline constexpr int kCodBar = 4141;
inline constexpr int kDescPro = 4142;
inline constexpr int kBuscaPro = 4143;
inline constexpr int kUnid = 4145;
inline constexpr int kQuantA = 4147;
inline constexpr int kQuant = 4151;
inline constexpr int kData = 4152;
inline constexpr int kVUnit = 4153;
inline constexpr int kVTotal = 4155;
inline constexpr int kDoc = 4157;
inline constexpr int kCodTis = 4159;
inline constexpr int kDescTis = 4160;
inline constexpr int kBuscaTis = 4161;
inline constexpr int kGravar = 4162;
inline constexpr int kFechar = 4163;

} // namespace registers::exit_ids
