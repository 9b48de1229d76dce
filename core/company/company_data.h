// The firm's own data (first row of EMP00.DBF) and its screen.
//   DADOS_EMP  expects EMP open; loads the nine values, shows fDados_EMP "Alteração dos Dados da
//              Empresa", and closes all tables when the dialog has closed.
//   GRAVA_EMP  writes the values into the first row under its row lock, appending that row when
//              the table has none. A lock that cannot be had writes nothing, says so and returns
//              false (the screen then stays open with what was typed); success shows
//              "Dados Atualizados com Sucesso". The notes are stored cut to 300 characters.
#pragma once

#include <QString>

namespace core {

struct CompanyData {
    QString nome, ender, bairro, cid, uf, fone, email, homeP, obs;
};

// The first row of an open EMP (blanks when it has none), each value as wide as its field.
CompanyData loadCompanyData();
bool GRAVA_EMP(const CompanyData &values);
void DADOS_EMP();

// The ids of the template fDados_EMP.
namespace company_ids {
inline constexpr int kTitle = 4522;
inline constexpr int kNome = 4524;
inline constexpr int kEnder = 4528;
inline constexpr int kBairro = 4530;
inline constexpr int kCid = 4532;
inline constexpr int kUf = 4534;
inline constexpr int kFone = 4536;
inline constexpr int kEmail = 4538;
inline constexpr int kHomeP = 4540;
inline constexpr int kObs = 4542;
inline constexpr int kGravar = 4545;
inline constexpr int kFechar = 4546;
} // namespace company_ids

inline constexpr int kCompanyObsLimit = 300;

} // namespace core
