#include "core/startup/later_steps.h"

#include "core/access/login.h"
#include "core/access/switch_store.h"
#include "core/errors/error_environment.h"
#include "core/errors/error_handler.h"
#include "core/menu/main_menu.h"
#include "core/menu/main_window_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/tool_bar.h"
#include "core/settings/settings.h"
#include "core/startup/backup_reminder.h"
#include "core/tables/engine_instance.h"
#include "core/tables/table_set.h"

namespace core {

namespace {

// The tables open at the moment of an error, for the report.
QList<OpenTableInfo> openTables()
{
    QList<OpenTableInfo> tables;
    dbf::Engine &e = engine();
    QStringList aliases;
    for (const TableDef &t : tableSet())
        aliases << QLatin1String(t.alias);
    aliases << QLatin1String(kVersaoAlias);
    int slot = 0;
    for (const QString &alias : aliases) {
        dbf::WorkArea *a = e.area(alias.toStdString());
        if (!a)
            continue;
        OpenTableInfo info;
        info.slot = ++slot;
        info.alias = alias;
        info.rddName = QStringLiteral("DBFCDX");
        info.selected = a == e.current();
        info.recNo = a->recNo();
        info.recCount = a->recCount();
        info.bof = a->bof();
        info.eof = a->eof();
        for (int n = 1; n <= a->tagCount(); ++n) {
            const dbf::TagSpec tag = a->tag(n);
            info.orders << OpenOrderInfo{QString::fromStdString(tag.keyExpr), QString::fromStdString(tag.name),
                                         n == a->order()};
        }
        tables << info;
    }
    return tables;
}

void callEntry(const char *name, const QStringList &arguments = {})
{
    runMenuCall({}, MenuCall{QString::fromLatin1(name), arguments});
}

} // namespace

void ERRORSYS_entry()
{
    ERRORSYS();
    setErrorProgramVersion(amb().CVERSAO);
    setOpenTablesProvider(&openTables);
}

void readAccessSwitches_entry() { readAccessSwitches(); }

bool TELA_LOGIN_entry() { return TELA_LOGIN(); }

void MENU_PRINCIPAL_entry(kit::MainWindow &window)
{
    window.setMenu(kitMenu(MENU_PRINCIPAL()));
    installToolBar(window, toolBarForUser());
    registerWindowEntries(window, [] { VERIFICAUBA(); });
}

void recoverInterruptedRestore_entry() { callEntry("recoverInterruptedRestore"); }

void BUSCA_PRO_F12_entry() { callEntry("BUSCA_PRO", {QStringLiteral("Consulta F12")}); }

void BACKUP_entry() { callEntry("BACKUP"); }

void NOVAS_VERSOES_entry() { callEntry("NOVAS_VERSOES"); }

} // namespace core
