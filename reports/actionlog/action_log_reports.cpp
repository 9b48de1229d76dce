#include "reports/actionlog/action_log_reports.h"

#include "core/tables/fields.h"
#include "reports/keys/dispatcher.h"

#include <QHash>

#include <memory>

namespace reports::actionlog {

namespace {

using namespace skeleton;
using namespace Qt::Literals::StringLiterals;

QString shown(const QDate &day) { return day.isValid() ? day.toString(u"dd/MM/yyyy") : u"  /  /    "_s; }
// An empty period: the warning box, and no output.
EmptyPolicy warnWhenEmpty(const QString &message) { return {EmptyPolicy::Message, message, u"Informação"_s, {}}; }

QString keyed(const QDate &day) { return day.isValid() ? day.toString(u"yyyyMMdd") : QString(8, u' '); }

// USU_Nome by user code, each code looked up once per run (blanks for a user that does not exist).
class UserNames {
  public:
    std::string operator()(const std::string &code)
    {
        const auto it = names_.constFind(code);
        if (it != names_.constEnd())
            return *it;
        const std::string name = core::toKey(lookUp({"USU", "USU001", "USU_Nome"}, core::fromKey(code)));
        names_.insert(code, name);
        return name;
    }

  private:
    QHash<std::string, std::string> names_;
};

ScratchFill logRows(RowSource from)
{
    ScratchFill fill;
    fill.from = std::move(from);
    fill.copy = {{"TRE_Cod3", "LOG_CodUSU"}, {"TRE_Desc14", "LOG_Desc"}, {"TRE_Desc3", "LOG_Hora"}};
    fill.complete = [names = std::make_shared<UserNames>()](const dbf::WorkArea &log, dbf::WorkArea &tre) {
        tre.setDate("TRE_Data1", log.getDate("LOG_DATA"));
        tre.setString("TRE_Desc1", (*names)(log.getString("LOG_CodUSU")));
    };
    return fill;
}

GroupHeading userHeading(GroupHeading heading)
{
    heading.label = u"Usuário:";
    heading.codeWidth = 4;
    return heading;
}

ReportSpec logReport(const QDate &start, const QDate &end, std::optional<QString> user)
{
    ReportSpec decl;
    decl.columnHeaders = {u"Data       Hora     Módulo"_s};
    decl.pageTopLines = {periodLine(start, end)};
    decl.rows = {"TRE", "TRE011", std::nullopt, {}};
    decl.lines = {{{date("TRE_Data1"), text("TRE_Desc3", 8), text("TRE_Desc14", 60)}}};
    decl.ruleAfterRows = false;
    if (user) {
        const QString code = user->left(4).leftJustified(4, u' ');
        decl.tables = {u"LOG"_s, u"TRE"_s, u"USU"_s};
        decl.close = ClosePolicy::OpenedOnly;
        decl.title = u"Relatório de Log de Usuários de um Usuário"_s;
        decl.scratch = logRows({"LOG", "LOG002", ScopeKeys(code + keyed(start), code + keyed(end)), {}});
        decl.empty = warnWhenEmpty(u"Nenhuma entrada no log de usuários deste usuário nesse período."_s);
        decl.group = userHeading(firstRowGroup("TRE_Cod3", "TRE_Desc1"));
    } else {
        decl.tables = {u"LOG"_s, u"USU"_s, u"TRE"_s};
        decl.title = u"Relatório de Log de Usuários"_s;
        decl.scratch = logRows({"LOG", "LOG001", ScopeKeys(keyed(start), keyed(end)), {}});
        decl.empty = warnWhenEmpty(u"Nenhuma entrada no log de usuários nesse período."_s);
        decl.group = userHeading(breakingGroups("TRE_Cod3", "TRE_Desc1"));
    }
    return decl;
}

} // namespace

QString periodLine(const QDate &start, const QDate &end)
{
    return u"Período:"_s + shown(start) + u" a "_s + shown(end);
}

std::optional<ReportSpec> actionLogReport(const QString &procedure, const QVariantList &args)
{
    const QDate start = args.value(0).toDate(), end = args.value(1).toDate();
    if (procedure == u"RLOGDATAS")
        return logReport(start, end, std::nullopt);
    if (procedure == u"RLOGDATASUMUSU")
        return logReport(start, end, args.value(2).toString());
    return std::nullopt;
}

void registerActionLogReports()
{
    for (const QString &name : {u"RLOGDATAS"_s, u"RLOGDATASUMUSU"_s}) {
        registerReportProcedure(name, [name](const QString &destination, const QVariantList &args) {
            if (const std::optional<ReportSpec> decl = actionLogReport(name, args))
                runReport(*decl, destination);
        });
    }
}

} // namespace reports::actionlog
