// A fresh data set with the order screen's tables open (PDC, TPD, IPC, PRO, MMC, FOR), and
// helpers to put orders and items in and read them back.
#pragma once

#include "../stock/stock_fixture.h"

#include "registers/orders/order_store.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace ordertest {

using namespace Qt::StringLiterals;

using stocktest::code10;

// By default an order is dated and due today, has situation "A" and a supplier code of six spaces;
// dEnt and doc are left empty.
struct Order {
    QString codigo;
    text::Date data = text::Date::today();
    QString codFor = QStringLiteral("      ");
    text::Date pzoEnt = text::Date::today();
    QString situ = QStringLiteral("A");
    text::Date dEnt;
    QString doc;
};

// Filled by order(): doc, mCan and obs are trimmed, while situ and codFor are kept as stored.
struct StoredOrder {
    QString situ, doc, mCan, obs, codFor;
    text::Date dEnt;
    double total = 0;
};

class OrderTables : public stocktest::StockTables {
  protected:
    void SetUp() override
    {
        StockTables::SetUp();
        // Opened after the base SetUp, so every test starts with these tables open.
        openTables();
    }

    static void openTables()
    {
        core::OPEN_FILES({QStringLiteral("PDC"), QStringLiteral("TPD"), QStringLiteral("IPC"), QStringLiteral("PRO"),
                          QStringLiteral("MMC"), QStringLiteral("FOR")});
    }

    static void addOrder(const Order &o)
    {
        append("PDC", [&](dbf::WorkArea &a) {
            core::setFieldStr(a, "PDC_Codigo", o.codigo);
            core::setFieldDate(a, "PDC_Data", o.data);
            core::setFieldStr(a, "PDC_CodFor", o.codFor);
            core::setFieldDate(a, "PDC_PzoEnt", o.pzoEnt);
            core::setFieldStr(a, "PDC_Situ", o.situ);
            core::setFieldDate(a, "PDC_DEnt", o.dEnt);
            core::setFieldStr(a, "PDC_Doc", o.doc);
        });
    }

    // Only the product code is padded with code10; the order code and sequence are stored as
    // given.
    static void storeItem(const QString &codigo, const QString &sequence, const QString &codPro, double q, double v)
    {
        append("IPC", [&](dbf::WorkArea &a) {
            core::setFieldStr(a, "IPC_CodPDC", codigo);
            core::setFieldStr(a, "IPC_Sequen", sequence);
            core::setFieldStr(a, "IPC_CodPro", code10(codPro));
            a.setNumber("IPC_Quant", q);
            a.setNumber("IPC_Valor", v);
        });
    }

    static StoredOrder order(const QString &codigo)
    {
        dbf::WorkArea &a = core::areaOf("PDC");
        // Switches to order 1 to seek the code, then restores the previous order so the caller's
        // index is unchanged. If the seek fails the expectation fails, and the fields are read
        // from wherever the area stands.
        const int previous = a.order();
        a.setOrder(1);
        StoredOrder o;
        EXPECT_TRUE(a.seek(core::toKey(codigo))) << codigo.toStdString();
        o.situ = core::fieldStr(a, "PDC_Situ");
        o.doc = core::fieldStr(a, "PDC_Doc").trimmed();
        o.mCan = core::fieldStr(a, "PDC_MCan").trimmed();
        o.obs = core::fieldStr(a, "PDC_Obs").trimmed();
        o.codFor = core::fieldStr(a, "PDC_CodFor");
        o.dEnt = core::fieldDate(a, "PDC_DEnt");
        o.total = a.getNumber("PDC_Total");
        a.setOrder(previous);
        return o;
    }

    // The order numbers in TPD, in its current order.
    static QStringList copied()
    {
        // Reads the code from the top of TPD to its end. The field is named PDC_Codigo in TPD too.
        dbf::WorkArea &a = core::areaOf("TPD");
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip(1))
            out << core::fieldStr(a, "PDC_Codigo");
        return out;
    }
};

// One run of the order workstation program (worker/order_worker.cc).
inline std::unique_ptr<QProcess> startWorker(const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns off AddressSanitizer's leak detection in the child process.
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    // The process is started but not waited for. The caller owns it and must wait for it to
    // finish; the program path comes from ORDER_WORKER.
    process->start(QString::fromUtf8(ORDER_WORKER), arguments);
    return process;
}

} // namespace ordertest
