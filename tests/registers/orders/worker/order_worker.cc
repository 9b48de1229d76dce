// A second workstation of the order tests, on the data set in the folder it is given:
//   order_worker <folder> receive <order>          receives the order; prints "recebido" or
//                                                  "recusado" (a busy order is tried again)
//   order_worker <folder> add <order> <n> <w>      adds n items of value w+1 (a busy order is tried
//                                                  again); prints how many it wrote
//   order_worker <folder> lock <product>           holds the product's row lock, prints
//                                                  "bloqueado" and keeps it until stdin closes
#include "registers/orders/order_receipt.h"
#include "registers/orders/order_store.h"
#include "registers/stock/stock_posting.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace registers;

namespace {

int receive(const QString &codigo)
{
    LockedProductHandler always{[](const QString &) { return true; }, [](const QString &) {}};
    for (int attempt = 0; attempt < 200; ++attempt) {
        const StockRunOutcome o = receiveOrder({codigo, text::Date::today(), QStringLiteral("NF")}, always);
        if (o.result == StockRun::Done) {
            std::printf("recebido\n");
            return 0;
        }
        if (o.result == StockRun::Refused) {
            std::printf("recusado\n");
            return 0;
        }
        if (o.result != StockRun::Locked)
            return 4;
    }
    return 5;
}

int add(const QString &codigo, int count, int worker)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // The dialog read the last sequence once, when it opened.
        const OrderItem item{QStringLiteral("1"), 1.0 + i % 3, worker + 1.0};
        for (int attempt = 0;; ++attempt) {
            const OrderWriteResult r = addItem(codigo, OrderAction::Continuar, QStringLiteral("000"), item);
            if (r.result == OrderWrite::Written) {
                ++written;
                break;
            }
            if (r.result != OrderWrite::Locked || attempt == 200)
                return 4;
        }
    }
    std::printf("%d\n", written);
    return 0;
}

int holdLock(const QString &codPro)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(1);
    if (!pro.seek(core::toKey(stockProductCode(codPro))) || !pro.lock())
        return 4;
    std::printf("bloqueado\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    pro.unlock();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s pasta receive|add|lock ...\n", argv[0]);
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = QStringLiteral("N");
    core::OPEN_FILES({QStringLiteral("PDC"), QStringLiteral("IPC"), QStringLiteral("PRO"), QStringLiteral("MMC"),
                      QStringLiteral("FOR")});
    core::engine().setLockTimeout(200);
    const QString what = QString::fromLatin1(argv[2]);
    const QString code = QString::fromLatin1(argv[3]);
    int rc = 2;
    if (what == QLatin1String("receive"))
        rc = receive(code);
    else if (what == QLatin1String("add") && argc == 6)
        rc = add(code, std::atoi(argv[4]), std::atoi(argv[5]));
    else if (what == QLatin1String("lock"))
        rc = holdLock(code);
    core::engine().closeAll();
    return rc;
}
