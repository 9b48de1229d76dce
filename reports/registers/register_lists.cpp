#include "reports/registers/register_lists.h"

#include "core/tables/fields.h"
#include "platform/kit/boxes.h"
#include "reports/keys/dispatcher.h"
#include "reports/registers/register_layouts.h"

#include <QHash>

#include <memory>

namespace reports::registers {

namespace {

using namespace skeleton;
using namespace Qt::Literals::StringLiterals;

const QString kInformation = u"Informação"_s;
const QString kNoSupplier = u"Nenhum Fornecedor Cadastrado"_s;

QString arg(const QVariantList &args, int i) { return args.value(i).toString(); }

// Nothing to print: the warning box, and no output.
EmptyPolicy warnWhenEmpty(const QString &message) { return {EmptyPolicy::Message, message, kInformation, {}}; }

const SimpleRegister *simple(const QString &procedure)
{
    for (const SimpleRegister &r : simpleRegisters())
        if (procedure == QLatin1String(r.procedure))
            return &r;
    return nullptr;
}

ReportSpec simpleList(const SimpleRegister &r, const QString &order)
{
    const bool byCode = order != u"Desc";
    ReportSpec decl;
    decl.tables = {QString::fromLatin1(r.alias)};
    decl.title = QString::fromUtf16(byCode ? r.titleByCode : r.titleByDesc);
    decl.columnHeaders = {QString::fromUtf16(simpleRegisterHeader())};
    decl.rows = {r.alias, byCode ? r.codeTag : r.descTag, std::nullopt, {}};
    decl.lines = {{{text(r.codeField, 6), text(r.descField, 50)}}};
    decl.empty = warnWhenEmpty(QString::fromUtf16(r.emptyMessage));
    decl.ruleAfterRows = false;
    return decl;
}

ReportSpec supplierList(const QString &order)
{
    const bool byTradeName = order == u"Fanta";
    ReportSpec decl;
    decl.tables = {u"FOR"_s};
    decl.title = order == u"Razao" ? u"Lista de Fornecedores (Ordenado por R.Social)"_s
                 : byTradeName     ? u"Lista de Fornecedores (Ordenado por N.Fantasia)"_s
                                   : u" Lista de Fornecedores (Ordenado por Código)"_s;
    decl.columnHeaders = {supplierHeader(byTradeName)};
    decl.rows = {"FOR", order == u"Razao" ? "FOR002" : byTradeName ? "FOR003" : "FOR001", std::nullopt, {}};
    decl.lines = {supplierLine(byTradeName)};
    decl.empty = warnWhenEmpty(kNoSupplier);
    decl.ruleAfterRows = false;
    return decl;
}

// GRF_Desc by group code, each code looked up once per run (blanks for a group that does not exist).
class SupplierGroupNames {
  public:
    std::string operator()(const std::string &code)
    {
        const auto it = names_.constFind(code);
        if (it != names_.constEnd())
            return *it;
        const std::string name = core::toKey(lookUp({"GRF", "GRF001", "GRF_Desc"}, core::fromKey(code)));
        names_.insert(code, name);
        return name;
    }

  private:
    QHash<std::string, std::string> names_;
};

// One TRE row per supplier: group code and description, the name of the order first.
ScratchFill supplierRows(bool byTradeName, RowTest select)
{
    ScratchFill fill;
    fill.from = {"FOR", "FOR002", std::nullopt, std::move(select)};
    fill.copy = {{"TRE_Codigo", "FOR_Codigo"},
                 {"TRE_Cod2", "FOR_CODGRU"},
                 {"TRE_Desc2", byTradeName ? "FOR_Fanta" : "FOR_Razao"},
                 {"TRE_Desc3", byTradeName ? "FOR_Razao" : "FOR_Fanta"},
                 {"TRE_Desc4", "FOR_FONE1"}};
    fill.complete = [names = std::make_shared<SupplierGroupNames>()](const dbf::WorkArea &supplier,
                                                                     dbf::WorkArea &tre) {
        tre.setString("TRE_Desc1", (*names)(supplier.getString("FOR_CODGRU")));
    };
    return fill;
}

ReportSpec suppliersByGroup(const QString &order, std::optional<QString> group)
{
    const bool byTradeName = order == u"Fanta";
    const QString sorted = byTradeName ? u"(Ordenado por N.Fantasia/Apelido)"_s : u"(Ordenado por R.Social/Nome)"_s;
    ReportSpec decl;
    decl.columnHeaders = {supplierHeader(byTradeName)};
    decl.lines = {groupedSupplierLine()};
    decl.empty = warnWhenEmpty(kNoSupplier);
    decl.ruleAfterRows = false;
    decl.rows = {"TRE", "TRE009", std::nullopt, {}};
    if (group) {
        decl.tables = {u"FOR"_s, u"TRE"_s, u"GRF"_s};
        decl.close = ClosePolicy::OpenedOnly;
        decl.title = u"Fornecedores de um Grupo de Fornecedores"_s + sorted;
        // The group code compares exactly, not as a beginning.
        const std::string code = core::toKey(group->leftJustified(6, u' ', true));
        decl.scratch = supplierRows(
            byTradeName, [code](const dbf::WorkArea &supplier) { return supplier.getString("FOR_CODGRU") == code; });
        decl.empty.noneSelected = u"Nenhum Fornecedor pertencente a esse grupo foi localizado"_s;
        decl.group = firstRowGroup("TRE_Cod2", "TRE_Desc1");
    } else {
        decl.tables = {u"FOR"_s, u"TRE"_s, u"GRF"_s};
        decl.title = u"Fornecedores por Grupos de Fornecedores"_s + sorted;
        decl.scratch = supplierRows(byTradeName, {});
        decl.group = breakingGroups("TRE_Cod2", "TRE_Desc1");
        decl.group.ruleWhenLinesAbove = 6;
    }
    return decl;
}

std::optional<ReportSpec> productList(const QString &numeral, const QString &order, bool withInactive)
{
    const ProductLayout *layout = productLayout(numeral, withInactive);
    if (!layout)
        return std::nullopt;
    const bool byLocation = order == u"Local", byDesc = order == u"Desc";
    ReportSpec decl;
    decl.tables = {u"PRO"_s};
    decl.title = u" Lista de Produtos (Ordenado por "_s +
                 (byLocation ? u"Localização"_s
                  : byDesc   ? u"Descrição"_s
                             : u"Código"_s) +
                 u") "_s + numeral;
    decl.columnHeaders = {layout->header};
    RowTest select;
    if (!withInactive)
        select = [](const dbf::WorkArea &product) { return product.getString("PRO_AI").starts_with('A'); };
    decl.rows = {"PRO", byLocation ? "PRO005" : byDesc ? "PRO002" : "PRO001", std::nullopt, std::move(select)};
    decl.lines = {layout->line};
    decl.empty = warnWhenEmpty(u"Nenhum produto cadastrado."_s);
    decl.ruleAfterRows = false;
    // Products left out take no place on the page.
    decl.breakBeforeUnprintedRows = false;
    return decl;
}

} // namespace

std::optional<ReportSpec> registerList(const QString &procedure, const QVariantList &args, bool withInactive)
{
    if (const SimpleRegister *r = simple(procedure))
        return simpleList(*r, arg(args, 0));
    if (procedure == u"REL_FOR")
        return supplierList(arg(args, 0));
    if (procedure == u"REL_FORGRF")
        return suppliersByGroup(arg(args, 0), std::nullopt);
    if (procedure == u"REL_FORUMGRF")
        return suppliersByGroup(arg(args, 0), arg(args, 1));
    if (procedure == u"REL_PRO")
        return productList(arg(args, 0), arg(args, 1), withInactive);
    return std::nullopt;
}

void registerRegisterLists()
{
    QStringList names;
    for (const SimpleRegister &r : simpleRegisters())
        names.append(QString::fromLatin1(r.procedure));
    names << u"REL_FOR"_s << u"REL_FORGRF"_s << u"REL_FORUMGRF"_s;
    for (const QString &name : names) {
        registerReportProcedure(name, [name](const QString &destination, const QVariantList &args) {
            if (const std::optional<ReportSpec> decl = registerList(name, args))
                runReport(*decl, destination);
        });
    }
    registerReportProcedure(u"REL_PRO"_s, [](const QString &destination, const QVariantList &args) {
        // Asked before anything else, even of an empty product table.
        const bool withInactive = kit::msgNoYes(u"Deseja que os produtos inativos sejam impressos ?"_s, u"Confirme"_s);
        if (const std::optional<ReportSpec> decl = registerList(u"REL_PRO"_s, args, withInactive))
            runReport(*decl, destination);
    });
}

} // namespace reports::registers
