// The report keys: every report variant of the system, one row each, in menu order.
//
// A row names the key (compared exactly: case, accents, blanks and dots), the caption and sub-menu
// of its menu item, the dialog that supplies its parameters, the report procedure it runs and that
// procedure's arguments after the destination. The dispatcher and the report menu both read this
// one table, so a key can never be reachable from the menu and unknown to the dispatcher.
#pragma once

#include <QString>

#include <span>

namespace reports {

// Where a menu item goes first, and therefore which parameters the report receives after its key.
enum class ParamDialog {
    Destination,  // straight to TI: no parameters
    TelaDatas,    // start date, end date
    TelaDatasPro, // start date, end date, product code
    TelaDatasGrp, // start date, end date, product-group code
    TelaDatasGrf, // start date, end date, supplier-group code
    TelaDatasFor, // start date, end date, supplier code
    TelaDatasTis, // start date, end date, exit-type code
    TelaDatasUsu, // start date, end date, user code
    TelaPegaGrp,  // product-group code
    TelaPegaGrf,  // supplier-group code
    TelaCpdc,     // order code, caller tag, copies (TELA_COPIAS passes the same shape)
};

// System name of a parameter dialog ("TELA_DATAS", ...; "TI" for Destination).
QString paramDialogName(ParamDialog dialog);
// How many parameters that dialog passes after the key.
int paramDialogArity(ParamDialog dialog);

// One argument of a report procedure after the destination.
struct ReportArg {
    enum Kind { Fixed, Param, DialogCode };
    Kind kind;
    const char16_t *text; // Fixed: the value the key selects
    int index;            // Param / DialogCode: position among the parameters after the key
};

// A sub-menu of "Relatórios" that holds report items directly.
struct ReportMenuGroup {
    const char16_t *caption;    // sub-menu of "Relatórios"
    const char16_t *subCaption; // its sub-sub-menu, or nullptr when the items hang in the sub-menu
    const char *permission;     // permission code of the sub-menu ("4.1" ...)
};

struct ReportKeyRow {
    const char16_t *key;
    const char16_t *caption; // the menu item's caption
    int group;               // index into reportMenuGroups()
    const char *procedure;   // system name of the report procedure
    ParamDialog dialog;
    ReportArg args[5];
    int argCount;

    QString keyText() const { return QString::fromUtf16(key); }
};

std::span<const ReportKeyRow> reportKeys();
std::span<const ReportMenuGroup> reportMenuGroups();

// The row whose key equals `key` exactly, or nullptr.
const ReportKeyRow *findReportKey(const QString &key);

} // namespace reports
