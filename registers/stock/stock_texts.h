// The texts of the entry and exit screens, kept together. Titles of the boxes are the second
// member where a text has one of its own.
#pragma once

#include <QString>

namespace registers::stock_texts {

using namespace Qt::StringLiterals;

inline const QString kInformacao = u"Informação"_s;
inline const QString kInformacaoExcl = u"Informação !"_s;

inline const QString kProdutoNaoCadastrado = u"Produto não Cadastrado, tente outro"_s;
inline const QString kProdutoInativo = u"Produto Inativo !"_s;
inline const QString kFornecedorNaoCadastrado = u"Fornecedor não Cadastrado, tente outro"_s;
inline const QString kTipoSaidaNaoCadastrado = u"Tipo de Saída não Cadastrado, tente outro"_s;
inline const QString kSelecioneProduto = u"Primeiro deve Selecionar o Produto que está dando Entrada"_s;
inline const QString kCustoNegativo =
    u"O Custo médio está menor que 0, verifique se o valor unitário digitado está correto"_s;
inline const QString kMargemNegativa = u"A margem de lucro está menor que 0."_s;
inline const QString kCodigoVazio = u"O campo Código do Produto precisa ser preenchido"_s;
inline const QString kQuantZeroEntrada = u"A Quantidade Precisa ser Maior que 0."_s;
inline const QString kQuantZeroSaida = u"A Quantidade Precisa ser Maior que 0"_s;
inline const QString kSaidaAcimaEstoque =
    u"A Quantidade de saída deve ser menor ou igual a Quantidade Atual em Estoque"_s;

inline const QString kGravarEntrada = u"Não consegui gravar, Cód.Erro.: Entrada PRO/GRAVAR"_s;
inline const QString kGravarEstornoEntrada = u"Não Consegui Gravar, Cód.Erro.: Estorno Entrada PRO/GRAVAR"_s;
inline const QString kGravarSaida = u"Não Consegui Gravar, Cód.Erro.: Saída PRO/GRAVAR"_s;
inline const QString kGravarEstornoSaida = u"Não Consegui Gravar, Cód.Erro.: Estorno de Saída PRO/GRAVAR"_s;

// A save that could not lock, or a value too wide for its field: nothing was written.
inline const QString kProdutoBloqueado =
    u"O produto está sendo gravado em outra estação. Nada foi gravado, tente novamente."_s;
inline const QString kMovimentoBloqueado =
    u"Não consegui gravar a movimentação de estoque (tabela ocupada em outra estação). Nada foi gravado, tente novamente."_s;
inline const QString kValorNaoCabe =
    u"Nada foi gravado: o valor de %1 não cabe no campo. Verifique os valores digitados."_s;
// A write that failed or was refused midway (%1: why, with the file's name): what was written
// has been put back.
inline const QString kGravacaoDesfeita =
    u"%1. Nada foi gravado: o produto e as movimentações de estoque continuam como estavam."_s;

inline const QString kLogEntrada = u"Entrada de Estoque:"_s;
inline const QString kLogEstornoEntrada = u"Estorno de Estoque:"_s;
inline const QString kLogSaida = u"Saída de Estoque:"_s;
inline const QString kLogEstornoSaida = u"Est.Saída de Estoque:"_s;

inline const QString kTituloEntrada = u"Entrada no Estoque"_s;
inline const QString kTituloEstornoEntrada = u"Estorno de Entrada"_s;
inline const QString kTituloSaida = u"Saída no Estoque"_s;
inline const QString kTituloEstornoSaida = u"Estorno de Saída no Estoque"_s;

} // namespace registers::stock_texts
