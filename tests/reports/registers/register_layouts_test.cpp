// Every register list and product layout, byte for byte, on one small set of registers.
#include "list_report_fixture.h"

using namespace list_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Supplier names longer than their columns, a supplier without a group and one whose group no
// longer exists; products active and inactive, with a long description and a quantity that needs
// the thousands separator.
void addRegisters()
{
    // Group codes are added out of order (000002 first), so a list ordered by code (000001,
    // 000002, 000003) and one ordered by description (Acabamento, Elétrica, Ferragens, that is
    // 000003, 000001, 000002) come out visibly different.
    ListReports::add("GRP", {{{"GRP_Codigo", u"000002"_s}, {"GRP_Desc", u"Ferragens"_s}},
                             {{"GRP_Codigo", u"000001"_s}, {"GRP_Desc", u"Elétrica"_s}},
                             {{"GRP_Codigo", u"000003"_s}, {"GRP_Desc", u"Acabamento"_s}}});
    ListReports::add("GRF", {{{"GRF_Codigo", u"000001"_s}, {"GRF_Desc", u"Distribuidores"_s}},
                             {{"GRF_Codigo", u"000002"_s}, {"GRF_Desc", u"Atacado"_s}}});
    ListReports::add("TIS", {{{"TIS_Codigo", u"000001"_s}, {"TIS_Desc", u"Venda balcão"_s}},
                             {{"TIS_Codigo", u"000002"_s}, {"TIS_Desc", u"Perda"_s}}});
    // Builds one FOR row from UTF-16 literals; an empty literal gives an empty field, which is how
    // supplier 000003 has no phone and 000004 has no group, while 000005 points at group 000009,
    // which GRF does not hold.
    auto supplier = [](const char16_t *code, const char16_t *razao, const char16_t *fanta, const char16_t *fone,
                       const char16_t *group) {
        return Row{{"FOR_Codigo", QString::fromUtf16(code)},
                   {"FOR_Razao", QString::fromUtf16(razao)},
                   {"FOR_Fanta", QString::fromUtf16(fanta)},
                   {"FOR_FONE1", QString::fromUtf16(fone)},
                   {"FOR_CODGRU", QString::fromUtf16(group)}};
    };
    ListReports::add("FOR", {
                                supplier(u"000001", u"Zeta Comércio de Ferragens Ltda ME - filial centro sul",
                                         u"Zeta Ferragens", u"(11) 4444-1234", u"000001"),
                                supplier(u"000002", u"Alfa Distribuidora Ltda", u"Beta", u"(21) 3333-0000", u"000002"),
                                supplier(u"000003", u"Mega Atacado SA", u"Atacadão do Zé Maria Filho", u"", u"000001"),
                                supplier(u"000004", u"Sem Grupo Ltda", u"Sem Grupo", u"(31) 2222-9999", u""),
                                supplier(u"000005", u"Grupo Sumido ME", u"Sumido", u"", u"000009"),
                            });
    auto product = [](const char16_t *code, const char16_t *desc, const char16_t *unit, const char16_t *local,
                      const char16_t *refer, double quant, const char16_t *active) {
        // The code is right-justified to ten characters, so "101" is stored as seven blanks
        // followed by "101".
        return Row{{"PRO_Codigo", QString::fromUtf16(code).rightJustified(10, u' ')},
                   {"PRO_Desc", QString::fromUtf16(desc)},
                   {"PRO_Unid", QString::fromUtf16(unit)},
                   {"PRO_Local", QString::fromUtf16(local)},
                   {"PRO_Refer", QString::fromUtf16(refer)},
                   {"PRO_Quant", quant},
                   {"PRO_AI", QString::fromUtf16(active)}};
    };
    // Products 103 and 105 carry "I" and the others "A", so a list that answers yes to the
    // inactive question holds all five rows and one that answers no holds three; the quantities 0
    // and -2 also reach the layouts.
    ListReports::add("PRO",
                     {
                         product(u"101", u"Parafuso sextavado 1/4 zincado com porca e arruela", u"UN", u"A-01",
                                 u"PSX-14-Z", 1500, u"A"),
                         product(u"102", u"Tomada dupla 10A", u"UN", u"B-02", u"TD10", 3, u"A"),
                         product(u"103", u"Fita isolante", u"RL", u"", u"", 10.5, u"I"),
                         product(u"104", u"Martelo de unha", u"UN", u"A-03", u"MU-27 referência longa", -2, u"A"),
                         product(u"105", u"Cola branca", u"FR", u"C-01", u"CB", 0, u"I"),
                     });
}

// One report run: the key to run, the dialog parameters passed with it, the answer queued for the
// inactive-products question, and the name of the expected text file under registers/data.
struct Case {
    const char16_t *key;
    QVariantList params;
    // Left empty for every list that must ask nothing; the loop then expects a single message box
    // instead of two.
    std::optional<bool> inactive; // the answer to the product lists' question
    const char *expected;
};

} // namespace

TEST_F(ListReports, EachRegisterListPrintsExactlyItsExpectedText)
{
    // The registers are added once, before the loop, so every case reads the same rows.
    addRegisters();
    const Case cases[] = {
        {u"GRP Cod", {}, {}, "rel_grp_cod.txt"},
        {u"GRP Desc", {}, {}, "rel_grp_desc.txt"},
        {u"GRF Cod", {}, {}, "rel_grf_cod.txt"},
        {u"TIS Desc", {}, {}, "rel_tis_desc.txt"},
        {u"Fornecedores Lista Codigo", {}, {}, "rel_for_codigo.txt"},
        {u"Fornecedores Lista Razao", {}, {}, "rel_for_razao.txt"},
        {u"Fornecedores Lista Fanta", {}, {}, "rel_for_fanta.txt"},
        {u"Fornecedores Lista GRF Razao", {}, {}, "rel_forgrf_razao.txt"},
        {u"Fornecedores Lista GRF Fanta", {}, {}, "rel_forgrf_fanta.txt"},
        {u"Fornecedores Lista Um GRF Razao", {u"000001"_s}, {}, "rel_forumgrf_razao.txt"},
        {u"Fornecedores Lista Um GRF Fanta", {u"000001"_s}, {}, "rel_forumgrf_fanta.txt"},
        {u"Produtos Desc I", {}, false, "rel_pro_i_desc.txt"},
        {u"Produtos Cod I", {}, true, "rel_pro_i_cod_inativos.txt"},
        {u"Produtos Local II", {}, false, "rel_pro_ii_local.txt"},
        {u"Produtos Cod II", {}, true, "rel_pro_ii_cod_inativos.txt"},
        {u"Produtos Desc III", {}, false, "rel_pro_iii_desc.txt"},
        {u"Produtos Cod III", {}, true, "rel_pro_iii_cod_inativos.txt"},
        {u"Produtos Desc IV", {}, false, "rel_pro_iv_desc.txt"},
        {u"Produtos Cod IV", {}, true, "rel_pro_iv_cod_inativos.txt"},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // Both seam queues are emptied per case, so an answer or a box left over from the previous
        // key cannot shift this case's counts or indexes.
        seam.answers.clear();
        seam.boxes.clear();
        // Only product lists get a queued answer, which the seam hands to the yes/no question that
        // those lists ask before printing.
        if (c.inactive)
            seam.answers.push_back(*c.inactive);
        expectFile(run(key, c.params), u"registers/data"_s, c.expected, key);
        // Only the product lists ask; then the text file's success message.
        ASSERT_EQ(seam.boxes.size(), c.inactive ? 2 : 1) << key.toStdString();
        // Box 0 must be the question and not the success message, so the answer was consumed
        // before the file was written.
        if (c.inactive) {
            EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::NoYes);
            EXPECT_EQ(seam.boxes[0].text, u"Deseja que os produtos inativos sejam impressos ?"_s);
            EXPECT_EQ(seam.boxes[0].title, u"Confirme"_s);
        }
        // Each run must leave no current engine behind, so the next key starts without state from
        // this one.
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}
