// CHECA_VERSAO: keeps the data-version stamp VERSAO.DBF of the working folder. A missing stamp is
// created holding CVERSAO. A stored text counts as the same version when CVERSAO begins with it
// (blanks trimmed; so an empty text is left alone); otherwise CVERSAO is stored and the user is
// told "Versão Atualizada com Sucesso".
#pragma once

namespace core {

void CHECA_VERSAO();

} // namespace core
