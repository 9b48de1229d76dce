#include "core/tables/initial_rows.h"

#include "core/access/switches.h"

namespace core {

namespace {

struct LabelSheet {
    double codigo;
    const char16_t *desc;
    double me, ms, lin, col;
};

const LabelSheet kLabelSheets[] = {
    {1, u"Pimaco A4355-3 Colunas-27 etiquetas p/página", 0.72, 0.9, 9, 3},
    {2, u"Pimaco A4351-P 5 Colunas-65 etiquetas p/página", 0.45, 1.07, 13, 5},
    {3, u"Pimaco 6180 3 Colunas-30 etiquetas p/página", 0.48, 1.27, 10, 3},
    {4, u"Pimaco A4355-3 Colunas-27 etiquetas p/página(Sem Preço)", 0.72, 0.9, 9, 3},
    {5, u"Pimaco A4351-P 5 Colunas-65 etiquetas p/página(Sem Preço)", 0.45, 1.07, 13, 5},
    {6, u"Pimaco 6180 3 Colunas-30 etiquetas p/página(Sem Preço)", 0.48, 1.27, 10, 3},
    {7, u"Pimaco 6089 4 Colunas-60 etiquetas p/página", 1.45, 1.2, 15, 4},
    {8, u"Pimaco 6089 4 Colunas-60 etiquetas p/página(Sem Preço)", 1.45, 1.2, 15, 4},
};

} // namespace

std::vector<InitialRow> initialRows(std::string_view alias)
{
    if (alias == "C00")
        return {{{"C_1", accessSwitchStoredWord(AccessSwitch::Login, false)},
                 {"C_2", accessSwitchStoredWord(AccessSwitch::PermissionControl, false)},
                 {"C_3", accessSwitchStoredWord(AccessSwitch::ActionLog, false)}}};
    if (alias == "EMP")
        return {{{"EMP_Codigo", QStringLiteral("001")}, {"EMP_Nome", QStringLiteral("AQUI O NOME DE SUA EMPRESA")}}};
    if (alias == "CON")
        return {{{"CasasQ", 3.0}, {"CasasPV", 2.0}, {"CasasPC", 2.0}}};
    if (alias == "CAB" || alias == "UBA")
        return {InitialRow{}};
    if (alias == "CBA") {
        std::vector<InitialRow> rows;
        for (const LabelSheet &s : kLabelSheets)
            rows.push_back({{"CBA_Codigo", s.codigo},
                            {"CBA_Desc", QString::fromUtf16(s.desc)},
                            {"CBA_ME", s.me},
                            {"CBA_MS", s.ms},
                            {"CBA_DME", s.me},
                            {"CBA_DMS", s.ms},
                            {"CBA_Lin", s.lin},
                            {"CBA_Col", s.col}});
        return rows;
    }
    return {};
}

} // namespace core
