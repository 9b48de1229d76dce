// The data-folder dialog through its template: the three tests a folder must pass, what "Gravar"
// and "Testar" store, and a config.ini that does not take the folder.
#include "workstation_fixture.h"

#include "utilities/settings/data_folder.h"

#include "core/tables/table_set.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using kit::BoxKind;
namespace ids = utilities::data_folder_ids;

namespace {

// The caption of the success and failure boxes in this dialog.
const QString kInformacao = u"Informação"_s;
// The success box is expected by its text only, without naming a caption.
const QString kSaved = QStringLiteral("Dados Alterados com Sucesso");
// Shown when the folder has no GRP00.DBF.
const QString kNotFound = u"Caminho Não Encontrado, Verifique se o Caminho para a Base de Dados está correto !"_s;
// Shown when TESTE.TXT cannot be created in the folder.
const QString kNotWritable =
    u"O Caminho foi encontrado, mas o campartilhamento não está deixando que os usuários alterem os Arquivos do "
    "Compartilhamento, o Compartilhamento deve estar setado para que os usuários possam alterar os arquivos"_s;

// Builds server folders inside the per-test folder, so each case starts from files it made itself.
class DataFolder : public utilitytest::Workstation {
  public:
    // A server folder holding the data tables (only GRP00.DBF is looked for).
    QString serverFolder(const QString &name = QStringLiteral("servidor"))
    {
        const QString path = folder() + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(path));
        QFile grp(path + QStringLiteral("/GRP00.DBF"));
        // Opening for writing creates an empty GRP00.DBF; the check only needs the file to exist.
        EXPECT_TRUE(grp.open(QIODevice::WriteOnly));
        return path;
    }
    QString workingFolder() const { return folder(); }
    // Writes VERSAO.DBF with a single row holding the given version, for the dialog to compare
    // with the program's version.
    static void stampVersion(const QString &path, const QString &version)
    {
        dbf::Engine e;
        const std::string file = QFile::encodeName(path + QStringLiteral("/VERSAO.DBF")).toStdString();
        ASSERT_TRUE(e.create(file, core::versaoFields()));
        ASSERT_TRUE(e.open(file, "VER", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(e.area("VER")->append());
        core::setFieldStr(*e.area("VER"), "VERSAO", version);
        e.area("VER")->commit();
        e.closeAll();
    }
    // Types the folder and presses "Gravar", expecting the boxes already stated.
    static void saveFolder(Script &script, const QString &typed, std::function<void(kit::Dialog &)> after = {})
    {
        script.onDialog(u"fCaminho_Dados"_s, [=](kit::Dialog &d) {
            type(d, ids::kFolder, typed);
            click(d, ids::kGravar);
            if (after)
                after(d);
        });
        utilities::CAMINHO_DADOS();
    }
};

} // namespace

// The folder is typed with two leading spaces and no final separator. It is saved trimmed and
// ending in "/", and the write test leaves an empty TESTE.TXT behind.
TEST_F(DataFolder, AFolderTypedWithoutItsSeparatorIsSavedWithOneAndLeavesAnEmptyTestFile)
{
    const QString server = serverFolder();
    stampVersion(server, QStringLiteral("2.0.0")); // the program's version begins with it
    Script script;
    QString shown;
    script.onDialog(u"fCaminho_Dados"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Caminho da Base de Dados"_s);
        EXPECT_EQ(value(d, ids::kTitle), u"Configuração para o caminho da base de dados"_s);
        // An empty path is shown as 80 spaces, the full width of the field.
        EXPECT_EQ(value(d, ids::kFolder), QString(80, u' '));
        type(d, ids::kFolder, QStringLiteral("  ") + server);
        click(d, ids::kGravar);
        shown = value(d, ids::kFolder);
    });
    script.info(kSaved);
    utilities::CAMINHO_DADOS();
    EXPECT_TRUE(script.done());
    // The field is read after "Gravar", so it shows the folder as rewritten with its separator.
    EXPECT_EQ(shown.trimmed(), server + QLatin1Char('/'));
    EXPECT_EQ(core::amb().AMB_CPATH, server + QLatin1Char('/'));
    EXPECT_EQ(ini("DADOS", "PATH"), server + QLatin1Char('/'));
    const QFileInfo test(server + QStringLiteral("/TESTE.TXT"));
    EXPECT_TRUE(test.exists());
    EXPECT_EQ(test.size(), 0);
}

// A blank folder runs the tests on the working folder itself. It also clears a path that was
// already stored, in memory and in config.ini alike.
TEST_F(DataFolder, AnEmptyFolderTestsTheWorkingFolderAndStoresAnEmptyPath)
{
    const QString server = serverFolder();
    // Both copies point at the server first, so clearing them is visible.
    core::amb().AMB_CPATH = server + QLatin1Char('/');
    ASSERT_TRUE(core::GRAVARINI(u"DADOS"_s, u"PATH"_s, server + QLatin1Char('/'), u"AMB_CPATH"_s));
    Script script;
    script.info(kSaved);
    saveFolder(script, QString());
    EXPECT_EQ(core::amb().AMB_CPATH, QString());
    EXPECT_EQ(ini("DADOS", "PATH"), QString());
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/TESTE.TXT")));
}

// Each failing test shows an Alert box, keeps the dialog open, and saves no path.
TEST_F(DataFolder, EachFailedTestIsToldAndNothingIsSaved)
{
    struct Case {
        const char *name;
        std::function<QString(DataFolder &)> prepare;
        QString message;
        bool createsTestFile;
    };
    // The version message quotes the program's own version, whatever it is.
    const QString program = core::amb().CVERSAO;
    const std::vector<Case> cases{
        {"no data tables",
         [](DataFolder &t) {
             const QString path = t.workingFolder() + QStringLiteral("/vazia");
             QDir().mkpath(path);
             return path;
         },
         kNotFound, false},
        {"files cannot be created",
         [](DataFolder &t) {
             const QString path = t.serverFolder(QStringLiteral("somente_leitura"));
             // A folder in the way of TESTE.TXT refuses the file whoever the user is.
             QDir().mkpath(path + QStringLiteral("/TESTE.TXT"));
             return path;
         },
         kNotWritable, false},
        {"another version",
         [](DataFolder &t) {
             const QString path = t.serverFolder(QStringLiteral("antiga"));
             // This version differs from the program's, and the other files pass the earlier
             // checks.
             stampVersion(path, QStringLiteral("1.9.0-01012010"));
             return path;
         },
         u"A versão do sistema na estação deve ser igual a versão do sistema do servidor, a versão "
         "do servidor é:1.9.0-01012010 e a versão da estação é:"_s +
             program + u" para utilizar o programa em rede as versões dos programas deve ser iguais"_s,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.prepare(*this);
        Script script;
        script.box(BoxKind::Alert, c.message, kInformacao);
        saveFolder(script, path, [](kit::Dialog &d) {
            EXPECT_TRUE(d.isVisible() && !d.isClosing()) << "the dialog stays open";
            click(d, ids::kFechar);
        });
        EXPECT_EQ(core::amb().AMB_CPATH, QString());
        EXPECT_EQ(ini("DADOS", "PATH"), QString());
        // isFile() is false for a folder named TESTE.TXT, so the read-only case expects false even
        // though that path exists.
        EXPECT_EQ(QFileInfo(path + QStringLiteral("/TESTE.TXT")).isFile(), c.createsTestFile);
    }
}

// "Testar" runs the same checks, shows "Caminho Encontrado !" and rewrites the field with its
// separator, but stores nothing.
TEST_F(DataFolder, TestarAnnouncesAFoundFolderAndSavesNothing)
{
    const QString server = serverFolder();
    Script script;
    script.onDialog(u"fCaminho_Dados"_s, [&](kit::Dialog &d) {
        type(d, ids::kFolder, server);
        script.info(QStringLiteral("Caminho Encontrado !"), kInformacao);
        click(d, ids::kTestar);
        EXPECT_EQ(value(d, ids::kFolder).trimmed(), server + QLatin1Char('/'));
        click(d, ids::kFechar);
    });
    utilities::CAMINHO_DADOS();
    EXPECT_EQ(core::amb().AMB_CPATH, QString());
    EXPECT_EQ(ini("DADOS", "PATH"), QString());
}

// A config.ini that refuses the folder gets a Stop box instead of the success box.
TEST_F(DataFolder, AConfigIniThatDoesNotTakeTheFolderIsNotCalledASuccess)
{
    const QString server = serverFolder();
    makeConfigIniUnwritable();
    Script script;
    script.box(BoxKind::Stop,
               u"Não foi possível gravar as configurações no arquivo config.ini: elas valem somente "
               "até o programa ser fechado. Verifique se a pasta do programa permite alterar os "
               "arquivos."_s,
               u"Atenção"_s);
    saveFolder(script, server, [](kit::Dialog &d) { click(d, ids::kFechar); });
    EXPECT_TRUE(script.done());
}

// The text is trimmed first. A blank text stays empty, and a folder already ending in "/" gets no
// second one.
TEST(DataFolderSeparator, OnlyANonEmptyFolderGetsItsFinalSeparator)
{
    EXPECT_EQ(utilities::withFolderSeparator(QStringLiteral("  ")), QString());
    EXPECT_EQ(utilities::withFolderSeparator(QStringLiteral(" /srv/dados ")), QStringLiteral("/srv/dados/"));
    EXPECT_EQ(utilities::withFolderSeparator(QStringLiteral("/srv/dados/")), QStringLiteral("/srv/dados/"));
}
