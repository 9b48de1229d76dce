#include "core/tables/table_set.h"

#include <array>
#include <cstdio>

namespace core {

namespace {

using dbf::FieldSpec;
using dbf::FieldType;
using dbf::TagSpec;

FieldSpec C(const char *name, int width) { return {name, FieldType::Character, width, 0}; }
FieldSpec N(const char *name, int width, int decimals = 0) { return {name, FieldType::Numeric, width, decimals}; }
FieldSpec D(const char *name) { return {name, FieldType::Date, 8, 0}; }

TagSpec T(const char *name, const char *key, const char *forExpr = "") { return {name, key, forExpr, false}; }
TagSpec Tdesc(const char *name, const char *key) { return {name, key, "", true}; }

constexpr const char *kActive = "PRO_AI = \"A\"";

// PRO00 and its keyword-search copy PRT00 share the field list.
// clang-format off
std::vector<FieldSpec> productFields(int margemWidth, int priceWidth, int priceDecimals, int eminWidth)
{
    return {C("PRO_Codigo", 10), C("PRO_Desc", 50),    C("PRO_Unid", 3),
            C("PRO_CodGRU", 6),  C("PRO_Local", 10),   N("PRO_Quant", 14, 3),
            N("PRO_EMin", eminWidth), N("PRO_Margem", margemWidth, 2),
            N("PRO_PCusto", priceWidth, priceDecimals), N("PRO_PVenda", priceWidth, priceDecimals), D("PRO_UComp"), C("PRO_CodFor", 6),
            C("PRO_OBS", 180),   C("PRO_Refer", 20),   C("PRO_CodBar", 14),
            C("PRO_AI", 1),      N("PRO_EMAX", 10)};
}
// clang-format on

// PRO001..PRO016 / PRT001..PRT016; only the last key differs between the two.
std::vector<TagSpec> productTags(const std::string &prefix, const char *lastKey)
{
    static const char *const keys[] = {"PRO_Codigo", "PRO_Desc",   "PRO_CodGRU", "PRO_Refer",
                                       "PRO_Local",  "PRO_CodBar", "PRO_OBS"};
    std::vector<TagSpec> tags;
    auto name = [&](int n) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", n);
        return prefix + buf;
    };
    int n = 1;
    for (const char *k : keys)
        tags.push_back({name(n++), k, "", false});
    for (const char *k : keys)
        tags.push_back({name(n++), k, kActive, false});
    tags.push_back({name(n++), "PRO_CodFor", "", false});
    tags.push_back({name(n++), lastKey, kActive, false});
    return tags;
}

// clang-format off
std::vector<TableDef> buildTableSet()
{
    using F = TableFolder;
    return {
        {"CON", "CONFIG.DBF", F::Data, {N("CasasQ", 1), N("CasasPV", 1), N("CasasPC", 1)}, {}},
        {"GRP", "GRP00.DBF", F::Data, {C("GRP_Codigo", 6), C("GRP_Desc", 50)},
         {T("GRP001", "GRP_Codigo"), T("GRP002", "GRP_Desc")}},
        {"PRO", "PRO00.DBF", F::Data, productFields(8, 14, 4, 10),
         productTags("PRO", "UPPER(CONVERTEOEM(PRO_Desc))")},
        {"MMC", "MMC00.DBF", F::Data,
         {N("MMC_Codint", 10), C("MMC_CodPro", 10), C("MMC_Doc", 10), C("MMC_Oper", 1),
          N("MMC_Quant", 14, 3), D("MMC_Data"), N("MMC_Valor", 14, 4), C("MMC_CodTIS", 6),
          C("MMC_CodFor", 6), C("MMC_Mod", 1)},
         {T("MMC001", "MMC_Data"), T("MMC002", "MMC_CodPro"),
          T("MMC003", "MMC_CodPro+DTOS(MMC_Data)"), T("MMC004", "MMC_Doc"),
          T("MMC005", "MMC_Oper+DTOS(MMC_Data)"), T("MMC006", "MMC_CodTIS"),
          T("MMC007", "MMC_CodFor"), T("MMC008", "MMC_Codint"),
          T("MMC009", "MMC_CodPro+MMC_Oper+DTOS(MMC_Data)"),
          T("MMC010", "MMC_CodTIS+DTOS(MMC_Data)")}},
        {"TIS", "TIS00.DBF", F::Data, {C("TIS_Codigo", 6), C("TIS_Desc", 50)},
         {T("TIS001", "TIS_Codigo"), T("TIS002", "TIS_Desc")}},
        {"GRF", "GRF00.DBF", F::Data, {C("GRF_Codigo", 6), C("GRF_Desc", 50)},
         {T("GRF001", "GRF_Codigo"), T("GRF002", "GRF_Desc")}},
        {"FOR", "FOR00.DBF", F::Data,
         {C("FOR_Codigo", 6),  C("FOR_Razao", 50), C("FOR_Fanta", 50),  C("FOR_Ender", 40),
          C("FOR_CEP", 10),    C("FOR_CID", 25),   C("FOR_UF", 2),      C("FOR_CNPJ", 18),
          C("FOR_INSC", 20),   C("FOR_FONE1", 15), C("FOR_FONE2", 15),  C("FOR_FONE3", 15),
          C("FOR_Contat", 20), C("FOR_FAX", 15),   C("FOR_Conta", 10),  C("FOR_Banco", 15),
          C("FOR_Agenci", 10), C("FOR_Email", 50), C("FOR_HomeP", 50),  C("FOR_Celula", 15),
          C("FOR_Bairro", 25), C("FOR_Comple", 30), C("FOR_OBS", 180),  C("FOR_CODGRU", 6),
          C("FOR_NUMERO", 10), D("FOR_DCAD")},
         {T("FOR001", "FOR_Codigo"), T("FOR002", "FOR_Razao"), T("FOR003", "FOR_Fanta"),
          T("FOR004", "FOR_CNPJ"), T("FOR005", "FOR_CodGru"),
          T("FOR006", "UPPER(CONVERTEOEM(FOR_Razao))"),
          T("FOR007", "UPPER(CONVERTEOEM(FOR_Fanta))")}},
        {"USU", "USU00.DBF", F::Data,
         {C("USU_Codigo", 4), C("USU_Nome", 50), C("USU_Login", 10), C("USU_Senha", 96),
          C("USU_AI", 1)},
         {T("USU001", "USU_Codigo"), T("USU002", "USU_Nome"), T("USU003", "USU_Login")}},
        {"EMP", "EMP00.DBF", F::Data,
         {C("EMP_Codigo", 3), C("EMP_Nome", 80), C("EMP_CNPJ", 18), C("EMP_Ender", 50),
          C("EMP_Bairro", 30), C("EMP_Cid", 30), C("EMP_UF", 2), C("EMP_Fone", 15),
          C("EMP_Email", 80), C("EMP_HomeP", 80), C("EMP_OBS", 300)},
         {}},
        {"C00", "C000.DBF", F::Data, {C("C_1", 10), C("C_2", 10), C("C_3", 10)}, {}},
        {"PER", "PER00.DBF", F::Data,
         {C("PER_CodUSU", 4), C("PER_CodMOD", 20), C("PER_Desc", 70), C("PER_Ativo", 1)},
         {T("PER001", "PER_CodUSU"), T("PER002", "PER_CodMod"),
          T("PER003", "PER_CodUSU+PER_CodMod")}},
        {"LOG", "LOG00.DBF", F::Data,
         {C("LOG_CodUSU", 4), D("LOG_DATA"), C("LOG_Desc", 60), C("LOG_Hora", 12)},
         {T("LOG001", "LOG_DATA"), T("LOG002", "LOG_CodUSU+DTOS(LOG_DATA)"),
          T("LOG003", "LOG_CodUSU")}},
        {"CAB", "CAB00.DBF", F::Data,
         {C("CAB_801", 80), C("CAB_802", 80), C("CAB_803", 80), C("CAB_804", 80),
          C("CAB_401", 40), C("CAB_402", 40), C("CAB_403", 40), C("CAB_404", 40),
          C("CAB_481", 48), C("CAB_482", 48), C("CAB_483", 48), C("CAB_484", 48)},
         {}},
        {"TRE", "TRE00.DBF", F::Working,
         {C("TRE_Codigo", 10), C("TRE_Cod2", 6),    C("TRE_Cod3", 6),    C("TRE_Desc1", 50),
          C("TRE_Desc2", 50),  C("TRE_Desc3", 50),  C("TRE_Desc4", 50),  C("TRE_Desc5", 50),
          C("TRE_Desc6", 50),  C("TRE_Desc7", 50),  C("TRE_Desc8", 50),  C("TRE_Desc9", 50),
          C("TRE_Desc10", 50), C("TRE_Desc11", 50), C("TRE_Desc12", 50), C("TRE_Desc13", 50),
          C("TRE_Desc14", 60), N("TRE_Val1", 14, 2), N("TRE_Val2", 14, 2), N("TRE_Val3", 14, 2),
          N("TRE_Val4", 14, 2), N("TRE_Quant1", 14, 3), N("TRE_Quant2", 14, 3),
          N("TRE_Quant3", 14, 3), N("TRE_Quant4", 14, 3), D("TRE_Data1"), D("TRE_Data2"),
          D("TRE_Data3"), C("TRE_Oper", 1)},
         {T("TRE001", "TRE_Desc1+TRE_Desc2"), T("TRE002", "TRE_Desc1+DTOS(TRE_Data1)"),
          T("TRE003", "TRE_Desc1"), T("TRE004", "TRE_Cod2+TRE_Codigo"), T("TRE005", "TRE_Data1"),
          T("TRE006", "TRE_Codigo+TRE_Oper"), T("TRE007", "TRE_Desc1+TRE_Desc2"),
          T("TRE008", "TRE_Codigo"), T("TRE009", "TRE_Desc1+TRE_Cod2+TRE_Desc2"),
          T("TRE010", "TRE_Cod3"), T("TRE011", "TRE_Desc1+TRE_Cod3+DTOS(TRE_Data1)"),
          T("TRE012", "TRE_Codigo+TRE_Cod3+TRE_Oper"), T("TRE013", "TRE_Codigo+TRE_Cod2+TRE_Oper"),
          T("TRE014", "TRE_Desc1+TRE_Cod2+DTOS(TRE_Data1)")}},
        {"PDC", "PDC00.DBF", F::Data,
         {C("PDC_Codigo", 6), D("PDC_Data"), C("PDC_CodFor", 6), D("PDC_PzoEnt"), C("PDC_Situ", 1),
          C("PDC_Obs", 300), C("PDC_Doc", 20), N("PDC_Total", 14, 2), D("PDC_DEnt"),
          C("PDC_MCan", 50)},
         {T("PDC001", "PDC_Codigo"), T("PDC002", "PDC_Data"), T("PDC003", "PDC_PzoEnt"),
          T("PDC004", "PDC_DEnt"), T("PDC005", "PDC_CodFor+DTOS(PDC_Data)"),
          T("PDC006", "PDC_CodFor+DTOS(PDC_PzoEnt)"), T("PDC007", "PDC_CodFor+DTOS(PDC_DEnt)"),
          T("PDC008", "PDC_CodFor")}},
        {"IPC", "IPC00.DBF", F::Data,
         {C("IPC_CodPDC", 6), C("IPC_Sequen", 3), C("IPC_CodPro", 10), N("IPC_Quant", 14, 3),
          N("IPC_Valor", 14, 4)},
         {T("IPC001", "IPC_CodPDC"), Tdesc("IPC002", "IPC_CodPDC+IPC_Sequen"),
          T("IPC003", "IPC_CodPro")}},
        {"TPD", "TPD00.DBF", F::Working,
         {C("PDC_Codigo", 6), D("PDC_Data"), C("PDC_CodFor", 6), D("PDC_PzoEnt"), C("PDC_Situ", 1),
          C("PDC_Obs", 300), C("PDC_Doc", 20), N("PDC_Total", 14, 2), D("PDC_DEnt"),
          C("PDC_Razao", 50)},
         {T("TPD001", "PDC_Codigo"), T("TPD002", "PDC_Data"), T("TPD003", "PDC_PzoEnt"),
          T("TPD004", "PDC_DEnt"), T("TPD005", "PDC_Razao")}},
        {"UBA", "UBA00.DBF", F::Data, {D("UBA_Data")}, {}},
        {"PRT", "PRT00.DBF", F::Working, productFields(7, 12, 2, 6),
         productTags("PRT", "UPPER(PRO_Desc)")},
        {"FOT", "FOT00.DBF", F::Working,
         {C("FOR_Codigo", 6), C("FOR_Razao", 50), C("FOR_Fanta", 50), C("FOR_CNPJ", 18),
          C("FOR_FONE1", 15), C("FOR_Contat", 20)},
         {T("FOT001", "FOR_Codigo"), T("FOT002", "FOR_Razao")}},
        {"CBA", "CBA00.DBF", F::Data,
         {N("CBA_Codigo", 3), C("CBA_Desc", 70), N("CBA_ME", 6, 3), N("CBA_MS", 6, 3),
          N("CBA_DME", 6, 3), N("CBA_DMS", 6, 3), N("CBA_Lin", 2), N("CBA_Col", 2)},
         {T("CBA001", "CBA_Codigo"), T("CBA002", "CBA_Desc")}},
        {"ETI", "ETI00.DBF", F::Working,
         {N("ETI_CODINT", 4), C("ETI_CODPRO", 10), C("ETI_DESC", 50), C("ETI_CODBAR", 14),
          N("ETI_QUANT", 10), N("ETI_PRECO", 14, 2)},
         {T("ETI001", "ETI_CodInt"), Tdesc("ETI002", "ETI_CodInt")}},
    };
}
// clang-format on

} // namespace

std::string TableDef::indexFile() const
{
    std::string name = file;
    return name.substr(0, name.size() - 4) + ".CDX";
}

std::span<const TableDef> tableSet()
{
    static const std::vector<TableDef> tables = buildTableSet();
    return tables;
}

std::span<const char *const> creationOrder()
{
    static constexpr std::array<const char *, 22> order = {"GRP", "PRO", "MMC", "TIS", "GRF", "FOR", "C00", "USU",
                                                           "EMP", "PER", "LOG", "CON", "CAB", "TRE", "PDC", "TPD",
                                                           "IPC", "UBA", "PRT", "FOT", "CBA", "ETI"};
    return order;
}

const TableDef *findTable(const QString &alias)
{
    for (const TableDef &t : tableSet())
        if (alias == QLatin1String(t.alias))
            return &t;
    return nullptr;
}

const std::vector<dbf::FieldSpec> &versaoFields()
{
    static const std::vector<dbf::FieldSpec> fields = {C("VERSAO", 30)};
    return fields;
}

} // namespace core
