#include "reports/keys/report_keys.h"

#include <QHash>

namespace reports {

namespace {

using enum ParamDialog;

constexpr ReportArg F(const char16_t *value) { return {ReportArg::Fixed, value, -1}; }
constexpr ReportArg P(int index) { return {ReportArg::Param, nullptr, index}; }
// The code the open one-item dialog holds (CCODGRP, CCODGRF, CCODFOR, CCODTIS); the dialog passes
// its current code at this parameter position.
constexpr ReportArg D(int index) { return {ReportArg::DialogCode, nullptr, index}; }

// clang-format off
constexpr ReportMenuGroup kGroups[] = {
    {u"Itens no Estoque", u"Por Preço de Custo", "4.1"},
    {u"Itens no Estoque", u"Por Preço de Venda", "4.1"},
    {u"Itens no Estoque", u"Por Preço de Custo/Preço de Venda", "4.1"},
    {u"Itens no Estoque", u"Itens Abaixo do Estoque Mínimo", "4.1"},
    {u"Itens no Estoque", u"Por Grupos", "4.1"},
    {u"Itens no Estoque", u"De um Grupo", "4.1"},
    {u"Listas de Preços", nullptr, "4.2"},
    {u"Movimentação de Estoque", u"Por Datas", "4.3"},
    {u"Movimentação de Estoque", u"Por Produto", "4.3"},
    {u"Movimentação de Estoque", u"Por Grupos de Produtos", "4.3"},
    {u"Movimentação de Estoque", u"Resumidos por Grupos de Produtos", "4.3"},
    {u"Movimentação de Estoque", u"Por Grupos de Fornecedores", "4.3"},
    {u"Movimentação de Estoque", u"Por Fornecedores", "4.3"},
    {u"Movimentação de Estoque", u"Por Tipos de Saídas", "4.3"},
    {u"Pedidos de Compra de Fornecedores", nullptr, "4.4"},
    {u"Fornecedores", nullptr, "4.5"},
    {u"Produtos", nullptr, "4.6"},
    {u"Grupos de Fornecedores", nullptr, "4.7"},
    {u"Grupos de Produtos", nullptr, "4.8"},
    {u"Tipos de Saídas", nullptr, "4.9"},
    {u"Log de Usuários", nullptr, "4.10"},
};
// clang-format on

// clang-format off
constexpr ReportKeyRow kRows[] = {
    {u"Itens Estoque Custo I Desc", u"Por Preço de Custo I(Ord.Descrição)", 0, "RIESTQ", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Custo I Cod", u"Por Preço de Custo I(Ord.Código)", 0, "RIESTQ", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque Custo II Desc", u"Por Preço de Custo II(Ord.Descrição)", 0, "RIESTQ2", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Custo II Cod", u"Por Preço de Custo II(Ord.Código)", 0, "RIESTQ2", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque Custo II Local", u"Por Preço de Custo II(Ord.Local.)", 0, "RIESTQ2", Destination, {F(u"Local")}, 1},
    {u"Itens Estoque Custo III Desc", u"Por Preço de Custo III(Ord.Descrição)", 0, "RIESTQ3", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Custo III Cod", u"Por Preço de Custo III(Ord.Código)", 0, "RIESTQ3", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque Venda I Desc", u"Por Preço de Venda I(Ord.Descrição)", 1, "RIESTQ4", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Venda I Cod", u"Por Preço de Venda I(Ord.Código)", 1, "RIESTQ4", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque Venda II Desc", u"Por Preço de Venda II(Ord.Descrição)", 1, "RIESTQ5", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Venda II Cod", u"Por Preço de Venda II(Ord.Código)", 1, "RIESTQ5", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque Venda II Local", u"Por Preço de Venda II(Ord.Local.)", 1, "RIESTQ5", Destination, {F(u"Local")}, 1},
    {u"Itens Estoque Venda III Desc", u"Por Preço de Venda III(Ord.Descrição)", 1, "RIESTQ6", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque Venda III Cod", u"Por Preço de Venda III(Ord.Código)", 1, "RIESTQ6", Destination, {F(u"Cod")}, 1},
    {u"Itens Estoque I Desc", u"Por Preço de Custo/Preço de Venda I(Ord.Descrição)", 2, "RIESTQ7", Destination, {F(u"Desc")}, 1},
    {u"Itens Estoque I Cod", u"Por Preço de Custo/Preço de Venda I(Ord.Código)", 2, "RIESTQ7", Destination, {F(u"Cod")}, 1},
    {u"Itens Abaixo do Estoque Mínimo I Desc", u"Abaixo do Estoque Mínimo(Ord.Descrição) I", 3, "RESTMIN", Destination, {F(u"Desc")}, 1},
    {u"Itens Abaixo do Estoque Mínimo II Desc", u"Abaixo do Estoque Mínimo(Ord.Descrição) II", 3, "RESTMIN2", Destination, {F(u"Desc")}, 1},
    {u"Itens Abaixo do Estoque Mínimo I Cod", u"Abaixo do Estoque Mínimo(Ord.Código) I ", 3, "RESTMIN", Destination, {F(u"Cod")}, 1},
    {u"Itens Abaixo do Estoque Mínimo II Cod", u"Abaixo do Estoque Mínimo(Ord.Código) II ", 3, "RESTMIN2", Destination, {F(u"Cod")}, 1},
    {u"Itens Abaixo do Estoque GRP I", u"Abaixo do Estoque Mínimo por Grupos I", 3, "RESTMINGRP", Destination, {F(u"I")}, 1},
    {u"Itens Abaixo do Estoque GRP II", u"Abaixo do Estoque Mínimo por Grupos II", 3, "RESTMINGRP", Destination, {F(u"II")}, 1},
    {u"Itens Abaixo do Estoque Um GRP I", u"Abaixo do Estoque Mínimo de Um Grupo I", 3, "RESTMINUMGRP", TelaPegaGrp, {F(u"I"), D(0)}, 2},
    {u"Itens Abaixo do Estoque Um GRP II", u"Abaixo do Estoque Mínimo de Um Grupo II", 3, "RESTMINUMGRP", TelaPegaGrp, {F(u"II"), D(0)}, 2},
    {u"Itens Estoque GRP Venda I", u"Por Grupo e Preço de Venda I(Ord.Desc.)", 4, "RIESTQGRP1", Destination, {F(u"I")}, 1},
    {u"Itens Estoque GRP Venda II", u"Por Grupo e Preço de Venda II(Ord.Desc.) ", 4, "RIESTQGRP1", Destination, {F(u"II")}, 1},
    {u"Itens Estoque GRP Venda III", u"Por Grupo e Preço de Venda III(Ord.Desc.)", 4, "RIESTQGRP1", Destination, {F(u"III")}, 1},
    {u"Itens Estoque GRP Venda IV", u"Por Grupo e Preço de Venda I(Ord.Código)", 4, "RIESTQGRP1", Destination, {F(u"IV")}, 1},
    {u"Itens Estoque GRP Venda V", u"Por Grupo e Preço de Venda II(Ord.Código) ", 4, "RIESTQGRP1", Destination, {F(u"V")}, 1},
    {u"Itens Estoque GRP Venda VI", u"Por Grupo e Preço de Venda III(Ord.Código)", 4, "RIESTQGRP1", Destination, {F(u"VI")}, 1},
    {u"Itens Estoque GRP Custo I", u"Por Grupo e Preço de Custo I(Ord.Desc.)", 4, "RIESTQGRP2", Destination, {F(u"I")}, 1},
    {u"Itens Estoque GRP Custo II", u"Por Grupo e Preço de Custo II(Ord.Desc.)", 4, "RIESTQGRP2", Destination, {F(u"II")}, 1},
    {u"Itens Estoque GRP Custo III", u"Por Grupo e Preço de Custo III(Ord.Desc.)", 4, "RIESTQGRP2", Destination, {F(u"III")}, 1},
    {u"Itens Estoque GRP Custo IV", u"Por Grupo e Preço de Custo I(Ord.Código)", 4, "RIESTQGRP2", Destination, {F(u"IV")}, 1},
    {u"Itens Estoque GRP Custo V", u"Por Grupo e Preço de Custo II(Ord.Código)", 4, "RIESTQGRP2", Destination, {F(u"V")}, 1},
    {u"Itens Estoque GRP Custo VI", u"Por Grupo e Preço de Custo III(Ord.Código)", 4, "RIESTQGRP2", Destination, {F(u"VI")}, 1},
    {u"Itens Estoque um GRP Venda I", u"De Um Grupo e Preço de Venda I(Ord.Desc.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"I")}, 2},
    {u"Itens Estoque um GRP Venda II", u"De Um Grupo e Preço de Venda II(Ord.Desc.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"II")}, 2},
    {u"Itens Estoque um GRP Venda III", u"De Um Grupo e Preço de Venda III(Ord.Desc.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"III")}, 2},
    {u"Itens Estoque um GRP Venda IV", u"De Um Grupo e Preço de Venda I(Ord.Código.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"IV")}, 2},
    {u"Itens Estoque um GRP Venda V", u"De Um Grupo e Preço de Venda II(Ord.Código.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"V")}, 2},
    {u"Itens Estoque um GRP Venda VI", u"De Um Grupo e Preço de Venda III(Ord.Código.)", 5, "RIESTQGRP3", TelaPegaGrp, {D(0), F(u"VI")}, 2},
    {u"Itens Estoque um GRP Custo I", u"De Um Grupo e Preço de Custo I(Ord.Desc.)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"I")}, 2},
    {u"Itens Estoque um GRP Custo II", u"De Um Grupo e Preço de Custo II(Ord.Desc.)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"II")}, 2},
    {u"Itens Estoque um GRP Custo III", u"De Um Grupo e Preço de Custo III(Ord.Desc.)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"III")}, 2},
    {u"Itens Estoque um GRP Custo IV", u"De Um Grupo e Preço de Custo I(Ord.Código)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"IV")}, 2},
    {u"Itens Estoque um GRP Custo V", u"De Um Grupo e Preço de Custo II(Ord.Código)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"V")}, 2},
    {u"Itens Estoque um GRP Custo VI", u"De Um Grupo e Preço de Custo III(Ord.Código)", 5, "RIESTQGRP4", TelaPegaGrp, {D(0), F(u"VI")}, 2},
    {u"Lista Precos I Desc", u"Lista de Preço I(Ord.Descrição)", 6, "RLISTAPRECOS", Destination, {F(u"Desc")}, 1},
    {u"Lista Precos I Cod", u"Lista de Preço I(Ord.Código)", 6, "RLISTAPRECOS", Destination, {F(u"Cod")}, 1},
    {u"Lista Precos II Desc", u"Lista de Preço II(Ord.Descrição)", 6, "RLISTAPRECOS2", Destination, {F(u"Desc")}, 1},
    {u"Lista Precos II Cod", u"Lista de Preço II(Ord.Código)", 6, "RLISTAPRECOS2", Destination, {F(u"Cod")}, 1},
    {u"Lista Precos II Local", u"Lista de Preço II(Ord.Localização)", 6, "RLISTAPRECOS2", Destination, {F(u"Local")}, 1},
    {u"Lista Precos III Desc", u"Lista de Preço III(Ord.Descrição)", 6, "RLISTAPRECOS3", Destination, {F(u"Desc")}, 1},
    {u"Lista Precos III Cod", u"Lista de Preço III(Ord.Código)", 6, "RLISTAPRECOS3", Destination, {F(u"Cod")}, 1},
    {u"Lista Precos III Refer", u"Lista de Preço III(Ord.Referência)", 6, "RLISTAPRECOS3", Destination, {F(u"Refer")}, 1},
    {u"Lista Precos IV Desc", u"Lista de Preço IV(Ord.Descrição)", 6, "RLISTAPRECOS4", Destination, {F(u"Desc")}, 1},
    {u"Lista Precos IV Cod", u"Lista de Preço IV(Ord.Código)", 6, "RLISTAPRECOS4", Destination, {F(u"Cod")}, 1},
    {u"Lista Precos GRP I", u"Lista de Preço por Grupos I(Ord.Descrição)", 6, "RLISTAPRECOSGRP1", Destination, {F(u"I")}, 1},
    {u"Lista Precos GRP I Codigo", u"Lista de Preço por Grupos I(Ord.Código)", 6, "RLISTAPRECOSGRP1CODIGO", Destination, {F(u"I")}, 1},
    {u"Lista Precos GRP II", u"Lista de Preço por Grupos II(Ord.Descrição)", 6, "RLISTAPRECOSGRP1", Destination, {F(u"II")}, 1},
    {u"Lista Precos GRP II Codigo", u"Lista de Preço por Grupos II(Ord.Código)", 6, "RLISTAPRECOSGRP1CODIGO", Destination, {F(u"II")}, 1},
    {u"Lista Precos GRP III", u"Lista de Preço por Grupos III(Ord.Descrição)", 6, "RLISTAPRECOSGRP1", Destination, {F(u"III")}, 1},
    {u"Lista Precos GRP III Codigo", u"Lista de Preço por Grupos III(Ord.Código)", 6, "RLISTAPRECOSGRP1CODIGO", Destination, {F(u"III")}, 1},
    {u"Lista Precos GRP IV", u"Lista de Preço por Grupos IV(Ord.Descrição)", 6, "RLISTAPRECOSGRP1", Destination, {F(u"IV")}, 1},
    {u"Lista Precos GRP IV Codigo", u"Lista de Preço por Grupos IV(Ord.Código)", 6, "RLISTAPRECOSGRP1CODIGO", Destination, {F(u"IV")}, 1},
    {u"Lista Precos um GRP I", u"Lista de Preço de um Grupo I(Ord.Descrição)", 6, "RLISTAPRECOSGRP2", TelaPegaGrp, {D(0), F(u"I")}, 2},
    {u"Lista Precos um GRP I Codigo", u"Lista de Preço de um Grupo I(Ord.Código)", 6, "RLISTAPRECOSGRP2CODIGO", TelaPegaGrp, {D(0), F(u"I")}, 2},
    {u"Lista Precos um GRP II", u"Lista de Preço de um Grupo II(Ord.Descrição)", 6, "RLISTAPRECOSGRP2", TelaPegaGrp, {D(0), F(u"II")}, 2},
    {u"Lista Precos um GRP II Codigo", u"Lista de Preço de um Grupo II(Ord.Código)", 6, "RLISTAPRECOSGRP2CODIGO", TelaPegaGrp, {D(0), F(u"II")}, 2},
    {u"Lista Precos um GRP III", u"Lista de Preço de um Grupo III(Ord.Descrição)", 6, "RLISTAPRECOSGRP2", TelaPegaGrp, {D(0), F(u"III")}, 2},
    {u"Lista Precos um GRP III Codigo", u"Lista de Preço de um Grupo III(Ord.Código)", 6, "RLISTAPRECOSGRP2CODIGO", TelaPegaGrp, {D(0), F(u"III")}, 2},
    {u"Lista Precos um GRP IV", u"Lista de Preço de um Grupo IV(Ord.Descrição)", 6, "RLISTAPRECOSGRP2", TelaPegaGrp, {D(0), F(u"IV")}, 2},
    {u"Lista Precos um GRP IV Codigo", u"Lista de Preço de um Grupo IV(Ord.Código)", 6, "RLISTAPRECOSGRP2CODIGO", TelaPegaGrp, {D(0), F(u"IV")}, 2},
    {u"Mov.Estq.Datas I", u"Geral por Datas I", 7, "RMOVESTQ_DATAS", TelaDatas, {P(0), P(1)}, 2},
    {u"Mov.Estq.Datas II", u"Geral por Datas II", 7, "RMOVESTQ_DATAS2", TelaDatas, {P(0), P(1)}, 2},
    {u"Mov.Estq.Datas E I", u"Geral por Datas (Entradas) I", 7, "RMOVESTQ_DATAS3", TelaDatas, {P(0), P(1), F(u"E")}, 3},
    {u"Mov.Estq.Datas E II", u"Geral por Datas (Entradas) II", 7, "RMOVESTQ_DATAS4", TelaDatas, {P(0), P(1), F(u"E")}, 3},
    {u"Mov.Estq.Datas E III", u"Geral por Datas (Entradas) III", 7, "RMOVESTQ_DATASENT3", TelaDatas, {P(0), P(1)}, 2},
    {u"Mov.Estq.Datas S I", u"Geral por Datas (Saídas) I", 7, "RMOVESTQ_DATAS3", TelaDatas, {P(0), P(1), F(u"S")}, 3},
    {u"Mov.Estq.Datas S II", u"Geral por Datas (Saídas) II", 7, "RMOVESTQ_DATAS4", TelaDatas, {P(0), P(1), F(u"S")}, 3},
    {u"Mov.Estq.Datas S III", u"Geral por Datas (Saídas) III", 7, "RMOVESTQ_DATASSAI3", TelaDatas, {P(0), P(1)}, 2},
    {u"Mov.Estq.Datas T I", u"Geral por Datas (Est.Entradas) I", 7, "RMOVESTQ_DATAS3", TelaDatas, {P(0), P(1), F(u"T")}, 3},
    {u"Mov.Estq.Datas T II", u"Geral por Datas (Est.Entradas) II", 7, "RMOVESTQ_DATAS4", TelaDatas, {P(0), P(1), F(u"T")}, 3},
    {u"Mov.Estq.Datas R I", u"Geral por Datas (Est.Saídas) I", 7, "RMOVESTQ_DATAS3", TelaDatas, {P(0), P(1), F(u"R")}, 3},
    {u"Mov.Estq.Datas R II", u"Geral por Datas (Est.Saídas) II", 7, "RMOVESTQ_DATAS4", TelaDatas, {P(0), P(1), F(u"R")}, 3},
    {u"Mov.Estq.Datas ET I", u"Geral por Datas (Entradas/Est.Entradas) I", 7, "RMOVESTQ_DATAS5", TelaDatas, {P(0), P(1), F(u"E"), F(u"T")}, 4},
    {u"Mov.Estq.Datas ET II", u"Geral por Datas (Entradas/Est.Entradas) II", 7, "RMOVESTQ_DATAS6", TelaDatas, {P(0), P(1), F(u"E"), F(u"T")}, 4},
    {u"Mov.Estq.Datas SR I", u"Geral por Datas (Saídas/Est.Saídas) I", 7, "RMOVESTQ_DATAS5", TelaDatas, {P(0), P(1), F(u"S"), F(u"R")}, 4},
    {u"Mov.Estq.Datas SR II", u"Geral por Datas (Saídas/Est.Saídas) II", 7, "RMOVESTQ_DATAS6", TelaDatas, {P(0), P(1), F(u"S"), F(u"R")}, 4},
    {u"Mov.Estq.Resumido Datas I", u"Resumido por Datas(Ordenado por Descrição) I", 7, "RMOVESTQRES_DATAS", TelaDatas, {P(0), P(1), F(u"Desc")}, 3},
    {u"Mov.Estq.Resumido Datas Codigo I", u"Resumido por Datas(Ordenado por Código) I", 7, "RMOVESTQRES_DATAS", TelaDatas, {P(0), P(1), F(u"Cod")}, 3},
    {u"Mov.Estq.Resumido Datas E I", u"Resumido por Datas (Entradas) I", 7, "RMOVESTQRES_DATAS2", TelaDatas, {P(0), P(1), F(u"E")}, 3},
    {u"Mov.Estq.Resumido Datas S I", u"Resumido por Datas (Saídas) I", 7, "RMOVESTQRES_DATAS2", TelaDatas, {P(0), P(1), F(u"S")}, 3},
    {u"Mov.Estq.Resumido Datas T I", u"Resumido por Datas (Est.Entradas) I", 7, "RMOVESTQRES_DATAS2", TelaDatas, {P(0), P(1), F(u"T")}, 3},
    {u"Mov.Estq.Resumido Datas R I", u"Resumido por Datas (Est.Saídas) I", 7, "RMOVESTQRES_DATAS2", TelaDatas, {P(0), P(1), F(u"R")}, 3},
    {u"Mov.Estq.Resumido Datas ET I", u"Resumido por Datas (Entradas/Est.Entradas) I", 7, "RMOVESTQRES_DATAS3", TelaDatas, {P(0), P(1), F(u"E"), F(u"T")}, 4},
    {u"Mov.Estq.Resumido Datas SR I", u"Resumido por Datas (Saídas/Est.Saídas) I", 7, "RMOVESTQRES_DATAS3", TelaDatas, {P(0), P(1), F(u"S"), F(u"R")}, 4},
    {u"Mov.Estq.Produto I", u"De Um Produto I", 8, "RMOVESTQ_PRO", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Produto E I", u"De Um Produto (Entradas) I", 8, "RMOVESTQ_PRO2", TelaDatasPro, {P(0), P(1), P(2), F(u"E")}, 4},
    {u"Mov.Estq.Produto E II", u"De Um Produto (Entradas) II", 8, "RMOVESTQ_PROENT2", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Produto E III", u"De Um Produto (Entradas) III", 8, "RMOVESTQ_PROENT3", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Produto S I", u"De Um Produto (Saídas) I", 8, "RMOVESTQ_PRO2", TelaDatasPro, {P(0), P(1), P(2), F(u"S")}, 4},
    {u"Mov.Estq.Produto S II", u"De Um Produto (Saídas) II", 8, "RMOVESTQ_PROSAI2", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Produto S III", u"De Um Produto (Saídas) III", 8, "RMOVESTQ_PROSAI3", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Produto T I", u"De Um Produto (Est.Entradas) I", 8, "RMOVESTQ_PRO2", TelaDatasPro, {P(0), P(1), P(2), F(u"T")}, 4},
    {u"Mov.Estq.Produto R I", u"De Um Produto (Est.Saídas) I", 8, "RMOVESTQ_PRO2", TelaDatasPro, {P(0), P(1), P(2), F(u"R")}, 4},
    {u"Mov.Estq.Produto ET I", u"De Um Produto (Entradas/Est.Entradas) I", 8, "RMOVESTQ_PRO3", TelaDatasPro, {P(0), P(1), P(2), F(u"E"), F(u"T")}, 5},
    {u"Mov.Estq.Produto SR I", u"De Um Produto (Saídas/Est.Saídas) I", 8, "RMOVESTQ_PRO3", TelaDatasPro, {P(0), P(1), P(2), F(u"S"), F(u"R")}, 5},
    {u"Mov.Estq.Produto RES I", u"De Um Produto (Resumido por Data) I", 8, "RMOVESTQRES_PRODATAS", TelaDatasPro, {P(0), P(1), P(2)}, 3},
    {u"Mov.Estq.Geral Grupos I", u"Geral por Grupos I", 9, "RMOVESTQ_GRP", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Geral Grupos II", u"Geral por Grupos II", 9, "RMOVESTQ_GRP", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Entradas Grupos I", u"Somente Entradas por Grupos I", 9, "RMOVESTQ_GRPENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Grupos II", u"Somente Entradas por Grupos II", 9, "RMOVESTQ_GRPENTRADAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Saídas Grupos I", u"Somente Saídas por Grupos I", 9, "RMOVESTQ_GRPSAIDAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Saídas Grupos II", u"Somente Saídas por Grupos II", 9, "RMOVESTQ_GRPSAIDAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Est.Entradas Grupos I", u"Somente Estorno de Entradas por Grupos I", 9, "RMOVESTQ_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Est.Entradas Grupos II", u"Somente Estorno de Entradas por Grupos II", 9, "RMOVESTQ_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Est.Saídas Grupos I", u"Somente Estorno de Saídas por Grupos I", 9, "RMOVESTQ_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"III")}, 3},
    {u"Mov.Estq.Est.Saídas Grupos II", u"Somente Estorno de Saídas por Grupos II", 9, "RMOVESTQ_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"IV")}, 3},
    {u"Mov.Estq.Entradas Est.Entradas Grupos I", u"Somente Entradas/Estorno de Entradas por Grupos I", 9, "RMOVESTQ_GRPETSR", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Est.Entradas Grupos II", u"Somente Entradas/Estorno de Entradas por Grupos II", 9, "RMOVESTQ_GRPETSR", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Saídas Est.Saídas Grupos I", u"Somente Saídas/Estorno de Saídas por Grupos I", 9, "RMOVESTQ_GRPETSR", TelaDatas, {P(0), P(1), F(u"III")}, 3},
    {u"Mov.Estq.Saídas Est.Saídas Grupos II", u"Somente Saídas/Estorno de Saídas por Grupos II", 9, "RMOVESTQ_GRPETSR", TelaDatas, {P(0), P(1), F(u"IV")}, 3},
    {u"Mov.Estq.Geral Um Grupo I", u"Geral de um Grupo I", 9, "RMOVESTQ_UMGRP", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Geral Um Grupo II", u"Geral de um Grupo II", 9, "RMOVESTQ_UMGRP", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Entradas Um Grupo I", u"Somente Entradas de um Grupo I", 9, "RMOVESTQ_UMGRPENTRADAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Um Grupo II", u"Somente Entradas de um Grupo II", 9, "RMOVESTQ_UMGRPENTRADAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Saídas Um Grupo I", u"Somente Saídas de um Grupo I", 9, "RMOVESTQ_UMGRPSAIDAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Saídas Um Grupo II", u"Somente Saídas de um Grupo II", 9, "RMOVESTQ_UMGRPSAIDAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Est.Entradas Um Grupo I", u"Somente Estorno de Entradas de um Grupo I", 9, "RMOVESTQ_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Est.Entradas Um Grupo II", u"Somente Estorno de Entradas de um Grupo II", 9, "RMOVESTQ_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Est.Saídas Um Grupo I", u"Somente Estorno de Saídas de um Grupo I", 9, "RMOVESTQ_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"III")}, 4},
    {u"Mov.Estq.Est.Saídas Um Grupo II", u"Somente Estorno de Saídas de um Grupo II", 9, "RMOVESTQ_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"IV")}, 4},
    {u"Mov.Estq.Entradas Est.Entradas Um Grupo I", u"Somente Entradas/Estorno de Entradas de um Grupo I", 9, "RMOVESTQ_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Est.Entradas Um Grupo II", u"Somente Entradas/Estorno de Entradas de um Grupo II", 9, "RMOVESTQ_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Saídas Est.Saídas Um Grupo I", u"Somente Saídas/Estorno de Saídas de um Grupo I", 9, "RMOVESTQ_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"III")}, 4},
    {u"Mov.Estq.Saídas Est.Saídas Um Grupo II", u"Somente Saídas/Estorno de Saídas de um Grupo II", 9, "RMOVESTQ_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"IV")}, 4},
    {u"Mov.Estq.Resumido Grupos I", u"Resumido por Grupos I", 10, "RMOVESTQRES_GRP", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Entradas Grupos I", u"Resumido Somente Entradas por Grupos I", 10, "RMOVESTQRES_GRPENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Saídas Grupos I", u"Resumido Somente Saídas por Grupos I", 10, "RMOVESTQRES_GRPSAIDAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Est.Entradas Grupos I", u"Resumido Somente Estorno de Entradas por Grupos I", 10, "RMOVESTQRES_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Est.Saídas Grupos I", u"Resumido Somente Estorno de Saídas por Grupos I", 10, "RMOVESTQRES_GRPESTORNOS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Resumido Entradas Est.Entradas Grupos I", u"Resumido Somente Entradas/Estorno de Entradas por Grupos I", 10, "RMOVESTQRES_GRPETSR", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Saídas Est.Saídas Grupos I", u"Resumido Somente Saídas/Estorno de Saídas por Grupos I", 10, "RMOVESTQRES_GRPETSR", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Resumido Um Grupo I", u"Resumido de um Grupo I", 10, "RMOVESTQRES_UMGRP", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Entradas Um Grupo I", u"Resumido Somente Entradas de um Grupo I", 10, "RMOVESTQRES_UMGRPENTRADAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Saídas Um Grupo I", u"Resumido Somente Saídas de um Grupo I", 10, "RMOVESTQRES_UMGRPSAIDAS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Est.Entradas Um Grupo I", u"Resumido Somente Estorno de Entradas de um Grupo I", 10, "RMOVESTQRES_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Est.Saídas Um Grupo I", u"Resumido Somente Estorno de Saídas de um Grupo I", 10, "RMOVESTQRES_UMGRPESTORNOS", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Entradas Est.Entradas Um Grupo I", u"Resumido Somente Entradas/Estorno de Entradas de um Grupo I", 10, "RMOVESTQRES_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Saídas Est.Saídas Um Grupo I", u"Resumido Somente Saídas/Estorno de Saídas de um Grupo I", 10, "RMOVESTQRES_UMGRPETSR", TelaDatasGrp, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Entradas Grupos Fornecedores I", u"Somente Entradas por Grupos I", 11, "RMOVESTQ_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Grupos Fornecedores II", u"Somente Entradas por Grupos II", 11, "RMOVESTQ_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Estorno Entradas Grupos Fornecedores I", u"Somente Estorno de Entradas por Grupos I", 11, "RMOVESTQ_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"III")}, 3},
    {u"Mov.Estq.Estorno Entradas Grupos Fornecedores II", u"Somente Estorno de Entradas por Grupos II", 11, "RMOVESTQ_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"IV")}, 3},
    {u"Mov.Estq.Entradas Estornos Grupos Fornecedores I", u"Somente Entradas/Estorno de Entradas por Grupos I", 11, "RMOVESTQ_GRFENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Estornos Grupos Fornecedores II", u"Somente Entradas/Estorno de Entradas por Grupos II", 11, "RMOVESTQ_GRFENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Entradas Um Grupo Fornecedor I", u"Somente Entradas de um Grupo I", 11, "RMOVESTQ_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Um Grupo Fornecedor II", u"Somente Entradas de um Grupo II", 11, "RMOVESTQ_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Estorno Entradas Um Grupo Fornecedor I", u"Somente Estorno de Entradas de um Grupo I", 11, "RMOVESTQ_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"III")}, 4},
    {u"Mov.Estq.Estorno Entradas Um Grupo Fornecedor II", u"Somente Estorno de Entradas de um Grupo II", 11, "RMOVESTQ_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"IV")}, 4},
    {u"Mov.Estq.Entradas Estorno Um Grupo Fornecedor I", u"Somente Entradas/Estorno de Entrada de um Grupo I", 11, "RMOVESTQ_UMGRFENTRADASESTORNOS", TelaDatasGrf, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Estorno Um Grupo Fornecedor II", u"Somente Entradas/Estorno de Entradas de um Grupo II", 11, "RMOVESTQ_UMGRFENTRADASESTORNOS", TelaDatasGrf, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Entradas Grupos Fornecedores I", u"Resumido Somente Entradas por Grupos I", 11, "RMOVESTQRES_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Estorno Entradas Grupos Fornecedores I", u"Resumido Somente Estorno Entradas por Grupos I", 11, "RMOVESTQRES_GRFENTRADAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Resumido Entradas Estornos Grupos Fornecedores I", u"Resumido Somente Entradas/Estorno Entradas por Grupos I", 11, "RMOVESTQRES_GRFENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Entradas Um Grupo Fornecedor I", u"Resumido Somente Entradas de um Grupo I", 11, "RMOVESTQRES_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Estorno Entradas Um Grupo Fornecedor I", u"Resumido Somente Estorno Entradas de um Grupo I", 11, "RMOVESTQRES_UMGRFENTRADAS", TelaDatasGrf, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Entradas Estornos Um Grupo Fornecedor I", u"Resumido Somente Entradas/Estorno Entradas de um Grupo I", 11, "RMOVESTQRES_UMGRFENTRADASESTORNOS", TelaDatasGrf, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Fornecedores I", u"Somente Entradas por Fornecedores I", 12, "RMOVESTQ_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Fornecedores II", u"Somente Entradas por Fornecedores II", 12, "RMOVESTQ_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Estornos Fornecedores I", u"Somente Estorno de Entradas por Fornecedores I", 12, "RMOVESTQ_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"III")}, 3},
    {u"Mov.Estq.Estornos Fornecedores II", u"Somente Estorno de Entradas por Fornecedores II", 12, "RMOVESTQ_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"IV")}, 3},
    {u"Mov.Estq.Entradas Estornos Fornecedores I", u"Somente Entradas/Estorno de Entradas por Fornecedores I", 12, "RMOVESTQ_FORENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Entradas Estornos Fornecedores II", u"Somente Entradas/Estorno de Entradas por Fornecedores II", 12, "RMOVESTQ_FORENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Entradas Um Fornecedor I", u"Somente Entradas de um Fornecedor I", 12, "RMOVESTQ_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Um Fornecedor II", u"Somente Entradas de um Fornecedor II", 12, "RMOVESTQ_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Estornos Um Fornecedor I", u"Somente Estorno de Entradas de um Fornecedor I", 12, "RMOVESTQ_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"III")}, 4},
    {u"Mov.Estq.Estornos Um Fornecedor II", u"Somente Estornos de Entradas de um Fornecedor II", 12, "RMOVESTQ_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"IV")}, 4},
    {u"Mov.Estq.Entradas Estornos Um Fornecedor I", u"Somente Entradas/Estorno de Entradas de um Fornecedor I", 12, "RMOVESTQ_UMFORENTRADASESTORNOS", TelaDatasFor, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Entradas Estornos Um Fornecedor II", u"Somente Entradas/Estorno de Entradas de um Fornecedor II", 12, "RMOVESTQ_UMFORENTRADASESTORNOS", TelaDatasFor, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Entradas Fornecedores I", u"Resumido Somente Entradas por Fornecedores I", 12, "RMOVESTQRES_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Estornos Fornecedores I", u"Resumido Somente Estornos de Entradas por Fornecedores I", 12, "RMOVESTQRES_FORENTRADAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Resumido Entradas Estornos Fornecedores I", u"Resumido Somente Entradas/Estorno de Entradas por Fornecedores I", 12, "RMOVESTQRES_FORENTRADASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Entradas Um Fornecedor I", u"Resumido Somente Entradas de um Fornecedor I", 12, "RMOVESTQRES_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Estornos Um Fornecedor I", u"Resumido Somente Estorno de Entradas de um Fornecedor I", 12, "RMOVESTQRES_UMFORENTRADAS", TelaDatasFor, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Entradas Estornos Um Fornecedor I", u"Resumido Somente Entradas/Estorno de Entradas de um Fornecedor I", 12, "RMOVESTQRES_UMFORENTRADASESTORNOS", TelaDatasFor, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Saidas TIS I", u"Somente Saídas por Tipos de Saídas I", 13, "RMOVESTQ_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Saidas TIS II", u"Somente Saídas por Tipos de Saídas II", 13, "RMOVESTQ_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Estornos TIS I", u"Somente Estorno de Saídas por Tipos de Saídas I", 13, "RMOVESTQ_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"III")}, 3},
    {u"Mov.Estq.Estornos TIS II", u"Somente Estorno de Saídas por Tipos de Saídas II", 13, "RMOVESTQ_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"IV")}, 3},
    {u"Mov.Estq.Saidas Estornos TIS I", u"Somente Saídas/Estorno de Saídas por Tipos de Saídas I", 13, "RMOVESTQ_TISSAIDASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Saidas Estornos TIS II", u"Somente Saídas/Estorno de Saídas por Tipos de Saídas II", 13, "RMOVESTQ_TISSAIDASESTORNOS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Saidas Um TIS I", u"Somente Saídas de um Tipo de Saídas I", 13, "RMOVESTQ_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Saidas Um TIS II", u"Somente Saídas de um Tipo de Saídas II", 13, "RMOVESTQ_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Estornos Um TIS I", u"Somente Estorno de Saídas de um Tipo de Saídas I", 13, "RMOVESTQ_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"III")}, 4},
    {u"Mov.Estq.Estornos Um TIS II", u"Somente Estornos de Saídas de um Tipo de Saídas II", 13, "RMOVESTQ_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"IV")}, 4},
    {u"Mov.Estq.Saidas Estornos Um TIS I", u"Somente Saídas/Estorno de Saídas de um Tipo de Saídas I", 13, "RMOVESTQ_UMTISSAIDASESTORNOS", TelaDatasTis, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Saidas Estornos Um TIS II", u"Somente Saídas/Estorno de Saídas de um Tipo de Saídas II", 13, "RMOVESTQ_UMTISSAIDASESTORNOS", TelaDatasTis, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Saidas TIS I", u"Resumido Somente Saídas por Tipos de Saídas I", 13, "RMOVESTQRES_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Estornos TIS I", u"Resumido Somente Estornos de Saídas por Tipos de Saídas I", 13, "RMOVESTQRES_TISSAIDAS", TelaDatas, {P(0), P(1), F(u"II")}, 3},
    {u"Mov.Estq.Resumido Saidas Estornos TIS I", u"Resumido Somente Saídas/Estorno de Saídas por Tipos de Saídas I", 13, "RMOVESTQRES_TISSAIDASESTORNOS", TelaDatas, {P(0), P(1), F(u"I")}, 3},
    {u"Mov.Estq.Resumido Saidas Um TIS I", u"Resumido Somente Saídas de um Tipo de Saídas I", 13, "RMOVESTQRES_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Mov.Estq.Resumido Estornos Um TIS I", u"Resumido Somente Estorno de Saídas de um Tipo de Saídas I", 13, "RMOVESTQRES_UMTISSAIDAS", TelaDatasTis, {P(0), P(1), D(2), F(u"II")}, 4},
    {u"Mov.Estq.Resumido Saidas Estornos Um TIS I", u"Resumido Somente Saídas/Estorno de Saídas de um Tipo de Saídas I", 13, "RMOVESTQRES_UMTISSAIDASESTORNOS", TelaDatasTis, {P(0), P(1), D(2), F(u"I")}, 4},
    {u"Pedido de Compra de Fornecedor", u"Impressão do Pedido de Compra", 14, "COMPROVANTE_PDC80", TelaCpdc, {P(0), P(1), P(2)}, 3},
    {u"Pedidos Finalizados I", u"Recebidos por Data do Recebimento I", 14, "RPDC_DATAS", TelaDatas, {P(0), P(1), F(u"R")}, 3},
    {u"Pedidos Cancelados Data I", u"Cancelados por Data I", 14, "RPDC_DATAS", TelaDatas, {P(0), P(1), F(u"C")}, 3},
    {u"Pedidos em Aberto Data I", u"Em Aberto por Data I", 14, "RPDC_DATAS", TelaDatas, {P(0), P(1), F(u"A")}, 3},
    {u"Pedidos em Aberto PzoEntrega I", u"Em Aberto por Pzo. da Entrega I", 14, "RPDC_PZOS", TelaDatas, {P(0), P(1), F(u"PzoEntrega")}, 3},
    {u"Pedidos Fornecedor Finalizados I", u"Recebidos por Fornecedor e por Data do Recebimento I", 14, "RPDC_DATASFOR", TelaDatasFor, {P(0), P(1), F(u"R"), P(2)}, 4},
    {u"Pedidos Fornecedor Cancelados Data I", u"Cancelados por Fornecedor e por Data I", 14, "RPDC_DATASFOR", TelaDatasFor, {P(0), P(1), F(u"C"), P(2)}, 4},
    {u"Pedidos Fornecedor em Aberto Data I", u"Em Aberto por Fornecedor e por Data I", 14, "RPDC_DATASFOR", TelaDatasFor, {P(0), P(1), F(u"A"), P(2)}, 4},
    {u"Pedidos Fornecedor em Aberto PzoEntrega I", u"Em Aberto por Fornecedor e Pzo. da Entrega I", 14, "RPDC_PZOSFOR", TelaDatasFor, {P(0), P(1), F(u"PzoEntrega"), P(2)}, 4},
    {u"Fornecedores Lista Codigo", u"Lista de Fornecedores (Ordenado por Código)", 15, "REL_FOR", Destination, {F(u"Codigo")}, 1},
    {u"Fornecedores Lista Razao", u"Lista de Fornecedores (Ordenado por R.Social)", 15, "REL_FOR", Destination, {F(u"Razao")}, 1},
    {u"Fornecedores Lista Fanta", u"Lista de Fornecedores (Ordenado por N.Fantasia)", 15, "REL_FOR", Destination, {F(u"Fanta")}, 1},
    {u"Fornecedores Lista GRF Razao", u"Lista de Fornecedores por Grupos de Fornecedores (Ordenado por R.Social)", 15, "REL_FORGRF", Destination, {F(u"Razao")}, 1},
    {u"Fornecedores Lista GRF Fanta", u"Lista de Fornecedores por Grupos de Fornecedores (Ordenado por N.Fantasia)", 15, "REL_FORGRF", Destination, {F(u"Fanta")}, 1},
    {u"Fornecedores Lista Um GRF Razao", u"Lista de Fornecedores de um Grupo de Fornecedores (Ordenado por R.Social)", 15, "REL_FORUMGRF", TelaPegaGrf, {F(u"Razao"), P(0)}, 2},
    {u"Fornecedores Lista Um GRF Fanta", u"Lista de Fornecedores de um Grupo de Fornecedores (Ordenado por N.Fantasia)", 15, "REL_FORUMGRF", TelaPegaGrf, {F(u"Fanta"), P(0)}, 2},
    {u"Produtos Desc I", u"Produtos(Ordenado por Descrição) I", 16, "REL_PRO", Destination, {F(u"I"), F(u"Desc")}, 2},
    {u"Produtos Cod I", u"Produtos(Ordenado por Código) I", 16, "REL_PRO", Destination, {F(u"I"), F(u"Cod")}, 2},
    {u"Produtos Desc II", u"Produtos(Ordenado por Descrição) II", 16, "REL_PRO", Destination, {F(u"II"), F(u"Desc")}, 2},
    {u"Produtos Cod II", u"Produtos(Ordenado por Código) II", 16, "REL_PRO", Destination, {F(u"II"), F(u"Cod")}, 2},
    {u"Produtos Local II", u"Produtos(Ordenado por Localização) II", 16, "REL_PRO", Destination, {F(u"II"), F(u"Local")}, 2},
    {u"Produtos Desc III", u"Produtos(Ordenado por Descrição) III", 16, "REL_PRO", Destination, {F(u"III"), F(u"Desc")}, 2},
    {u"Produtos Cod III", u"Produtos(Ordenado por Código) III", 16, "REL_PRO", Destination, {F(u"III"), F(u"Cod")}, 2},
    {u"Produtos Desc IV", u"Produtos(Ordenado por Descrição) IV", 16, "REL_PRO", Destination, {F(u"IV"), F(u"Desc")}, 2},
    {u"Produtos Cod IV", u"Produtos(Ordenado por Código) IV", 16, "REL_PRO", Destination, {F(u"IV"), F(u"Cod")}, 2},
    {u"GRF Desc", u"Grupos de Fornecedores(Ordenado por Descrição)", 17, "REL_GRF", Destination, {F(u"Desc")}, 1},
    {u"GRF Cod", u"Grupos de Fornecedores(Ordenado por Código)", 17, "REL_GRF", Destination, {F(u"Codigo")}, 1},
    {u"GRP Desc", u"Grupos de Produtos(Ordenado por Descrição)", 18, "REL_GRP", Destination, {F(u"Desc")}, 1},
    {u"GRP Cod", u"Grupos de Produtos(Ordenado por Código)", 18, "REL_GRP", Destination, {F(u"Codigo")}, 1},
    {u"TIS Desc", u"Tipo de Saídas(Ordenado por Descrição)", 19, "REL_TIS", Destination, {F(u"Desc")}, 1},
    {u"TIS Cod", u"Tipo de Saídas(Ordenado por Código)", 19, "REL_TIS", Destination, {F(u"Codigo")}, 1},
    {u"Log Usuários Data", u"Log de Usuários por Data", 20, "RLOGDATAS", TelaDatas, {P(0), P(1)}, 2},
    {u"Log Usuários Um USU Data", u"Log de Usuários de um Usuário por Data", 20, "RLOGDATASUMUSU", TelaDatasUsu, {P(0), P(1), P(2)}, 3},
};
// clang-format on

} // namespace

std::span<const ReportKeyRow> reportKeys() { return kRows; }
std::span<const ReportMenuGroup> reportMenuGroups() { return kGroups; }

const ReportKeyRow *findReportKey(const QString &key)
{
    static const QHash<QString, const ReportKeyRow *> index = [] {
        QHash<QString, const ReportKeyRow *> h;
        for (const ReportKeyRow &row : kRows)
            h.insert(row.keyText(), &row);
        return h;
    }();
    return index.value(key, nullptr);
}

QString paramDialogName(ParamDialog dialog)
{
    switch (dialog) {
    case Destination: return QStringLiteral("TI");
    case TelaDatas: return QStringLiteral("TELA_DATAS");
    case TelaDatasPro: return QStringLiteral("TELA_DATASPRO");
    case TelaDatasGrp: return QStringLiteral("TELA_DATASGRP");
    case TelaDatasGrf: return QStringLiteral("TELA_DATASGRF");
    case TelaDatasFor: return QStringLiteral("TELA_DATASFOR");
    case TelaDatasTis: return QStringLiteral("TELA_DATASTIS");
    case TelaDatasUsu: return QStringLiteral("TELA_DATASUSU");
    case TelaPegaGrp: return QStringLiteral("TELA_PEGAGRP");
    case TelaPegaGrf: return QStringLiteral("TELA_PEGAGRF");
    case TelaCpdc: return QStringLiteral("TELA_CPDC");
    }
    return {};
}

int paramDialogArity(ParamDialog dialog)
{
    switch (dialog) {
    case Destination: return 0;
    case TelaDatas: return 2;
    case TelaPegaGrp:
    case TelaPegaGrf: return 1;
    default: return 3;
    }
}

} // namespace reports
