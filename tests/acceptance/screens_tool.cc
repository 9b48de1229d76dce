// Pictures of the program's screens for the eye: opens each screen offscreen over a small data
// folder and saves QWidget::grab() PNGs, with the tab order of each dialog as a text file beside
// them. Not a test (ctest does not run it); its source ends in .cc so that the test executable of
// this folder, built from every *.cpp, leaves it out.
//   acceptance_screens OUTPUT_FOLDER
// Reports run through the destination dialog to the screen, to a text file and to a PDF, all
// saved in OUTPUT_FOLDER.
#include "core/menu/menu_entries.h"
#include "core/settings/settings.h"
#include "core/startup/main_program.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/seam.h"
#include "platform/kit/testing/driver.h"
#include "registers/framework/register_screen.h"
#include "registers/products/product_ids.h"
#include "registers/products/product_screen.h"
#include "registers/register_entries.h"
#include "registers/simple/simple_registers.h"
#include "registers/stock/entry_screen.h"
#include "registers/stock/exit_screen.h"
#include "registers/stock/stock_ids.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/preview/txt_preview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

QString out;   // the output folder

void save(QWidget &w, const QString &name)
{
    // settle() runs before grab() so that pending layout and painting are done, and the picture
    // shows the final geometry.
    settle();
    if (!w.grab().save(QDir(out).filePath(name + u".png"_s)))
        std::fprintf(stderr, "could not save %s\n", qPrintable(name));
    // One line per picture on stdout: its name, pixel size and window title.
    std::printf("%s: %dx%d \"%s\"\n", qPrintable(name), w.width(), w.height(), qPrintable(w.windowTitle()));
}

// The dialog's controls in the order Tab visits them, with their places, and every control whose
// text does not fit its width.
void describe(kit::Dialog &d, const QString &name)
{
    QFile f(QDir(out).filePath(name + u".txt"_s));
    // Truncate replaces the description from any earlier run in the same output folder.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream s(&f);
    s << "tab order\n";
    // The walk starts after the dialog and follows the focus chain until it comes back to the
    // dialog. The 500-step cap ends the loop even if the chain never returns there.
    QWidget *w = d.nextInFocusChain();
    for (int n = 0; w && w != &d && n < 500; w = w->nextInFocusChain(), ++n) {
        // Only what Tab can actually reach is listed: controls with Tab focus that are visible
        // within the dialog and enabled.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&d) || !w->isEnabled())
            continue;
        // The position is given in the dialog's coordinates, so nested controls can be compared
        // with each other.
        const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
        s << w->objectName() << " " << w->metaObject()->className() << " at " << r.x() << "," << r.y() << " "
          << r.width() << "x" << r.height() << "\n";
    }
    s << "texts wider than their control, controls beyond their parent\n";
    // This pass covers every visible child that is not a window of its own, not only the focusable
    // ones.
    for (QWidget *c : d.findChildren<QWidget *>()) {
        if (!c->isVisibleTo(&d) || c->isWindow())
            continue;
        if (QWidget *parent = c->parentWidget(); parent && !parent->rect().contains(c->geometry()))
            s << c->objectName() << " " << c->metaObject()->className() << " reaches beyond "
              << parent->objectName() << "\n";
        QString text;
        int need = 0;
        // Word-wrapped labels and labels showing a pixmap are skipped, since their sizeHint is not
        // the width of one line of text.
        if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap() && l->pixmap().isNull()) {
            text = l->text();
            need = l->sizeHint().width();
        } else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty()) {
            text = b->text();
            need = b->sizeHint().width();
        } else if (auto *e = qobject_cast<QLineEdit *>(c)) {
            // What a field shows up to its last non-blank, leading blanks included.
            text = e->text();
            // Trailing blanks are chopped and leading ones kept. "  20   " is measured as "  20"
            // and then compared with the field's width.
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            need = e->fontMetrics().horizontalAdvance(text) + 8;
        }
        if (need > c->width())
            s << c->objectName() << " \"" << text << "\" needs " << need << " has " << c->width() << "\n";
    }
}

// Answers every box "yes" (printing it), names files from a queue, and runs a hook per template.
class ToolSeam : public kit::Seam {
  public:
    std::deque<QString> files;
    QMap<QString, std::function<void(kit::Dialog &)>> hooks;

    // Every box is answered yes, and its text and title are printed, so the run never stops at a
    // question.
    std::optional<bool> answerBox(kit::BoxKind, const QString &text, const QString &title) override
    {
        std::printf("  box: %s / %s\n", qPrintable(text), qPrintable(title));
        return true;
    }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        // When the queue is empty, an empty file name is returned instead of blocking.
        if (files.empty())
            return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    }
    void dialogShown(kit::Dialog &d) override
    {
        // When no hook is set for the template, value() returns an empty function, and the dialog
        // gets the default picture and description.
        const auto hook = hooks.value(d.templateName());
        if (hook) {
            hook(d);
        } else {
            save(d, d.templateName());
            describe(d, d.templateName());
        }
        // A hook may already have closed the dialog; end() is called only when it is still open,
        // so the modal call that showed it returns.
        if (d.isVisible())
            d.end();
    }
};

// Adds one row to the table of alias. The table is opened, appended to, filled, committed,
// unlocked and closed again, so no table stays open between calls.
void append(const char *alias, const QMap<QString, QVariant> &values)
{
    core::OPEN_FILES({QString::fromLatin1(alias)});
    dbf::WorkArea &a = core::areaOf(alias);
    // If the append fails, the table is closed and nothing is written.
    if (!a.append()) {
        core::engine().close(alias);
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const std::string field = it.key().toStdString();
        // The field setter is chosen by the value's type: doubles become numbers, dates are
        // written as eight digits year-month-day, and everything else goes through the string
        // setter.
        if (it->typeId() == QMetaType::Double)
            a.setNumber(field, it->toDouble());
        else if (it->typeId() == QMetaType::QDate)
            a.setDate(field, it->toDate().toString(u"yyyyMMdd"_s).toStdString());
        else
            core::setFieldStr(a, field, it->toString());
    }
    a.commit();
    a.unlock();
    core::engine().close(alias);
}

void fillData()
{
    // The last-purchase date is today's date, so that field differs from run to run.
    const QDate today = QDate::currentDate();
    append("GRP", {{u"GRP_Codigo"_s, u"000001"_s}, {u"GRP_Desc"_s, u"Ferragens"_s}});
    append("GRP", {{u"GRP_Codigo"_s, u"000002"_s}, {u"GRP_Desc"_s, u"Elétrica"_s}});
    append("GRF", {{u"GRF_Codigo"_s, u"000001"_s}, {u"GRF_Desc"_s, u"Atacadistas"_s}});
    append("TIS", {{u"TIS_Codigo"_s, u"000001"_s}, {u"TIS_Desc"_s, u"Venda"_s}});
    append("TIS", {{u"TIS_Codigo"_s, u"000002"_s}, {u"TIS_Desc"_s, u"Perda"_s}});
    append("FOR", {{u"FOR_Codigo"_s, u"000001"_s}, {u"FOR_Razao"_s, u"Distribuidora São João Ltda"_s},
                   {u"FOR_CodGru"_s, u"000001"_s}});
    struct P { const char *code, *desc, *unit, *group, *local; double q, cost, margin, price, min; };
    // Product 300 has zero quantity and an empty location. 4000 is the only product in group
    // 000002.
    const P products[] = {
        {"1", "Parafuso sextavado 1/4", "UN", "000001", "A1", 70, 0.30, 133.33, 0.70, 100},
        {"20", "Óleo de linhaça", "LT", "000001", "B2", 12, 19.50, 40, 27.30, 5},
        {"300", "Água raz 900ml", "LT", "000001", "", 0, 9.50, 50, 14.25, 2},
        {"4000", "Cabo flexível 2,5mm", "MT", "000002", "C", 224.5, 1.10, 96.36, 2.16, 50},
    };
    // Codes are right-justified to ten characters: "20" is stored as eight blanks followed by
    // "20".
    for (const P &p : products)
        append("PRO", {{u"PRO_Codigo"_s, QString::fromLatin1(p.code).rightJustified(10, u' ')},
                       {u"PRO_Desc"_s, QString::fromUtf8(p.desc)}, {u"PRO_Unid"_s, QString::fromUtf8(p.unit)}, {u"PRO_CodGRU"_s, QString::fromUtf8(p.group)},
                       {u"PRO_Local"_s, QString::fromUtf8(p.local)}, {u"PRO_AI"_s, u"A"_s}, {u"PRO_Quant"_s, p.q}, {u"PRO_PCusto"_s, p.cost},
                       {u"PRO_Margem"_s, p.margin}, {u"PRO_PVenda"_s, p.price}, {u"PRO_EMin"_s, p.min},
                       {u"PRO_UComp"_s, today}, {u"PRO_CodFor"_s, u"000001"_s}});
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen by default so that no display is needed. A platform already set in the environment
    // is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An unbuffered stdout keeps the progress lines in step with the error lines on stderr.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // The temporary folder becomes the working folder, so the tables the start-up creates there
    // are removed with it when main returns.
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    registers::registerRegisterEntries();
    reports::installReportMenu();
    core::prepareProgram();
    ToolSeam seam;
    // The seam is installed before startUp(), so any dialog or box during start-up is already
    // answered by it.
    kit::installSeam(&seam);
    std::unique_ptr<kit::MainWindow> window = core::startUp();
    if (!window)
        return 1;
    settle();
    // The main window is saved before fillData(), while its tables still hold only their initial
    // rows.
    save(*window, u"main_window"_s);
    fillData();
    core::amb().AMB_MMCCODBAR = u"N"_s;

    // The three simple registers: the screen, then its edit dialog for a new record.
    for (const registers::SimpleRegister *r :
         {&registers::grpRegister(), &registers::grfRegister(), &registers::tisRegister()}) {
        const QString screen = u"fManut_%1"_s.arg(QString::fromLatin1(r->alias));
        // The register screen opens New and then closes. The new-record dialog has no hook, so it
        // is saved and described under its own template name.
        seam.hooks[screen] = [r, screen](kit::Dialog &d) {
            save(d, screen);
            describe(d, screen);
            click(d, r->screen.novo);
            click(d, r->screen.fechar);
        };
        // The register's table and its reference table are opened before runRegisterScreen is
        // called.
        core::OPEN_FILES({QString::fromLatin1(r->alias), QString::fromLatin1(r->reference.alias)});
        registers::runRegisterScreen(*r);
    }

    // Products: the screen, then "Alterar" on the first product, with its fields filled.
    {
        using namespace registers::product_ids;
        seam.hooks[u"fManut_PRO"_s] = [](kit::Dialog &d) {
            save(d, u"fManut_PRO"_s);
            describe(d, u"fManut_PRO"_s);
            // Alterar and Novo each open fDados_PRO in turn, which is why that hook counts its
            // calls to tell the two apart.
            click(d, kAlterar);
            click(d, kNovo);
            click(d, kFecharScreen);
        };
        int shown = 0;
        // shown is captured by reference; it lives in this block until MANUT_PRO() returns.
        seam.hooks[u"fDados_PRO"_s] = [&shown](kit::Dialog &d) {
            const QString name = ++shown == 1 ? u"fDados_PRO_alterar"_s : u"fDados_PRO_novo"_s;
            save(d, name);
            describe(d, name);
            if (shown == 2)
                press(d, kGrupo, Qt::Key_F5);   // the group picker
            click(d, kFechar);
        };
        core::OPEN_FILES({"PRO", "GRP", "FOR", "MMC", "IPC"});
        registers::MANUT_PRO();
    }

    // Entry and exit: empty, then with a product typed in.
    {
        using namespace registers::entry_ids;
        seam.hooks[u"fEntrada"_s] = [](kit::Dialog &d) {
            save(d, u"fEntrada"_s);
            describe(d, u"fEntrada"_s);
            type(d, kCodPro, u"20"_s);
            type(d, kQuant, u"3"_s);
            type(d, kVUnit, u"21"_s);
            type(d, kDoc, u"NF 123"_s);
            type(d, kCodFor, u"1"_s);
            // leave(d) is called after the last field is typed and before the second picture is
            // taken.
            leave(d);
            save(d, u"fEntrada_filled"_s);
            click(d, kFechar);
        };
        core::OPEN_FILES({"FOR", "PRO", "MMC"});
        registers::ENTRADA_ESTQ(u"Entrada"_s);
    }
    {
        using namespace registers::exit_ids;
        seam.hooks[u"fSaida"_s] = [](kit::Dialog &d) {
            save(d, u"fSaida"_s);
            describe(d, u"fSaida"_s);
            type(d, kCodPro, u"4000"_s);
            type(d, kQuant, u"2"_s);
            type(d, kDoc, u"CUPOM 9"_s);
            type(d, kCodTis, u"1"_s);
            leave(d);
            save(d, u"fSaida_filled"_s);
            press(d, kCodTis, Qt::Key_F5);   // the exit-type picker
            click(d, kFechar);
        };
        core::OPEN_FILES({"PRO", "MMC", "TIS"});
        registers::SAIDA_ESTQ(u"Saida"_s);
    }

    // A stock report through the destination dialog: to the screen, a text file and a PDF.
    // The item is chosen in the main window's own menu, as the user does.
    QAction *item = nullptr;
    for (QAction *a : window->findChildren<QAction *>())
        if (a->text().remove(u'&') == QString::fromUtf8("Por Preço de Custo I(Ord.Descrição)"))
            item = a;
    if (!item) {
        std::fprintf(stderr, "the report item is not in the menu\n");
        return 1;
    }
    reports::TTxtPreview::setShownHook([](reports::TTxtPreview &p) {
        save(p, u"report_preview_T"_s);
        p.close();
    });
    kit::PagePrinter::setPreviewSeam([](kit::PagePreview &preview) {
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(1000, 760);
        settle();
        save(preview, QStringLiteral("report_preview_%1").arg(core::amb().AMB_TG));
    });
    // Both print modes: graphic (the preset) and text.
    for (const char *mode : {"G", "T"}) {
        // Each mode runs all three destinations, six report runs in all. AMB_TG selects which kind
        // of preview the screen destination uses.
        core::amb().AMB_TG = QString::fromLatin1(mode);
        for (int id : {int(reports::idTela), int(reports::idArquivoTexto), int(reports::idPdf)}) {
            // The destination dialog is pictured only once, on the first run, screen destination
            // in graphic mode.
            seam.hooks[u"fTI"_s] = [id](kit::Dialog &d) {
                if (id == reports::idTela && core::amb().AMB_TG == u"G"_s) {
                    save(d, u"fTI"_s);
                    describe(d, u"fTI"_s);
                }
                click(d, id);
            };
            // The screen destination asks for no file, so nothing is queued for it. This keeps the
            // file queue in step with the runs that do ask.
            const QString extension = id == reports::idArquivoTexto ? u"txt"_s : id == reports::idPdf ? u"pdf"_s : u""_s;
            if (!extension.isEmpty()) {
                // The names are report_g.txt, report_g.pdf, report_t.txt and report_t.pdf.
                const QString name = QStringLiteral("report_%1.%2").arg(QString::fromLatin1(mode).toLower(), extension);
                const QString file = QDir(out).filePath(name);
                QFile::remove(file);   // a run over an older picture folder asks nothing (names are kept in lower case)
                seam.files.push_back(file);
            }
            item->trigger();
        }
    }
    // QFile::copy does nothing if the source is absent or the destination already exists.
    QFile::copy(QDir(work.path()).filePath(u"pdftemp.txt"_s), QDir(out).filePath(u"pdftemp.txt"_s));

    window.reset();
    core::engine().closeAll();
    // The seam is uninstalled before the local ToolSeam is destroyed at return.
    kit::installSeam(nullptr);
    return 0;
}
