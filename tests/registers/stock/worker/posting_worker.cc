// One workstation of the shared-folder posting test: posts entries, exits and their reversals
// to the data set in the folder it is given, as the screens post them, and prints how many it
// wrote. A posting that finds a lock held elsewhere is tried again, as a user would press
// "Gravar" again; an exit beyond the stock is refused and not counted.
//   stock_posting_worker <folder> <worker number> <postings> <products>
#include "registers/stock/average_cost.h"
#include "registers/stock/stock_posting.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace registers;

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s pasta trabalhador lancamentos produtos\n", argv[0]);
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const int worker = std::atoi(argv[2]);
    const int postings = std::atoi(argv[3]);
    const int products = std::atoi(argv[4]);
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("N");
    core::OPEN_FILES({QStringLiteral("PRO"), QStringLiteral("MMC")});
    if (!core::engine().isOpen("PRO") || !core::engine().isOpen("MMC"))
        return 3;

    static const char kOpers[] = {'E', 'S', 'T', 'R'};
    int posted = 0, refused = 0, retries = 0;
    for (int i = 0; i < postings; ++i) {
        MovementRow row;
        row.codPro = QString::number((worker * 7 + i * 3) % products + 1);
        row.oper = QLatin1Char(kOpers[(worker + i) % 4]);
        row.quantity = row.oper == QLatin1Char('E') ? 3 : 1;
        row.value = row.quantity * (1.5 + worker);
        row.doc = QStringLiteral("W%1-%2").arg(worker).arg(i);
        const QChar oper = row.oper;
        const double q = row.quantity, value = row.value;
        auto plan = [&](const dbf::WorkArea &pro) -> std::optional<ProductChange> {
            const double stock = pro.getNumber("PRO_Quant");
            using text::Decimal;
            const CostInputs in{Decimal::of(stock), Decimal::of(pro.getNumber("PRO_PCusto")), Decimal::of(q),
                                Decimal::of(value)};
            ProductChange c;
            if (oper == QLatin1Char('E')) {
                c.quantity = stock + q;
                c.cost = entryAverageCost(in, 2).toDouble();
            } else if (oper == QLatin1Char('T')) {
                c.quantity = stock - q;
                c.cost = entryReversalAverageCost(in, 2).toDouble();
            } else if (oper == QLatin1Char('S')) {
                if (q > stock)
                    return std::nullopt;
                c.quantity = stock - q;
            } else {
                c.quantity = stock + q;
            }
            return c;
        };
        for (int attempt = 0;; ++attempt) {
            const Posting p = postMovement(row, plan, QString());
            if (p.result == PostResult::Posted) {
                ++posted;
                break;
            }
            if (p.result == PostResult::Refused) {
                ++refused;
                break;
            }
            if ((p.result != PostResult::ProductLocked && p.result != PostResult::MovementNotWritten) ||
                attempt == 200) {
                std::fprintf(stderr, "lançamento %d: resultado %d\n", i, int(p.result));
                return 4;
            }
            ++retries;
        }
    }
    core::engine().closeAll();
    std::printf("%d %d %d\n", posted, refused, retries);
    return 0;
}
