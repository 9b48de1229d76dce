// The parameter-dialog tests: a fresh data folder with a few rows in every register the dialogs
// look codes up in, a seam that records the boxes and drives each dialog as it opens (the
// parameter dialog and the destination dialog on top of it), fake report procedures that record
// what reached them, and a few steps that move the focus as a user does.
#pragma once

#include "../stock/stock_report_fixture.h"

#include "core/menu/menu_entries.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "reports/keys/dispatcher.h"
#include "reports/keys/report_keys.h"
#include "reports/layer/destination_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace parameters_test {

using kit::testing::focusedId;
using kit::testing::keys;
using kit::testing::leave;
using kit::testing::settle;
using kit::testing::value;

// The steps go through the kit's driver, with a user's clicks and keys.
inline void focus(kit::Dialog &d, int id) { kit::testing::focus(d, id); }

// Enters the field as a click does and types the text; leaving it is a separate step.
inline void enter(kit::Dialog &d, int id, const QString &text) { kit::testing::type(d, id, text); }

inline void enterDate(kit::Dialog &d, int id, int day, int month, int year)
{
    kit::testing::type(d, id, QString::asprintf("%02d%02d%04d", day, month, year));
}

inline void pressKey(kit::Dialog &d, int id, Qt::Key key) { kit::testing::press(d, id, key); }

// A click: the button takes the focus (leaving the field as a user's click does), then acts.
inline void press(kit::Dialog &d, int id) { kit::testing::click(d, id); }

class ParameterDialogs : public stock_report_test::StockReports {
  public:
    void SetUp() override
    {
        StockReports::SetUp();
        seam.onDialog = [this](kit::Dialog &d) {
            if (d.templateName() == u"fTI") {
                ++tiOpened;
                d.button(tiButton).press();
            } else if (dialogHook) {
                dialogHook(d);
            }
        };
        addGroup("000012", "Ferragens");
        addGroup("000002", "Tintas");
        addRow("GRF", {{"GRF_Codigo", "000012"}, {"GRF_Desc", "Atacadistas"}});
        addRow("FOR", {{"FOR_Codigo", "000012"}, {"FOR_Razao", "Distribuidora Paulista Ltda"}});
        addRow("TIS", {{"TIS_Codigo", "000012"}, {"TIS_Desc", "Venda no balcão"}});
        addRow("USU", {{"USU_Codigo", "0012"}, {"USU_Nome", "Maria da Silva"}});
        addRow("PDC", {{"PDC_Codigo", "000005"}});
        addProduct({"15", "Parafuso sextavado", "UN", "000012", "A1", 3, 1.5, 2.9, 5, 20});
    }
    void TearDown() override
    {
        for (const QString &name : fakes)
            reports::registerReportProcedure(name, nullptr);
        StockReports::TearDown();
    }

    static void addRow(const char *alias, const std::vector<std::pair<const char *, const char *>> &fields)
    {
        testdata::Row row(alias);
        for (const auto &[field, value] : fields)
            row.text(field, value);
        row.add();
    }

    // The first key in the table that this dialog serves, with its procedure replaced by one that
    // records the destination and arguments it receives.
    const reports::ReportKeyRow &fakeReportOf(reports::ParamDialog dialog)
    {
        for (const reports::ReportKeyRow &row : reports::reportKeys()) {
            if (row.dialog != dialog)
                continue;
            const QString name = QString::fromLatin1(row.procedure);
            fakes.append(name);
            reports::registerReportProcedure(
                name, [this](const QString &, const QVariantList &args) { ran.push_back(args); });
            return row;
        }
        throw std::logic_error("no key for this dialog");
    }

    bool anyTableOpen() const
    {
        for (const char *alias : {"GRP", "GRF", "FOR", "TIS", "USU", "PRO", "PDC"})
            if (core::engine().isOpen(alias))
                return true;
        return false;
    }

    std::function<void(kit::Dialog &)> dialogHook; // drives the parameter dialog
    int tiButton = reports::idImpressora;          // what the destination dialog is answered with
    int tiOpened = 0;
    std::vector<QVariantList> ran; // arguments of every fake report that ran
    QStringList fakes;
};

// The menu item whose first argument is the report key, anywhere in the tree; null when none.
inline const core::MenuNode *findItem(const std::vector<core::MenuNode> &nodes, const QString &key)
{
    for (const core::MenuNode &node : nodes) {
        if (!node.call.arguments.isEmpty() && node.call.arguments.first() == key)
            return &node;
        if (const core::MenuNode *found = findItem(node.children, key))
            return found;
    }
    return nullptr;
}

} // namespace parameters_test
