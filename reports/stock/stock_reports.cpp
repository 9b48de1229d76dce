#include "reports/stock/stock_reports.h"

#include "core/tables/fields.h"
#include "reports/keys/dispatcher.h"
#include "reports/stock/stock_layouts.h"

#include <QHash>

namespace reports::stock {

namespace {

using namespace skeleton;
using namespace Qt::Literals::StringLiterals;

// Which products a member lists; field positions are found on the first row.
class ProductTest {
  public:
    ProductTest(Selection selection, std::optional<QString> group = std::nullopt)
        : selection_(selection),
          group_(group ? std::optional(core::toKey(group->leftJustified(6, u' '))) : std::nullopt)
    {
    }
    bool operator()(const dbf::WorkArea &row) const
    {
        if (ai_ < 0) {
            ai_ = fieldIndexOf(row, "PRO_AI");
            quant_ = fieldIndexOf(row, "PRO_Quant");
            emin_ = fieldIndexOf(row, "PRO_EMin");
            grp_ = fieldIndexOf(row, "PRO_CodGRU");
        }
        if (row.getString(ai_).compare(0, 1, "A") != 0)
            return false;
        if (group_ && row.getString(grp_) != *group_)
            return false;
        const double quant = row.getNumber(quant_);
        return selection_ == Selection::InStock ? quant > 0 : row.getNumber(emin_) >= quant;
    }

  private:
    Selection selection_;
    std::optional<std::string> group_;
    mutable int ai_ = -1, quant_ = -1, emin_ = -1, grp_ = -1;
};

// GRP_Desc by group code through GRP001, 50 blanks for a group that does not exist; each code is
// looked up once per run.
class GroupNames {
  public:
    QString operator()(const std::string &code)
    {
        const auto it = names_.constFind(code);
        if (it != names_.constEnd())
            return *it;
        dbf::WorkArea &grp = core::areaOf("GRP");
        grp.setOrder(grp.tagNumber("GRP001"));
        const QString name = grp.seek(code) ? core::fieldStr(grp, "GRP_Desc") : QString(50, u' ');
        names_.insert(code, name);
        return name;
    }

  private:
    QHash<std::string, QString> names_;
};

QString arg(const QVariantList &args, int i) { return args.value(i).toString(); }

const UngroupedMember *ungrouped(const QString &procedure)
{
    for (const UngroupedMember &m : ungroupedMembers())
        if (procedure == QLatin1String(m.procedure))
            return &m;
    return nullptr;
}

ReportSpec ungroupedReport(const UngroupedMember &m, const QString &order)
{
    ReportSpec decl;
    decl.tables = {QStringLiteral("PRO")};
    const char *tag = "PRO008";
    QString suffix = QStringLiteral("(Ord.Código)");
    if (order == u"Desc") {
        tag = "PRO009";
        suffix = QStringLiteral("(Ord.Descrição)");
    } else if (order == u"Local" && m.takesLocation) {
        tag = "PRO012";
        suffix = QStringLiteral("(Ord.Local)");
    }
    decl.title = QString::fromUtf16(m.titleStem) + suffix;
    decl.columnHeaders = {QString::fromUtf16(m.header)};
    decl.rows = {"PRO", tag, std::nullopt, ProductTest(m.selection)};
    decl.lines = {m.line};
    decl.sums = m.sums;
    decl.totals = m.totals;
    return decl;
}

int romanIndex(const QString &layout)
{
    static const QStringList numerals{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s};
    const int i = int(numerals.indexOf(layout));
    return i < 0 ? 0 : i;
}

void applyLayout(ReportSpec &decl, const GroupedLayout &layout)
{
    for (const char16_t *h : layout.headers)
        decl.columnHeaders.append(QString::fromUtf16(h));
    decl.lines = layout.lines;
    decl.ruleAfterRow = layout.ruleAfterRow;
}

// The TRE columns every grouped member fills from PRO; the value column differs.
std::vector<std::pair<const char *, const char *>> scratchCopy(const char *value, bool withGroup)
{
    std::vector<std::pair<const char *, const char *>> copy{{"TRE_Codigo", "PRO_Codigo"}, {"TRE_Desc2", "PRO_Desc"},
                                                            {"TRE_Desc3", "PRO_Local"},   {"TRE_Desc4", "PRO_Unid"},
                                                            {"TRE_Quant1", "PRO_Quant"},  {"TRE_Val1", value}};
    if (withGroup)
        copy.push_back({"TRE_Cod2", "PRO_CodGRU"});
    return copy;
}

// Each product's group description, looked up per product.
auto describeGroup()
{
    return [names = std::make_shared<GroupNames>()](const dbf::WorkArea &pro, dbf::WorkArea &tre) {
        tre.setString("TRE_Desc1", core::toKey((*names)(pro.getString("PRO_CodGRU"))));
    };
}

ReportSpec minimumByGroup(const QString &layout, std::optional<QString> group)
{
    const bool oneGroup = group.has_value();
    const int l = layout == u"II" ? 1 : 0;
    ReportSpec decl;
    decl.title = (oneGroup ? u"Itens Abaixo do Estoque Mínimo de um Grupo "_s
                           : u"Itens Abaixo do Estoque Mínimo por Grupos "_s) +
                 (l ? u"II"_s : u"I"_s);
    applyLayout(decl, minimumByGroupLayout(oneGroup, l));
    ScratchFill fill;
    fill.from = {"PRO", "PRO001", std::nullopt, ProductTest(Selection::AtOrBelowMinimum, group)};
    fill.copy = scratchCopy("PRO_PCusto", true);
    fill.copy.push_back({"TRE_Val2", "PRO_EMin"});
    fill.copy.push_back({"TRE_Val3", "PRO_EMAX"});
    if (oneGroup) {
        decl.tables = {u"PRO"_s, u"TRE"_s, u"GRP"_s};
        decl.close = ClosePolicy::OpenedOnly;
        // One group: its description is looked up once.
        fill.complete = [names = std::make_shared<GroupNames>(), code = core::toKey(*group)](const dbf::WorkArea &,
                                                                                             dbf::WorkArea &tre) {
            tre.setString("TRE_Desc1", core::toKey((*names)(code)));
        };
        decl.group = firstRowGroup("TRE_Cod2", "TRE_Desc1");
    } else {
        decl.tables = {u"PRO"_s, u"GRP"_s, u"TRE"_s};
        fill.complete = describeGroup();
        decl.group = breakingGroups("TRE_Cod2", "TRE_Desc1");
    }
    decl.scratch = std::move(fill);
    decl.rows = {"TRE", "TRE009", std::nullopt, {}};
    return decl;
}

ReportSpec stockByGroup(bool atCost, const QString &layout, std::optional<QString> group)
{
    const bool oneGroup = group.has_value();
    const int v = romanIndex(layout);
    static const char16_t *const numerals[] = {u"I", u"II", u"III"};
    ReportSpec decl;
    decl.title = QStringLiteral("Itens no Estoque %1(Preço de %2/Ord.%3) %4")
                     .arg(oneGroup ? u"de um Grupo"_s : u"por Grupo"_s, atCost ? u"Custo"_s : u"Venda"_s,
                          v < 3 ? u"Desc."_s : u"Código"_s, QString::fromUtf16(numerals[v % 3]));
    applyLayout(decl, stockByGroupLayout(atCost, v % 3));
    decl.sums = stockByGroupSums();
    decl.totals = stockByGroupTotals(atCost);
    ScratchFill fill;
    fill.copy = scratchCopy(atCost ? "PRO_PCusto" : "PRO_PVenda", !oneGroup);
    if (oneGroup) {
        const QString code = *group;
        decl.tables = {u"PRO"_s, u"TRE"_s, u"GRP"_s};
        decl.close = ClosePolicy::OpenedOnly;
        fill.from = {"PRO", "PRO003", code, ProductTest(Selection::InStock)};
        decl.empty = {EmptyPolicy::Message, u"Nenhum Produto desse Grupo para Imprimir"_s, u"Informação"_s};
        decl.group.source = GroupHeading::Fixed;
        decl.group.code = code;
        decl.group.describedBy = {"GRP", "GRP001", "GRP_Desc"};
    } else {
        decl.tables = {u"PRO"_s, u"GRP"_s, u"TRE"_s};
        fill.from = {"PRO", "PRO001", std::nullopt, ProductTest(Selection::InStock)};
        fill.complete = describeGroup();
        decl.group = breakingGroups("TRE_Cod2", "TRE_Desc1", groupSubtotals());
    }
    decl.scratch = std::move(fill);
    decl.rows = {"TRE", v < 3 ? "TRE001" : "TRE004", std::nullopt, {}};
    return decl;
}

} // namespace

std::optional<ReportSpec> stockReport(const QString &procedure, const QVariantList &args)
{
    if (const UngroupedMember *m = ungrouped(procedure))
        return ungroupedReport(*m, arg(args, 0));
    if (procedure == u"RESTMINGRP")
        return minimumByGroup(arg(args, 0), std::nullopt);
    if (procedure == u"RESTMINUMGRP")
        return minimumByGroup(arg(args, 0), arg(args, 1));
    if (procedure == u"RIESTQGRP1" || procedure == u"RIESTQGRP2")
        return stockByGroup(procedure.endsWith(u'2'), arg(args, 0), std::nullopt);
    if (procedure == u"RIESTQGRP3" || procedure == u"RIESTQGRP4")
        return stockByGroup(procedure.endsWith(u'4'), arg(args, 1), arg(args, 0));
    return std::nullopt;
}

void registerStockReports()
{
    QStringList names;
    for (const UngroupedMember &m : ungroupedMembers())
        names.append(QString::fromLatin1(m.procedure));
    names << u"RESTMINGRP"_s << u"RESTMINUMGRP"_s << u"RIESTQGRP1"_s << u"RIESTQGRP2"_s << u"RIESTQGRP3"_s
          << u"RIESTQGRP4"_s;
    for (const QString &name : names) {
        registerReportProcedure(name, [name](const QString &destination, const QVariantList &args) {
            if (const std::optional<ReportSpec> decl = stockReport(name, args))
                runReport(*decl, destination);
        });
    }
}

} // namespace reports::stock
