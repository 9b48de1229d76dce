// The texts of the movement maintenance screen, kept together. The box titles of the product
// field and of the failures are stock_texts::kInformacao.
#pragma once

namespace registers::movement_texts {

inline const char kTitulo[] = "Manutenção de Movimentação de Estoque";
inline const char kNadaParaExcluir[] = "Nada para Excluir, utilize o Filtro para selecionar o período e/ou produto "
                                       "que deseja excluir a movimentação";
inline const char kBuscaPro[] = "Não Consegui Gravar MMovEstq/Busca PRO";
inline const char kMargemInicio[] = "A margem de lucro do produto:";
inline const char kMargemFim[] = " está com um valor menor que 0";
inline const char kLogRevertida[] = "Revertida Movimentação de Estoque:";

// A deletion that could not lock the movement, or found it gone: nothing was changed.
inline const char kMovimentoBloqueado[] =
    "A movimentação está sendo alterada em outra estação. Nada foi alterado, tente novamente.";
inline const char kMovimentoJaExcluido[] =
    "Esta movimentação já foi excluída em outra estação. Nada foi alterado.";
inline const char kOperacaoDesconhecida[] =
    "A operação desta movimentação não é Entrada, Saída nem Estorno. Nada foi alterado.";

} // namespace registers::movement_texts
