/*
 * Builds the shared movement fixture and runs the reports for the tests. SetUp installs the test
 * firm's settings, pins the report date and registers the movement reports, and TearDown undoes
 * those steps. The add helpers write rows through the testdata builders. run queues one fresh
 * output name on the recording seam, calls the report dispatcher and reads the file back.
 * expectLayouts and lines turn that output into byte comparisons and line lists.
 */
#include "movement_fixture.h"

#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "movement_reports/movement_reports.h"
#include "reports/keys/dispatcher.h"
#include "reports/skeleton/report_skeleton.h"

#include <QDir>
#include <QFile>

namespace movement_test {

// Every box is recorded in the order shown and answered true, so any Yes/No question in a report
// goes ahead; tests clear the list before the run they check.
std::optional<bool> RecordingSeam::answerBox(kit::BoxKind kind, const QString &text, const QString &title)
{
    boxes.append({kind, text, title});
    return true;
}

// Names are taken front first, one per dialog. An empty queue answers with an empty name rather
// than failing.
std::optional<QString> RecordingSeam::answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                                       const QString &)
{
    if (fileNames.empty())
        return QString();
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

// AMB_RELMOVQ starts as "S"; the exit-type and product layout tests switch it to "N" for their
// runs. AMB_CABEC802 is an 80-space second header line.
core::Settings testSettings()
{
    core::Settings s;
    s.AMB_TG = QStringLiteral("T");
    s.AMB_PORTA = QStringLiteral("LPT1");
    s.AMB_NOMEE = QStringLiteral("Comércio São João Ltda");
    s.AMB_FONEE = QStringLiteral("(11) 5555-0101");
    s.AMB_CABEC801 = QStringLiteral("Rua das Flores, 12 - Centro");
    s.AMB_CABEC802 = QString(80, u' ');
    s.AMB_RELMOVQ = QStringLiteral("S");
    return s;
}

// A missing or unopenable file yields an empty array, so a report that wrote nothing compares as
// empty instead of failing the read.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The date is pinned to 14/12/2026 so the date printed on every page matches the expected files
// byte for byte on any day the tests run.
void MovementReports::SetUp()
{
    core::amb() = testSettings();
    reports::skeleton::pinReportDate(QDate(2026, 12, 14));
    movement_reports::registerMovementReports();
}

// Every table is closed first, so the next test starts with nothing open; the isOpen checks in the
// tests rely on this. The date and settings are then restored.
void MovementReports::TearDown()
{
    core::engine().closeAll();
    reports::skeleton::pinReportDate(std::nullopt);
    core::resetSettings();
}

// The group defaults to "", giving a product without a group.
void MovementReports::addProduct(const char *code, const char *description, const char *group)
{
    testdata::product(code).text("PRO_Desc", description).text("PRO_CodGRU", group).add();
}

void MovementReports::addSupplier(const char *code, const char *name, const char *group)
{
    testdata::supplier(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(group)).add();
}

// Exit types are rows of the TIS register.
void MovementReports::addExitType(const char *code, const char *description) { addRegister("TIS", code, description); }

void MovementReports::addRegister(const char *alias, const char *code, const char *description)
{
    testdata::codeRegister(alias, QString::fromUtf8(code), QString::fromUtf8(description)).add();
}

// The rows fall on both sides of the period: 30/11 and 11/12 lie just outside 01/12 to 10/12.
// Product 105 names group 000009, which has no register row, and 999 is no product at all.
void MovementReports::addGroupedFixture()
{
    addRegister("GRP", "000001", "Ferragens");
    addRegister("GRP", "000002", "Elétrica");
    addRegister("GRP", "000003", "Ferragens");
    addProduct("101", "Parafuso sextavado 1/4 zincado com porca e arruela", "000001");
    addProduct("102", "Tomada dupla 10A", "000002");
    addProduct("103", "Fita isolante", "000003");
    addProduct("104", "Cabo flexível 2,5mm", "");
    addProduct("105", "Disjuntor 20A", "000009");
    addRegister("GRF", "000001", "Atacadistas");
    addRegister("GRF", "000002", "Fabricantes");
    addRegister("GRF", "000003", "Atacadistas");
    addSupplier("000001", "Distribuidora Paulista de Ferragens Ltda", "000001");
    addSupplier("000002", "Eletro Fabril S.A.", "000002");
    addSupplier("000003", "Comercial Sem Grupo", "");
    addSupplier("000004", "Atacado Norte", "000003");
    addExitType("000001", "Venda balcão");
    addExitType("000002", "Consumo interno");
    // Fields run product, operation, date, quantity, value, document, supplier, exit type; exit
    // rows leave the supplier "" and then give the exit type.
    addMovements({
        {"101", "E", "30/11/2026", 500, 61.7, "NF-900", "000001"},
        {"101", "E", "01/12/2026", 10, 25.004, "NF-1001", "000001"},
        {"102", "S", "01/12/2026", 2, 25.8, "CP-77", "", "000001"},
        {"103", "E", "02/12/2026", 5, 10.004, "NF-1002", "000002"},
        {"101", "E", "02/12/2026", 10, 20.004, "NF-1003", "000001"},
        {"104", "E", "03/12/2026", 1, 3.3333, "NF-1004", "000003"},
        {"999", "E", "03/12/2026", 1, 100, "NF-1005", "000001"},
        {"101", "S", "04/12/2026", 3, 12.3456, "CP-78", "", "000002"},
        {"105", "S", "04/12/2026", 1, 7.5, "CP-79"},
        {"103", "E", "04/12/2026", 2, 8, "NF-1006", "000004"},
        {"101", "T", "05/12/2026", 2, 5, "NF-1001", "000001"},
        {"102", "R", "06/12/2026", 1, 12.9, "CP-77", "", "000001"},
        {"102", "E", "07/12/2026", 4, 40, "NF-1007", "000009"},
        {"103", "S", "08/12/2026", 1, 2.5, "CP-80", "", "000009"},
        {"103", "X", "09/12/2026", 1, 1},
        {"101", "S", "10/12/2026", 1, 4.1, "CP-81", "", "000001"},
        {"101", "S", "11/12/2026", 1, 1, "CP-82", "", "000001"},
    });
}

// The movement number restarts at 1 on every call. All rows of one call go through a single Rows
// over MMC.
void MovementReports::addMovements(const std::vector<Movement> &movements)
{
    testdata::Rows mmc("MMC");
    int number = 0;
    for (const Movement &m : movements)
        mmc.add(testdata::movement(++number, QString::fromUtf8(m.product), QString::fromUtf8(m.operation), m.date)
                    .number("MMC_Quant", m.quantity)
                    .number("MMC_Valor", m.value)
                    .text("MMC_Doc", m.document)
                    .text("MMC_CodFor", m.supplier)
                    .text("MMC_CodTIS", m.exitType));
}

QByteArray MovementReports::run(const QString &key, const QDate &start, const QDate &end, const QVariantList &more)
{
    // runs_ gives each run its own file (saida1.txt, saida2.txt, ...), so a run that writes
    // nothing reads back empty bytes, not an earlier run's file.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("saida%1.txt").arg(++runs_));
    seam.fileNames.clear(); // a name left by a report that printed nothing
    seam.fileNames.push_back(file);
    // The period always comes first in the parameter list, followed by the dialog's code when
    // there is one.
    EXPECT_TRUE(reports::RELATORIOS(QStringLiteral("X"), key, QVariantList{start, end} + more)) << key.toStdString();
    return readFile(file);
}

void MovementReports::expectLayouts(const std::vector<LayoutCase> &cases, const QDate &start, const QDate &end)
{
    // When the variable is empty, nothing is written and the runs only compare.
    const QString actualDir = qEnvironmentVariable("MOVEMENT_REPORT_ACTUAL_DIR");
    for (const LayoutCase &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // A null code means the key needs no dialog parameter, so only the period is passed.
        const QVariantList more = c.code ? QVariantList{QString::fromLatin1(c.code)} : QVariantList{};
        const QByteArray actual = run(key, start, end, more);
        if (!actualDir.isEmpty()) {
            QFile out(QDir(actualDir).filePath(QLatin1String(c.expected)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        const QString expected = QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/data/") + QLatin1String(c.expected);
        // Both sides are compared as std::string, so a mismatch prints both texts, and the key
        // names the failing case without stopping the rest.
        EXPECT_EQ(actual.toStdString(), readFile(expected).toStdString()) << key.toStdString();
    }
}

QStringList MovementReports::lines(const QByteArray &bytes)
{
    // Bytes are decoded as Latin-1. Empty bytes give a single empty string, as the alert checks
    // expect, and a closing CR LF leaves one trailing empty line.
    return QString::fromLatin1(bytes).remove(u'\f').split(QStringLiteral("\r\n"));
}

} // namespace movement_test
