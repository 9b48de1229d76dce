/*
 * Checks the "fTI" destination dialog. Each of its four destination buttons runs the registered
 * report procedure with a one-letter destination and only the first three parameters, while the
 * dialog is still shown and its buttons are disabled. A menu item reaches the same dialog and
 * passes its own key parameters to its procedure.
 */
#include "report_test_support.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/dialog/dialog.h"
#include "reports/keys/dispatcher.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/main_menu_entries.h"

#include "core/menu/menu_entries.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

using namespace reports;
using namespace reports_test;
using namespace Qt::Literals::StringLiterals;

TEST(DestinationDialog, EachDestinationRunsTheReportWithTheButtonsDisabled)
{
    ensureApp();
    struct Case {
        int id;
        const char16_t *destination;
    };
    // Screen, printer, text file and PDF map to T, I, X and P.
    const Case cases[] = {{idTela, u"T"}, {idImpressora, u"I"}, {idArquivoTexto, u"X"}, {idPdf, u"P"}};
    for (const Case &c : cases) {
        RecordingSeam seam;
        QString ranWith;
        QVariantList args;
        bool buttonsDisabled = false; // and the dialog still open while the report runs
        kit::Dialog *shown = nullptr;
        registerReportProcedure(u"RLOGDATASUMUSU"_s, [&](const QString &d, const QVariantList &a) {
            ranWith = d;
            args = a;
            // This runs inside the button press, so it sees the dialog's state while the report is
            // running.
            buttonsDisabled = !shown->button(idTela).widget()->isEnabled() &&
                              !shown->button(idPdf).widget()->isEnabled() &&
                              !shown->button(idEscolheImpressora).widget()->isEnabled() && shown->isVisible();
        });
        seam.onDialog = [&](kit::Dialog &dialog) {
            shown = &dialog;
            EXPECT_EQ(dialog.templateName(), u"fTI"_s);
            EXPECT_EQ(dialog.windowTitle(), u"Escolha ?"_s);
            EXPECT_EQ(dialog.button(idArquivoTexto).caption(), u"     Arquivo Texto"_s);
            dialog.button(c.id).press();
        };
        const QDate d1(2026, 1, 1), d2(2026, 1, 31);
        // Five parameters are passed, but only the first three reach the procedure.
        TI(u"Log Usuários Um USU Data"_s, {d1, d2, u"0003"_s, u"extra"_s, u"fifth"_s});
        EXPECT_EQ(ranWith, QString::fromUtf16(c.destination));
        EXPECT_EQ(args, QVariantList({d1, d2, u"0003"_s}));
        EXPECT_TRUE(buttonsDisabled);
    }
    // Unregistering keeps the handler, which holds references to the loop's locals, from being
    // called later.
    registerReportProcedure(u"RLOGDATASUMUSU"_s, nullptr);
}

TEST(DestinationDialog, AMenuItemOpensItWithItsKey)
{
    ensureApp();
    installReportMenu();
    RecordingSeam seam;
    QVariantList args;
    registerReportProcedure(u"REL_PRO"_s, [&](const QString &, const QVariantList &a) { args = a; });
    seam.onDialog = [](kit::Dialog &dialog) { dialog.button(idArquivoTexto).press(); };

    const std::vector<core::MenuNode> menus = reportMenuNodes();
    const core::MenuNode &item = menus[5].children[4]; // "Produtos" > "Produtos(Ordenado por Localização) II"
    core::runMenuItem(item);
    // The item's key reaches the procedure as "II" and "Local".
    EXPECT_EQ(args, QVariantList({u"II"_s, u"Local"_s}));
    registerReportProcedure(u"REL_PRO"_s, nullptr);
}
