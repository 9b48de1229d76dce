// The texts of the movement maintenance screen, kept together. The box titles of the product
// field and of the failures are stock_texts::kInformacao.
#pragma once

#include <QString>

namespace registers::movement_texts {

using namespace Qt::StringLiterals;

inline const QString kTitulo = u"Manutenção de Movimentação de Estoque"_s;
inline const QString kNadaParaExcluir = u"Nada para Excluir, utilize o Filtro para selecionar o período e/ou produto "
                                        "que deseja excluir a movimentação"_s;
inline const QString kBuscaPro = u"Não Consegui Gravar MMovEstq/Busca PRO"_s;
inline const QString kMargemInicio = u"A margem de lucro do produto:"_s;
inline const QString kMargemFim = u" está com um valor menor que 0"_s;
inline const QString kLogRevertida = u"Revertida Movimentação de Estoque:"_s;

// A deletion that could not lock the movement, or found it gone: nothing was changed.
inline const QString kMovimentoBloqueado =
    u"A movimentação está sendo alterada em outra estação. Nada foi alterado, tente novamente."_s;
inline const QString kMovimentoJaExcluido = u"Esta movimentação já foi excluída em outra estação. Nada foi alterado."_s;
// A write that failed or was refused midway (%1: why, with the file's name): what was written
// has been put back.
inline const QString kExclusaoDesfeita = u"%1. Nada foi alterado: o produto e a movimentação continuam como estavam."_s;
inline const QString kOperacaoDesconhecida =
    u"A operação desta movimentação não é Entrada, Saída nem Estorno. Nada foi alterado."_s;

} // namespace registers::movement_texts
