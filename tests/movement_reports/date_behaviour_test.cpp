// What the movement reports by date range do beyond their layouts: the period bounds, the empty
// period, operations asked for but absent, reversals and their net line, the quantity switch and
// the page break.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"

#include <QDir>

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The period most tests use, 1 to 10 December 2026. The first test shows that both ends are
// inclusive.
const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

// Matches a whole printed line exactly, so padding and column widths must agree to the character.
bool hasLine(const QStringList &printed, const QString &line) { return printed.contains(line); }

// The lines of a report that begin with `prefix`.
QStringList linesStarting(const QStringList &printed, const QString &prefix)
{
    QStringList out;
    for (const QString &line : printed)
        if (line.startsWith(prefix))
            out.append(line);
    return out;
}

// Counts the files whose names begin with "saida" in the fixture's data folder. An empty period
// must leave none behind.
qsizetype filesIn(const testdata::DataFolder &dir)
{
    return QDir(dir.path()).entryList({u"saida*"_s}, QDir::Files).size();
}

} // namespace

// Five entries fall on 30/11, both bounds, 05/12 and 11/12. Each layout must print exactly the
// three inside the period, in date order, so the first row is the start day and the third the end
// day.
TEST_F(MovementReports, ThePeriodIncludesItsFirstAndLastDayAndNothingAround)
{
    addProduct("101", "Parafuso");
    addMovements({
        {"101", "E", "30/11/2026", 1, 1},
        {"101", "E", "01/12/2026", 2, 2},
        {"101", "E", "05/12/2026", 3, 3},
        {"101", "E", "10/12/2026", 4, 4},
        {"101", "E", "11/12/2026", 5, 5},
    });
    for (const char16_t *key : {u"Mov.Estq.Datas I", u"Mov.Estq.Datas E II", u"Mov.Estq.Datas E III"}) {
        const QStringList printed = lines(run(QString::fromUtf16(key), kStart, kEnd));
        // A movement row begins with the product code right-aligned in ten columns and a space.
        // This prefix selects movement rows and no header or total line.
        const QStringList rows = linesStarting(printed, u"       101 "_s);
        ASSERT_EQ(rows.size(), 3) << QString::fromUtf16(key).toStdString();
        EXPECT_TRUE(rows[0].contains(u"01/12/2026"_s));
        EXPECT_TRUE(rows[2].contains(u"10/12/2026"_s));
        // Exactly one period line is printed, with both bounds as dd/MM/yyyy.
        EXPECT_EQ(linesStarting(printed, u"Periodo:"_s), QStringList{u"Periodo:01/12/2026 a 10/12/2026"_s});
    }
    // A period of one day.
    const QStringList oneDay = lines(run(u"Mov.Estq.Datas I"_s, QDate(2026, 12, 5), QDate(2026, 12, 5)));
    // A start equal to the end still yields the 05/12 movement, so a one-day period is not treated
    // as empty.
    EXPECT_EQ(linesStarting(oneDay, u"       101 "_s).size(), 1);
}

// Both movements, 20/12 and 30/11, lie just outside the period. Every layout must show one
// "Informação" box with its own message and return no bytes.
TEST_F(MovementReports, AnEmptyPeriodOnlyAlertsAndProducesNothing)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "S", "20/12/2026", 1, 1}, {"101", "E", "30/11/2026", 1, 1}});
    struct Case {
        const char16_t *key;
        const char16_t *message;
    };
    const Case cases[] = {
        {u"Mov.Estq.Datas I", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Datas II", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Datas R I", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Datas SR II", u"Nenhuma Movimentação nesse período"},
        {u"Mov.Estq.Datas E III", u"Nenhuma Entrada nesse período"},
        {u"Mov.Estq.Datas S III", u"Nenhuma saída do estoque nesse período."},
    };
    for (const Case &c : cases) {
        // Cleared per case so that a count of one belongs to this key alone.
        seam.boxes.clear();
        const QByteArray bytes = run(QString::fromUtf16(c.key), kStart, kEnd);
        EXPECT_TRUE(bytes.isEmpty());
        ASSERT_EQ(seam.boxes.size(), 1) << QString::fromUtf16(c.key).toStdString();
        EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
        // A report that gives up must not leave any table current in the engine.
        EXPECT_EQ(core::engine().current(), nullptr);
        seam.fileNames.clear();
    }
    // After all six cases, no output file starting with "saida" exists in the folder.
    EXPECT_EQ(filesIn(dir), 0);
}

// Only an exit moved in the period. E III counts entries alone, so it alerts even though the
// period is not empty.
TEST_F(MovementReports, LayoutThreeIsEmptyWhenOnlyTheOtherOperationMoved)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "S", "02/12/2026", 1, 1}});
    EXPECT_TRUE(run(u"Mov.Estq.Datas E III"_s, kStart, kEnd).isEmpty());
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Nenhuma Entrada nesse período"_s);
}

// R II asks for exit reversals, but only an entry moved. No row prints, yet the period line and
// the totals appear with zeros.
TEST_F(MovementReports, OperationsAskedForButAbsentPrintHeadingsAndZeroTotals)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "E", "02/12/2026", 10, 99.5}});
    const QStringList single = lines(run(u"Mov.Estq.Datas R II"_s, kStart, kEnd));
    EXPECT_TRUE(linesStarting(single, u"       101 "_s).isEmpty());
    EXPECT_TRUE(hasLine(single, u"Periodo:01/12/2026 a 10/12/2026"_s));
    EXPECT_TRUE(hasLine(single, u"Valor Total de Estornos de Saidas................................:          0,00"_s));
    EXPECT_TRUE(linesStarting(single, u"Quantidade Total de Estornos de Saidas"_s).size() == 1);

    const QStringList pair = lines(run(u"Mov.Estq.Datas SR I"_s, kStart, kEnd));
    EXPECT_TRUE(linesStarting(pair, u"       101 "_s).isEmpty());
    EXPECT_TRUE(hasLine(pair, u"Valor Total de Saidas-Valor Total de Estorno de Saidas...........:          0,00"_s));
}

// Worked numbers: the exit of 200 minus the reversal of 50 gives 150,00, and quantities 4 minus 1
// give 3,000. In 15 to 31 December only the reversal of 80 falls, so the net is 0 minus 80, which
// is -80,00.
TEST_F(MovementReports, AReversalIsSubtractedInTheNetLineWhichMayBeNegative)
{
    addProduct("102", "Tomada");
    addMovements({
        {"102", "S", "02/12/2026", 4, 200},
        {"102", "R", "03/12/2026", 1, 50},
        {"102", "E", "03/12/2026", 9, 70}, // not of the pair: neither printed nor counted
        {"102", "R", "20/12/2026", 2, 80}, // only reversals in the second period
    });
    const QStringList net = lines(run(u"Mov.Estq.Datas SR II"_s, kStart, kEnd));
    EXPECT_EQ(linesStarting(net, u"       102 "_s).size(), 2);
    EXPECT_TRUE(hasLine(net, u"V.Total de Saidas....:        200,00 V.Total de Est.de Saidas....:         50,00"_s));
    EXPECT_TRUE(hasLine(net, u"Valor Total de Saidas-Valor Total de Estorno de Saidas...........:        150,00"_s));
    EXPECT_TRUE(hasLine(net, u"Quantidade Total de Saidas-Quantidade Total de Estorno de Saidas.:         3,000"_s));

    const QStringList negative = lines(run(u"Mov.Estq.Datas SR I"_s, QDate(2026, 12, 15), QDate(2026, 12, 31)));
    EXPECT_TRUE(
        hasLine(negative, u"Valor Total de Saidas-Valor Total de Estorno de Saidas...........:        -80,00"_s));

    const QStringList entries = lines(run(u"Mov.Estq.Datas ET I"_s, kStart, kEnd));
    EXPECT_TRUE(
        hasLine(entries, u"Valor Total de Entradas - Valor Total de Estorno de Entradas.....:         70,00"_s));
    EXPECT_TRUE(
        hasLine(entries, u"Quant.Total de Entradas - Quant.Total de Estorno de Entradas.....:         9,000"_s));
}

// Lowercase "s", "N" and an empty switch all suppress every line starting with Q. The value lines,
// starting with V, still print.
TEST_F(MovementReports, QuantityTotalsOnlyWhenTheSwitchIsExactlyUpperCaseS)
{
    addProduct("101", "Parafuso");
    addMovements({{"101", "E", "02/12/2026", 10, 99.5}, {"101", "S", "03/12/2026", 1, 12}});
    for (const char16_t *key :
         {u"Mov.Estq.Datas I", u"Mov.Estq.Datas E I", u"Mov.Estq.Datas SR II", u"Mov.Estq.Datas S III"}) {
        for (const QString &value : {u"s"_s, u"N"_s, u""_s}) {
            // This changes the shared settings that each run reads.
            core::amb().AMB_RELMOVQ = value;
            const QStringList printed = lines(run(QString::fromUtf16(key), kStart, kEnd));
            EXPECT_TRUE(linesStarting(printed, u"Q"_s).isEmpty()) << QString::fromUtf16(key).toStdString();
            EXPECT_FALSE(linesStarting(printed, u"V"_s).isEmpty()) << QString::fromUtf16(key).toStdString();
        }
    }
}

TEST_F(MovementReports, AFullPageKeepsItsTotalsAndOneMoreMovementBreaksThePage)
{
    addProduct("101", "Parafuso");
    // The first page holds 48 movements below its page top.
    std::vector<Movement> movements(48, Movement{"101", "E", "02/12/2026", 1, 1});
    addMovements(movements);
    const QStringList full = lines(run(u"Mov.Estq.Datas I"_s, kStart, kEnd));
    EXPECT_EQ(full.filter(u"Pagina:"_s).size(), 1);
    EXPECT_EQ(linesStarting(full, u"       101 "_s).size(), 48);
    // The rule and the totals follow below the limit on the same page.
    ASSERT_GE(full.size(), 64);
    EXPECT_TRUE(full[58].startsWith(u"       101 "_s));
    EXPECT_TRUE(full[59].startsWith(u"-----"_s));
    EXPECT_TRUE(full[60].startsWith(u"V.Total de Saidas....:"_s));
    EXPECT_TRUE(full[63].startsWith(u"Q.Total de Entradas..:        48,000"_s));

    // A 49th movement dated 03/12 sorts after the 02/12 ones. It alone moves to a second page.
    addMovements({{"101", "E", "03/12/2026", 1, 1}});
    const QStringList broken = lines(run(u"Mov.Estq.Datas I"_s, kStart, kEnd));
    EXPECT_EQ(broken.filter(u"Pagina:"_s).size(), 2);
    // The second page repeats the column header and the period line, each followed by a rule.
    const qsizetype second =
        broken.indexOf(u"14/12/2026                                                            Pagina:002"_s);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(broken[second + 3].startsWith(u"Codigo     Descricao"_s));
    EXPECT_TRUE(broken[second + 4].startsWith(u"-----"_s));
    EXPECT_EQ(broken[second + 5], u"Periodo:01/12/2026 a 10/12/2026"_s);
    EXPECT_TRUE(broken[second + 6].startsWith(u"-----"_s));
    EXPECT_TRUE(broken[second + 7].contains(u"03/12/2026"_s));
    // The totals span both pages: 49,000 entered and no entry reversals.
    EXPECT_TRUE(broken.contains(u"Q.Total de Entradas..:        49,000 Q.Total de Est.de Entradas..:         0,000"_s));
}
