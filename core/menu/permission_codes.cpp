#include "core/menu/permission_codes.h"

namespace core {
namespace {

const PermissionCode kCodes[] = {
    {"1", "Cadastros"},
    {"1.1", "Cadastros->Grupo de Produtos"},
    {"1.1.1", "Cadastros->Grupo de Produtos->Novo"},
    {"1.1.2", "Cadastros->Grupo de Produtos->Alterar"},
    {"1.1.3", "Cadastros->Grupo de Produtos->Excluir"},
    {"1.2", "Cadastros->Produtos"},
    {"1.2.1", "Cadastros->Produtos->Novo"},
    {"1.2.2", "Cadastros->Produtos->Alterar"},
    {"1.2.3", "Cadastros->Produtos->Consultar"},
    {"1.2.4", "Cadastros->Produtos->Excluir"},
    {"1.3", "Cadastros->Grupo de Fornecedores"},
    {"1.3.1", "Cadastros->Grupo de Fornecedores->Novo"},
    {"1.3.2", "Cadastros->Grupo de Fornecedores->Alterar"},
    {"1.3.3", "Cadastros->Grupo de Fornecedores->Excluir"},
    {"1.4", "Cadastros->Fornecedores"},
    {"1.4.1", "Cadastros->Fornecedores->Novo"},
    {"1.4.2", "Cadastros->Fornecedores->Alterar"},
    {"1.4.3", "Cadastros->Fornecedores->Excluir"},
    {"1.4.4", "Cadastros->Fornecedores->Consultar"},
    {"1.5", "Cadastros->Tipos de Saídas"},
    {"1.5.1", "Cadastros->Tipos de Saídas->Novo"},
    {"1.5.2", "Cadastros->Tipos de Saídas->Alterar"},
    {"1.5.3", "Cadastros->Tipos de Saídas->Excluir"},
    {"2", "Movimentação de Estoque"},
    {"2.1", "Movimentação de Estoque->Entrada no Estoque"},
    {"2.2", "Movimentação de Estoque->Saída no Estoque"},
    {"2.3", "Movimentação de Estoque->Estorno de Entrada no Estoque"},
    {"2.4", "Movimentação de Estoque->Estorno de Saída no Estoque"},
    {"2.5", "Movimentação de Estoque->Manutenção de Movimentação de Estoque"},
    {"3", "Pedido de Compra"},
    {"3.1", "Pedido de Compra->Novo"},
    {"3.2", "Pedido de Compra->Alterar Cabec."},
    {"3.3", "Pedido de Compra->Continuar"},
    {"3.4", "Pedido de Compra->Cancelar"},
    {"3.5", "Pedido de Compra->Receber"},
    {"3.6", "Pedido de Compra->Consultar"},
    {"3.7", "Pedido de Compra->Imprimir"},
    {"4", "Relatórios"},
    {"4.1", "Relatórios->Itens no Estoque"},
    {"4.2", "Relatórios->Listas de Preços"},
    {"4.3", "Relatórios->Movimentação de Estoque"},
    {"4.4", "Relatórios->Pedidos de Compra de Fornecedores"},
    {"4.5", "Relatórios->Fornecedores"},
    {"4.6", "Relatórios->Produtos"},
    {"4.7", "Relatórios->Grupos de Fornecedores"},
    {"4.8", "Relatórios->Grupos de Produtos"},
    {"4.9", "Relatórios->Tipos de Saídas"},
    {"4.10", "Relatórios->Log de Usuários"},
    {"4.11", "Relatórios->Impressão de Códigos de Barras(EAN13)"},
    {"5", "Utilitários"},
    {"5.1", "Utilitários->Backup"},
    {"5.2", "Utilitários->Reindexar"},
    {"5.3", "Utilitários->Restaura Backup"},
    {"5.4", "Utilitários->Dados da Empresa"},
    {"5.5", "Utilitários->Configurações da Tela Principal"},
    {"5.6", "Utilitários->Usuários"},
    {"5.6.1", "Utilitários->Usuários->Manutenção de Usuários"},
    {"5.6.2", "Utilitários->Usuários->Configuração de Login"},
    {"5.6.3", "Utilitários->Usuários->Configuração de Log"},
    {"5.6.4", "Utilitários->Usuários->Configuração de Permissão de Usuários"},
    {"5.6.5", "Utilitários->Usuários->Dá/Retira Permissão de Usuários"},
    {"5.6.6", "Utilitários->Usuários->Consulta Log de Usuários"},
    {"5.7", "Utilitários->Configurações de Impressora/Relatórios"},
    {"5.8", "Utilitários->Caminho da Base de Dados"},
    {"5.9", "Utilitários->Configurações de Casas Decimais"},
    {"5.10", "Utilitários->Configurações de Movimentação de Estoque"},
    {"5.11", "Utilitários->Configurações de Pedido de Compra de Fornecedores"},
    {"5.12", "Utilitários->Configurações de Busca de Produtos/Consulta F12"},
    {"5.13", "Utilitários->Atualização do Sistema"},
    {"5.14", "Utilitários->Configurações de Inicialização"},
};

} // namespace

std::span<const PermissionCode> permissionCodes() { return kCodes; }

const PermissionCode *findPermissionCode(std::string_view code)
{
    for (const auto &c : kCodes)
        if (code == c.code)
            return &c;
    return nullptr;
}

} // namespace core
