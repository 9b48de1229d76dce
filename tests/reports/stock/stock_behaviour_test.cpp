// What the stock reports select, how they total, page and end, and what they leave behind.
#include "stock_report_fixture.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/dialog/dialog.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/main_menu_entries.h"

#include <QFile>
#include <QRegularExpression>

#include <deque>
#include <string>

using namespace stock_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The product codes of the data lines, in printed order.
QStringList codes(const QByteArray &report)
{
    static const QRegularExpression dataLine(u"^ *(\\d+) "_s);
    QStringList out;
    for (const QString &line : StockReports::lines(report)) {
        const auto m = dataLine.match(line);
        if (m.hasMatch() && line.size() == 80)
            out.append(m.captured(1));
    }
    return out;
}

QString lastLineStarting(const QByteArray &report, const QString &start)
{
    QString found;
    for (const QString &line : StockReports::lines(report))
        if (line.startsWith(start))
            found = line;
    return found;
}

std::vector<Product> numbered(int count, int firstCode, double quant, const char *group = "000001")
{
    static std::deque<std::string> texts; // the Product rows point into these
    std::vector<Product> out;
    for (int i = 0; i < count; ++i) {
        const std::string &code = texts.emplace_back(std::to_string(firstCode + i));
        const std::string &desc = texts.emplace_back("Item " + code);
        out.push_back({code.c_str(), desc.c_str(), "UN", group, "", quant, 1, 2, 0, 0});
    }
    return out;
}

} // namespace

TEST_F(StockReports, GroupedTotalsValueEachProductAtItsCostRoundedToTwoDecimals)
{
    addGroup("000001", "Ferragens");
    addProducts({{"1", "Arruela", "UN", "000001", "", 10, 1.2345, 1.0055, 0, 0},
                 {"2", "Bucha", "UN", "000001", "", 3, 0.005, 0.015, 0, 0}});
    // Ungrouped: 12.345 + 0.015 = 12.36. Grouped: 1.23 x 10 + 0.01 x 3 = 12.33.
    EXPECT_TRUE(lastLineStarting(run(u"Itens Estoque Custo I Cod"_s), u"Total do Estoque pelo"_s).endsWith(u"12,36"_s));
    const QByteArray grouped = run(u"Itens Estoque GRP Custo IV"_s);
    EXPECT_TRUE(lastLineStarting(grouped, u"Total do Estoque pelo"_s).endsWith(u"12,33"_s));
    EXPECT_TRUE(lastLineStarting(grouped, u"Total deste Grupo em R$"_s).endsWith(u"12,33"_s));
    // Sale: 10.055 + 0.045 = 10.10 ungrouped; grouped 1.01 x 10 + 0.02 x 3 = 10.16.
    EXPECT_TRUE(lastLineStarting(run(u"Itens Estoque Venda I Cod"_s), u"Total do Estoque pelo"_s).endsWith(u"10,10"_s));
    EXPECT_TRUE(
        lastLineStarting(run(u"Itens Estoque GRP Venda IV"_s), u"Total do Estoque pelo"_s).endsWith(u"10,16"_s));
}

TEST_F(StockReports, StockListsShowActiveProductsInStockAndMinimumListsThoseNotAboveTheirMinimum)
{
    addGroup("000001", "Ferragens");
    addProducts({
        {"1", "Acima do minimo", "UN", "000001", "", 11, 1, 2, 10, 0},
        {"2", "No minimo", "UN", "000001", "", 10, 1, 2, 10, 0},
        {"3", "Abaixo do minimo", "UN", "000001", "", 9, 1, 2, 10, 0},
        {"4", "Sem estoque e sem minimo", "UN", "000001", "", 0, 1, 2, 0, 0},
        {"5", "Negativo", "UN", "000001", "", -1, 1, 2, 0, 0},
        {"6", "Inativo abaixo", "UN", "000001", "", 5, 1, 2, 10, 0, "I"},
        {"7", "Inativo em estoque", "UN", "000001", "", 50, 1, 2, 0, 0, "I"},
        {"8", "Estoque pequeno", "UN", "000001", "", 0.001, 1, 2, 0, 0},
    });
    struct Case {
        const char16_t *key;
        const char *group;
        QStringList expected;
    };
    const QStringList stock{u"1"_s, u"2"_s, u"3"_s, u"8"_s}, minimum{u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    const Case cases[] = {
        {u"Itens Estoque Custo I Cod", nullptr, stock},
        {u"Itens Estoque I Cod", nullptr, stock},
        {u"Itens Estoque GRP Venda IV", nullptr, stock},
        {u"Itens Estoque um GRP Custo IV", "000001", stock},
        {u"Itens Abaixo do Estoque Mínimo I Cod", nullptr, minimum},
        {u"Itens Abaixo do Estoque Mínimo II Cod", nullptr, minimum},
        {u"Itens Abaixo do Estoque Um GRP I", "000001", {u"3"_s, u"5"_s, u"2"_s, u"4"_s}}, // by description
    };
    for (const Case &c : cases) {
        const QVariantList params = c.group ? QVariantList{QString::fromLatin1(c.group)} : QVariantList{};
        EXPECT_EQ(codes(run(QString::fromUtf16(c.key), params)), c.expected) << QString::fromUtf16(c.key).toStdString();
    }
}

TEST_F(StockReports, AnExactlyFullPageGivesNoExtraPage)
{
    // Eight header lines, then rows 9 to 58: fifty products fill the page.
    addProducts(numbered(50, 1000, 1));
    const QByteArray full = run(u"Itens Estoque Custo I Cod"_s);
    EXPECT_EQ(full.count('\f'), 1);
    EXPECT_EQ(codes(full).size(), 50);
    EXPECT_TRUE(full.endsWith("Total do Estoque em Quantidade...................................:        50,000\f"));

    // One more product in stock starts a second page.
    addProducts(numbered(1, 1050, 1));
    EXPECT_EQ(run(u"Itens Estoque Custo I Cod"_s).count('\f'), 2);
}

TEST_F(StockReports, AFullPageBeforeRowsNotPrintedStillBreaksAndTheTotalsGoOnTheLastPage)
{
    addProducts(numbered(50, 1000, 1));
    addProducts(numbered(3, 1050, 0)); // active, no stock, after the full page in code order
    const QByteArray report = run(u"Itens Estoque Custo I Cod"_s);
    EXPECT_EQ(report.count('\f'), 2);
    // The second page: header, column header, rule, then the closing rule and the totals.
    const QStringList printed = lines(report);
    const qsizetype page2 = printed.indexOf(QRegularExpression(u".*Pagina:002"_s));
    ASSERT_GT(page2, 0);
    EXPECT_EQ(printed.size(), page2 + 8);
    EXPECT_EQ(printed[page2 + 3],
              u"Codigo     Descricao                         Unid.     Quantidade    Valor Total"_s);
    EXPECT_EQ(printed[page2 + 4], QString(80, u'-'));
    EXPECT_EQ(printed[page2 + 5], QString(80, u'-'));
    EXPECT_TRUE(printed[page2 + 6].startsWith(u"Total do Estoque pelo Preco de Custo"_s));
    EXPECT_TRUE(printed[page2 + 7].endsWith(u"50,000\f"_s));
}

TEST_F(StockReports, APageBreakInsideAGroupRepeatsItsHeading)
{
    addGroup("000001", "Ferragens");
    addGroup("000002", "Eletrica");
    addProducts(numbered(48, 1000, 1, "000001"));
    addProducts(numbered(2, 2000, 1, "000002"));
    const QStringList printed = lines(run(u"Itens Estoque GRP Venda IV"_s));
    const QString ferragens = u"Grupo:000001/Ferragens"_s + QString(41, u' ');
    const QString eletrica = u"Grupo:000002/Eletrica"_s + QString(42, u' ');
    // Page 1: heading at row 9, rows 11..58 hold 48 products; the break to group 2 and its rows
    // come after the page break: the new group's heading comes through the group break only.
    EXPECT_EQ(printed.count(ferragens), 1);
    EXPECT_EQ(printed.count(eletrica), 1);
    const qsizetype page2 = printed.indexOf(QRegularExpression(u".*Pagina:002"_s));
    ASSERT_GT(page2, 0);
    EXPECT_EQ(printed[page2 + 3],
              u"Codigo     Descricao                          Unid.    Quantidade    Valor Total"_s);
    EXPECT_EQ(printed[page2 + 4], QString(80, u'-'));
    EXPECT_EQ(printed[page2 + 5], QString(80, u'-')); // the group break begins
    EXPECT_TRUE(printed[page2 + 6].startsWith(u"Total deste Grupo em R$"_s));

    // With one product more in the first group, page 2 starts inside it: the heading comes again.
    addProducts(numbered(1, 1048, 1, "000001"));
    const QStringList again = lines(run(u"Itens Estoque GRP Venda IV"_s));
    EXPECT_EQ(again.count(ferragens), 2);
    const qsizetype p2 = again.indexOf(QRegularExpression(u".*Pagina:002"_s));
    EXPECT_EQ(again[p2 + 5], ferragens);
    EXPECT_EQ(again[p2 + 6], QString(80, u'-'));
    EXPECT_TRUE(again[p2 + 7].startsWith(u"      1048 Item 1048"_s));
}

TEST_F(StockReports, EmptyReportsPrintTheirHeadersAndTotalsOnlyWhenARowWasRead)
{
    const QString rule(80, u'-');
    // No product at all: the list ends after the column header and its rule.
    QStringList printed = lines(run(u"Itens Estoque Custo I Cod"_s));
    EXPECT_EQ(printed.last(), rule + u'\f');
    EXPECT_FALSE(printed.join(u""_s).contains(u"Total do Estoque"_s));

    // Active products, none in stock: two rules and totals of 0.
    addProducts(numbered(2, 1000, 0));
    printed = lines(run(u"Itens Estoque Custo I Cod"_s));
    const QStringList tail = printed.mid(printed.size() - 4);
    EXPECT_EQ(tail[0], rule);
    EXPECT_EQ(tail[1], rule);
    EXPECT_TRUE(tail[2].endsWith(u"0,00"_s));
    EXPECT_TRUE(tail[3].endsWith(u"0,000\f"_s));

    // A grouped list with nothing to list: one blank group heading between rules, nothing more.
    printed = lines(run(u"Itens Estoque GRP Custo I"_s));
    EXPECT_EQ(printed[printed.size() - 2], u"Grupo:      /"_s + QString(50, u' '));
    EXPECT_EQ(printed.last(), rule + u'\f');
}

TEST_F(StockReports, AOneGroupStockListOfAGroupWithoutProductsSaysSoAndProducesNothing)
{
    addGroup("000003", "Vazio");
    addProducts(numbered(1, 1000, 5, "000001"));
    core::OPEN_FILES({u"GRP"_s}); // the one-group dialog holds the group register open
    seam.fileNames.push_back(folder.path(u"nada.txt"_s));
    EXPECT_TRUE(reports::RELATORIOS(u"X"_s, u"Itens Estoque um GRP Venda I"_s, {u"000003"_s}));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Nenhum Produto desse Grupo para Imprimir"_s);
    EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
    EXPECT_FALSE(QFile::exists(folder.path(u"nada.txt"_s)));
    EXPECT_TRUE(core::engine().isOpen("GRP"));
    EXPECT_FALSE(core::engine().isOpen("PRO"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
    seam.fileNames.clear();

    // A group whose products are none of them in stock: headers and the group's heading, no totals.
    addProducts(numbered(1, 2000, 0, "000003"));
    const QStringList printed = lines(run(u"Itens Estoque um GRP Venda I"_s, {u"000003"_s}));
    EXPECT_EQ(printed[printed.size() - 2], u"Grupo:000003/Vazio"_s + QString(45, u' '));
    EXPECT_EQ(printed.last(), QString(80, u'-') + u'\f');
    EXPECT_TRUE(core::engine().isOpen("GRP"));
}

TEST_F(StockReports, TheScratchTableIsEmptiedNotLeftWithDeletedRows)
{
    addGroup("000001", "Ferragens");
    addProducts(numbered(5, 1000, 1));
    run(u"Itens Estoque GRP Venda I"_s);
    run(u"Itens Abaixo do Estoque GRP I"_s); // none is below its minimum of 0
    run(u"Itens Estoque GRP Custo I"_s);
    core::OPEN_FILES({u"TRE"_s});
    EXPECT_EQ(core::areaOf("TRE").recCount(), 5u);
}

TEST_F(StockReports, EveryStockKeyReachesItsReportFromTheDestinationDialog)
{
    reports::installReportMenu();
    int stockKeys = 0;
    for (const reports::ReportKeyRow &row : reports::reportKeys()) {
        if (reports::stock::stockReport(QString::fromLatin1(row.procedure), {}).has_value()) {
            ++stockKeys;
            EXPECT_TRUE(reports::isReportProcedureRegistered(QString::fromLatin1(row.procedure))) << row.procedure;
        }
    }
    EXPECT_EQ(stockKeys, 48);

    addProducts(numbered(1, 1000, 5));
    seam.fileNames.push_back(folder.path(u"pelo_ti.txt"_s));
    seam.onDialog = [](kit::Dialog &dialog) { dialog.button(reports::idArquivoTexto).press(); };
    reports::TI(u"Itens Estoque Custo I Cod"_s);
    const QStringList printed = lines(reports_test::readFile(folder.path(u"pelo_ti.txt"_s)));
    EXPECT_TRUE(
        printed.contains(u"      1000 Item 1000                          UN            5,000           5,00"_s));
}
