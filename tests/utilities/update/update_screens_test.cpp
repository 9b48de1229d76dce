// The update check through its real dialogs, against the tests' own server: start-up and menu
// forms, the download with its questions, the verified installer started and the program ended,
// and every way it fails.
#include "update_fixture.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"
#include "utilities/update/update_texts.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

namespace t = utilities::update_texts;
using kit::BoxKind;
using updatetest::Reply;

const QString kVersao = QStringLiteral("/zam/versoes/versao.txt");
const QString kMenu = QStringLiteral("Utilitarios");

bool enabled(kit::Dialog &d, int id) { return d.button(id).widget()->isEnabled(); }

void waitUntilClosing(kit::Dialog &d)
{
    EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isClosing() || !d.isVisible(); }, 15000))
        << d.templateName().toStdString() << " never closed";
}

class UpdateScreens : public updatetest::UpdateFixture {
  protected:
    const std::string installer = updatetest::installerBytes(250000);

    // The download asked for in the versions dialog, which then closes.
    static void downloadThenClose(kit::testing::Script &script)
    {
        script.onDialog(QStringLiteral("fTela_Versoes"), [](kit::Dialog &d) {
            kit::testing::click(d, 4978);
            kit::testing::click(d, 4985);
        });
    }
    // The two questions answered yes and the installer's file named.
    void expectQuestionsAndFile(kit::testing::Script &script, const QString &file)
    {
        script.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, true)
            .box(BoxKind::NoYes, t::kSureQuestion, t::kInformacoes, true)
            .fileName(file);
    }
    // The download dialog as it opens, left to the transfer to close.
    void expectDownloadDialog(kit::testing::Script &script, int *finalPosition = nullptr)
    {
        script.onDialog(QStringLiteral("fDownload"), [finalPosition](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), t::kDownloadCaption);
            waitUntilClosing(d);
            if (finalPosition)
                *finalPosition = d.widget<QProgressBar>(4986)->value();
        });
    }
};

TEST_F(UpdateScreens, AnEqualVersionShowsTheDialogFromTheMenuOnlyWithTheDownloadDisabled)
{
    server.set(kVersao.toStdString(), Reply{200, "2.0.0-15062026\r\n"});
    {
        kit::testing::Script script;
        script.onDialog(QStringLiteral("fTela_Versoes"), [this](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), t::kVersionsCaption);
            EXPECT_EQ(kit::testing::value(d, 4975), t::kVersionsCaption);
            EXPECT_EQ(kit::testing::value(d, 4976), t::kNewestLabel);
            EXPECT_EQ(kit::testing::value(d, 4977), QStringLiteral("2.0.0-15062026"));
            EXPECT_FALSE(enabled(d, 4978));
            EXPECT_EQ(d.button(4979).caption(), t::kSiteButton);
            kit::testing::click(d, 4979);
            EXPECT_EQ(opened, QStringList{QString::fromStdString(server.url("/zam"))});
            kit::testing::click(d, 4985);
        });
        utilities::NOVAS_VERSOES(kMenu);
    }
    {
        kit::testing::Script script; // at start-up an equal version shows nothing at all
        utilities::NOVAS_VERSOES();
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UpdateScreens, TheStartUpSettingDecidesWhetherTheStartUpChecks)
{
    server.set(kVersao.toStdString(), Reply{200, "2.0.1-01072026"});
    struct Case {
        const char *setting;
        std::size_t requests;
    };
    // "N" neither connects nor shows anything; a value other than "S" shows only the wait box.
    for (const Case &c : {Case{"N", 0}, Case{"X", 0}, Case{"", 0}}) {
        core::amb().AMB_MOSTRARNVERSAO = QString::fromLatin1(c.setting);
        kit::testing::Script script;
        utilities::NOVAS_VERSOES();
        EXPECT_EQ(server.requests().size(), c.requests) << c.setting;
    }
    // The menu checks whatever the setting says.
    core::amb().AMB_MOSTRARNVERSAO = QStringLiteral("N");
    kit::testing::Script script;
    script.onDialog(QStringLiteral("fTela_Versoes"), [](kit::Dialog &d) {
        EXPECT_TRUE(enabled(d, 4978));
        kit::testing::click(d, 4985);
    });
    utilities::NOVAS_VERSOES(kMenu);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UpdateScreens, NoVersionFileAlertsThenShowsAnEmptyVersion)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"server down",
         [this] {
             setSettings([](core::ImplementationSettings &s) {
                 s.updateBaseUrl = updatetest::LocalHttpServer::deadUrl("/zam");
             });
         }},
        {"404 for the version file", [this] { server.remove(kVersao.toStdString()); }},
        {"an error page",
         [this] {
             server.set(kVersao.toStdString(), Reply{500, "2.0.1-01072026"});
         }},
        {"a server stalled past the time-out",
         [this] {
             server.set(kVersao.toStdString(), Reply{200, "2.0.1-01072026", true, 4000});
         }},
    };
    const core::ImplementationSettings settings = core::implementationSettings();
    for (const Case &c : cases) {
        core::setImplementationSettings(settings);
        server.set(kVersao.toStdString(), Reply{200, "2.0.1-01072026"});
        c.arrange();
        {
            // At start-up only the alert.
            kit::testing::Script script;
            script.box(BoxKind::Alert, t::kNoVersionInfo, t::kInformacao);
            utilities::NOVAS_VERSOES();
        }
        kit::testing::Script script;
        script.box(BoxKind::Alert, t::kNoVersionInfo, t::kInformacao);
        script.onDialog(QStringLiteral("fTela_Versoes"), [&c](kit::Dialog &d) {
            EXPECT_EQ(kit::testing::value(d, 4977), QString()) << c.what;
            EXPECT_FALSE(enabled(d, 4978)) << c.what;
            kit::testing::click(d, 4985);
        });
        utilities::NOVAS_VERSOES(kMenu);
    }
}

TEST_F(UpdateScreens, AVerifiedDownloadStartsTheInstallerAndEndsTheProgram)
{
    struct Case {
        const char *what;
        bool announceSize;
        bool startWorks;
    };
    for (const Case &c : {Case{"size announced", true, true}, Case{"no size announced", false, true},
                          Case{"the installer does not start", true, false}}) {
        publish("2.0.1-01072026\r\n", "2.0.0-01012026\r\n", "01072026.exe", installer);
        server.set("/zam/01072026.exe", Reply{200, installer, c.announceSize});
        startWorks = c.startWorks;
        started.clear();
        quits = 0;
        const QString file = path(QStringLiteral("01072026.exe"));
        QFile::remove(file);
        int position = -1;
        {
            kit::testing::Script script;
            script.onDialog(QStringLiteral("fTela_Versoes"), [&](kit::Dialog &d) {
                EXPECT_EQ(kit::testing::value(d, 4977), QStringLiteral("2.0.1-01072026"));
                ASSERT_TRUE(enabled(d, 4978));
                kit::testing::click(d, 4978);
                EXPECT_EQ(started, QStringList{file}) << c.what;
                EXPECT_EQ(quits, c.startWorks ? 1 : 0) << c.what;
                // FQUIT ends the real program here; the test closes the dialog itself.
                EXPECT_TRUE(enabled(d, 4985));
                kit::testing::click(d, 4985);
            });
            expectQuestionsAndFile(script, file);
            expectDownloadDialog(script, &position);
            script.info(t::kDownloaded, t::kInformacao);
            if (!c.startWorks)
                script.box(BoxKind::Alert, t::kNotStarted1 + file + t::kNotStarted2, t::kInformacao);
            utilities::NOVAS_VERSOES(kMenu);
        }
        EXPECT_EQ(contents(file).toStdString(), installer) << c.what;
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("01072026.exe")}) << c.what;
        EXPECT_EQ(position, c.announceSize ? 99 : 1) << c.what;
    }
    const std::vector<std::string> requests = server.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "HEAD /zam/01072026.exe"), 3);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /zam/01072026.exe.sig"), 3);
}

TEST_F(UpdateScreens, AnInstallerThatDoesNotVerifyIsNeitherKeptNorStarted)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"one tampered byte",
         [this] {
             std::string tampered = installer;
             tampered[1234] ^= 0x40;
             server.set("/zam/01072026.exe", Reply{200, tampered});
         }},
        {"no signature", [this] { server.remove("/zam/01072026.exe.sig"); }},
        {"no key configured",
         [this] { setSettings([](core::ImplementationSettings &s) { s.updatePublicKey.clear(); }); }},
    };
    const core::ImplementationSettings settings = core::implementationSettings();
    for (const Case &c : cases) {
        core::setImplementationSettings(settings);
        publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
        c.spoil();
        const QString file = path(QStringLiteral("01072026.exe"));
        kit::testing::Script script;
        script.onDialog(QStringLiteral("fTela_Versoes"), [&](kit::Dialog &d) {
            kit::testing::click(d, 4978);
            // The dialog stays open, its buttons back, ready for another try.
            EXPECT_TRUE(d.isVisible() && !d.isClosing()) << c.what;
            EXPECT_TRUE(enabled(d, 4978) && enabled(d, 4979) && enabled(d, 4985)) << c.what;
            kit::testing::click(d, 4985);
        });
        expectQuestionsAndFile(script, file);
        expectDownloadDialog(script);
        script.box(BoxKind::Alert, t::kDownloadFailed, t::kInformacao);
        utilities::NOVAS_VERSOES(kMenu);
        EXPECT_TRUE(started.isEmpty()) << c.what;
        EXPECT_EQ(quits, 0) << c.what;
        EXPECT_TRUE(filesInFolder().isEmpty()) << c.what;
    }
}

// A server that answers the size request and the download by closing the connection: the size
// box keeps its first line and says why in Portuguese, then the download fails as any other.
TEST_F(UpdateScreens, AServerThatClosesWithoutReplyingIsDescribedInPortuguese)
{
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
    Reply closes;
    closes.closeWithoutReply = true;
    server.set("/zam/01072026.exe", closes);
    const QString file = path(QStringLiteral("01072026.exe"));
    kit::testing::Script script;
    downloadThenClose(script);
    expectQuestionsAndFile(script, file);
    script.info(u"Socket error:\nO servidor fechou a conexão sem responder."_s);
    expectDownloadDialog(script);
    script.box(BoxKind::Alert, t::kDownloadFailed, t::kInformacao);
    utilities::NOVAS_VERSOES(kMenu);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// An installer trickled at 2 bytes a second would arrive whole well within the total time-out;
// the low-speed limit (2 s in the fixture) fails it long before, with the usual alert.
TEST_F(UpdateScreens, AServerTricklingBelowTheLowSpeedLimitFailsTheDownload)
{
    setSettings([](core::ImplementationSettings &s) { s.updateInstallerTimeoutMs = 20000; });
    const std::string small = updatetest::installerBytes(12);
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", small);
    Reply trickle{200, small};
    trickle.trickleBytesPerSecond = 2;
    server.set("/zam/01072026.exe", trickle);
    const QString file = path(QStringLiteral("01072026.exe"));
    kit::testing::Script script;
    downloadThenClose(script);
    expectQuestionsAndFile(script, file);
    expectDownloadDialog(script);
    script.box(BoxKind::Alert, t::kDownloadFailed, t::kInformacao);
    utilities::NOVAS_VERSOES(kMenu);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The save dialog records the folder it was asked to start in.
class FolderRecordingScript : public kit::testing::Script {
  public:
    QStringList folders;
    std::optional<QString> answerFileDialog(kit::FileDialogKind kind, const QString &mask, const QString &title,
                                            const QString &folder) override
    {
        folders << folder;
        return Script::answerFileDialog(kind, mask, title, folder);
    }
};

// An environment variable set for the life of the guard, then put back as it was.
class EnvironmentGuard {
  public:
    EnvironmentGuard(const char *name, const QString &value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentGuard()
    {
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

  private:
    const char *name_;
    bool wasSet_;
    QByteArray previous_;
};

// The working folder is the data folder every workstation shares: the installer is proposed in
// the user's download folder, or in the home folder when there is none.
TEST_F(UpdateScreens, TheInstallerIsProposedInTheUsersDownloadFolder)
{
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir homeDir(home.path());
    ASSERT_TRUE(homeDir.mkpath(u"config"_s));
    const EnvironmentGuard homeVariable("HOME", home.path());
    const EnvironmentGuard configVariable("XDG_CONFIG_HOME", homeDir.filePath(u"config"_s));

    struct Case {
        const char *what;
        const char *userDirs; // the desktop's line in user-dirs.dirs, or none
        const char *folderMade;
        const char *proposed; // under the home folder
    };
    const Case cases[] = {
        {"the folder the desktop names", R"(XDG_DOWNLOAD_DIR="$HOME/Baixados")", "Baixados", "Baixados/01072026.exe"},
        {"a named folder that does not exist", R"(XDG_DOWNLOAD_DIR="$HOME/Baixados")", nullptr, "01072026.exe"},
        {"the usual folder", nullptr, "Downloads", "Downloads/01072026.exe"},
        {"no download folder at all", nullptr, nullptr, "01072026.exe"},
    };
    for (const Case &c : cases) {
        QDir(homeDir.filePath(u"Baixados"_s)).removeRecursively();
        QDir(homeDir.filePath(u"Downloads"_s)).removeRecursively();
        QFile::remove(homeDir.filePath(u"config/user-dirs.dirs"_s));
        if (c.userDirs) {
            QFile dirs(homeDir.filePath(u"config/user-dirs.dirs"_s));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(QByteArray(c.userDirs) + "\n");
        }
        if (c.folderMade) {
            ASSERT_TRUE(homeDir.mkpath(QString::fromLatin1(c.folderMade)));
        }
        FolderRecordingScript script;
        downloadThenClose(script);
        script.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, true)
            .box(BoxKind::NoYes, t::kSureQuestion, t::kInformacoes, true)
            .fileName(QString()); // cancelled: nothing is downloaded
        utilities::NOVAS_VERSOES(kMenu);
        EXPECT_EQ(script.folders.join(u" | "_s).toStdString(),
                  homeDir.filePath(QString::fromLatin1(c.proposed)).toStdString())
            << c.what;
    }
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(UpdateScreens, TheDownloadStopsBeforeTheFileDialogWhenDeclinedOrNotInstallable)
{
    publish("2.0.1-01072026", "2.0.0-20062026\r\n", "01072026.exe", installer);
    const auto run = [](const std::function<void(kit::testing::Script &)> &expect) {
        kit::testing::Script script;
        downloadThenClose(script);
        expect(script);
        utilities::NOVAS_VERSOES(kMenu);
    };
    // No backup yet.
    run([](kit::testing::Script &s) {
        s.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, false).info(t::kBackupFirst, t::kInformacao);
    });
    // Not sure after all.
    run([](kit::testing::Script &s) {
        s.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, true)
            .box(BoxKind::NoYes, t::kSureQuestion, t::kInformacoes, false);
    });
    // The required version (20/06/2026) is later than this program's (15/06/2026).
    run([](kit::testing::Script &s) {
        s.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, true)
            .box(BoxKind::NoYes, t::kSureQuestion, t::kInformacoes, true)
            .box(BoxKind::Alert,
                 u"Para instalar a versão 2.0.1-01072026 é necessário ter instalado pelo menos a "
                 "versão 2.0.0-20062026 primeiro você deverá atualizar o sistema para a versão "
                 "2.0.0-20062026 essa atualização deve ser feita pela nossa página de "
                 "atualizações."_s,
                 t::kInformacao);
    });
    // The required version cannot be read.
    server.remove("/zam/versoes/requer.txt");
    run([](kit::testing::Script &s) {
        s.box(BoxKind::NoYes, t::kBackupQuestion, t::kConfirmacao, true)
            .box(BoxKind::NoYes, t::kSureQuestion, t::kInformacoes, true)
            .box(BoxKind::Alert, t::kNoRequirementInfo, t::kInformacao);
    });
    for (const std::string &r : server.requests())
        EXPECT_EQ(r.find("/zam/01072026.exe"), std::string::npos) << r;
    EXPECT_TRUE(filesInFolder().isEmpty());
}

} // namespace
