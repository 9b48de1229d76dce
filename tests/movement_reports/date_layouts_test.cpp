// Every layout of the movement reports by date range, byte for byte, on one small movement set.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"

#include <QDir>
#include <QFile>

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Movements of all four operations and one of an unknown code, on the first and the last day of
// the period and on days just outside it; a product that was never registered; four-decimal values.
void addFixture()
{
    MovementReports::addProduct("101", "Parafuso sextavado 1/4 zincado com porca e arruela");
    MovementReports::addProduct("102", "Tomada dupla 10A");
    MovementReports::addProduct("103", "Fita isolante");
    MovementReports::addSupplier("000001", "Distribuidora Paulista de Ferragens Ltda");
    MovementReports::addExitType("000001", "Venda balcão");
    MovementReports::addMovements({
        {"101", "E", "30/11/2026", 500, 61.7, "NF-900", "000001"}, // the day before: left out
        {"101", "E", "01/12/2026", 1000, 123.4567, "NF-1001", "000001"},
        {"102", "S", "01/12/2026", 2, 25.8, "CP-77", "", "000001"},
        {"103", "E", "03/12/2026", 10, 12.345, "NF-1002", "000009"},
        {"999", "S", "05/12/2026", 1.5, 3.3333, "CP-78", "", "000002"},
        {"102", "R", "07/12/2026", 1, 12.9, "CP-77"},
        {"101", "T", "09/12/2026", 100, 12.3457, "NF-1001"},
        {"103", "X", "09/12/2026", 1, 1},
        {"102", "S", "10/12/2026", 3, 38.7, "CP-80", "", "000001"},
        {"101", "S", "11/12/2026", 1, 1, "CP-81", "", "000001"}, // the day after: left out
    });
}

struct Case {
    const char16_t *key;
    const char *expected;
};

const Case kCases[] = {
    {u"Mov.Estq.Datas I", "datas_i.txt"},       {u"Mov.Estq.Datas II", "datas_ii.txt"},
    {u"Mov.Estq.Datas E I", "datas3_e.txt"},    {u"Mov.Estq.Datas T I", "datas3_t.txt"},
    {u"Mov.Estq.Datas S II", "datas4_s.txt"},   {u"Mov.Estq.Datas T II", "datas4_t.txt"},
    {u"Mov.Estq.Datas SR I", "datas5_sr.txt"},  {u"Mov.Estq.Datas ET II", "datas6_et.txt"},
    {u"Mov.Estq.Datas E III", "datasent3.txt"}, {u"Mov.Estq.Datas S III", "datassai3.txt"},
};

QString expectedPath(const char *name)
{
    return QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/data/") + QLatin1String(name);
}

const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

} // namespace

TEST_F(MovementReports, EachDateRangeLayoutPrintsExactlyItsExpectedText)
{
    addFixture();
    // MOVEMENT_REPORT_ACTUAL_DIR: where to leave what the reports printed, to review a changed layout.
    const QString actualDir = qEnvironmentVariable("MOVEMENT_REPORT_ACTUAL_DIR");
    for (const Case &c : kCases) {
        const QString key = QString::fromUtf16(c.key);
        const QByteArray actual = run(key, kStart, kEnd);
        if (!actualDir.isEmpty()) {
            QFile out(QDir(actualDir).filePath(QLatin1String(c.expected)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        EXPECT_EQ(actual.toStdString(), readFile(expectedPath(c.expected)).toStdString()) << key.toStdString();
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}

TEST_F(MovementReports, EveryDataLineIsEightyCharactersWide)
{
    addFixture();
    for (const Case &c : kCases) {
        const QStringList printed = lines(run(QString::fromUtf16(c.key), kStart, kEnd));
        for (qsizetype i = 1; i + 1 < printed.size(); ++i) {
            const QString &line = printed[i];
            // the firm's own header lines, the period line, the second line of layout III and the
            // second header line are shorter by design
            if (line.startsWith(u"Comercio"_s) || line.startsWith(u"Rua das"_s) || line.startsWith(u"Periodo:"_s) ||
                line.startsWith(u"0000"_s) || line == u"Fornecedor"_s || line == u"Tipo de Saida"_s)
                continue;
            EXPECT_EQ(line.size(), 80) << QString::fromUtf16(c.key).toStdString() << " line " << i << ": "
                                       << line.toStdString();
        }
    }
}
