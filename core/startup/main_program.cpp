#include "core/startup/main_program.h"

#include "core/errors/error_environment.h"
#include "core/errors/error_guard.h"
#include "core/menu/menu_entries.h"
#include "core/menu/tool_bar.h"
#include "core/settings/config_ini.h"
#include "core/settings/settings.h"
#include "core/startup/f12_key.h"
#include "core/startup/later_steps.h"
#include "core/startup/main_screen.h"
#include "core/startup/maker.h"
#include "core/startup/screen_fonts.h"
#include "core/startup/web_forms.h"
#include "core/tables/data_version.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/boxes.h"
#include "platform/kit/fonts.h"
#include "platform/kit/instance.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"
#include "platform/kit/printer/print_calls.h"
#include "platform/kit/translations.h"
#include "platform/kit/wait_box.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

QPointer<kit::MainWindow> mainWindow;

// Reads the first row of a one-row table opened for the purpose, then closes it. A table that
// did not open has been reported already; its values stay as they were.
template <class Read> void readFirstRow(const char *alias, Read read)
{
    OPEN_FILES({QLatin1String(alias)});
    dbf::WorkArea *area = engine().area(alias);
    if (!area)
        return;
    guarded(
        [&] {
            area->goTop();
            read(*area);
        },
        QStringLiteral("MAIN ") + QLatin1String(alias));
    engine().close(alias);
}

void readDecimalPlaces()
{
    readFirstRow("CON", [](dbf::WorkArea &con) {
        Settings &s = amb();
        s.AMB_CASASQ = int(con.getNumber("CasasQ"));
        s.AMB_CASASPV = int(con.getNumber("CasasPV"));
        s.AMB_CASASPC = int(con.getNumber("CasasPC"));
    });
    DEFINEPICTURES();
}

void readReportHeaders()
{
    readFirstRow("CAB", [](dbf::WorkArea &cab) {
        Settings &s = amb();
        s.AMB_CABEC801 = fieldStr(cab, "CAB_801");
        s.AMB_CABEC802 = fieldStr(cab, "CAB_802");
        s.AMB_CABEC803 = fieldStr(cab, "CAB_803");
        s.AMB_CABEC804 = fieldStr(cab, "CAB_804");
    });
}

void readFirmData()
{
    readFirstRow("EMP", [](dbf::WorkArea &emp) {
        Settings &s = amb();
        s.AMB_NOMEE = fieldStr(emp, "EMP_Nome");
        s.AMB_FONEE = fieldStr(emp, "EMP_Fone");
        s.AMB_ENDERE = fieldStr(emp, "EMP_Ender");
        s.AMB_BAIRROE = fieldStr(emp, "EMP_Bairro");
        s.AMB_EMAILE = fieldStr(emp, "EMP_Email");
        s.AMB_HOMEPE = fieldStr(emp, "EMP_HomeP");
    });
    engine().closeAll();
}

void createMissingFiles()
{
    kit::WaitBox::run(QStringLiteral("Criando Arquivos... Aguarde !"), QStringLiteral("Criando Arquivos"),
                      [](kit::WaitBox &box) { CRIA_ARQUIVOS([&box](const QString &text) { box.setText(text); }); });
}

std::unique_ptr<kit::MainWindow> buildMainWindow()
{
    auto window = std::make_unique<kit::MainWindow>(QStringLiteral("Tavrelo"), QStringLiteral("ICO"));
    window->resize(100 * 6, 40 * 15); // columns 0-100, rows 0-40 of the kit's text units
    registerMenuEntry(QString::fromLatin1(kSuporteEntry), [](const QStringList &) { SUPORTE(); });
    registerMenuEntry(QString::fromLatin1(kSugestaoEntry), [](const QStringList &) { SUGESTAO(); });
    MENU_PRINCIPAL_entry(*window);
    window->messageBar().setMessage(messageBarText(), false);
    readFirmData();
    drawMainScreen(window->screen());
    window->onFirstShow([] { NOVAS_VERSOES_entry(); });
    return window;
}

} // namespace

QString messageBarText()
{
    return QString::fromUtf8(kMakerName) + QStringLiteral(" - ") + QLatin1String(kMakerSite) +
           QStringLiteral(" - Telefone: ") + QLatin1String(kMakerPhone) + QStringLiteral(" - Versão:") + amb().CVERSAO;
}

void prepareProgram()
{
    amb().CVERSAO = QString::fromLatin1(kVersao);
    kit::useBrazilianLocale();
    kit::installQtTranslations();
    setF12Active(false);
    bindF12Key();
    OFONTEPADRAO();
    OFONTETITULO();
    OFONTEGETS();
    OFONTEGETGRANDE();
    kit::installScreenFonts();
}

std::unique_ptr<kit::MainWindow> startUp()
{
    resetSettings(); // 8
    recoverInterruptedRestore_entry();
    CRIAINI();                  // 9
    CHECA_VERSAO();             // 10
    readConfigIni();            // 11
    createMissingFiles();       // 12
    readAccessSwitches_entry(); // 13
    if (amb().AMB_LOGINSN.startsWith(u'S') && !TELA_LOGIN_entry())
        return nullptr; // 14
    setF12Active(true);
    readDecimalPlaces();             // 15
    readReportHeaders();             // 16
    auto window = buildMainWindow(); // 17-21
    mainWindow = window.get();
    tellMendedSoFar(); // what the start mended, now that the user is known
    window->start();   // 22
    return window;
}

int MAIN()
{
    prepareProgram();
    if (kit::anotherInstanceRuns()) {
        kit::msgInfo(QStringLiteral("O programa já está aberto, verifique na barra do Windows."),
                     QStringLiteral(" Atenção "));
        return 0;
    }
    std::unique_ptr<kit::MainWindow> window = startUp();
    if (!window) {
        engine().shutdown();
        return 0;
    }
    setMessageLoopRunning(true);
    const int code = QApplication::exec();
    setMessageLoopRunning(false);
    engine().shutdown(); // the tables, their indexes and this process's journal
    // A call into the print system still running (one given up on, waiting for a late answer) may
    // be inside Qt's printing support, which goes with the application: it is given a moment.
    kit::waitForPrintCalls(2000);
    return code;
}

void FQUIT()
{
    engine().shutdown();
    std::fflush(nullptr);
    std::_Exit(0);
}

kit::MainWindow *OWND() { return mainWindow.data(); }

} // namespace core
