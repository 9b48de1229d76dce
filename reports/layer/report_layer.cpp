#include "reports/layer/report_layer.h"

#include "core/records/text_codes.h"
#include "platform/kit/boxes.h"
#include "platform/text/values.h"
#include "reports/layer/report_file.h"
#include "reports/layer/report_progress.h"
#include "reports/output/pdf_writer.h"
#include "reports/output/print_failure.h"
#include "reports/preview/txt_preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace reports {

namespace {

constexpr int kWidth = 80;
const QString kRule(kWidth, u'-');

QString u16(const std::u16string &s) { return QString::fromStdU16String(s); }
std::u16string_view view(const QString &s)
{
    const QStringView v(s);
    return {v.utf16(), size_t(v.size())};
}

QString centred(const QString &title) { return u16(text::padCenter(view(title), kWidth)); }

// Page numbers keep every digit when they outgrow their field.
QString pageNumber(int page, int digits) { return QString::number(page).rightJustified(digits, u'0'); }

// The report date as dd/mm/yyyy, as QDate::toString shows it: built from its digits for the
// years of four digits, since every page header shows it.
QString dayText(const QDate &date)
{
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return date.toString(u"dd/MM/yyyy");
    const int day = date.day(), month = date.month(), year = date.year();
    auto digit = [](int n) { return QChar(char16_t(u'0' + n % 10)); };
    const QChar text[] = {
        digit(day / 10),   digit(day),       u'/',       digit(month / 10), digit(month), u'/', digit(year / 1000),
        digit(year / 100), digit(year / 10), digit(year)};
    return QString(text, std::size(text));
}

double pixelsPerCm(int pixelsPerInch) { return pixelsPerInch / 2.54; }

// Where the rules of a graphic page end: 18.1 cm from the left of the printable area.
double ruleEnd(const kit::PagePrinter &p) { return pixelsPerCm(p.pixelsPerInchX()) * 18.1; }

// Most report lines hold no accented letter: those go out as they are, the others folded into
// one line kept for the purpose.
QStringView folded(const QString &text)
{
    // The highest character, found without a branch per character.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.utf16());
    char16_t highest = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        highest = std::max(highest, chars[i]);
    if (highest < 0xC0)
        return text;
    thread_local QString line;
    core::CONVERTEOEM(text, line);
    return line;
}

// One line at the next position in the given graphic font, or folded in text mode.
void printLine(ReportContext &ctx, const QString &text, const QFont &font)
{
    ctx.NLIN += ctx.NFATOR;
    if (ctx.textPrinter)
        ctx.textPrinter->Say(int(ctx.NLIN), int(ctx.NCOL), folded(text));
    else if (ctx.pagePrinter)
        ctx.pagePrinter->text(ctx.NCOL, ctx.NLIN, text, font);
}

void createOutput(ReportContext &ctx, const QString &title, const QString &destination)
{
    ctx.graphic = ctx.settings.AMB_TG == u"G" && (destination == u"T" || destination == u"I");

    if (!ctx.graphic) {
        if (destination == u"I") {
            ctx.textPrinter = TDosPrn::toPort(ctx.settings.AMB_PORTA, title);
        } else if (destination == u"X") {
            ctx.textPrinter = TDosPrn::toFile(chooseReportFile(textFileKind()));
        } else if (destination == u"P") {
            ctx.CARQPDF = chooseReportFile(pdfFileKind());
            ctx.textPrinter = TDosPrn::toFile(reportPdfTextFile());
            ctx.pdf = std::make_unique<ReportPdf>(ctx.CARQPDF);
            ctx.textPrinter->onPage(
                [pdf = ctx.pdf.get()](const QByteArray &, const QStringList &lines) { pdf->addPage(lines); });
        } else {
            ctx.textPrinter = TDosPrn::toFile(reportScreenFile());
            // The preview reads its pages back from the file; only where they lie is kept.
            ctx.screenPages = ReportPages(reportScreenFile());
            ctx.textPrinter->onPage([pages = &ctx.screenPages, prn = ctx.textPrinter.get()](const QByteArray &bytes,
                                                                                            const QStringList &lines) {
                pages->add(prn->written() - bytes.size(), bytes, lines);
            });
        }
        ctx.NFATOR = 1;
        ctx.NCOL = 0;
        ctx.textPrinter->StartPage();
        return;
    }

    ctx.pagePrinter = std::make_unique<kit::PagePrinter>();
    ctx.pagePrinter->beginDocument(title, destination == u"T");
    kit::PagePrinter &p = *ctx.pagePrinter;
    ctx.OFONTP = p.font(QStringLiteral("COURIER NEW"), 0, 10);
    ctx.OFONTPBOLD = p.font(QStringLiteral("COURIER NEW"), 0, 10, 700);
    ctx.OFONTCABEC = p.font(QStringLiteral("ARIAL"), 0, 10, 700);
    ctx.NFATOR = p.pixelsPerInchY() / 6.0;
    ctx.NCOL = ctx.settings.AMB_MARGEME * pixelsPerCm(p.pixelsPerInchX());
    // The page keeps its lines on any paper, scaled down to one it does not fit. It covers the
    // limit's lines and the one printed past the last position compared, and is as wide as the
    // rules and a full line.
    p.fitToPaper(QSizeF(std::max(ruleEnd(p), ctx.NCOL + p.textWidth(QString(kWidth, u'M'), ctx.OFONTP)),
                        (kPageLines + 2) * ctx.NFATOR));
    p.beginPage();
    // The top margin applies to the first page only; later pages start at the top.
    ctx.NLIN += ctx.settings.AMB_MARGEMS * ctx.NFATOR;
    p.text(ctx.NCOL, ctx.NLIN, QStringLiteral(" "), ctx.OFONTP);
}

void textHeader(ReportContext &ctx, const QString &title, const QDate &date, int page)
{
    ReportContext::PageHeaderTexts &h = ctx.pageHeader;
    if (h.fixed.isEmpty() || h.title != title || h.date != date) {
        const core::Settings &s = ctx.settings;
        h.title = title;
        h.date = date;
        h.fixed = {s.AMB_NOMEE.left(64) + u' ' + s.AMB_FONEE};
        for (const QString *line : {&s.AMB_CABEC801, &s.AMB_CABEC802, &s.AMB_CABEC803, &s.AMB_CABEC804})
            if (!line->trimmed().isEmpty())
                h.fixed.append(*line);
        h.dateLead = dayText(date) + QString(60, u' ') + QStringLiteral("Página:");
        h.centredTitle = centred(title);
    }
    for (const QString &line : std::as_const(h.fixed))
        IDADOS(ctx, line);
    ILINHA(ctx);
    IDADOS(ctx, h.dateLead + pageNumber(page, 3));
    IDADOS(ctx, h.centredTitle);
    ILINHA(ctx);
}

void graphicHeader(ReportContext &ctx, const QString &title, const QDate &date, int page)
{
    const core::Settings &s = ctx.settings;
    kit::PagePrinter &p = *ctx.pagePrinter;
    if (s.AMB_IMPRIMIRI == u"N") {
        printLine(ctx, s.AMB_NOMEE.left(64) + u' ' + s.AMB_FONEE, ctx.OFONTCABEC);
        for (const QString *line : {&s.AMB_CABEC801, &s.AMB_CABEC802, &s.AMB_CABEC803, &s.AMB_CABEC804})
            if (!line->trimmed().isEmpty())
                printLine(ctx, *line, ctx.OFONTCABEC);
        ILINHA(ctx);
        printLine(ctx, dayText(date) + QString(59, u' ') + QStringLiteral("Página:") + pageNumber(page, 4), ctx.OFONTP);
        ctx.NLIN += ctx.NFATOR;
        const double span = p.textWidth(kRule, ctx.OFONTP) - p.textWidth(title, ctx.OFONTCABEC);
        p.text(ctx.NCOL + span / 2, ctx.NLIN, title, ctx.OFONTCABEC);
        ILINHA(ctx);
    } else if (s.AMB_IMPRIMIRI == u"S") {
        ctx.NLIN += ctx.NFATOR;
        const double cmX = pixelsPerCm(p.pixelsPerInchX()), cmY = pixelsPerCm(p.pixelsPerInchY());
        // A missing logo leaves its space empty.
        p.bitmap(s.AMB_PATHIMAGEM, QRectF(ctx.NCOL, ctx.NLIN, s.AMB_LIMAGEM * cmX, s.AMB_AIMAGEM * cmY));
        ctx.NLIN += s.AMB_AIMAGEM * 2.54 * ctx.NFATOR;
        ILINHA(ctx);
        printLine(ctx, dayText(date) + QString(59, u' ') + QStringLiteral("Página:") + pageNumber(page, 3),
                  ctx.OFONTPBOLD);
        printLine(ctx, centred(title), ctx.OFONTPBOLD);
        ILINHA(ctx);
    }
}

QString failureText(const QString &what, const QString &detail)
{
    return detail.isEmpty() ? what : what + u'\n' + detail;
}

} // namespace

QString reportScreenFile() { return QDir::current().filePath(QStringLiteral("REL.TXT")); }
QString reportPdfTextFile() { return QDir::current().filePath(QStringLiteral("pdftemp.txt")); }

void CABECALHO(ReportContext &ctx, const QString &title, const QDate &date, int page, const QString &destination,
               bool firstPage)
{
    if (firstPage)
        createOutput(ctx, title, destination);
    ReportProgress::page(page);
    if (ctx.graphic)
        graphicHeader(ctx, title, date, page);
    else
        textHeader(ctx, title, date, page);
}

void ILINHA(ReportContext &ctx)
{
    if (ctx.pagePrinter) {
        const double y = ctx.NLIN + ctx.NFATOR;
        ctx.pagePrinter->line(ctx.NCOL, y, ruleEnd(*ctx.pagePrinter), y);
        return;
    }
    printLine(ctx, kRule, ctx.OFONTP);
}

void IDESTAQUE(ReportContext &ctx, const QString &text) { printLine(ctx, text, ctx.OFONTPBOLD); }

void IDADOS(ReportContext &ctx, const QString &text) { printLine(ctx, text, ctx.OFONTP); }

void newReportPage(ReportContext &ctx, const QString &title, const QDate &date, const QString &destination)
{
    ctx.EndPage();
    ctx.StartPage();
    ctx.NLIN = 0;
    ++ctx.NPAG;
    CABECALHO(ctx, title, date, ctx.NPAG, destination, false);
    IDESTAQUE(ctx, ctx.CCABEC);
    ILINHA(ctx);
}

bool FINALIZA_RELATORIO(ReportContext &ctx, const QString &destination, const QString &title)
{
    bool ok = true;
    if (ctx.textPrinter) {
        std::unique_ptr<TDosPrn> prn = std::move(ctx.textPrinter);
        // End() ends the pending page; a report never leaves an empty one behind.
        const bool written = prn->End();
        ReportProgress::done();
        if (destination == u"T") {
            if (written) {
                // The pages are read from REL.TXT as they are shown; it is erased when the preview closes.
                TXTPREVIEW(std::exchange(ctx.screenPages, {}), core::CONVERTEOEM(title), ctx.settings.AMB_PORTA,
                           reportScreenFile(), *prn);
            } else {
                // A preview of a report file that could not be written would show missing pages.
                QFile::remove(reportScreenFile());
                kit::msgStop(
                    failureText(QStringLiteral("O arquivo do relatório não pôde ser gravado."), prn->errorText()));
                ok = false;
            }
        } else if (destination == u"I") {
            if (!written) {
                kit::msgStop(failureText(reportNotPrinted(prn->mayHavePrinted()), prn->errorText()));
                ok = false;
            }
        } else if (destination == u"X") {
            if (written) {
                kit::msgInfo(QStringLiteral("Arquivo Gerado com Sucesso"));
            } else {
                kit::msgStop(
                    failureText(QStringLiteral("O arquivo do relatório não pôde ser gravado."), prn->errorText()));
                ok = false;
            }
        } else if (destination == u"P") {
            // The PDF is made from the report's lines in the fonts' own code page; pdftemp.txt is
            // left beside it for whoever reads it.
            const QString problem = std::exchange(ctx.pdf, nullptr)->save();
            if (problem.isEmpty()) {
                kit::msgInfo(QStringLiteral("Arquivo PDF Gerado com Sucesso"));
            } else {
                kit::msgStop(failureText(QStringLiteral("O arquivo PDF não pôde ser gravado."), problem));
                ok = false;
            }
        }
    } else if (ctx.pagePrinter) {
        std::unique_ptr<kit::PagePrinter> printer = std::move(ctx.pagePrinter);
        ReportProgress::done();
        const kit::PrintOutcome outcome = printer->endDocument();
        if (!outcome.sent) {
            kit::msgStop(failureText(destination == u"I" ? reportNotPrinted(outcome.mayHavePrinted)
                                                         : QStringLiteral("Não foi possível mostrar o relatório."),
                                     outcome.problem));
            ok = false;
        } else if (!outcome.pdfPath.isEmpty()) {
            kit::msgInfo(QStringLiteral("O relatório foi gravado no arquivo ") +
                         QDir::toNativeSeparators(outcome.pdfPath));
        }
    }
    ctx.NLIN = 0;
    return ok;
}

} // namespace reports
