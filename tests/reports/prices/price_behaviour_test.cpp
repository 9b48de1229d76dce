// What the price lists select, in which order, how they page and end, and what they leave open.
#include "price_list_fixture.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/dialog/dialog.h"
#include "reports/keys/report_keys.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/main_menu_entries.h"

#include <QFile>
#include <QRegularExpression>

using namespace price_list_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The product codes of the data lines, in printed order.
QStringList codes(const QByteArray &report)
{
    static const QRegularExpression dataLine(u"^ *(\\d+) "_s);
    QStringList out;
    for (const QString &line : PriceLists::lines(report)) {
        const auto m = dataLine.match(line);
        if (m.hasMatch() && line.size() >= 76)
            out.append(m.captured(1));
    }
    return out;
}

qsizetype pageStart(const QStringList &printed, int page)
{
    return printed.indexOf(QRegularExpression(u".*Pagina:%1"_s.arg(page, 3, 10, QChar(u'0'))));
}

const QString rule(80, u'-');

} // namespace

TEST_F(PriceLists, ActiveProductsAreListedWhateverTheirStockInTheOrderChosen)
{
    addGroup("000001", "Ferragens");
    addGroup("000002", "Acabamento");
    addProducts({
        {"30", "Bucha 8", "UN", "000001", "B-01", "BU8", 0, 0.1, 100, 0.2},
        {"10", "Arruela", "UN", "000002", "", "AR", -5, 0.1, 100, 0.2},
        {"20", "Chave de fenda", "UN", "000001", "A-01", "", 7, 3, 100, 6},
        {"40", "Abraçadeira", "UN", "000002", "A-02", "AB", 1, 1, 100, 2, "I"},
        {"50", "Zarcão", "LT", "000007", "C-09", "ZA", 1, 1, 100, 2},
    });
    struct Case {
        const char16_t *key;
        const char *group;
        QStringList expected;
    };
    const Case cases[] = {
        {u"Lista Precos I Cod", nullptr, {u"10"_s, u"20"_s, u"30"_s, u"50"_s}},
        {u"Lista Precos I Desc", nullptr, {u"10"_s, u"30"_s, u"20"_s, u"50"_s}},
        // an empty location or reference comes first
        {u"Lista Precos II Local", nullptr, {u"10"_s, u"20"_s, u"30"_s, u"50"_s}},
        {u"Lista Precos III Refer", nullptr, {u"20"_s, u"10"_s, u"30"_s, u"50"_s}},
        {u"Lista Precos IV Desc", nullptr, {u"10"_s, u"30"_s, u"20"_s, u"50"_s}},
        // a group without a register row has a blank description and sorts ahead of named groups
        {u"Lista Precos GRP I", nullptr, {u"50"_s, u"10"_s, u"30"_s, u"20"_s}},
        {u"Lista Precos GRP I Codigo", nullptr, {u"20"_s, u"30"_s, u"10"_s, u"50"_s}},
        {u"Lista Precos um GRP II", "000001", {u"30"_s, u"20"_s}},
        {u"Lista Precos um GRP IV Codigo", "000002", {u"10"_s}},
    };
    for (const Case &c : cases) {
        const QVariantList params = c.group ? QVariantList{QString::fromLatin1(c.group)} : QVariantList{};
        EXPECT_EQ(codes(run(QString::fromUtf16(c.key), params)), c.expected) << QString::fromUtf16(c.key).toStdString();
    }
    const QStringList grouped = lines(run(u"Lista Precos GRP I"_s));
    EXPECT_TRUE(grouped.contains(u"Grupo:000007/"_s + QString(50, u' ')));
}

TEST_F(PriceLists, AnExactlyFullPageGivesNoExtraPage)
{
    // Eight header lines, then rows 9 to 58: fifty products fill the page.
    addProducts(numbered(50, 1000));
    addProducts(numbered(3, 2000, "000001", "I")); // inactive: no row, no page
    const QByteArray full = run(u"Lista Precos I Cod"_s);
    EXPECT_EQ(full.count('\f'), 1);
    EXPECT_EQ(codes(full).size(), 50);
    // No rule and no totals follow the last row.
    EXPECT_TRUE(full.endsWith("      1049 Item 1049" + QByteArray(42, ' ') + "UN        2,00\f"));

    addProducts(numbered(1, 1050));
    const QStringList printed = lines(run(u"Lista Precos I Cod"_s));
    const qsizetype page2 = pageStart(printed, 2);
    ASSERT_GT(page2, 0);
    EXPECT_EQ(printed[page2 + 3],
              u"Codigo     Descricao                                        Unid. Preco de Venda"_s);
    EXPECT_EQ(printed[page2 + 4], rule);
    EXPECT_TRUE(printed[page2 + 5].startsWith(u"      1050 Item 1050"_s));
    EXPECT_EQ(printed.size(), page2 + 6);
}

TEST_F(PriceLists, GroupedListsRepeatTheCurrentHeadingOnANewPageAndOneGroupListsDoNot)
{
    addGroup("000001", "Ferragens");
    addGroup("000002", "Eletrica");
    // Heading and rule take rows 9 and 10; 48 products fill the first page.
    addProducts(numbered(48, 1000, "000001"));
    addProducts(numbered(2, 2000, "000002"));
    const QString ferragens = u"Grupo:000001/Ferragens"_s + QString(41, u' ');
    const QString eletrica = u"Grupo:000002/Eletrica"_s + QString(42, u' ');

    // The page fills with the first group: page 2 begins with the group break.
    QStringList printed = lines(run(u"Lista Precos GRP I Codigo"_s));
    EXPECT_EQ(printed.count(ferragens), 1);
    qsizetype page2 = pageStart(printed, 2);
    ASSERT_GT(page2, 0);
    EXPECT_EQ(printed[page2 + 4], rule);
    EXPECT_EQ(printed[page2 + 5], rule);
    EXPECT_EQ(printed[page2 + 6], eletrica);
    EXPECT_EQ(printed[page2 + 7], rule);

    // One product more in the first group: page 2 starts inside it and repeats its heading.
    addProducts(numbered(1, 1048, "000001"));
    printed = lines(run(u"Lista Precos GRP I Codigo"_s));
    EXPECT_EQ(printed.count(ferragens), 2);
    page2 = pageStart(printed, 2);
    EXPECT_EQ(printed[page2 + 5], ferragens);
    EXPECT_EQ(printed[page2 + 6], rule);
    EXPECT_TRUE(printed[page2 + 7].startsWith(u"      1048 Item 1048"_s));

    // The one-group list carries its heading on the first page only.
    printed = lines(run(u"Lista Precos um GRP I Codigo"_s, {u"000001"_s}));
    EXPECT_EQ(printed.count(ferragens), 1);
    page2 = pageStart(printed, 2);
    ASSERT_GT(page2, 0);
    EXPECT_TRUE(printed[page2 + 5].startsWith(u"      1048 Item 1048"_s));
    EXPECT_EQ(printed.size(), page2 + 6);
}

TEST_F(PriceLists, EmptyListsPrintTheirHeadersOnly)
{
    // No active product at all: header, column header and a rule.
    addProducts(numbered(2, 1000, "000001", "I"));
    QStringList printed = lines(run(u"Lista Precos II Cod"_s));
    EXPECT_EQ(printed.size(), 9);
    EXPECT_EQ(printed[7], u"Codigo     Descricao                                 Unid. Local.        P.Venda"_s);
    EXPECT_EQ(printed.last(), rule + u'\f');

    // A one-group list of a group whose products are all inactive: a heading with the code and a
    // blank description between rules, and no rows.
    addGroup("000001", "Ferragens");
    core::OPEN_FILES({u"GRP"_s}); // the one-group dialog holds the group register open
    printed = lines(run(u"Lista Precos um GRP III"_s, {u"000001"_s}));
    ASSERT_EQ(printed.size(), 11);
    EXPECT_EQ(printed[8], rule);
    EXPECT_EQ(printed[9], u"Grupo:000001/"_s + QString(50, u' '));
    EXPECT_EQ(printed[10], rule + u'\f');
    EXPECT_TRUE(core::engine().isOpen("GRP"));
    EXPECT_FALSE(core::engine().isOpen("PRO"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
}

TEST_F(PriceLists, AOneGroupListOfAGroupWithoutProductsSaysSoAndProducesNothing)
{
    addGroup("000003", "Vazio");
    addProducts(numbered(1, 1000, "000001"));
    core::OPEN_FILES({u"GRP"_s});
    seam.fileNames.push_back(folder.path(u"nada.txt"_s));
    EXPECT_TRUE(reports::RELATORIOS(u"X"_s, u"Lista Precos um GRP I"_s, {u"000003"_s}));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Alert);
    EXPECT_EQ(seam.boxes[0].text, u"Não existe nenhum Produto cadastrado nesse Grupo"_s);
    EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
    EXPECT_FALSE(QFile::exists(folder.path(u"nada.txt"_s)));
    EXPECT_TRUE(core::engine().isOpen("GRP"));
    EXPECT_FALSE(core::engine().isOpen("PRO"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
}

TEST_F(PriceLists, EveryPriceKeyReachesItsListFromTheDestinationDialog)
{
    reports::installReportMenu();
    int priceKeys = 0;
    for (const reports::ReportKeyRow &row : reports::reportKeys()) {
        if (reports::prices::priceReport(QString::fromLatin1(row.procedure), {}).has_value()) {
            ++priceKeys;
            EXPECT_TRUE(reports::isReportProcedureRegistered(QString::fromLatin1(row.procedure))) << row.procedure;
        }
    }
    EXPECT_EQ(priceKeys, 26);

    addProducts(numbered(1, 1000));
    seam.fileNames.push_back(folder.path(u"pelo_ti.txt"_s));
    seam.onDialog = [](kit::Dialog &dialog) { dialog.button(reports::idArquivoTexto).press(); };
    reports::TI(u"Lista Precos IV Cod"_s);
    const QStringList printed = lines(reports_test::readFile(folder.path(u"pelo_ti.txt"_s)));
    EXPECT_TRUE(
        printed.contains(u"      1000 Item 1000"_s + QString(24, u' ') + u"UN        1,00   100,00 %       2,00\f"_s));
}

TEST_F(PriceLists, GroupedListsShowPriceAndCostAsTheScratchTableStoresThemWithTwoDecimals)
{
    core::amb().AMB_CASASPV = 4;
    core::amb().AMB_CASASPC = 4;
    core::DEFINEPICTURES();
    addGroup("000001", "Ferragens");
    addProducts({{"1", "Arruela", "UN", "000001", "", "", 1, 1.2345, 12.5, 2.6789}});
    const QString plain = lines(run(u"Lista Precos IV Cod"_s)).last();
    EXPECT_TRUE(plain.endsWith(u"1,2345    12,50 %     2,6789\f"_s)) << plain.toStdString();
    const QString grouped = lines(run(u"Lista Precos GRP IV Codigo"_s)).last();
    EXPECT_TRUE(grouped.endsWith(u"1,2300    12,50 %     2,6800\f"_s)) << grouped.toStdString();
}
