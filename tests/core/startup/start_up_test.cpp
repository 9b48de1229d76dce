/*
 * Checks the program's start-up in a temp folder. With login off, the first start makes the
 * tables, VERSAO.DBF and config.ini, then shows a maximized main window whose tool bar, message
 * bar, settings and main screen come from that new data. It also checks that F12 reaches the
 * "BUSCA_PRO" menu entry, that the web buttons open their forms, and that closing asks about the
 * backup. Further tests vary the main screen through config.ini's LD key, check how FQUIT and MAIN
 * leave the journal and the tables, and check that prepareProgram makes Qt's own dialogs write
 * decimals with a comma.
 */
#include "core/startup/main_program.h"

#include "core/errors/error_environment.h"
#include "core/menu/menu_entries.h"
#include "core/startup/f12_key.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"
#include "core/tables/table_set.h"
#include "../tables/expected_boxes.h"
#include "../tables/temp_folder.h"
#include "../tables/url_catcher.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Returns the first tool bar action whose caption matches exactly, or null. Callers trigger the
// result directly, so the caption must exist.
QAction *toolButton(const kit::MainWindow &w, const QString &caption)
{
    for (QAction *a : w.toolBar()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Captions in tool bar order, with separators left out.
QStringList toolBarCaptions(const kit::MainWindow &w)
{
    QStringList captions;
    for (QAction *a : w.toolBar()->actions())
        if (!a->isSeparator())
            captions << a->text();
    return captions;
}

// sendEvent delivers the event synchronously, so its effect is visible as soon as this returns.
void pressF12(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override
    {
        core::prepareProgram();
        // Records the arguments of each call, so a test can tell how many lookups ran and with
        // what.
        core::registerMenuEntry(u"BUSCA_PRO"_s, [this](const QStringList &args) { lookUps << args; });
    }
    void TearDown() override { core::clearMenuEntries(); }

    coretest::TempFolder folder;
    QList<QStringList> lookUps;
};

TEST_F(StartUp, FirstStartInAnEmptyFolder)
{
    QWidget outside;
    // A widget outside the program with no user known: the key must not start a lookup.
    pressF12(&outside); // bound, but nobody is logged in yet
    EXPECT_TRUE(lookUps.isEmpty());

    std::unique_ptr<kit::MainWindow> window;
    {
        coretest::ExpectedBoxes noBoxes; // login off: nothing before the main window
        window = core::startUp();
    }
    ASSERT_NE(window, nullptr);
    // OWND hands back the window that startUp created.
    EXPECT_EQ(core::OWND(), window.get());

    for (const core::TableDef &t : core::tableSet()) {
        EXPECT_TRUE(folder.exists(QString::fromUtf8(t.file))) << t.file;
        // An index file exists exactly when the table has tags.
        EXPECT_EQ(folder.exists(QString::fromStdString(t.indexFile())), !t.tags.empty());
    }
    EXPECT_TRUE(folder.exists(u"VERSAO.DBF"_s));
    EXPECT_TRUE(folder.exists(u"config.ini"_s));

    EXPECT_EQ(window->windowTitle(), u"Tavrelo"_s);
    // Either the widget state or the reported window state may show the maximizing under the
    // offscreen platform.
    EXPECT_TRUE(window->isMaximized() || window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(toolBarCaptions(*window),
              (QStringList{u"Fornecedores"_s, u"Produtos"_s, u"Entrada"_s, QStringLiteral("Saída"), u"Suporte"_s,
                           QStringLiteral("Sugestões"), u"Fechar"_s}));
    EXPECT_EQ(window->messageBar().message(),
              QStringLiteral("Quorvin Informática - www.tavrelo.com.br - Telefone: (11) 4000-2026 - "
                             "Versão:2.0.0-23052011"));

    // Settings read from the fresh data: login off, three quantity decimals and the matching mask,
    // a blank 80-character header and LD "D".
    const core::Settings &s = core::amb();
    EXPECT_EQ(s.AMB_LOGINSN, u"N"_s);
    EXPECT_EQ(s.AMB_CASASQ, 3);
    EXPECT_EQ(s.AMB_PICTUREQ11, u"@E 999,999.999"_s);
    EXPECT_EQ(s.AMB_CABEC801, QString(80, u' '));
    EXPECT_EQ(s.AMB_NOMEE.trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
    EXPECT_EQ(s.AMB_LD, u"D"_s);

    // The main screen shows the firm's data; everything is closed again.
    auto *name = window->screen()->findChild<QLabel *>(u"firmLine6"_s);
    // The firm's line must exist before its text and geometry are read.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
    EXPECT_EQ(name->geometry(), QRect(6, 92, 780, 150));
    auto *address = window->screen()->findChild<QLabel *>(u"firmLine11"_s);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->text().startsWith(QStringLiteral("Endereço:")));
    // No work area is current: the start-up closes what it opened to fill the screen.
    EXPECT_EQ(core::engine().current(), nullptr);

    // Once the window is up, F12 calls BUSCA_PRO once with the single argument "Consulta F12".
    pressF12(window.get());
    ASSERT_EQ(lookUps.size(), 1);
    EXPECT_EQ(lookUps[0], QStringList{u"Consulta F12"_s});

    {
        // UrlCatcher takes the addresses that would be opened, so only their paths are compared
        // here.
        coretest::UrlCatcher catcher;
        toolButton(*window, u"Suporte"_s)->trigger();
        EXPECT_EQ(catcher.last().path(), u"/contatoprog.php"_s);
        toolButton(*window, QStringLiteral("Sugestões"))->trigger();
        EXPECT_EQ(catcher.last().path(), u"/sugestao.php"_s);
    }

    // "Fechar": the reminder of a backup never made, declined, then the window closes.
    {
        // Closing runs the backup check first. On a fresh data set it asks, gets a no and shows
        // the information box, and only then hides the window.
        coretest::ExpectedBoxes boxes{
            {kit::BoxKind::NoYes, QStringLiteral("O backup nunca foi feito, deseja fazer o backup dos dados ?"),
             u"Confirme"_s, false},
            {kit::BoxKind::Information,
             QStringLiteral("É muito importante fazer o backup dos dados, o backup deve ser feito de "
                            "preferência uma vez ao dia."),
             QStringLiteral("Informação")}};
        toolButton(*window, u"Fechar"_s)->trigger();
    }
    EXPECT_FALSE(window->isVisible());
}

// LD "L" shows the logo and hides the firm lines. Any other value, including an empty one, shows
// neither.
TEST_F(StartUp, MainScreenLogoAndEmpty)
{
    struct Case {
        const char *ld;
        bool logo;
        bool firm;
    };
    const Case cases[] = {{"L", true, false}, {"X", false, false}, {"", false, false}};
    for (const Case &c : cases) {
        // Each case gets its own folder and a fresh prepareProgram, so the config of one case
        // cannot reach the next.
        coretest::TempFolder inner;
        core::prepareProgram();
        // config.ini with CRLF line ends under [PRINCIPAL]. The logo frame below lands at x 40 and
        // y 30 with size 200 by 120, matching MEPRI, MSPRI, LIMAGEM and AIMAGEM.
        inner.write(u"config.ini"_s, QByteArray("[PRINCIPAL]\r\nLD=") + c.ld +
                                         "\r\nPATHIMAGEM=nao_existe.png\r\nLIMAGEM=200\r\nAIMAGEM=120\r\nMSPRI=30\r\n"
                                         "MEPRI=40\r\n");
        std::unique_ptr<kit::MainWindow> window = core::startUp();
        ASSERT_NE(window, nullptr);
        auto *logo = window->screen()->findChild<QLabel *>(u"logo"_s);
        EXPECT_EQ(logo != nullptr, c.logo) << c.ld;
        EXPECT_EQ(window->screen()->findChild<QLabel *>(u"firmLine6"_s) != nullptr, c.firm) << c.ld;
        if (logo) {
            EXPECT_EQ(logo->geometry(), QRect(40, 30, 200, 120));
            EXPECT_TRUE(logo->pixmap().isNull()); // a missing file leaves the frame empty
            EXPECT_EQ(logo->frameShape(), QFrame::Box);
        }
    }
}

} // namespace

namespace {

// True when at least one TVJ*.JNL journal file is in the folder.
bool anyJournalIn(const QString &folder) { return !QDir(folder).entryList({u"TVJ*.JNL"_s}, QDir::Files).isEmpty(); }

// A unit of work on the label queue: it leaves this process's journal, emptied, for its next one.
bool writeInAUnit()
{
    // Appends one ETI row with a quantity of 5 inside a WorkUnit, commits the unit and closes
    // every table. The result tells whether a journal is still in the folder afterwards.
    core::OPEN_FILES({"ETI"});
    dbf::WorkArea &eti = *core::engine().area("ETI");
    dbf::WorkUnit unit(core::engine());
    if (!eti.append())
        return false;
    eti.setNumber("ETI_QUANT", 5);
    unit.commit();
    core::engine().closeAll();
    return anyJournalIn(QDir::currentPath());
}

TEST(Fquit, EndsAtOnceWithTheTablesClosedAndNoJournal)
{
    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
    // EXPECT_EXIT runs the block in a child process. Exit code 2 marks a failed setup, so only a
    // clean FQUIT gives 0.
    EXPECT_EXIT(
        {
            if (!writeInAUnit())
                std::_Exit(2);
            core::OPEN_FILES({"ETI"});
            dbf::WorkArea &eti = *core::engine().area("ETI");
            if (!eti.append())
                std::_Exit(2);
            eti.setNumber("ETI_QUANT", 5);
            core::FQUIT();
        },
        ::testing::ExitedWithCode(0), "");
    // The child's journal is gone (looked at before an open would clear away a dead one), and
    // what it wrote before it ended is in the file.
    EXPECT_FALSE(anyJournalIn(QDir::currentPath()));
    // Two rows: the one committed in the unit, plus the appended row that FQUIT left written
    // without an explicit commit.
    core::OPEN_FILES({"ETI"});
    EXPECT_EQ(core::engine().area("ETI")->recCount(), 2u);
}

// The window closed after a unit of work: MAIN returns, leaving no journal in the folder.
TEST(Main, ANormalExitLeavesNoJournal)
{
    // MAIN runs the whole program. The timer acts only once the main window's own message loop is
    // running.
    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
    bool journalMeanwhile = false;
    QTimer inTheLoop; // once the main window's message loop runs (the start-up has loops of its own)
    QObject::connect(&inTheLoop, &QTimer::timeout, [&] {
        // Timeouts that come during the start-up's own loops are ignored.
        if (!core::OWND() || !core::messageLoopRunning())
            return;
        inTheLoop.stop();
        // The journal must still be there while the program runs, so that the check after MAIN
        // shows it was removed at exit.
        journalMeanwhile = writeInAUnit();
        core::OWND()->close();
        QCoreApplication::quit();
    });
    inTheLoop.start(10);
    // Closing the window and quitting the loop make MAIN return 0.
    EXPECT_EQ(core::MAIN(), 0);
    EXPECT_TRUE(journalMeanwhile);
    EXPECT_FALSE(anyJournalIn(QDir::currentPath()));
}

} // namespace

TEST_F(StartUp, QtsOwnDialogsWriteNumbersAsInBrazil)
{
    // The test application has the program's locale already: start from Qt's own default.
    QLocale::setDefault(QLocale::c());
    // The default locale is reset to C first, so only prepareProgram can bring the comma.
    core::prepareProgram();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPageSetupDialog dialog(&printer);
    QStringList shown;
    for (const QDoubleSpinBox *box : dialog.findChildren<QDoubleSpinBox *>())
        shown << box->text();
    ASSERT_FALSE(shown.isEmpty());
    // The first spin box shows A4's width of 210, which must be written "210,00".
    EXPECT_TRUE(shown.first().startsWith(u"210,00"_s)) << shown.join(u" | "_s).toStdString();
}
