// The label queue ETI, the workstation's own table kept from one run to the next: a product's
// labels put in it ("Incluir") and a queued row taken out ("Excluir") on the label screen, opened
// from the menu. (Printing is left to the printing tests.)
#include "failing_disk.h"

#include "reports/labels/label_screen_ids.h"

using namespace Qt::StringLiterals;
using namespace failing_disk;
using namespace kit::testing;
using namespace reports::labels::ids;

namespace {

// Two products with good EAN-13 codes, and two rows already queued.
void addData()
{
    {
        testdata::Rows pro("PRO");
        pro.add(testdata::product("1")
                    .text("PRO_Desc", "Parafuso sextavado")
                    .text("PRO_CodBar", "7891000100103")
                    .number("PRO_PVenda", 12.5));
        pro.add(testdata::product("2")
                    .text("PRO_Desc", "Porca borboleta")
                    .text("PRO_CodBar", "5901234123457")
                    .number("PRO_PVenda", 3.99));
    }
    testdata::Rows eti("ETI");
    for (int i = 1; i <= 2; ++i)
        eti.add(testdata::Row("ETI")
                    .number("ETI_CODINT", i)
                    .text("ETI_CODPRO", testdata::productCode(QString::number(i)))
                    .text("ETI_DESC", i == 1 ? "Parafuso sextavado" : "Porca borboleta")
                    .text("ETI_CODBAR", i == 1 ? "7891000100103" : "5901234123457")
                    .number("ETI_QUANT", 3)
                    .number("ETI_PRECO", 4));
}

void labelScreen(UserMessages &m, std::function<void(kit::Dialog &)> inScreen)
{
    m.onDialog(u"fImpCodBar"_s, [inScreen](kit::Dialog &d) {
        inScreen(d);
        click(d, kFechar);
    });
    fromMenu("Relatórios", "Impressão de Códigos de Barras(EAN13)");
}

Step labelIncluded()
{
    return {"etiqueta incluída na fila", [](UserMessages &m) {
                labelScreen(m, [](kit::Dialog &d) {
                    type(d, kCodPro, u"1"_s);
                    leave(d);
                    type(d, kQuantidade, u"2"_s);
                    leave(d);
                    click(d, kIncluir);
                });
            }};
}

// The newest row, where the screen opens.
Step labelExcluded()
{
    return {"etiqueta excluída da fila", [](UserMessages &m) {
                labelScreen(m, [](kit::Dialog &d) { click(d, kExcluir); });
            }};
}

class LabelSteps : public FailingDisk {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        addData();
    }
};

} // namespace

TEST_F(LabelSteps, LabelIncludedInTheQueue) { sweep(labelIncluded()); }

TEST_F(LabelSteps, LabelExcludedFromTheQueue) { sweep(labelExcluded()); }
