// The menu bar as the system lays it out: captions, codes, tables opened and entries.
#include "core/menu/main_menu.h"

namespace core {
namespace {

ReportMenuProvider &reportProvider()
{
    static ReportMenuProvider provider;
    return provider;
}

MenuNode item(const char *caption, const char *code, std::initializer_list<const char *> opens, const char *entry,
              std::initializer_list<const char *> arguments = {})
{
    return MenuNode{QString::fromUtf8(caption),
                    QString::fromUtf8(code),
                    latin1List(opens),
                    MenuCall{QString::fromUtf8(entry), latin1List(arguments)},
                    {}};
}

MenuNode menu(const char *caption, const char *code, std::vector<MenuNode> children)
{
    return MenuNode{QString::fromUtf8(caption), QString::fromUtf8(code), {}, {}, std::move(children)};
}

} // namespace

void setReportMenuProvider(ReportMenuProvider provider) { reportProvider() = std::move(provider); }

std::vector<MenuNode> mainMenuTree()
{
    std::vector<MenuNode> reports;
    if (reportProvider())
        reports = reportProvider()();
    reports.push_back(item("Impressão de Códigos de Barras(EAN13)", "4.11", {}, "TELA_IMPCODBAR"));

    return {
        menu("Cadastros", "1",
             {
                 item("Grupo de Produtos", "1.1", {"GRP", "PRO"}, "MANUT_GRP"),
                 item("Produtos", "1.2", {"PRO", "GRP", "FOR", "MMC", "IPC"}, "MANUT_PRO"),
                 item("Grupo de Fornecedores", "1.3", {"GRF", "FOR"}, "MANUT_GRF"),
                 item("Fornecedores", "1.4", {"FOR", "GRF", "MMC", "PDC"}, "MANUT_FOR"),
                 item("Tipos de Saídas", "1.5", {"TIS", "MMC"}, "MANUT_TIS"),
             }),
        menu("Movimentação de Estoque", "2",
             {
                 item("Entrada no Estoque", "2.1", {"FOR", "PRO", "MMC"}, "ENTRADA_ESTQ", {"Entrada"}),
                 item("Saída no Estoque", "2.2", {"PRO", "MMC", "TIS"}, "SAIDA_ESTQ", {"Saida"}),
                 item("Estorno de Entrada no Estoque", "2.3", {"FOR", "PRO", "MMC"}, "ENTRADA_ESTQ", {"Estorno"}),
                 item("Estorno de Saída no Estoque", "2.4", {"PRO", "MMC", "TIS"}, "SAIDA_ESTQ", {"Estorno"}),
                 item("Manutenção de Movimentação de Estoque", "2.5", {"PRO", "MMC"}, "MANUT_MOVESTQ"),
             }),
        menu("Pedido de Compra", "3",
             {
                 item("Pedido de Compra", "", {"PDC", "TPD", "IPC", "PRO", "MMC", "FOR"}, "MANUT_PDC"),
             }),
        menu("Relatórios", "4", std::move(reports)),
        menu("Utilitários", "5",
             {
                 item("Backup", "5.1", {}, "BACKUP"),
                 item("Reindexar", "5.2", {}, "REEINDEXAR"),
                 item("Restaura Backup", "5.3", {}, "RESTAURA"),
                 item("Dados da Empresa", "5.4", {"EMP"}, "DADOS_EMP"),
                 item("Configurações da Tela Principal", "5.5", {}, "CONFIG_PRINCIPAL"),
                 menu("Usuários", "5.6",
                      {
                          item("Manutenção de Usuários", "5.6.1", {"USU", "PER"}, "MANUT_USU"),
                          item("Configuração de Login", "5.6.2", {"USU", "C00"}, "CONFIG_LOGIN"),
                          item("Configuração de Log", "5.6.3", {"USU", "C00"}, "CONFIG_LOG"),
                          item("Configuração de Permissão de Usuários", "5.6.4", {"USU", "C00"}, "CONFIG_PER"),
                          item("Dá/Retira Permissões de Usuários", "5.6.5", {"PER", "USU"}, "MANUT_PER"),
                          item("Consulta LOG de Usuários", "5.6.6", {"USU", "LOG"}, "CONSULTA_LOG"),
                      }),
                 item("Configurações de Impressora/Relatórios", "5.7", {}, "TIPOI"),
                 item("Caminho da Base de Dados", "5.8", {}, "CAMINHO_DADOS"),
                 item("Configurações de Casas Decimais", "5.9", {}, "CONFIG_CASAS"),
                 item("Configurações de Movimentação de Estoque", "5.10", {}, "CONFIG_MMC"),
                 item("Configurações de Pedido de Compra de Fornecedores", "5.11", {}, "CONFIG_PDC"),
                 item("Configurações de Busca de Produtos/Consulta F12", "5.12", {}, "CONFIG_F12"),
                 item("Atualização do Sistema", "5.13", {}, "NOVAS_VERSOES", {"Utilitarios"}),
                 item("Configurações de Inicialização", "5.14", {}, "CONFIG_INI"),
             }),
        item("Saída", "", {}, kSaidaEntry),
    };
}

std::vector<MenuNode> filterMenu(const std::vector<MenuNode> &tree, const PermissionTest &allowed)
{
    std::vector<MenuNode> out;
    for (const auto &node : tree) {
        if (!node.code.isEmpty() && !allowed(node.code))
            continue;
        MenuNode kept = node;
        kept.children = filterMenu(node.children, allowed);
        out.push_back(std::move(kept));
    }
    return out;
}

} // namespace core
