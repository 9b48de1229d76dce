// The texts of the purchase-order screens, kept together. A box's title follows its text where
// the text has one of its own.
#pragma once

#include <QString>

namespace registers::order_texts {

inline QString u(const char *utf8) { return QString::fromUtf8(utf8); }

inline const char kInformacao[] = "Informação";
inline const char kInformacoes[] = "Informações";
inline const char kInformacaoExcl[] = "Informação !";
inline const char kAviso[] = "Aviso !";
inline const char kConfirme[] = "Confirme";

// Captions.
inline const char kTituloManut[] = "Manutenção de Pedido de Compra de Fornecedores";
inline const char kTituloInclusao[] = "Inclusão de Pedido de Compra de Fornecedores";
inline const char kTituloAlteracao[] = "Alteração de Cabeçalho de Pedido de Compra de Fornecedores";
inline const char kTituloReceber[] = "Receber Pedido de Compra de Fornecedor";
inline const char kTituloConsulta[] = "Consulta de Pedido de Compra de Fornecedor";
inline const char kTituloObs[] = "Observações de Pedido de Compra de Fornecedor";
inline const char kRotuloObs[] = "Observações do Pedido de Compra de Fornecedores";
inline const char kTituloMotivo[] = "Motivo para o Cancelamento da Pedido de Compra";

// State and reason labels of the order dialog.
inline const char kSituCancelado[] = "Situação:Pedido de Compra Cancelado";
inline const char kSituAtivo[] = "Situação:Pedido de Compra Ativo";
inline const char kSituRecebido[] = "Situação:Pedido de Compra Recebido";
inline const char kMotivoRotulo[] = "Motivo do Cancelamento:";

// The order screen.
inline const char kPedidoNaoEncontradoBusca[] = "Pedido de Compra não Encontrado";
inline const char kPedidoNaoEcontrado[] = "Pedido de Compra de Fornecedor não Econtrado";
inline const char kChaveComprovante[] = "Pedido de Compra de Fornecedor";
inline const char kOrigemComprovante[] = "Manut_PDC";

// The order dialog.
inline const char kNovoCodigo[] = "Novo Código:";
inline const char kEscolhaProduto[] = "Para incluir um Item é necessário escolher um produto";
inline const char kQuantMaiorZero[] = "A Quantidade deve ser maior que 0";
inline const char kProdutoNaoCadastrado[] = "Produto não Cadastrado, tente outro";
inline const char kProdutoInativo[] = "Produto Inativo !";
inline const char kTotalNaoAtualizado[] = "Não Consegui Encontrar o Pedido de Compra para Atualizar o Valor Total";
inline const char kNadaParaExcluir[] = "Não existe nada para Excluir";
inline const char kPedidoNaoEncontradoAlterar[] = "Pedido não encontrado, tente novamente";
inline const char kLimiteItens[] = "Este Pedido de Compra já tem 999 itens, não é possível incluir outro.";
inline const char kObsLonga[] = "As Observações têm %1 caracteres; o máximo é 300. Nada foi gravado.";

// Receipt and cancellation.
inline const char kPedidoNaoEncontradoReceber[] = "Pedido de Compra não Encontrado, tente novamente";
inline const char kPedidoNaoEncontradoCancelar[] = "Não Consegui Encontrar o Pedido de Compra para Cancelar";
inline const char kProdutoReindexar[] = "Produto não Encontrado, faça a Reeindexação";
inline const char kMargemInicio[] = "O Produto:";
inline const char kMargemFim[] = " está com margem de lucro menor que 0.";
inline const char kDesejaCancelar[] = "Deseja Cancelar esse Pedido de Compra ?";
inline const char kCanceladoSucesso[] = "Pedido de Compra Cancelado com Sucesso";

// A write that could not take its locks, or a value too wide for its field.
inline const char kPedidoBloqueado[] =
    "O Pedido de Compra está sendo gravado em outra estação. Nada foi gravado, tente novamente.";
inline const char kProdutoBloqueadoTentar[] =
    "O produto %1 está sendo gravado em outra estação. Deseja tentar novamente ?";
inline const char kDesfazendo[] =
    "O produto %1 está sendo gravado em outra estação e o que já foi lançado deste Pedido de Compra precisa ser "
    "desfeito. Clique em OK para tentar novamente.";
inline const char kRecebimentoDesfeito[] =
    "Nada foi recebido: o Pedido de Compra continua em aberto e o estoque não foi alterado.";
inline const char kCancelamentoDesfeito[] =
    "Nada foi cancelado: o Pedido de Compra continua recebido e o estoque não foi alterado.";
inline const char kValorNaoCabe[] =
    "Nada foi gravado: o valor de %1 do produto %2 não cabe no campo. Verifique os itens do Pedido de Compra.";
inline const char kItemNaoCabe[] = "Nada foi gravado: o valor de %1 não cabe no campo. Verifique os valores digitados.";
inline const char kItemJaExcluido[] = "Este item já foi excluído em outra estação.";

// Action log.
inline const char kLogNovo[] = "Novo Ped. de Compra de Fornec.:";
inline const char kLogAlteracao[] = "Alteração de Cabec.Ped. de Compra de Fornec.:";
inline const char kLogRecebimento[] = "Recebimento de Ped. de Compra de Fornec.:";
inline const char kLogCancelamento[] = "Cancelamento de Ped. de Compra de Fornec.:";

} // namespace registers::order_texts
