#include "reports/prices/price_reports.h"

#include "core/tables/fields.h"
#include "reports/keys/dispatcher.h"
#include "reports/prices/price_layouts.h"

#include <QHash>

#include <memory>

namespace reports::prices {

namespace {

using namespace skeleton;
using namespace Qt::Literals::StringLiterals;

bool isActive(const dbf::WorkArea &row) { return row.getString("PRO_AI").compare(0, 1, "A") == 0; }

RowSource rowsOf(const char *alias, const char *tag, RowTest select = {})
{
    RowSource source;
    source.alias = alias;
    source.tag = tag;
    source.select = std::move(select);
    return source;
}

QString arg(const QVariantList &args, int i) { return args.value(i).toString(); }

int romanIndex(const QString &layout)
{
    static const QStringList numerals{u"I"_s, u"II"_s, u"III"_s, u"IV"_s};
    const int i = int(numerals.indexOf(layout));
    return i < 0 ? 0 : i;
}

ReportSpec plainReport(const PlainList &list, const QString &order)
{
    // The last order is the one an unknown argument gets.
    const PlainOrder *chosen = &list.orders.back();
    for (const PlainOrder &o : list.orders) {
        if (order.startsWith(QString::fromUtf16(o.argument))) {
            chosen = &o;
            break;
        }
    }
    ReportSpec decl;
    decl.tables = {u"PRO"_s};
    decl.title = QString::fromUtf16(chosen->title);
    decl.columnHeaders = {QString::fromUtf16(list.header)};
    decl.rows = rowsOf("PRO", chosen->tag, isActive);
    decl.lines = {list.line};
    decl.ruleAfterRows = false;
    return decl;
}

// Each product's group description through GRP001, blanks for a group that does not exist; each
// code is looked up once per run.
auto describeGroup()
{
    return [names = std::make_shared<QHash<std::string, std::string>>()](const dbf::WorkArea &pro, dbf::WorkArea &tre) {
        const std::string code = pro.getString("PRO_CodGRU");
        auto it = names->constFind(code);
        if (it == names->constEnd())
            it = names->insert(code, core::toKey(lookUp({"GRP", "GRP001", "GRP_Desc"}, core::fromKey(code))));
        tre.setString("TRE_Desc1", *it);
    };
}

ReportSpec groupedReport(const GroupedList &list, const QString &layout, std::optional<QString> group)
{
    const int l = romanIndex(layout);
    const GroupedLayout &g = groupedLayout(l);
    ReportSpec decl;
    decl.title = QString::fromUtf16(list.titles[l]);
    decl.columnHeaders = {QString::fromUtf16(g.header)};
    decl.lines = {g.line};
    decl.ruleAfterRows = false;
    ScratchFill fill;
    fill.copy = scratchColumns();
    if (group) {
        // GRP is the dialog's; it is opened here only when the list runs without it.
        decl.tables = {u"PRO"_s, u"TRE"_s, u"GRP"_s};
        decl.close = ClosePolicy::OpenedOnly;
        fill.from = rowsOf("PRO", "PRO003", isActive);
        fill.from.scope = *group;
        decl.empty.kind = EmptyPolicy::Message;
        decl.empty.text = u"Não existe nenhum Produto cadastrado nesse Grupo"_s;
        decl.empty.title = u"Informação"_s;
        decl.group.source = GroupHeading::Fixed;
        decl.group.code = *group;
        decl.group.describedBy = {"GRP", "GRP001", "GRP_Desc"};
        decl.group.describedOnlyWithRows = true;
        decl.group.repeatOnNewPage = false;
    } else {
        decl.tables = {u"PRO"_s, u"GRP"_s, u"TRE"_s};
        fill.from = rowsOf("PRO", "PRO001", isActive);
        fill.complete = describeGroup();
        decl.group = breakingGroups("TRE_Cod2", "TRE_Desc1");
    }
    decl.scratch = std::move(fill);
    decl.rows = rowsOf("TRE", list.printTag);
    return decl;
}

} // namespace

std::optional<ReportSpec> priceReport(const QString &procedure, const QVariantList &args)
{
    for (const PlainList &list : plainLists())
        if (procedure == QLatin1String(list.procedure))
            return plainReport(list, arg(args, 0));
    for (const GroupedList &list : groupedLists()) {
        if (procedure != QLatin1String(list.procedure))
            continue;
        if (list.oneGroup)
            return groupedReport(list, arg(args, 1), arg(args, 0));
        return groupedReport(list, arg(args, 0), std::nullopt);
    }
    return std::nullopt;
}

void registerPriceReports()
{
    QStringList names;
    for (const PlainList &list : plainLists())
        names.append(QString::fromLatin1(list.procedure));
    for (const GroupedList &list : groupedLists())
        names.append(QString::fromLatin1(list.procedure));
    for (const QString &name : names) {
        registerReportProcedure(name, [name](const QString &destination, const QVariantList &args) {
            if (const std::optional<ReportSpec> decl = priceReport(name, args))
                runReport(*decl, destination);
        });
    }
}

} // namespace reports::prices
