// The action-log reports reached as a user reaches them: the parameter dialog from the menu entry,
// the destination dialog answered "Arquivo Texto", the report written to the chosen file.
#include "../parameters/parameter_fixture.h"

#include "core/menu/menu_entries.h"
#include "reports/actionlog/action_log_reports.h"
#include "reports/menu/main_menu_entries.h"

using namespace parameters_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives both reports through their menu entries, with the destination dialog answered by the
// text-file button.
class LogFromDialog : public ParameterDialogs {
  public:
    void SetUp() override
    {
        ParameterDialogs::SetUp();
        reports::installReportMenu();
        // This answers the destination dialog with "Arquivo Texto", so the report goes to the file
        // queued in seam.fileNames.
        tiButton = reports::idArquivoTexto;
        core::OPEN_FILES({u"LOG"_s});
        dbf::WorkArea &log = core::areaOf("LOG");
        // Two entries for user 0012: one on 10/12, inside both periods, and one on 20/12, outside
        // them.
        for (const auto &[user, day, desc] : {std::tuple{"0012", "20261210", "Incluir Produto 000015"},
                                              std::tuple{"0012", "20261220", "Fora do periodo"}}) {
            ASSERT_TRUE(log.append());
            log.setString("LOG_CodUSU", user);
            log.setDate("LOG_DATA", day);
            log.setString("LOG_Hora", "10:20:30");
            log.setString("LOG_Desc", desc);
            log.commit();
        }
        // LOG is unlocked and closed, so each report starts with LOG closed, as it would from the
        // menu.
        log.unlock();
        core::engine().close("LOG");
    }
    void TearDown() override
    {
        // The procedures are unregistered so that later tests do not reach handlers set up for
        // this fixture.
        for (const QString &name : {u"RLOGDATAS"_s, u"RLOGDATASUMUSU"_s})
            reports::registerReportProcedure(name, nullptr);
        ParameterDialogs::TearDown();
    }
};

// This is the data line the 10/12 entry prints: date, time, then the description from index 20.
const QByteArray kEntryLine = "10/12/2026 10:20:30 Incluir Produto 000015";

} // namespace

TEST_F(LogFromDialog, OneUsersLogFromItsDialogKeepsTheUserTableOpenForTheNextRequest)
{
    const QString file = folder.path(u"log.txt"_s);
    seam.fileNames.push_back(file);
    dialogHook = [&](kit::Dialog &d) {
        enter(d, 4965, u"12"_s);
        focus(d, 4970);
        enterDate(d, 4970, 1, 12, 2026);
        enterDate(d, 4972, 14, 12, 2026);
        // These checks run after one press and before the final press, so they see the tables as
        // the dialog leaves them between requests.
        press(d, 4973);
        EXPECT_TRUE(core::engine().isOpen("USU"));
        EXPECT_FALSE(core::engine().isOpen("LOG"));
        EXPECT_FALSE(core::engine().isOpen("TRE"));
        press(d, 4974);
    };
    core::runMenuCall({}, {u"TELA_DATASUSU"_s, {u"Log Usuários Um USU Data"_s}});
    const QByteArray report = reports_test::readFile(file);
    EXPECT_TRUE(report.contains("Usuario:0012/Maria da Silva"));
    EXPECT_TRUE(report.contains(kEntryLine));
    // The 20/12 entry lies outside 1-14/12 and must not appear.
    EXPECT_FALSE(report.contains("Fora do periodo"));
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(LogFromDialog, EveryUsersLogFromThePeriodDialog)
{
    const QString file = folder.path(u"log.txt"_s);
    seam.fileNames.push_back(file);
    dialogHook = [&](kit::Dialog &d) {
        enterDate(d, 4195, 10, 12, 2026);
        // A one-day period of 10/12 takes only the first entry.
        enterDate(d, 4197, 10, 12, 2026);
        press(d, 4198);
        press(d, 4199);
    };
    core::runMenuCall({}, {u"TELA_DATAS"_s, {u"Log Usuários Data"_s}});
    const QByteArray report = reports_test::readFile(file);
    EXPECT_TRUE(report.contains("Periodo:10/12/2026 a 10/12/2026"));
    EXPECT_TRUE(report.contains(kEntryLine));
    EXPECT_EQ(core::engine().current(), nullptr);
}
