// The movement reports by supplier group, by supplier and by exit type: every layout byte for byte
// on the shared movement fixture, the alert after filling against the headings-only report for
// each member, and the register that a one-item dialog keeps open.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same period as the group tests: the fixture's 30/11 and 11/12 rows fall outside it.
const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

} // namespace

// The one-group variants get supplier group 000001 as their dialog code.
TEST_F(MovementReports, EachSupplierGroupLayoutPrintsExactlyItsExpectedText)
{
    addGroupedFixture();
    expectLayouts(
        {
            {u"Mov.Estq.Entradas Grupos Fornecedores I", nullptr, "grfentradas_i.txt"},
            {u"Mov.Estq.Entradas Grupos Fornecedores II", nullptr, "grfentradas_ii.txt"},
            {u"Mov.Estq.Estorno Entradas Grupos Fornecedores II", nullptr, "grfentradas_iv.txt"},
            {u"Mov.Estq.Entradas Um Grupo Fornecedor I", "000001", "umgrfentradas_i.txt"},
            {u"Mov.Estq.Estorno Entradas Um Grupo Fornecedor I", "000001", "umgrfentradas_iii.txt"},
            {u"Mov.Estq.Resumido Entradas Grupos Fornecedores I", nullptr, "resgrfentradas_i.txt"},
            {u"Mov.Estq.Resumido Estorno Entradas Grupos Fornecedores I", nullptr, "resgrfentradas_ii.txt"},
            {u"Mov.Estq.Resumido Entradas Um Grupo Fornecedor I", "000001", "resumgrfentradas_i.txt"},
            {u"Mov.Estq.Entradas Estornos Grupos Fornecedores I", nullptr, "grfentradasestornos_i.txt"},
            {u"Mov.Estq.Entradas Estornos Grupos Fornecedores II", nullptr, "grfentradasestornos_ii.txt"},
            {u"Mov.Estq.Entradas Estorno Um Grupo Fornecedor II", "000001", "umgrfentradasestornos_ii.txt"},
            {u"Mov.Estq.Resumido Entradas Estornos Grupos Fornecedores I", nullptr, "resgrfentradasestornos.txt"},
            {u"Mov.Estq.Resumido Entradas Estornos Um Grupo Fornecedor I", "000001", "resumgrfentradasestornos.txt"},
        },
        kStart, kEnd);
    // No table is left current once every layout has run.
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(MovementReports, EachSupplierLayoutPrintsExactlyItsExpectedText)
{
    addGroupedFixture();
    expectLayouts(
        {
            {u"Mov.Estq.Entradas Fornecedores I", nullptr, "forentradas_i.txt"},
            {u"Mov.Estq.Entradas Fornecedores II", nullptr, "forentradas_ii.txt"},
            {u"Mov.Estq.Estornos Fornecedores I", nullptr, "forentradas_iii.txt"},
            {u"Mov.Estq.Entradas Um Fornecedor II", "000001", "umforentradas_ii.txt"},
            {u"Mov.Estq.Resumido Entradas Fornecedores I", nullptr, "resforentradas_i.txt"},
            {u"Mov.Estq.Resumido Estornos Um Fornecedor I", "000001", "resumforentradas_ii.txt"},
            {u"Mov.Estq.Entradas Estornos Fornecedores I", nullptr, "forentradasestornos_i.txt"},
            {u"Mov.Estq.Entradas Estornos Fornecedores II", nullptr, "forentradasestornos_ii.txt"},
            {u"Mov.Estq.Entradas Estornos Um Fornecedor I", "000001", "umforentradasestornos_i.txt"},
            {u"Mov.Estq.Resumido Entradas Estornos Fornecedores I", nullptr, "resforentradasestornos.txt"},
            {u"Mov.Estq.Resumido Entradas Estornos Um Fornecedor I", "000001", "resumforentradasestornos.txt"},
        },
        kStart, kEnd);
    // No table is left current once every layout has run.
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(MovementReports, EachExitTypeLayoutPrintsExactlyItsExpectedText)
{
    addGroupedFixture();
    // Set before any run and restored by TearDown, so only this test's exit-type layouts print
    // with "N".
    core::amb().AMB_RELMOVQ = u"N"_s;
    expectLayouts(
        {
            {u"Mov.Estq.Saidas TIS I", nullptr, "tissaidas_i.txt"},
            {u"Mov.Estq.Saidas TIS II", nullptr, "tissaidas_ii.txt"},
            {u"Mov.Estq.Estornos TIS I", nullptr, "tissaidas_iii.txt"},
            {u"Mov.Estq.Saidas Um TIS I", "000001", "umtissaidas_i.txt"},
            {u"Mov.Estq.Resumido Saidas TIS I", nullptr, "restissaidas_i.txt"},
            {u"Mov.Estq.Resumido Estornos Um TIS I", "000001", "resumtissaidas_ii.txt"},
            {u"Mov.Estq.Saidas Estornos TIS I", nullptr, "tissaidasestornos_i.txt"},
            {u"Mov.Estq.Saidas Estornos TIS II", nullptr, "tissaidasestornos_ii.txt"},
            {u"Mov.Estq.Saidas Estornos Um TIS II", "000001", "umtissaidasestornos_ii.txt"},
            {u"Mov.Estq.Resumido Saidas Estornos TIS I", nullptr, "restissaidasestornos.txt"},
            {u"Mov.Estq.Resumido Saidas Estornos Um TIS I", "000001", "resumtissaidasestornos.txt"},
        },
        kStart, kEnd);
    // No table is left current once every layout has run.
    EXPECT_EQ(core::engine().current(), nullptr);
}

// A period whose movements all fall out of the report after filling (no entry of the item, or only
// exits): the members that check say so, the others print their headings without totals.
TEST_F(MovementReports, NothingStoredAlertsInTheMembersThatCheckAndPrintsHeadingsInTheOthers)
{
    addGroupedFixture();
    // A key, its dialog code (null when it takes none) and the alert it is expected to show.
    struct Case {
        const char16_t *key;
        const char *code;
        const char16_t *alert; // null: a report of headings only
    };
    // 8 December holds one exit alone; 7 December one entry from an unregistered supplier.
    const QDate exitDay(2026, 12, 8), entryDay(2026, 12, 7);
    // Each case runs over a single day. On 7 December the only entry comes from supplier 000009,
    // so group and supplier 000001 get nothing. On 8 December no entry exists, and the one exit
    // uses exit type 000009, so TIS 000001 gets nothing.
    const struct {
        Case c;
        QDate day;
    } cases[] = {
        {{u"Mov.Estq.Entradas Um Grupo Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Resumido Entradas Um Grupo Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Entradas Estorno Um Grupo Fornecedor I", "000001",
          u"Nenhuma entrada ou estorno de entrada no estoque nesse período."},
         entryDay},
        {{u"Mov.Estq.Resumido Entradas Estornos Um Grupo Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Entradas Estornos Grupos Fornecedores I", nullptr,
          u"Nenhuma entrada ou estorno de entrada no estoque nesse período."},
         exitDay},
        {{u"Mov.Estq.Resumido Entradas Estornos Grupos Fornecedores I", nullptr, nullptr}, exitDay},
        {{u"Mov.Estq.Entradas Um Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Resumido Entradas Um Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Entradas Estornos Um Fornecedor I", "000001",
          u"Nenhuma entrada ou estorno de entrada no estoque nesse período com esse fornecedor."},
         entryDay},
        {{u"Mov.Estq.Resumido Entradas Estornos Um Fornecedor I", "000001", nullptr}, entryDay},
        {{u"Mov.Estq.Entradas Estornos Fornecedores I", nullptr,
          u"Nenhuma entrada ou estorno de entrada no estoque nesse período."},
         exitDay},
        {{u"Mov.Estq.Resumido Entradas Estornos Fornecedores I", nullptr,
          u"Nenhuma entrada ou estorno de entrada no estoque nesse período."},
         exitDay},
        {{u"Mov.Estq.Saidas Um TIS I", "000001", u"Nenhuma saída no estoque nesse período com esse tipo de saídas."},
         exitDay},
        {{u"Mov.Estq.Resumido Saidas Um TIS I", "000001", u"Nenhuma saída no estoque nesse período."}, exitDay},
        {{u"Mov.Estq.Saidas Estornos Um TIS I", "000001",
          u"Nenhuma saída ou estorno de saída no estoque nesse período com esse tipo de saída."},
         exitDay},
        {{u"Mov.Estq.Resumido Saidas Estornos Um TIS I", "000001",
          u"Nenhuma saída ou estorno de saída no estoque nesse período com esse tipo de saídas."},
         exitDay},
        {{u"Mov.Estq.Saidas Estornos TIS I", nullptr, u"Nenhuma saída ou estorno de saída no estoque nesse período."},
         entryDay},
        {{u"Mov.Estq.Resumido Saidas Estornos TIS I", nullptr,
          u"Nenhuma saída ou estorno de saída no estoque nesse período."},
         entryDay},
    };
    for (const auto &[c, day] : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString());
        // Boxes are cleared per case so the count below covers only this run.
        seam.boxes.clear();
        const QVariantList more = c.code ? QVariantList{QString::fromLatin1(c.code)} : QVariantList{};
        const QStringList printed = lines(run(key, day, day, more));
        // An alerting member writes no file: lines of empty bytes is a list of one empty string.
        if (c.alert) {
            ASSERT_EQ(seam.boxes.size(), 1);
            EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.alert));
            EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
            EXPECT_EQ(printed, QStringList{QString()});
        } else {
            // A headings-only report still names its one-day period, such as "Periodo:08/12/2026 a
            // 08/12/2026".
            EXPECT_TRUE(printed.contains(u"Periodo:"_s + day.toString(u"dd/MM/yyyy"_s) + u" a "_s +
                                         day.toString(u"dd/MM/yyyy"_s)));
            // No ".:" means no total line was printed.
            EXPECT_TRUE(printed.filter(u".:"_s).isEmpty());
        }
        // Whether the case alerts or prints, no table may stay current afterwards.
        EXPECT_EQ(core::engine().current(), nullptr);
    }
}

TEST_F(MovementReports, TheOneItemDialogsKeepTheirRegisterAcrossAnEmptyReportAndTheNextOne)
{
    addGroupedFixture();
    struct Case {
        const char *alias;
        const char16_t *key;
    };
    // Each register is opened by hand as its one-item dialog would hold it: supplier groups,
    // suppliers and exit types.
    for (const Case c :
         {Case{"GRF", u"Mov.Estq.Entradas Um Grupo Fornecedor II"}, Case{"FOR", u"Mov.Estq.Entradas Um Fornecedor I"},
          Case{"TIS", u"Mov.Estq.Saidas Um TIS II"}}) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString());
        core::OPEN_FILES({QString::fromLatin1(c.alias)});
        seam.boxes.clear();
        // October has no movements: nothing is written and one alert is shown.
        EXPECT_TRUE(run(key, QDate(2026, 10, 1), QDate(2026, 10, 31), {u"000001"_s}).isEmpty());
        EXPECT_EQ(seam.boxes.size(), 1);
        // The held register survives the empty report, while the movement table it opened is
        // closed again.
        EXPECT_TRUE(core::engine().isOpen(c.alias));
        EXPECT_FALSE(core::engine().isOpen("MMC"));
        // The same dialog then asks for December, where code 000001 has movements.
        EXPECT_FALSE(run(key, kStart, kEnd, {u"000001"_s}).isEmpty());
        EXPECT_TRUE(core::engine().isOpen(c.alias));
        EXPECT_FALSE(core::engine().isOpen("TRE"));
        // Every table is closed before the next case, so each register is checked alone.
        core::engine().closeAll();
    }
}
