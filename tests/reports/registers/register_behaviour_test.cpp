// What the register lists select and in which order, what an empty register does, how a group
// continues over a page, and which tables each list leaves open.
#include "list_report_fixture.h"

#include "platform/kit/seam.h"

using namespace list_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The data lines of a supplier list: those that begin with a six-digit code.
QStringList supplierCodes(const QByteArray &report)
{
    // A data line of a supplier list is exactly 80 characters: a positive six-digit code and then
    // a space. The form feed is cut first so that the page's last line still measures 80.
    QStringList out;
    for (QString line : ListReports::lines(report)) {
        if (line.endsWith(u'\f'))
            line.chop(1); // the last line carries the form feed
        if (line.size() == 80 && line.left(6).toInt() > 0 && line[6] == u' ')
            out.append(line.left(6));
    }
    return out;
}

QStringList headings(const QByteArray &report)
{
    // Each "Grupo:" line gives the six characters after the label: the group's code, or blanks for
    // a supplier without a group.
    QStringList out;
    for (const QString &line : ListReports::lines(report))
        if (line.startsWith(u"Grupo:"_s))
            out.append(line.mid(6, 6));
    return out;
}

} // namespace

TEST_F(ListReports, AnEmptyRegisterShowsItsMessageAndProducesNothing)
{
    struct Case {
        const char16_t *key;
        const char16_t *message;
    };
    // For each key the register is empty. The report writes nothing, and it shows one Alert titled
    // "Informação" with the register's message.
    const Case cases[] = {
        {u"GRP Cod", u"Nenhum grupo de produtos cadastrado."},
        {u"GRF Desc", u"Nenhum grupo de fornecedores cadastrado."},
        {u"TIS Cod", u"Nenhum tipo de saídas cadastrado."},
        {u"Fornecedores Lista Razao", u"Nenhum Fornecedor Cadastrado"},
        {u"Fornecedores Lista GRF Fanta", u"Nenhum Fornecedor Cadastrado"},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // Cleared for each case so that the count covers one report's boxes only.
        seam.boxes.clear();
        EXPECT_TRUE(run(key).isEmpty()) << key.toStdString();
        ASSERT_EQ(seam.boxes.size(), 1) << key.toStdString();
        EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Alert);
        EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
        // No work area is left current after an empty register.
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}

TEST_F(ListReports, TheProductQuestionComesEvenBeforeAnEmptyProductTable)
{
    // The answer goes to the confirmation box, which comes before the empty-table message, so two
    // boxes are expected.
    seam.answers = {true};
    EXPECT_TRUE(run(u"Produtos Cod II"_s).isEmpty());
    ASSERT_EQ(seam.boxes.size(), 2);
    EXPECT_EQ(seam.boxes[0].title, u"Confirme"_s);
    EXPECT_EQ(seam.boxes[1].text, u"Nenhum produto cadastrado."_s);
    EXPECT_EQ(seam.boxes[1].title, u"Informação"_s);
}

TEST_F(ListReports, WithEveryProductInactiveTheListWithoutThemPrintsItsHeaderAndNoLine)
{
    // Both products are marked "I". Answering false leaves inactive products out, so the page ends
    // with the column header's rule and the form feed.
    add("PRO", {{{"PRO_Codigo", u"         1"_s}, {"PRO_Desc", u"Inativo"_s}, {"PRO_AI", u"I"_s}},
                {{"PRO_Codigo", u"         2"_s}, {"PRO_Desc", u"Outro"_s}, {"PRO_AI", u"I"_s}}});
    seam.answers = {false};
    const QStringList printed = lines(run(u"Produtos Desc I"_s));
    ASSERT_GE(printed.size(), 2);
    EXPECT_EQ(printed.last(), QString(80, u'-') + u'\f'); // the column header's rule ends the page
    EXPECT_TRUE(printed[printed.size() - 2].startsWith(u"Codigo     Descricao"_s));
}

TEST_F(ListReports, LeftOutInactiveProductsTakeNoPlaceOnThePage)
{
    // Fifty active products fill the first page (rows 9 to 58) with inactive ones between them.
    std::vector<Row> products;
    // Every sixth product is inactive: 10 of the 60, which leaves 50 active ones for rows 9 to 58.
    // A single form feed shows that the inactive products took no row; if they did, a second page
    // would start.
    for (int i = 1; i <= 60; ++i)
        products.push_back({{"PRO_Codigo", QString::number(i).rightJustified(10, u' ')},
                            {"PRO_Desc", u"Item"_s},
                            {"PRO_AI", i % 6 == 0 ? u"I"_s : u"A"_s}});
    add("PRO", products);
    seam.answers = {false};
    const QByteArray report = run(u"Produtos Cod I"_s);
    EXPECT_EQ(report.count('\f'), 1);
}

TEST_F(ListReports, SuppliersWithoutAnExistingGroupComeFirstUnderABlankHeading)
{
    add("GRF", {{{"GRF_Codigo", u"000001"_s}, {"GRF_Desc", u"Alfa"_s}}});
    // Supplier 000002 names group 000007, which GRF does not have, and 000003 has no group. The
    // expected order is the blank heading, then 000007, then 000001, with one supplier under each.
    add("FOR", {{{"FOR_Codigo", u"000001"_s}, {"FOR_Razao", u"B"_s}, {"FOR_CODGRU", u"000001"_s}},
                {{"FOR_Codigo", u"000002"_s}, {"FOR_Razao", u"C"_s}, {"FOR_CODGRU", u"000007"_s}},
                {{"FOR_Codigo", u"000003"_s}, {"FOR_Razao", u"A"_s}, {"FOR_CODGRU", u""_s}}});
    const QByteArray report = run(u"Fornecedores Lista GRF Razao"_s);
    EXPECT_EQ(headings(report), (QStringList{u"      "_s, u"000007"_s, u"000001"_s}));
    EXPECT_EQ(supplierCodes(report), (QStringList{u"000003"_s, u"000002"_s, u"000001"_s}));
}

TEST_F(ListReports, OneSupplierGroupListsOnlyItsSuppliersAndLeavesTheDialogsTableOpen)
{
    add("GRF", {{{"GRF_Codigo", u"000001"_s}, {"GRF_Desc", u"Alfa"_s}},
                {{"GRF_Codigo", u"000010"_s}, {"GRF_Desc", u"Dez"_s}},
                {{"GRF_Codigo", u"000002"_s}, {"GRF_Desc", u"Vazio"_s}}});
    add("FOR", {{{"FOR_Codigo", u"000001"_s}, {"FOR_Razao", u"B"_s}, {"FOR_CODGRU", u"000001"_s}},
                {{"FOR_Codigo", u"000002"_s}, {"FOR_Razao", u"C"_s}, {"FOR_CODGRU", u"000010"_s}},
                {{"FOR_Codigo", u"000003"_s}, {"FOR_Razao", u"A"_s}, {"FOR_CODGRU", u"000001"_s}}});
    // The parameter dialog holds the supplier-group table open.
    core::OPEN_FILES({u"GRF"_s});
    // The parameter selects group 000001. Ordered by name, A (000003) comes before B (000001), and
    // 000002 of group 000010 is left out.
    EXPECT_EQ(supplierCodes(run(u"Fornecedores Lista Um GRF Razao"_s, {u"000001"_s})),
              (QStringList{u"000003"_s, u"000001"_s}));
    EXPECT_TRUE(core::engine().isOpen("GRF"));
    EXPECT_FALSE(core::engine().isOpen("FOR"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));

    // A group no supplier has: the message, no output, and the dialog's table still open.
    seam.boxes.clear();
    // No supplier belongs to group 000002.
    EXPECT_TRUE(run(u"Fornecedores Lista Um GRF Fanta"_s, {u"000002"_s}).isEmpty());
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Nenhum Fornecedor pertencente a esse grupo foi localizado"_s);
    EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
    EXPECT_TRUE(core::engine().isOpen("GRF"));
    EXPECT_FALSE(core::engine().isOpen("FOR"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
}

// Two supplier groups: `first` suppliers in group 1, then one in group 2.
void addGroupedSuppliers(int first)
{
    ListReports::add("GRF", {{{"GRF_Codigo", u"000001"_s}, {"GRF_Desc", u"A"_s}},
                             {{"GRF_Codigo", u"000002"_s}, {"GRF_Desc", u"B"_s}}});
    std::vector<Row> suppliers;
    // Codes are zero-padded to six digits and names are numbered with three digits, so ordering by
    // name keeps the suppliers in number order within group 1.
    for (int i = 1; i <= first; ++i)
        suppliers.push_back({{"FOR_Codigo", QString::number(i).rightJustified(6, u'0')},
                             {"FOR_Razao", u"Fornecedor %1"_s.arg(i, 3, 10, QChar(u'0'))},
                             {"FOR_CODGRU", u"000001"_s}});
    suppliers.push_back({{"FOR_Codigo", u"000900"_s}, {"FOR_Razao", u"Outro"_s}, {"FOR_CODGRU", u"000002"_s}});
    ListReports::add("FOR", suppliers);
}

// Page 1: header 8 lines, the first heading and its rule (9, 10), then rows 11 to 58: 48 suppliers.
TEST_F(ListReports, AGroupRunningOverAPageRepeatsItsHeadingThere)
{
    // 50 suppliers in group 1: 48 fill page 1 and the last 2 go to page 2 under a repeated 000001
    // heading. Group 2 follows on the same page, which makes three headings and two form feeds.
    addGroupedSuppliers(50);
    const QByteArray report = run(u"Fornecedores Lista GRF Razao"_s);
    EXPECT_EQ(report.count('\f'), 2);
    EXPECT_EQ(headings(report), (QStringList{u"000001"_s, u"000001"_s, u"000002"_s}));
}

TEST_F(ListReports, AGroupStartingOnANewPageGetsItsHeadingOnce)
{
    // 48 suppliers fill page 1 exactly. Group 2 starts page 2 under its own heading, and group 1's
    // heading is not repeated there.
    addGroupedSuppliers(48);
    const QByteArray report = run(u"Fornecedores Lista GRF Razao"_s);
    EXPECT_EQ(report.count('\f'), 2);
    EXPECT_EQ(headings(report), (QStringList{u"000001"_s, u"000002"_s}));
}
