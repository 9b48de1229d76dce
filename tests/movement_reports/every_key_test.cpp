// Every stock-movement report key of the menu reaches a procedure that prints a report or says why
// it has nothing to print.
#include "movement_fixture.h"

#include "reports/keys/dispatcher.h"
#include "reports/keys/report_keys.h"

using namespace movement_test;
using namespace Qt::Literals::StringLiterals;

TEST_F(MovementReports, EveryMovementReportKeyPrintsOrAlerts)
{
    addGroupedFixture();
    int keys = 0;
    for (const reports::ReportKeyRow &row : reports::reportKeys()) {
        if (!QString::fromLatin1(row.procedure).startsWith(u"RMOVESTQ"_s))
            continue;
        ++keys;
        SCOPED_TRACE(row.keyText().toStdString());
        ASSERT_TRUE(reports::isReportProcedureRegistered(QString::fromLatin1(row.procedure)));
        // The product dialogs hand a product code, the others a group, supplier or exit-type code.
        const bool product = QString::fromLatin1(row.procedure).contains(u"PRO"_s);
        seam.boxes.clear();
        const QByteArray printed =
            run(row.keyText(), QDate(2026, 12, 1), QDate(2026, 12, 10), {product ? u"       101"_s : u"000001"_s});
        const bool alerted = !seam.boxes.isEmpty() && seam.boxes[0].title == u"Informação"_s;
        EXPECT_TRUE(!printed.isEmpty() || alerted);
    }
    EXPECT_EQ(keys, 132);
}
