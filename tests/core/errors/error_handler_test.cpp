/*
 * Exercises the error handler end to end: how reportError turns an ErrorRecord into a silent
 * answer, a dialog or an ended program, what Error.log holds afterwards, how errorFromException
 * words table failures, and how guarded runs of real engine calls report. Fixture points the
 * ErrorHandler singleton at a log in a fresh temporary folder, a scripted UI, a message-loop flag
 * the test can flip, and a list that records end codes instead of exiting. The singleton outlives
 * each test, so SetUp repeats the setup every time. Tests then read the UI counters, the end
 * codes, the network-error flag and whether the log exists.
 */
#include "core/errors/engine_error_text.h"
#include "core/errors/error_guard.h"
#include "core/errors/error_handler.h"
#include "core/errors/error_message.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

using namespace core;

namespace {

// Answers every error dialog with the preset answer, where an empty answer is the case
// AnswersAndEndings expects to end the program, and records how often and with what text the
// dialog was shown.
struct ScriptedUi : ErrorUi {
    std::optional<ErrorAnswer> answer;
    int shown = 0;
    QString lastMessage;
    // Runs inside the dialog after the count is raised, so a test can report a second error while
    // the first is on screen.
    std::function<void()> during;
    std::optional<ErrorAnswer> showErrorDialog(const ErrorRecord &, const QString &message, const QStringList &,
                                               const QString &) override
    {
        ++shown;
        lastMessage = message;
        if (during)
            during();
        return answer;
    }
    // Texts passed to showRefusal, kept apart from the dialog count so a refusal can be told from
    // an error dialog.
    QStringList refusals;
    void showRefusal(const QString &text) override { refusals << text; }
};

struct Fixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedUi ui;
    QList<int> ended;
    // Read by messageLoopRunning; false plays the start-up case, before the loop runs.
    bool loop = true;
    // The log sits in the per-test temporary folder, so it exists only if a report in this test
    // wrote it.
    QString log() const { return dir.filePath(QStringLiteral("Error.log")); }
    void SetUp() override
    {
        ErrorHandlerSetup s;
        s.logPath = log();
        s.environment = [] { return ErrorEnvironment{}; };
        s.messageLoopRunning = [this] { return loop; };
        // Records the exit code instead of ending, so a test can check that ended equals {1}.
        s.endProgram = [this](int code) { ended << code; };
        s.ui = &ui;
        ErrorHandler::instance().setup(s);
        // Cleared after setup because the singleton keeps the flag from earlier tests.
        ErrorHandler::instance().setNetworkError(false);
    }
    // Every record carries the same DBFCDX/1001 origin; only the general code, OS code, retry and
    // default permissions and description vary.
    static ErrorRecord record(int gen, int os, bool retry, bool deflt, const QString &desc = QStringLiteral("x"))
    {
        ErrorRecord e;
        e.genCode = gen;
        e.osCode = os;
        e.canRetry = retry;
        e.canDefault = deflt;
        e.subsystem = QStringLiteral("DBFCDX");
        e.subCode = 1001;
        e.description = desc;
        return e;
    }
};

} // namespace

// The zero-division case answers Zero and leaves the flag down; the open and append-lock cases
// that may default answer Default and raise the network-error flag; none of them reaches the UI,
// the log or the end hook.
TEST_F(Fixture, SilentKindsShowNothingAndWriteNothing)
{
    struct Case {
        int gen, os;
        bool deflt;
        ErrorAnswer answer;
        bool network;
    };
    const Case cases[] = {
        {EG_ZERODIV, 0, false, ErrorAnswer::Zero, false},
        {EG_OPEN, OS_SHARING_VIOLATION, true, ErrorAnswer::Default, true},
        {EG_OPEN, OS_ACCESS_DENIED, true, ErrorAnswer::Default, true},
        {EG_APPENDLOCK, 0, true, ErrorAnswer::Default, true},
    };
    for (const auto &c : cases) {
        // Reset per case so each row's flag check sees only its own report.
        ErrorHandler::instance().setNetworkError(false);
        EXPECT_EQ(reportError(record(c.gen, c.os, false, c.deflt)), c.answer);
        EXPECT_EQ(ErrorHandler::instance().networkError(), c.network);
    }
    EXPECT_EQ(ui.shown, 0);
    EXPECT_FALSE(QFile::exists(log()));
    EXPECT_TRUE(ended.isEmpty());
}

// The same general codes as the silent cases, but with another OS code or without canDefault, go
// to the dialog, write the log and leave the network flag down.
TEST_F(Fixture, OtherOpenFailuresAreReportedWithTheDialog)
{
    ui.answer = ErrorAnswer::Default;
    // A missing file, and a sharing violation from an open that cannot default.
    EXPECT_EQ(reportError(record(EG_OPEN, 2, false, true)), ErrorAnswer::Default);
    EXPECT_EQ(reportError(record(EG_OPEN, OS_SHARING_VIOLATION, false, false)), ErrorAnswer::Default);
    EXPECT_EQ(reportError(record(EG_APPENDLOCK, 0, false, false)), ErrorAnswer::Default);
    EXPECT_EQ(ui.shown, 3);
    EXPECT_FALSE(ErrorHandler::instance().networkError());
    EXPECT_TRUE(QFile::exists(log()));
}

TEST_F(Fixture, AnswersAndEndings)
{
    struct Case {
        std::optional<ErrorAnswer> chosen;
        bool loopRunning;
        bool ends;
    };
    // Retry or Default with the loop running come back as chosen; no answer ends the program;
    // Retry before the loop runs ends it, while Default at that point is still returned.
    const Case cases[] = {
        {ErrorAnswer::Retry, true, false},    {ErrorAnswer::Default, true, false},
        {std::nullopt, true, true},        // "&Quit" or the dialog closed
        {ErrorAnswer::Retry, false, true}, // retry during start-up ends the program
        {ErrorAnswer::Default, false, false},
    };
    for (const auto &c : cases) {
        ended.clear();
        ui.answer = c.chosen;
        loop = c.loopRunning;
        const ErrorAnswer a = reportError(record(EG_OTHER, 0, true, true));
        EXPECT_EQ(ended == QList<int>{1}, c.ends);
        // Compared only when the program went on, since an ending case may have no chosen answer.
        if (!c.ends) {
            EXPECT_EQ(a, *c.chosen);
        }
    }
}

// The inner report, raised from inside the outer dialog, shows nothing and the program ends with
// code 1.
TEST_F(Fixture, ErrorWhileHandlingEndsAtOnceWithoutAReport)
{
    ui.answer = ErrorAnswer::Default;
    int innerShown = -1;
    ui.during = [&] {
        ui.during = nullptr;
        reportError(record(EG_OTHER, 0, false, true, QStringLiteral("inner")));
        innerShown = ui.shown;
    };
    reportError(record(EG_OTHER, 0, false, true, QStringLiteral("outer")));
    EXPECT_EQ(ended, QList<int>{1});
    EXPECT_EQ(innerShown, 1); // the inner error showed no dialog of its own
}

// Each report replaces the file, so the first description must be gone after the second.
TEST_F(Fixture, ErrorLogHoldsOnlyTheLastReport)
{
    ui.answer = ErrorAnswer::Default;
    reportError(record(EG_OTHER, 0, false, true, QStringLiteral("primeiro")));
    reportError(record(EG_OTHER, 0, false, true, QStringLiteral("segundo")));
    QFile f(log());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("segundo"));
    EXPECT_FALSE(bytes.contains("primeiro"));
}

// Each table error kind maps to its own Portuguese sentence followed once by the file name under
// DBFCDX/1010; a damaged .CDX gets the reindex advice that a damaged .DBF does not. The engine's
// technical text survives only as the single argument. A non-table exception keeps its what()
// text, followed by the operation name, under another subsystem.
TEST(ErrorFromException, TableErrorsNameTheirFileOnceInPortuguese)
{
    struct Case {
        dbf::ErrorKind kind;
        const char *file, *shown;
    } cases[] = {
        {dbf::ErrorKind::Damaged, "/dados/PRO00.CDX",
         "Arquivo de índice danificado, faça a Reindexação (menu Utilitários): /dados/PRO00.CDX"},
        {dbf::ErrorKind::Damaged, "/dados/PRO00.DBF", "Arquivo danificado: /dados/PRO00.DBF"},
        {dbf::ErrorKind::NotFound, "/dados/MMC00.DBF", "Arquivo não encontrado: /dados/MMC00.DBF"},
        {dbf::ErrorKind::AccessDenied, "/dados/MMC00.DBF", "Sem permissão de acesso ao arquivo: /dados/MMC00.DBF"},
        {dbf::ErrorKind::ReadWrite, "/dados/LOG00.DBF", "Erro de leitura ou gravação no arquivo: /dados/LOG00.DBF"},
        {dbf::ErrorKind::DiskFull, "/dados/LOG00.DBF",
         "Não há espaço no disco para gravar o arquivo: /dados/LOG00.DBF"},
        {dbf::ErrorKind::InUse, "/dados/PRO00.CDX", "Arquivo em uso por outro usuário: /dados/PRO00.CDX"},
        {dbf::ErrorKind::Replaced, "/dados/MMC00.DBF",
         "Arquivo substituído ou apagado enquanto estava aberto: /dados/MMC00.DBF"},
        {dbf::ErrorKind::Other, "/dados/PRO00.DBF", "Erro ao usar o arquivo: /dados/PRO00.DBF"},
    };
    for (const Case &c : cases) {
        const ErrorRecord r =
            errorFromException(dbf::Error(c.file, "technical detail", c.kind), QStringLiteral("SEEK"));
        EXPECT_EQ(ERRORMESSAGE(r), QStringLiteral("Error DBFCDX/1010  ") + QString::fromUtf8(c.shown));
        ASSERT_TRUE(r.args.has_value());
        ASSERT_EQ(r.args->size(), 1);
        EXPECT_EQ(r.args->first().text, QStringLiteral("technical detail"));
    }
    const ErrorRecord o = errorFromException(std::runtime_error("boom"), QStringLiteral("GRAVA_PRO"));
    EXPECT_EQ(ERRORMESSAGE(o), QStringLiteral("Error TAVRELO/1  boom: GRAVA_PRO"));
}

// A real failure of the engine: the dialog shows Portuguese, Error.log keeps the engine's text.
TEST_F(Fixture, AnEngineFailureIsShownInPortugueseAndLoggedInFull)
{
    ui.answer = ErrorAnswer::Default;
    // A file name in the log's folder that nothing creates, so the shared open fails as not found.
    const std::string missing =
        QDir(QFileInfo(log()).absolutePath()).filePath(QStringLiteral("MMC00.DBF")).toStdString();
    dbf::Engine engine;
    // guarded returns false because the body threw; the handler then showed its dialog, answered
    // with Default.
    EXPECT_FALSE(guarded([&] { static_cast<void>(engine.open(missing, "MMC", dbf::OpenMode::Shared)); },
                         QStringLiteral("OPEN_FILES")));
    EXPECT_EQ(ui.lastMessage, u"Error DBFCDX/1010  Arquivo não encontrado: "_s + QString::fromStdString(missing));
    QFile f(log());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // the system's own words, in the user's language, in the log's code page
    const QByteArray reason = QString::fromLocal8Bit(std::strerror(ENOENT)).toLatin1();
    EXPECT_TRUE(bytes.contains("cannot open: " + reason)) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Arquivo n\xe3o encontrado"));
}

// A table whose index has a tag another program made, which the engine cannot keep up to date:
// opening it reports nothing; a write to it is refused, told in one box naming the table and the
// tag (not the error dialog, nothing in Error.log), and a posting's reason names them too.
TEST_F(Fixture, AWriteRefusedForAnotherProgramsTagIsToldInOneBox)
{
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("GRP00.DBF")).toStdString();
    dbf::Engine engine;
    ASSERT_TRUE(engine.create(
        path, {{"GRP_Codigo", dbf::FieldType::Character, 6}, {"GRP_Desc", dbf::FieldType::Character, 30}}));
    // Two tags: GRP001 on a plain field, and GRPX, which the expected box names as the tag the
    // engine cannot update.
    dbf::CdxFile::create(dbf::indexPathFor(path),
                         {{"GRP001", "GRP_Codigo", "", false, dbf::KeyType::Character, 6},
                          {"GRPX", "HB_ASCIIUPPER(GRP_Desc)", "", false, dbf::KeyType::Character, 30}});
    // Sets the structural-index flag in the table file so the open takes up the .CDX with it.
    dbf::DbfFile(path).setStructuralIndex(true);

    EXPECT_TRUE(
        guarded([&] { ASSERT_TRUE(engine.open(path, "GRP", dbf::OpenMode::Shared)); }, QStringLiteral("OPEN_FILES")));
    EXPECT_FALSE(guarded([&] { static_cast<void>(engine.area("GRP")->append()); }, QStringLiteral("GRAVA_GRP")));
    const QString box = u"A tabela GRP00.DBF tem no índice GRP00.CDX o tag GRPX, feito por outro programa, que este "
                        u"programa não sabe atualizar: a tabela pode ser consultada, mas não alterada. Nada foi "
                        u"gravado."_s;
    EXPECT_EQ(ui.refusals, QStringList{box});
    EXPECT_EQ(ui.shown, 0) << "no error dialog";
    EXPECT_FALSE(QFile::exists(log()));
    EXPECT_TRUE(ended.isEmpty());

    try {
        // Outside guarded the same append throws dbf::Error; engineErrorCause gives the box text
        // without its closing sentence.
        static_cast<void>(engine.area("GRP")->append());
        ADD_FAILURE() << "appended";
    } catch (const dbf::Error &e) {
        EXPECT_EQ(engineErrorCause(e) + u". Nada foi gravado."_s, box);
    }
}
