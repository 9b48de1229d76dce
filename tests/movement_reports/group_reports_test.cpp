// The movement reports by product group, detailed and summarised: every layout byte for byte on
// the shared movement fixture, a group change exactly at a page break, the group table that the
// one-group dialog keeps open, and the wait box of a report that reads long before its first page.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"
#include "platform/kit/progress_box.h"

#include "tests/support/instant_wait_box.h"

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Chosen so the fixture's movements of 30/11 and 11/12 fall just outside the period.
const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

} // namespace

// The one-group variants pass the group code as their extra parameter. Each layout is compared on
// its own, so one mismatch still lets the others run.
TEST_F(MovementReports, EachProductGroupLayoutPrintsExactlyItsExpectedText)
{
    addGroupedFixture();
    expectLayouts(
        {
            {u"Mov.Estq.Geral Grupos I", nullptr, "grp_i.txt"},
            {u"Mov.Estq.Geral Grupos II", nullptr, "grp_ii.txt"},
            {u"Mov.Estq.Entradas Grupos I", nullptr, "grpentradas_i.txt"},
            {u"Mov.Estq.Saídas Grupos II", nullptr, "grpsaidas_ii.txt"},
            {u"Mov.Estq.Est.Entradas Grupos II", nullptr, "grpestornos_ii.txt"},
            {u"Mov.Estq.Est.Saídas Grupos I", nullptr, "grpestornos_iii.txt"},
            {u"Mov.Estq.Entradas Est.Entradas Grupos I", nullptr, "grpetsr_i.txt"},
            {u"Mov.Estq.Saídas Est.Saídas Grupos II", nullptr, "grpetsr_iv.txt"},
            {u"Mov.Estq.Geral Um Grupo II", "000001", "umgrp_ii.txt"},
            {u"Mov.Estq.Saídas Um Grupo I", "000001", "umgrpsaidas_i.txt"},
            {u"Mov.Estq.Est.Saídas Um Grupo II", "000002", "umgrpestornos_iv.txt"},
            {u"Mov.Estq.Entradas Est.Entradas Um Grupo II", "000001", "umgrpetsr_ii.txt"},
            {u"Mov.Estq.Resumido Grupos I", nullptr, "resgrp.txt"},
            {u"Mov.Estq.Resumido Entradas Grupos I", nullptr, "resgrpentradas.txt"},
            {u"Mov.Estq.Resumido Saídas Grupos I", nullptr, "resgrpsaidas.txt"},
            {u"Mov.Estq.Resumido Est.Entradas Grupos I", nullptr, "resgrpestornos_i.txt"},
            {u"Mov.Estq.Resumido Saídas Est.Saídas Grupos I", nullptr, "resgrpetsr_ii.txt"},
            {u"Mov.Estq.Resumido Um Grupo I", "000001", "resumgrp.txt"},
            {u"Mov.Estq.Resumido Entradas Um Grupo I", "000001", "resumgrpentradas.txt"},
            {u"Mov.Estq.Resumido Saídas Um Grupo I", "000001", "resumgrpsaidas.txt"},
            {u"Mov.Estq.Resumido Est.Saídas Um Grupo I", "000002", "resumgrpestornos_ii.txt"},
            {u"Mov.Estq.Resumido Entradas Est.Entradas Um Grupo I", "000001", "resumgrpetsr_i.txt"},
        },
        kStart, kEnd);
    // After the runs, the engine is left with no current table.
    EXPECT_EQ(core::engine().current(), nullptr);
}

TEST_F(MovementReports, AProductGroupChangeExactlyAtAPageBreakClosesTheGroupUnderTheColumnHeader)
{
    addRegister("GRP", "000001", "Ferragens");
    addRegister("GRP", "000002", "Elétrica");
    addProduct("101", "Parafuso", "000001");
    addProduct("102", "Tomada", "000002");
    // Elétrica sorts first: its rows fill the first page exactly, Ferragens opens the second.
    addMovements({{"102", "E", "01/12/2026", 1, 1}});
    // The probe run with a single movement finds where the first product row lands. The line
    // before it is row 0 because the file opens with an empty line.
    const QStringList probe = lines(run(u"Mov.Estq.Geral Grupos I"_s, kStart, kEnd));
    const int firstRow = int(probe.indexOf(probe.filter(u"       102 Tomada"_s).constFirst())) - 1;
    // Tomada gets 57 - firstRow rows in all, enough to fill page one exactly. For example, with
    // firstRow 10, 46 more rows join the first for 47.
    addMovements(std::vector<Movement>(size_t(57 - firstRow - 1), {"102", "E", "02/12/2026", 1, 1}));
    addMovements({{"101", "S", "03/12/2026", 1, 2}});
    const QStringList printed = lines(run(u"Mov.Estq.Geral Grupos I"_s, kStart, kEnd));
    // value(0) yields an empty string when no page two exists, and the assert stops the test
    // before printed[page2 + n] is read.
    const qsizetype page2 = printed.indexOf(printed.filter(u"Pagina:002"_s).value(0));
    ASSERT_GT(page2, 0);
    EXPECT_EQ(printed.mid(0, page2).filter(u"       102 Tomada"_s).size(), 57 - firstRow);
    // The group change lands on the new page: the column header comes first, then the closing
    // totals of Elétrica, then the Ferragens heading and its first row.
    EXPECT_TRUE(printed[page2 + 3].startsWith(u"Codigo"_s));
    EXPECT_TRUE(printed[page2 + 4].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[page2 + 5].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[page2 + 6].startsWith(u"V.Saidas do Grupo....:          0,00"_s));
    EXPECT_TRUE(printed[page2 + 10].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[page2 + 11].startsWith(u"Grupo:000001/Ferragens"_s));
    EXPECT_TRUE(printed[page2 + 12].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[page2 + 13].startsWith(u"       101 Parafuso"_s));
    // The period line is printed once only and is not repeated on page two of this report.
    EXPECT_EQ(printed.filter(u"Periodo:"_s).size(), 1);
}

TEST_F(MovementReports, TheOneGroupDialogKeepsItsGroupTableAcrossAnEmptyReportAndTheNextOne)
{
    addGroupedFixture();
    // The group table is already open before the report runs, as it is while the one-group dialog
    // is shown.
    core::OPEN_FILES({u"GRP"_s}); // as the group dialog holds it
    for (const char16_t *key : {u"Mov.Estq.Est.Entradas Um Grupo I", u"Mov.Estq.Resumido Est.Entradas Um Grupo I"}) {
        seam.boxes.clear();
        // The fixture has no October movements, so the report writes nothing and shows one alert.
        EXPECT_TRUE(run(QString::fromUtf16(key), QDate(2026, 10, 1), QDate(2026, 10, 31), {u"000001"_s}).isEmpty());
        ASSERT_EQ(seam.boxes.size(), 1);
        EXPECT_EQ(seam.boxes[0].text, u"Nenhum  Estorno de Entradas no Estoque nesse período"_s);
        // The report left the group table open because the caller held it, and closed the tables
        // it opened itself.
        EXPECT_TRUE(core::engine().isOpen("GRP"));
        EXPECT_FALSE(core::engine().isOpen("TRE"));
        const QStringList printed = lines(run(QString::fromUtf16(key), kStart, kEnd, {u"000001"_s}));
        // The heading is padded to 63 characters: "Grupo:000001/Ferragens" is 22 characters plus
        // 41 spaces.
        EXPECT_TRUE(printed.contains(u"Grupo:000001/Ferragens"_s + QString(41, u' ')));
        EXPECT_TRUE(core::engine().isOpen("GRP"));
        EXPECT_FALSE(core::engine().isOpen("MMC"));
        EXPECT_FALSE(core::engine().isOpen("PRO"));
    }
}

TEST_F(MovementReports, AGroupWhoseMovementsAreAllFilteredOutPrintsItsHeadingsAlone)
{
    addGroupedFixture();
    // No product of group 000005 moved in the period, though others did.
    for (const char16_t *key : {u"Mov.Estq.Geral Um Grupo I", u"Mov.Estq.Resumido Entradas Um Grupo I"}) {
        const QStringList printed = lines(run(QString::fromUtf16(key), kStart, kEnd, {u"000005"_s}));
        EXPECT_TRUE(printed.contains(u"Periodo:01/12/2026 a 10/12/2026"_s)) << QString::fromUtf16(key).toStdString();
        // Group 000005 has no register row, so its heading prints a blank code and description: 13
        // characters plus 50 spaces, again 63.
        EXPECT_TRUE(printed.contains(u"Grupo:      /"_s + QString(50, u' ')));
        EXPECT_TRUE(printed.filter(u".:"_s).isEmpty()) << printed.join(u'\n').toStdString(); // no total line
        // The report printed headings instead of raising the empty-period alert.
        for (const ShownBox &box : seam.boxes)
            EXPECT_FALSE(box.text.startsWith(u"Nenhum"_s)) << box.text.toStdString();
    }
}

// The movements are read into the scratch table before the first page: the wait box counts them,
// then the pages. (Its half second is taken away, so a small report stands for a long one.)
TEST_F(MovementReports, AGroupReportCountsTheRowsItReadsBeforeItsFirstPageInItsWaitBox)
{
    addGroupedFixture();
    const testdata::InstantWaitBox instant;
    QStringList counts;
    QString text;
    // The observer keeps every count line shown and the last text, so the order of reading and
    // paging can be checked afterwards.
    kit::ProgressBox::setObserver([&](kit::ProgressBox &box) {
        counts << box.countLine();
        text = box.text();
    });
    run(u"Mov.Estq.Geral Grupos I"_s, kStart, kEnd);
    EXPECT_EQ(text, u"Gerando Arquivo..."_s);
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.first(), u"Registros lidos: 1"_s);
    const qsizetype firstPage = counts.indexOf(u"Página 1"_s);
    ASSERT_GT(firstPage, 1) << counts.join(u", "_s).toStdString();
    // If the rows are counted one by one from 1, the count just before "Página 1" equals its index
    // plus one. For example, with firstPage 4, counts[3] must read "Registros lidos: 4".
    EXPECT_EQ(counts[firstPage - 1], u"Registros lidos: %1"_s.arg(firstPage));
}
