// Rows put in as a user would, through the real register and stock screens (groups, supplier
// groups, exit types, products, entries and exits), and then every tag of every index file checked
// again: the keys the rows call for, the engine's walk and the independent reader's listing agree.
#include "index_check.h"

#include "core/access/action_log.h"
#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"
#include "registers/framework/new_code_lock.h"
#include "registers/framework/register_screen.h"
#include "registers/products/product_ids.h"
#include "registers/products/product_screen.h"
#include "registers/simple/simple_registers.h"
#include "registers/stock/entry_screen.h"
#include "registers/stock/exit_screen.h"
#include "registers/stock/stock_ids.h"
#include "registers/users/user_permissions.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

class FilledTables : public ::testing::Test {
  protected:
    void SetUp() override
    {
        core::engine().closeAll();
        core::resetSettings();
        core::amb().AMB_LOGINSN = core::amb().AMB_PERSN = core::amb().AMB_LOGSN = QStringLiteral("N");
        core::amb().AMB_MMCCODBAR = QStringLiteral("N");
        core::amb().AMB_MMCGPVM = QStringLiteral("N");
        folder_ = std::make_unique<testdata::DataFolder>();
        ASSERT_TRUE(folder_->isValid());
    }
    void TearDown() override
    {
        folder_.reset();
        core::resetSettings();
    }
    QString folder() const { return folder_->path(); }

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
};

// "Novo" on a register screen, then one description after the other in its edit dialog.
void includeThrough(const registers::SimpleRegister &r, const QStringList &descriptions)
{
    Script script;
    script
        .onDialog(u"fManut_%1"_s.arg(QString::fromLatin1(r.alias)),
                  [&](kit::Dialog &screen) {
                      click(screen, r.screen.novo);
                      click(screen, r.screen.fechar);
                  })
        .onDialog(u"fDados_%1"_s.arg(QString::fromLatin1(r.alias)), [&](kit::Dialog &d) {
            for (const QString &desc : descriptions) {
                type(d, r.edit.desc, desc);
                click(d, r.edit.confirm);
            }
            click(d, r.edit.fechar);
        });
    core::OPEN_FILES({QString::fromLatin1(r.alias), QString::fromLatin1(r.reference.alias)});
    registers::runRegisterScreen(r);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(core::engine().current(), nullptr);
}

struct NewProduct {
    const char *code, *desc, *unit, *group, *cost, *margin, *location;
};

void includeProducts(const std::vector<NewProduct> &products)
{
    using namespace registers::product_ids;
    Script script;
    script
        .onDialog(u"fManut_PRO"_s,
                  [&](kit::Dialog &screen) {
                      click(screen, kNovo);
                      click(screen, kFecharScreen);
                  })
        .onDialog(u"fDados_PRO"_s, [&](kit::Dialog &d) {
            for (const NewProduct &p : products) {
                type(d, kCodigo, QString::fromUtf8(p.code));
                type(d, kDesc, QString::fromUtf8(p.desc));
                type(d, kUnid, QString::fromUtf8(p.unit));
                type(d, kGrupo, QString::fromUtf8(p.group));
                type(d, kCusto, QString::fromUtf8(p.cost));
                type(d, kMargem, QString::fromUtf8(p.margin));
                type(d, kLocal, QString::fromUtf8(p.location));
                click(d, kConfirm);
            }
            click(d, kFechar);
        });
    core::OPEN_FILES({"PRO", "GRP", "FOR", "MMC", "IPC"});
    registers::MANUT_PRO();
    EXPECT_TRUE(script.done());
}

struct Movement {
    const char *product, *quantity, *unitValue, *document, *partner;
};

void enter(const std::vector<Movement> &entries)
{
    using namespace registers::entry_ids;
    Script script;
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        for (const Movement &m : entries) {
            type(d, kCodPro, QString::fromUtf8(m.product));
            type(d, kQuant, QString::fromUtf8(m.quantity));
            type(d, kVUnit, QString::fromUtf8(m.unitValue));
            type(d, kDoc, QString::fromUtf8(m.document));
            type(d, kCodFor, QString::fromUtf8(m.partner));
            leave(d);
            click(d, kGravar);
        }
        click(d, kFechar);
    });
    core::OPEN_FILES({"FOR", "PRO", "MMC"});
    registers::ENTRADA_ESTQ(u"Entrada"_s);
    EXPECT_TRUE(script.done());
}

void leaveStock(const std::vector<Movement> &exits)
{
    using namespace registers::exit_ids;
    Script script;
    script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
        for (const Movement &m : exits) {
            type(d, kCodPro, QString::fromUtf8(m.product));
            type(d, kQuant, QString::fromUtf8(m.quantity));
            type(d, kVUnit, QString::fromUtf8(m.unitValue));
            type(d, kDoc, QString::fromUtf8(m.document));
            type(d, kCodTis, QString::fromUtf8(m.partner));
            leave(d);
            click(d, kGravar);
        }
        click(d, kFechar);
    });
    core::OPEN_FILES({"PRO", "MMC", "TIS"});
    registers::SAIDA_ESTQ(u"Saida"_s);
    EXPECT_TRUE(script.done());
}

int rows(const char *alias)
{
    core::OPEN_FILES({QString::fromLatin1(alias)});
    const int n = int(core::areaOf(alias).recCount());
    core::engine().close(alias);
    return n;
}

} // namespace

TEST_F(FilledTables, EveryTagAgreesAfterRowsWereAddedThroughTheScreens)
{
    includeThrough(registers::grpRegister(), {u"Ferragens"_s, u"Elétrica"_s, u"tintas"_s});
    includeThrough(registers::grfRegister(), {u"Atacadistas"_s, u"Importação"_s});
    includeThrough(registers::tisRegister(), {u"Venda"_s, u"Perda"_s, u"Uso interno"_s});
    // No supplier screen belongs to this program's registers: one supplier row, put in directly,
    // so that the entries can name it.
    core::OPEN_FILES({"FOR"});
    dbf::WorkArea &suppliers = core::areaOf("FOR");
    ASSERT_TRUE(suppliers.append());
    core::setFieldStr(suppliers, "FOR_Codigo", u"000001"_s);
    core::setFieldStr(suppliers, "FOR_Razao", u"Distribuidora São João Ltda"_s);
    core::setFieldStr(suppliers, "FOR_CodGru", u"000001"_s);
    suppliers.commit();
    suppliers.unlock();
    core::engine().close("FOR");

    includeProducts({{"1", "Parafuso sextavado 1/4", "UN", "1", "0.35", "100", "A1"},
                     {"20", "Óleo de linhaça", "LT", "3", "18.90", "40", "B2"},
                     {"300", "Água raz", "LT", "3", "9.5", "50", ""},
                     {"4000", "cabo flexível 2,5mm", "MT", "2", "1.2", "80", "C"}});
    enter({{"1", "100", "0.30", "NF 10", "1"},
           {"20", "12", "19.50", "NF 10", "1"},
           {"4000", "250", "1.10", "NF 11", ""}});
    leaveStock({{"1", "30", "0.70", "CUPOM 1", "1"}, {"4000", "25.5", "2.16", "CUPOM 2", "3"}});

    EXPECT_EQ(rows("GRP"), 3);
    EXPECT_EQ(rows("GRF"), 2);
    EXPECT_EQ(rows("TIS"), 3);
    EXPECT_EQ(rows("PRO"), 4);
    EXPECT_EQ(rows("MMC"), 5);

    if (!acceptance::independentReaderAvailable())
        GTEST_SKIP() << "perl with the XBase module is not installed";
    int nonEmpty = 0;
    EXPECT_EQ(acceptance::checkEveryTag(folder(), &nonEmpty), 100);
    EXPECT_GE(nonEmpty, 40) << "the tags of GRP, GRF, TIS, FOR, PRO, MMC and CBA hold keys";
}

namespace {

// A register's inclusion as its save routine writes it: the code checked again and the row
// appended under the new-code lock, then the action-log line.
struct Register {
    const char *alias, *codeField;
    int codeWidth;
    QString logText;
    int rows;
    std::function<void(dbf::WorkArea &, int)> fields;
};

QString code(int i, int width) { return QString::number(i).rightJustified(width, u'0'); }

// Descriptions that spread over the whole order, as typed ones do.
QString typed(int i)
{
    static const char16_t *const words[] = {u"Parafuso", u"Arruela", u"Óleo", u"Água raz", u"Cabo flexível",
                                            u"Tinta acrílica", u"Lixa", u"Prego", u"Broca", u"Fita isolante"};
    return QString::fromUtf16(words[(i * 7) % 10]) + u' ' + QString::number((i * 7919) % 10007);
}

} // namespace

// Thousands of rows in each register, saved as the registers save them, the action log on: every
// leaf of every index file is as wide as the other xBase runtime writes it, and every tag agrees
// with the rows and with the independent reader.
TEST_F(FilledTables, EveryLeafHasTheOtherRuntimesWidthAfterThousandsOfRowsInEachRegister)
{
    core::amb().AMB_LOGINSN = core::amb().AMB_LOGSN = u"S"_s;
    core::amb().AMB_CODUSU = u"0001"_s;
    const auto described = [](const char *field) {
        return [field](dbf::WorkArea &a, int i) { core::setFieldStr(a, field, typed(i)); };
    };
    const std::vector<Register> registers = {
        {"GRP", "GRP_Codigo", 6, u"Inclusão de Grupo de Produtos:"_s, 3000, described("GRP_Desc")},
        {"GRF", "GRF_Codigo", 6, u"Inclusão de Grupo de Fornecedores:"_s, 3000, described("GRF_Desc")},
        {"TIS", "TIS_Codigo", 6, u"Inclusão de Tipo de Saída:"_s, 3000, described("TIS_Desc")},
        {"FOR", "FOR_Codigo", 6, u"Inclusão de Fornecedor:"_s, 3000,
         [](dbf::WorkArea &a, int i) {
             core::setFieldStr(a, "FOR_Razao", typed(i) + u" Ltda"_s);
             core::setFieldStr(a, "FOR_Fanta", typed(i * 3));
             core::setFieldStr(a, "FOR_CNPJ", code(i * 104729 % 99999991, 14));
             core::setFieldStr(a, "FOR_CODGRU", code(1 + i % 40, 6));
         }},
        {"PRO", "PRO_Codigo", 10, u"Inclusão de Produto:"_s, 3000,
         [](dbf::WorkArea &a, int i) {
             core::setFieldStr(a, "PRO_Desc", typed(i));
             core::setFieldStr(a, "PRO_Unid", u"UN"_s);
             core::setFieldStr(a, "PRO_CodGRU", code(1 + i % 300, 6));
             core::setFieldStr(a, "PRO_Local", u"A"_s + QString::number(i % 97));
             core::setFieldStr(a, "PRO_Refer", u"REF-"_s + QString::number(i * 31 % 5003));
             core::setFieldStr(a, "PRO_CodBar", code(789000000000 + i, 14));
             core::setFieldStr(a, "PRO_OBS", i % 4 ? typed(i * 5) + u" - conferir no recebimento"_s : QString());
             core::setFieldStr(a, "PRO_CodFor", code(1 + i % 3000, 6));
             core::setFieldStr(a, "PRO_AI", i % 9 ? u"A"_s : u"I"_s);
         }},
        {"USU", "USU_Codigo", 4, u"Inclusão de Usuário:"_s, 40,
         [](dbf::WorkArea &a, int i) {
             core::setFieldStr(a, "USU_Nome", typed(i));
             core::setFieldStr(a, "USU_Login", u"usuario"_s + QString::number(i));
             core::setFieldStr(a, "USU_AI", u"A"_s);
         }},
    };
    core::OPEN_FILES({u"LOG"_s, u"PER"_s}); // kept open meanwhile: each save writes its line
    int lines = 0;
    for (const Register &r : registers) {
        SCOPED_TRACE(r.alias);
        core::OPEN_FILES({QString::fromLatin1(r.alias)});
        dbf::WorkArea &area = core::areaOf(r.alias);
        for (int i = 1; i <= r.rows; ++i) {
            const QString c = code(i, r.codeWidth);
            const registers::NewCodeAppend added = registers::appendWithNewCode(
                area, c, r.codeWidth, r.codeField, [&](dbf::WorkArea &row) { r.fields(row, i); });
            ASSERT_TRUE(added.written) << i;
            if (std::string_view(r.alias) == "USU") {
                ASSERT_TRUE(registers::appendPermissionRows(c));
            }
            core::GERA_LOG(r.logText + c);
            ++lines;
        }
        core::engine().close(r.alias);
        EXPECT_EQ(rows(r.alias), r.rows);
    }
    core::engine().closeAll();
    EXPECT_EQ(rows("LOG"), lines);

    if (!acceptance::independentReaderAvailable())
        GTEST_SKIP() << "perl with the XBase module is not installed";
    EXPECT_EQ(acceptance::checkEveryTag(folder()), 100);
}
