// A second workstation of the order tests, on the data set in the folder it is given:
//   order_worker <folder> receive <order>          receives the order; prints "recebido" or
//                                                  "recusado" (a busy order is tried again)
//   order_worker <folder> add <order> <n> <w>      adds n items of value w+1 (a busy order is tried
//                                                  again); prints how many it wrote
//   order_worker <folder> lock <product>           holds the product's row lock, prints
//                                                  "bloqueado" and keeps it until stdin closes
//   order_worker <folder> gate <product> <ms>      holds the movement-number lock and prints
//                                                  "pronto"; ms later locks the product, lets the
//                                                  number go, prints "bloqueado" and keeps the
//                                                  product until stdin closes (so another station
//                                                  posts its first items and then finds it held)
//   order_worker <folder> limited <bytes> <work>   does the work once with no file written at or
//                                                  beyond the offset bytes (a disk that is full
//                                                  there) and prints "gravado" or "nada: " and the
//                                                  message the user reads. <work>: receive <order>,
//                                                  cancel <order>, post <product> (an entry of 1),
//                                                  revert <movement number>
#include "registers/framework/new_code_lock.h"
#include "registers/movements/movement_reversal.h"
#include "registers/movements/movement_texts.h"
#include "registers/orders/order_receipt.h"
#include "registers/orders/order_store.h"
#include "registers/stock/stock_posting.h"
#include "registers/stock/stock_texts.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>

using namespace registers;

namespace {

int receive(const QString &codigo)
{
    LockedProductHandler always{[](const QString &) { return true; }};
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

void waitForStdinToClose()
{
    while (std::getchar() != EOF) {
    }
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int holdLock(const QString &codPro)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(1);
    if (!pro.seek(core::toKey(stockProductCode(codPro))) || !pro.lock())
        return 4;
    say("bloqueado");
    waitForStdinToClose();
    pro.unlock();
    return 0;
}

int gate(const QString &codPro, int ms)
{
    auto numbers = std::make_unique<NewCodeLock>(core::areaOf("MMC"));
    if (!numbers->held())
        return 4;
    say("pronto");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(1);
    if (!pro.seek(core::toKey(stockProductCode(codPro))) || !pro.lock())
        return 4;
    numbers.reset();
    say("bloqueado");
    waitForStdinToClose();
    pro.unlock();
    return 0;
}

// What the user is told when the work wrote nothing, as the screens say it.
QString limitedWork(const QString &work, const QString &arg)
{
    const LockedProductHandler giveUp{[](const QString &) { return false; }};
    if (work == QLatin1String("receive") || work == QLatin1String("cancel")) {
        const StockRunOutcome o = work == QLatin1String("receive")
                                      ? receiveOrder({arg, text::Date::today(), QStringLiteral("NF")}, giveUp)
                                      : cancelOrder(orderCode(arg), QStringLiteral("Limite"), giveUp);
        return o.result == StockRun::Done ? QString() : o.message;
    }
    if (work == QLatin1String("post")) {
        MovementRow row;
        row.codPro = arg;
        row.oper = QLatin1Char('E');
        row.quantity = 1;
        row.value = 1;
        row.date = text::Date::today();
        auto oneMore = [](const dbf::WorkArea &pro) {
            ProductChange c;
            c.quantity = pro.getNumber("PRO_Quant") + 1;
            return std::optional<ProductChange>(c);
        };
        const Posting p = postMovement(row, oneMore, QString());
        return p.result == PostResult::Posted
                   ? QString()
                   : stock_texts::kGravacaoDesfeita.arg(p.reason) + QStringLiteral(" [%1]").arg(int(p.result));
    }
    dbf::WorkArea &mmc = core::areaOf("MMC");
    mmc.setOrder(8);
    if (!mmc.seek(arg.toDouble()))
        return QStringLiteral("movimento não encontrado");
    const Reversal r = revertMovement();
    return r.result == RevertResult::Reverted
               ? QString()
               : movement_texts::kExclusaoDesfeita.arg(r.reason) + QStringLiteral(" [%1]").arg(int(r.result));
}

int limited(long bytes, const QString &work, const QString &arg)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead of ending the process
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 4;
    const QString message = limitedWork(work, arg);
    if (message.isEmpty())
        say("gravado");
    else
        std::printf("nada: %s\n", message.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s pasta receive|add|lock|gate|limited ...\n", argv[0]);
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
    else if (what == QLatin1String("gate") && argc == 5)
        rc = gate(code, std::atoi(argv[4]));
    else if (what == QLatin1String("limited") && argc == 6)
        rc = limited(std::atol(argv[3]), QString::fromLatin1(argv[4]), QString::fromLatin1(argv[5]));
    core::engine().closeAll();
    return rc;
}
