#include "core/menu/tool_bar.h"

#include "core/access/permissions.h"

namespace core {
namespace {

ToolBarButton button(const char *caption, const char *toolTip, const char *image, const char *code,
                     std::initializer_list<const char *> opens, const char *entry,
                     std::initializer_list<const char *> arguments = {})
{
    return ToolBarButton{QString::fromUtf8(caption), QString::fromUtf8(toolTip),
                         QString::fromUtf8(image),   QString::fromUtf8(code),
                         latin1List(opens),          MenuCall{QString::fromUtf8(entry), latin1List(arguments)}};
}

} // namespace

std::vector<ToolBarButton> toolBarButtons()
{
    return {
        button("Fornecedores", "Inclui, altera, exclui, consulta fornecedores", "bmpfornecedor", "1.4",
               {"FOR", "GRF", "MMC", "PDC"}, "MANUT_FOR"),
        button("Produtos", "Inclui, altera, exclui, consulta produtos", "bmpproduto", "1.2",
               {"PRO", "GRP", "FOR", "MMC", "IPC"}, "MANUT_PRO"),
        button("Entrada", "Entrada no estoque", "bmpentrada", "2.1", {"FOR", "PRO", "MMC"}, "ENTRADA_ESTQ",
               {"Entrada"}),
        button("Saída", "Saída no estoque", "bmpsaida", "2.2", {"PRO", "MMC", "TIS"}, "SAIDA_ESTQ", {"Saida"}),
        button("Suporte", "Enviar um email para o suporte", "bmpsuporte", "", {}, kSuporteEntry),
        button("Sugestões", "Ajude a fazer um sistema melhor.", "bmpsugestao", "", {}, kSugestaoEntry),
        button("Fechar", "Fechar o Programa", "bmpquit", "", {}, kFecharEntry),
    };
}

std::vector<ToolBarButton> filterToolBar(const std::vector<ToolBarButton> &buttons, const PermissionTest &allowed)
{
    std::vector<ToolBarButton> out;
    for (const auto &b : buttons)
        if (b.code.isEmpty() || allowed(b.code))
            out.push_back(b);
    return out;
}

std::vector<ToolBarButton> toolBarForUser()
{
    const PermissionBatch batch;
    return filterToolBar(toolBarButtons(), [&](const QString &code) { return batch.allowed(code); });
}

} // namespace core
