#include "../access/access_fixture.h"
#include "../access/kit_boxes.h"
#include "../access/templates.h"

#include "core/company/company_data.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

using namespace Qt::StringLiterals;

using coretest::AccessTables;
using kit_boxes::Box;
namespace ids = core::company_ids;

namespace {

const QString kSaved = QStringLiteral("Dados Atualizados com Sucesso");
const QString kSavedTitle = u"Informação"_s;

class CompanyData : public AccessTables {
  protected:
    void SetUp() override
    {
        AccessTables::SetUp();
        ASSERT_TRUE(coretest::registerProgramTemplates());
        core::OPEN_FILES({"EMP"});
    }
    static QString stored(const char *field)
    {
        const bool wasOpen = core::engine().isOpen("EMP");
        if (!wasOpen)
            core::OPEN_FILES({"EMP"});
        dbf::WorkArea &emp = core::areaOf("EMP");
        emp.goTop();
        const QString v = core::fieldStr(emp, field);
        if (!wasOpen)
            core::engine().close("EMP");
        return v;
    }
};

} // namespace

TEST_F(CompanyData, SavingWritesTheNineFieldsAndCutsTheNotesAt300)
{
    core::CompanyData d = core::loadCompanyData();
    EXPECT_EQ(d.nome.trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
    EXPECT_EQ(d.nome.size(), 80);
    d.nome = u"Ferragens São João"_s;
    d.uf = u"SP"_s;
    d.email = u"contato@example.com"_s;
    d.obs = QString(301, u'x');
    {
        kit_boxes::Expect box(kit::BoxKind::Information, kSaved, kSavedTitle);
        EXPECT_TRUE(core::GRAVA_EMP(d));
    }
    EXPECT_EQ(stored("EMP_Nome").trimmed(), u"Ferragens São João"_s);
    EXPECT_EQ(stored("EMP_UF"), u"SP"_s);
    EXPECT_EQ(stored("EMP_OBS"), QString(300, u'x'));
    EXPECT_EQ(stored("EMP_Codigo"), u"001"_s); // not edited here
}

TEST_F(CompanyData, AMissingRowIsAppended)
{
    dbf::WorkArea &emp = core::areaOf("EMP");
    emp.goTop();
    ASSERT_TRUE(emp.lock());
    emp.deleteRecord();
    emp.commit();
    emp.unlock();
    core::CompanyData d = core::loadCompanyData();
    EXPECT_TRUE(d.nome.trimmed().isEmpty());
    d.nome = u"Nova"_s;
    kit_boxes::Expect box(kit::BoxKind::Information, kSaved, kSavedTitle);
    EXPECT_TRUE(core::GRAVA_EMP(d));
    EXPECT_EQ(stored("EMP_Nome").trimmed(), u"Nova"_s);
}

TEST_F(CompanyData, ARowLockedElsewhereIsNotOverwrittenAndNoSuccessIsClaimed)
{
    // Another workstation holds the row: a second engine opens the same file and locks it.
    dbf::Engine other;
    ASSERT_TRUE(other.open(core::areaOf("EMP").path(), "EMP", dbf::OpenMode::Shared));
    dbf::WorkArea *theirs = other.area("EMP");
    theirs->goTop();
    ASSERT_TRUE(theirs->lock());

    const int timeout = core::engine().lockTimeout();
    core::engine().setLockTimeout(50); // taken by a work area when it opens
    core::engine().close("EMP");
    core::OPEN_FILES({"EMP"});
    core::CompanyData d = core::loadCompanyData();
    d.nome = u"Perdida"_s;
    {
        kit_boxes::Expect box;
        box.expect({kit::BoxKind::Stop,
                    u"Os dados da empresa estão em uso em outro computador e não foram "
                    "gravados. Tente novamente."_s,
                    u"Atenção"_s});
        EXPECT_FALSE(core::GRAVA_EMP(d));
    }
    core::engine().setLockTimeout(timeout);
    theirs->unlock();
    other.closeAll();
    EXPECT_EQ(stored("EMP_Nome").trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
}

TEST_F(CompanyData, TheScreenLoadsSavesWarnsOnLongNotesAndClosesAllTables)
{
    kit_boxes::Expect script;
    script.onDialog([&](kit::Dialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Alteração dos Dados da Empresa"_s);
        EXPECT_EQ(dialog.label(ids::kTitle).text(), u"Dados da Empresa"_s);
        kit::Edit &nome = dialog.edit(ids::kNome);
        EXPECT_EQ(nome.value().trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
        EXPECT_EQ(nome.capacity(), 80);
        EXPECT_EQ(dialog.edit(ids::kUf).capacity(), 2);
        nome.setValue(u"Loja Nova"_s);
        // The 301st character of the notes warns; the text is kept as typed.
        script.expect({kit::BoxKind::Information,
                       QStringLiteral("Nesse campo são aceitos apenas        300 Caracteres"),
                       QStringLiteral("Limite de Caracteres !!")});
        dialog.memo(ids::kObs).setText(QString(301, u'a'));
        script.expect({kit::BoxKind::Information, kSaved, kSavedTitle});
        dialog.button(ids::kGravar).press();
        EXPECT_TRUE(dialog.isClosing() || !dialog.isVisible());
    });
    core::DADOS_EMP();
    EXPECT_EQ(core::engine().current(), nullptr);
    EXPECT_EQ(stored("EMP_Nome").trimmed(), u"Loja Nova"_s);
    EXPECT_EQ(stored("EMP_OBS"), QString(300, u'a'));
}

TEST_F(CompanyData, FecharLeavesTheRowAsItWas)
{
    kit_boxes::Expect script;
    script.onDialog([](kit::Dialog &dialog) {
        dialog.edit(ids::kNome).setValue(u"Descartada"_s);
        dialog.button(ids::kFechar).press();
    });
    core::DADOS_EMP();
    EXPECT_FALSE(core::engine().isOpen("EMP"));
    EXPECT_EQ(stored("EMP_Nome").trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
}

TEST_F(CompanyData, EveryWideFieldShowsItsBeginningWhenEntered)
{
    namespace kt = kit::testing;
    core::CompanyData d = core::loadCompanyData();
    d.nome = u"AQUI O NOME DE SUA EMPRESA, COMÉRCIO DE FERRAGENS E MATERIAIS DE CONSTRUÇÃO LTDA"_s;
    d.email = u"atendimento.comercial.vendas@ferragens-e-materiais-de-construcao.com.br"_s;
    d.homeP = u"https://www.ferragens-e-materiais-de-construcao-sao-joao.com.br/loja"_s;
    d.obs = u"Entregas às terças e sextas. "_s.repeated(10).trimmed();
    {
        kit_boxes::Expect box(kit::BoxKind::Information, kSaved, kSavedTitle);
        ASSERT_TRUE(core::GRAVA_EMP(d));
    }
    kt::Script script;
    script.onDialog(u"fDados_EMP"_s, [&](kit::Dialog &dialog) {
        const auto firstInSight = [&](int id) {
            auto *line = dialog.widget<QLineEdit>(id);
            return line->cursorPositionAt(QPoint(4, line->height() / 2));
        };
        EXPECT_EQ(kt::focusedId(dialog), ids::kNome);
        EXPECT_EQ(firstInSight(ids::kNome), 0) << "the name opens with its beginning in sight";
        for (int id : {ids::kEnder, ids::kBairro, ids::kCid, ids::kUf, ids::kFone, ids::kEmail, ids::kHomeP}) {
            kt::leave(dialog);
            ASSERT_EQ(kt::focusedId(dialog), id);
            EXPECT_EQ(firstInSight(id), 0) << id;
        }
        kt::leave(dialog);
        ASSERT_EQ(kt::focusedId(dialog), ids::kObs);
        auto *notes = dialog.widget<QPlainTextEdit>(ids::kObs);
        EXPECT_EQ(notes->verticalScrollBar()->value(), 0);
        EXPECT_EQ(notes->horizontalScrollBar()->value(), 0);
        kt::click(dialog, ids::kFechar);
    });
    core::DADOS_EMP();
    EXPECT_TRUE(script.done());
}
