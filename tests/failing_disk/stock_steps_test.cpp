// The postings of the stock screens and a movement's reversal on the movement maintenance screen,
// run from the menu with the action log on: each writes the movement, the product and the log
// line of one action, whole or not at all.
#include "failing_disk.h"

#include "core/settings/settings.h"
#include "registers/movements/movement_ids.h"
#include "registers/stock/stock_ids.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace failing_disk;
using namespace kit::testing;

namespace {

// Products, a supplier, an exit type and the movements of today the maintenance screen opens on.
void addData()
{
    {
        testdata::Rows pro("PRO");
        for (int i = 1; i <= 4; ++i)
            pro.add(testdata::product(QString::number(i))
                        .text("PRO_Desc", u"Parafuso %1 mm"_s.arg(i))
                        .text("PRO_Unid", u"UN"_s)
                        .number("PRO_Quant", 20)
                        .number("PRO_PCusto", 2)
                        .number("PRO_Margem", 125)
                        .number("PRO_PVenda", 4.5));
    }
    testdata::supplier(u"000012"_s, u"Fornecedora Ltda"_s).add();
    testdata::exitType(u"000003"_s, u"Venda"_s).add();
    const QByteArray today = QDate::currentDate().toString(u"dd/MM/yyyy"_s).toLatin1();
    testdata::Rows mmc("MMC");
    for (int i = 1; i <= 3; ++i)
        mmc.add(testdata::movement(i, QString::number(i), i == 2 ? u"S"_s : u"E"_s, today.constData())
                    .number("MMC_Quant", 4)
                    .number("MMC_Valor", 10));
}

Step stockEntry()
{
    using namespace registers::entry_ids;
    return {"entrada no estoque", [](UserMessages &m) {
                m.onDialog(u"fEntrada"_s, [](kit::Dialog &d) {
                    type(d, kCodPro, u"1"_s);
                    type(d, kQuant, u"10"_s);
                    type(d, kVUnit, u"5"_s);
                    type(d, kDoc, u"NF123"_s);
                    type(d, kCodFor, u"12"_s);
                    leave(d);
                    click(d, kGravar);
                    click(d, kFechar);
                });
                fromMenu("Movimentação de Estoque", "Entrada no Estoque");
            }};
}

Step stockExit()
{
    using namespace registers::exit_ids;
    return {"saída do estoque", [](UserMessages &m) {
                m.onDialog(u"fSaida"_s, [](kit::Dialog &d) {
                    type(d, kCodPro, u"2"_s);
                    type(d, kQuant, u"3"_s);
                    type(d, kDoc, u"CUPOM 7"_s);
                    type(d, kCodTis, u"3"_s);
                    leave(d);
                    click(d, kGravar);
                    click(d, kFechar);
                });
                fromMenu("Movimentação de Estoque", "Saída no Estoque");
            }};
}

// "Excluir e Reverter" on the first movement of today.
Step movementReversal()
{
    using namespace registers::movement_ids;
    return {"exclusão e reversão de movimento", [](UserMessages &m) {
                m.onDialog(u"fManut_MovEstq"_s, [](kit::Dialog &d) {
                    click(d, kExcluir);
                    click(d, kFechar);
                });
                fromMenu("Movimentação de Estoque", "Manutenção de Movimentação de Estoque");
            }};
}

class StockSteps : public FailingDisk {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        core::amb().AMB_LOGSN = core::amb().AMB_LOGINSN = u"S"_s;
        core::amb().AMB_CODUSU = u"0001"_s;
        core::amb().AMB_MMCCODBAR = core::amb().AMB_MMCGPVM = u"N"_s;
        addData();
    }
};

} // namespace

TEST_F(StockSteps, StockEntry) { sweep(stockEntry()); }

TEST_F(StockSteps, StockExit) { sweep(stockExit()); }

TEST_F(StockSteps, MovementReversal) { sweep(movementReversal()); }
