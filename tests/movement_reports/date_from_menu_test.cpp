// The movement reports by date range reached as a user reaches them: the period dialog from the
// menu entry, the destination dialog answered "Arquivo Texto", the report written to the chosen file.
#include "movement_fixture.h"

#include "core/menu/menu_entries.h"
#include "core/tables/engine_instance.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "reports/layer/destination_dialog.h"
#include "movement_reports/movement_reports.h"
#include "reports/menu/main_menu_entries.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Lets pending events and the deferred-focus timers run.
void settle()
{
    // Spins the event loop in 5 ms slices with 1 ms sleeps for about 30 ms, so queued focus timers
    // fire before the next step acts.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void focus(kit::Dialog &d, int id)
{
    // The window is activated first so that the control's focus takes effect in this dialog.
    d.activateWindow();
    d.control(id)->setFocus(Qt::TabFocusReason);
    settle();
}

void enterDate(kit::Dialog &d, int id, int day, int month, int year)
{
    focus(d, id);
    d.edit(id).setDate(text::Date::fromYmd(year, month, day));
}

void press(kit::Dialog &d, int id)
{
    focus(d, id);
    d.button(id).press();
    settle();
}

} // namespace

TEST_F(MovementReports, ExitsWithTheirExitTypeFromThePeriodDialog)
{
    reports::installReportMenu();
    movement_reports::registerMovementReports();
    addProduct("101", "Parafuso");
    addExitType("000001", "Venda balcão");
    addMovements({
        {"101", "S", "05/12/2026", 2, 5, "CP-1", "", "000001"},
        {"101", "S", "20/12/2026", 1, 2.5, "CP-2", "", "000001"},
    });
    const QString file = QDir(dir.path()).filePath(u"saidas.txt"_s);
    seam.fileNames.push_back(file);
    // Runs for each dialog the menu call opens. The "fTI" destination dialog is answered with a
    // text file. Any other dialog gets both dates entered in 4195 and 4197, then 4198 pressed, a
    // check that no table is current, and 4199 pressed.
    seam.onDialog = [&](kit::Dialog &d) {
        if (d.templateName() == u"fTI") {
            d.button(reports::idArquivoTexto).press();
            return;
        }
        enterDate(d, 4195, 1, 12, 2026);
        enterDate(d, 4197, 10, 12, 2026);
        press(d, 4198);
        EXPECT_EQ(core::engine().current(), nullptr);
        press(d, 4199);
    };
    core::runMenuCall({}, {u"TELA_DATAS"_s, {u"Mov.Estq.Datas S III"_s}});
    const QStringList printed = lines(readFile(file));
    // The title is right-justified to column 73 and then padded to 80 characters.
    EXPECT_TRUE(printed.contains(
        u"Relatorio de Movimentacao de Estoque por Datas III(Somente Saidas)"_s.rightJustified(73).leftJustified(80)));
    EXPECT_TRUE(
        printed.contains(u"       101 Parafuso               CP-1       05/12/2026         2,000       5,00"_s));
    // The exit type is stored as "Venda balcão" but printed without the accent, padded to 57
    // characters.
    EXPECT_TRUE(printed.contains(u"000001/Venda balcao"_s.leftJustified(57)));
    // CP-2 is dated 20/12, outside the period, so it must not appear anywhere.
    EXPECT_FALSE(printed.join(u'\n').contains(u"CP-2"_s));
}
