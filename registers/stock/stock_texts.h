// The texts of the entry and exit screens, kept together. Titles of the boxes are the second
// member where a text has one of its own.
#pragma once

#include <QString>

namespace registers::stock_texts {

inline QString u(const char *utf8) { return QString::fromUtf8(utf8); }

inline const char kInformacao[] = "Informação";
inline const char kInformacaoExcl[] = "Informação !";

inline const char kProdutoNaoCadastrado[] = "Produto não Cadastrado, tente outro";
inline const char kProdutoInativo[] = "Produto Inativo !";
inline const char kFornecedorNaoCadastrado[] = "Fornecedor não Cadastrado, tente outro";
inline const char kTipoSaidaNaoCadastrado[] = "Tipo de Saída não Cadastrado, tente outro";
inline const char kSelecioneProduto[] = "Primeiro deve Selecionar o Produto que está dando Entrada";
inline const char kCustoNegativo[] =
    "O Custo médio está menor que 0, verifique se o valor unitário digitado está correto";
inline const char kMargemNegativa[] = "A margem de lucro está menor que 0.";
inline const char kCodigoVazio[] = "O campo Código do Produto precisa ser preenchido";
inline const char kQuantZeroEntrada[] = "A Quantidade Precisa ser Maior que 0.";
inline const char kQuantZeroSaida[] = "A Quantidade Precisa ser Maior que 0";
inline const char kSaidaAcimaEstoque[] =
    "A Quantidade de saída deve ser menor ou igual a Quantidade Atual em Estoque";

inline const char kGravarEntrada[] = "Não consegui gravar, Cód.Erro.: Entrada PRO/GRAVAR";
inline const char kGravarEstornoEntrada[] = "Não Consegui Gravar, Cód.Erro.: Estorno Entrada PRO/GRAVAR";
inline const char kGravarSaida[] = "Não Consegui Gravar, Cód.Erro.: Saída PRO/GRAVAR";
inline const char kGravarEstornoSaida[] = "Não Consegui Gravar, Cód.Erro.: Estorno de Saída PRO/GRAVAR";

// A save that could not lock, or a value too wide for its field: nothing was written.
inline const char kProdutoBloqueado[] =
    "O produto está sendo gravado em outra estação. Nada foi gravado, tente novamente.";
inline const char kMovimentoBloqueado[] =
    "Não consegui gravar a movimentação de estoque (tabela ocupada em outra estação). Nada foi gravado, tente novamente.";
// A typed day that does not exist (31/02): the field is not left with it.
inline const char kValorNaoCabe[] = "Nada foi gravado: o valor de %1 não cabe no campo. Verifique os valores digitados.";

inline const char kLogEntrada[] = "Entrada de Estoque:";
inline const char kLogEstornoEntrada[] = "Estorno de Estoque:";
inline const char kLogSaida[] = "Saída de Estoque:";
inline const char kLogEstornoSaida[] = "Est.Saída de Estoque:";

inline const char kTituloEntrada[] = "Entrada no Estoque";
inline const char kTituloEstornoEntrada[] = "Estorno de Entrada";
inline const char kTituloSaida[] = "Saída no Estoque";
inline const char kTituloEstornoSaida[] = "Estorno de Saída no Estoque";

} // namespace registers::stock_texts
