// The texts of the purchase-order screens, kept together. A box's title follows its text where
// the text has one of its own.
#pragma once

#include <QString>

namespace registers::order_texts {

using namespace Qt::StringLiterals;

inline const QString kInformacao = u"Informação"_s;
inline const QString kInformacoes = u"Informações"_s;
inline const QString kInformacaoExcl = u"Informação !"_s;
inline const QString kAviso = u"Aviso !"_s;
inline const QString kConfirme = u"Confirme"_s;

// Captions.
inline const QString kTituloManut = u"Manutenção de Pedido de Compra de Fornecedores"_s;
inline const QString kTituloInclusao = u"Inclusão de Pedido de Compra de Fornecedores"_s;
inline const QString kTituloAlteracao = u"Alteração de Cabeçalho de Pedido de Compra de Fornecedores"_s;
inline const QString kTituloReceber = u"Receber Pedido de Compra de Fornecedor"_s;
inline const QString kTituloConsulta = u"Consulta de Pedido de Compra de Fornecedor"_s;
inline const QString kTituloObs = u"Observações de Pedido de Compra de Fornecedor"_s;
inline const QString kRotuloObs = u"Observações do Pedido de Compra de Fornecedores"_s;
inline const QString kTituloMotivo = u"Motivo para o Cancelamento da Pedido de Compra"_s;

// State and reason labels of the order dialog.
inline const QString kSituCancelado = u"Situação:Pedido de Compra Cancelado"_s;
inline const QString kSituAtivo = u"Situação:Pedido de Compra Ativo"_s;
inline const QString kSituRecebido = u"Situação:Pedido de Compra Recebido"_s;
inline const QString kMotivoRotulo = u"Motivo do Cancelamento:"_s;

// The order screen.
inline const QString kPedidoNaoEncontradoBusca = u"Pedido de Compra não Encontrado"_s;
inline const QString kPedidoNaoEcontrado = u"Pedido de Compra de Fornecedor não Econtrado"_s;
inline const QString kChaveComprovante = u"Pedido de Compra de Fornecedor"_s;
inline const QString kOrigemComprovante = u"Manut_PDC"_s;

// The order dialog.
inline const QString kNovoCodigo = u"Novo Código:"_s;
inline const QString kEscolhaProduto = u"Para incluir um Item é necessário escolher um produto"_s;
inline const QString kQuantMaiorZero = u"A Quantidade deve ser maior que 0"_s;
inline const QString kProdutoNaoCadastrado = u"Produto não Cadastrado, tente outro"_s;
inline const QString kProdutoInativo = u"Produto Inativo !"_s;
inline const QString kTotalNaoAtualizado = u"Não Consegui Encontrar o Pedido de Compra para Atualizar o Valor Total"_s;
inline const QString kNadaParaExcluir = u"Não existe nada para Excluir"_s;
inline const QString kPedidoNaoEncontradoAlterar = u"Pedido não encontrado, tente novamente"_s;
inline const QString kLimiteItens = u"Este Pedido de Compra já tem 999 itens, não é possível incluir outro."_s;
inline const QString kObsLonga = u"As Observações têm %1 caracteres; o máximo é 300. Nada foi gravado."_s;

// Receipt and cancellation.
inline const QString kPedidoNaoEncontradoReceber = u"Pedido de Compra não Encontrado, tente novamente"_s;
inline const QString kPedidoNaoEncontradoCancelar = u"Não Consegui Encontrar o Pedido de Compra para Cancelar"_s;
inline const QString kProdutoReindexar = u"Produto não Encontrado, faça a Reeindexação"_s;
inline const QString kMargemInicio = u"O Produto:"_s;
inline const QString kMargemFim = u" está com margem de lucro menor que 0."_s;
inline const QString kDesejaCancelar = u"Deseja Cancelar esse Pedido de Compra ?"_s;
inline const QString kCanceladoSucesso = u"Pedido de Compra Cancelado com Sucesso"_s;

// A write that could not take its locks, or a value too wide for its field.
inline const QString kPedidoBloqueado =
    u"O Pedido de Compra está sendo gravado em outra estação. Nada foi gravado, tente novamente."_s;
inline const QString kProdutoBloqueadoTentar =
    u"O produto %1 está sendo gravado em outra estação. Deseja tentar novamente ?"_s;
inline const QString kRecebimentoDesfeito =
    u"Nada foi recebido: o Pedido de Compra continua em aberto e o estoque não foi alterado."_s;
inline const QString kCancelamentoDesfeito =
    u"Nada foi cancelado: o Pedido de Compra continua recebido e o estoque não foi alterado."_s;
inline const QString kValorNaoCabe =
    u"Nada foi gravado: o valor de %1 do produto %2 não cabe no campo. Verifique os itens do Pedido de Compra."_s;
inline const QString kItemNaoCabe =
    u"Nada foi gravado: o valor de %1 não cabe no campo. Verifique os valores digitados."_s;
inline const QString kItemJaExcluido = u"Este item já foi excluído em outra estação."_s;

// Action log.
inline const QString kLogNovo = u"Novo Ped. de Compra de Fornec.:"_s;
inline const QString kLogAlteracao = u"Alteração de Cabec.Ped. de Compra de Fornec.:"_s;
inline const QString kLogRecebimento = u"Recebimento de Ped. de Compra de Fornec.:"_s;
inline const QString kLogCancelamento = u"Cancelamento de Ped. de Compra de Fornec.:"_s;

} // namespace registers::order_texts
