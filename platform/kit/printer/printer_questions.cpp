/*
 * Asks the print system, over CUPS IPP, for its printers and turns each response into PrinterInfo
 * values for the printer dialog. askPrinters sends one CUPS-Get-Printers request for all printers,
 * and askPrinter sends one Get-Printer-Attributes request for a single destination. Both run
 * inside awaitPrintCall with one millisecond budget and report an empty result as no answer within
 * it. Both limit the request to kAttributes with askFor and parse the response with printersIn,
 * which builds one printer per attribute group. Driver options are read over the same link, only
 * for the one printer the dialog opens on.
 */
#include "platform/kit/printer/printer_questions.h"

#include "platform/kit/printer/cups_link.h"
#include "platform/kit/printer/driver_options.h"
#include "platform/kit/printer/print_calls.h"

#include <QSizeF>

#include <algorithm>
#include <cstdlib>

namespace kit {

namespace {

// What the printer dialog offers, and nothing more: a long list of printers answers as fast as a
// short one.
const char *const kAttributes[] = {
    "printer-name",
    "printer-info",
    "printer-location",
    "printer-make-and-model",
    "printer-state",
    "printer-state-message",
    "printer-is-accepting-jobs",
    "media-supported",
    "media-default",
    "media-col-default",
    "media-col-database",
    "sides-supported",
    "sides-default",
    "number-up-supported",
    "number-up-layout-supported",
    "orientation-requested-supported",
    "orientation-requested-default",
    "copies-supported",
    "job-hold-until-supported",
    "job-sheets-supported",
    "job-priority-supported",
    "job-priority-default",
};

// The counts of pages per sheet the print system makes, for a printer that gives them as a range.
constexpr int kNumberUp[] = {1, 2, 4, 6, 9, 16};
// Paper sizes in 1/100 mm closer than this are one size.
constexpr int kSameSize = 100;

// Both questions send the same attribute list and the user's name, and both parse with printersIn,
// so a printer reads alike whether it came from the list of all printers or was asked about alone.
void askFor(ipp_t *request)
{
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(kAttributes)),
                  nullptr, kAttributes);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

// Takes value i of a text attribute; a missing value becomes an empty string, and surrounding
// blanks are trimmed.
QString text(ipp_attribute_t *a, int i = 0)
{
    const char *value = ippGetString(a, i, nullptr);
    return QString::fromUtf8(value ? value : "").trimmed();
}

// Gives all values of a multi-valued attribute, in the order the response gives them; an attribute
// with no values gives an empty list.
QStringList texts(ipp_attribute_t *a)
{
    QStringList out;
    for (int i = 0; i < ippGetCount(a); ++i)
        out.append(text(a, i));
    return out;
}

// Reads an integer member of a collection; a member that is missing or not an integer reads as 0,
// so an absent margin counts as no margin.
int integer(ipp_t *collection, const char *name)
{
    ipp_attribute_t *a = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return a ? ippGetInteger(a, 0) : 0;
}

// A media collection's size and margins, in 1/100 mm.
struct MediaCol {
    int width = 0, length = 0;
    QMarginsF margins;
};
// Keeps width and length from media-size in 1/100 mm, while the four margins are divided by 100
// and so end in millimetres: a left margin of 635 gives 6.35. A collection without media-size
// keeps width and length at 0.
MediaCol mediaCol(ipp_t *collection)
{
    MediaCol out;
    ipp_attribute_t *size = ippFindAttribute(collection, "media-size", IPP_TAG_BEGIN_COLLECTION);
    if (ipp_t *s = size ? ippGetCollection(size, 0) : nullptr) {
        out.width = integer(s, "x-dimension");
        out.length = integer(s, "y-dimension");
    }
    out.margins = QMarginsF(integer(collection, "media-left-margin"), integer(collection, "media-top-margin"),
                            integer(collection, "media-right-margin"), integer(collection, "media-bottom-margin")) /
                  100.0;
    return out;
}

// Builds one MediaCol per value, in response order, which matters because paperOf takes the first
// size that matches.
QList<MediaCol> mediaCols(ipp_attribute_t *a)
{
    QList<MediaCol> out;
    for (int i = 0; i < ippGetCount(a); ++i)
        out.append(mediaCol(ippGetCollection(a, i)));
    return out;
}

// A paper by the print system's name for it, the margins from what it says of that size.
std::optional<PrinterPaper> paperOf(const QString &media, const QList<MediaCol> &known)
{
    if (media.startsWith(QLatin1String("custom_min_")) || media.startsWith(QLatin1String("custom_max_")))
        return std::nullopt; // the limits of a size of the user's own, not a paper
    const QByteArray name = media.toUtf8();
    // The name is tried as a PWG name, then a legacy name, then a PPD name, and the first table
    // that knows it wins. A name none of them knows, or one without a positive size, yields no
    // paper.
    pwg_media_t *pwg = pwgMediaForPWG(name.constData());
    if (!pwg)
        pwg = pwgMediaForLegacy(name.constData());
    if (!pwg)
        pwg = pwgMediaForPPD(name.constData());
    if (!pwg || pwg->width <= 0 || pwg->length <= 0)
        return std::nullopt;
    // PWG sizes are in 1/100 mm, so 21000 by 29700 becomes 210 by 297 mm. FuzzyMatch lets Qt map
    // that onto its own A4 id, while a size Qt does not know becomes a custom size captioned with
    // the PPD name when there is one, else the print system's own name.
    const QSizeF mm(pwg->width / 100.0, pwg->length / 100.0);
    const QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    const QString caption = pwg->ppd ? QString::fromUtf8(pwg->ppd) : media;
    PrinterPaper paper{media,
                       id != QPageSize::Custom ? QPageSize(id)
                                               : QPageSize(mm, QPageSize::Millimeter, caption, QPageSize::ExactMatch),
                       {}};
    // Margins come from the first known collection whose width and length are each within
    // kSameSize (1 mm) of this paper: 21005 by 29695 matches A4, 21100 wide does not. With no
    // match the paper keeps empty margins.
    for (const MediaCol &col : known)
        if (std::abs(col.width - pwg->width) < kSameSize && std::abs(col.length - pwg->length) < kSameSize) {
            paper.marginsMm = col.margins;
            break;
        }
    return paper;
}

// The printers of a response, each from its group of attributes.
QList<PrinterInfo> printersIn(ipp_t *response)
{
    QList<PrinterInfo> out;
    PrinterInfo p;
    QStringList media;
    QList<MediaCol> known;
    // flush ends the printer being gathered and keeps it only if it has a name. It turns
    // media-supported into papers only here, once every media-col value of the group is known,
    // because those may come after media-supported. It then resets all three accumulators for the
    // next group.
    const auto flush = [&] {
        if (!p.name.isEmpty()) {
            for (const QString &m : media)
                if (std::optional<PrinterPaper> paper = paperOf(m, known))
                    p.papers.append(*paper);
            out.append(p);
        }
        p = PrinterInfo{};
        media.clear();
        known.clear();
    };
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char *attribute = ippGetName(a);
        // An attribute without a name, which separates groups, or one outside the printer group
        // ends the current printer, and the flush after the loop ends the last one. Operation
        // attributes at the start of a response flush an empty printer, which is dropped.
        if (!attribute || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            flush();
            continue;
        }
        const QByteArray name(attribute);
        const ipp_tag_t tag = ippGetValueTag(a);
        // printer-state is clamped to 3..5, the IPP idle, processing and stopped values, so any
        // number maps to a State. copies-supported and the job-priority attributes are read only
        // in the value tag checked, and are otherwise skipped, keeping the PrinterInfo defaults.
        if (name == "printer-name")
            p.name = text(a);
        else if (name == "printer-info")
            p.info = text(a);
        else if (name == "printer-location")
            p.location = text(a);
        else if (name == "printer-make-and-model")
            p.model = text(a);
        else if (name == "printer-state")
            p.state = PrinterInfo::State(std::clamp(ippGetInteger(a, 0), 3, 5));
        else if (name == "printer-state-message")
            p.stateMessage = text(a);
        else if (name == "printer-is-accepting-jobs")
            p.accepting = ippGetBoolean(a, 0);
        else if (name == "media-supported")
            media = texts(a);
        else if (name == "media-default")
            p.defaultMedia = text(a);
        else if (name == "media-col-database" || name == "media-col-default")
            known += mediaCols(a); // the database first: it comes first
        else if (name == "sides-supported")
            p.sides = texts(a);
        else if (name == "sides-default")
            p.defaultSides = text(a);
        else if (name == "number-up-supported") {
            // The list is cleared first, so a repeated attribute replaces it instead of growing
            // it. Plain integers are kept as given; ranges are cut to the counts in kNumberUp, so
            // 1 to 4 gives 1, 2 and 4, and 2 to 9 gives 2, 4, 6 and 9.
            p.numberUp.clear();
            for (int i = 0; i < ippGetCount(a); ++i) {
                if (tag != IPP_TAG_RANGE) {
                    p.numberUp.append(ippGetInteger(a, i));
                    continue;
                }
                int upper = 0;
                const int lower = ippGetRange(a, i, &upper);
                for (const int n : kNumberUp)
                    if (n >= lower && n <= upper)
                        p.numberUp.append(n);
            }
        } else if (name == "number-up-layout-supported")
            p.numberUpLayouts = texts(a);
        else if (name == "orientation-requested-supported") {
            // Landscape counts as offered when any value is IPP_ORIENT_LANDSCAPE; it is reset
            // first so that only this attribute decides.
            p.landscapeOffered = false;
            for (int i = 0; i < ippGetCount(a); ++i)
                p.landscapeOffered = p.landscapeOffered || ippGetInteger(a, i) == IPP_ORIENT_LANDSCAPE;
        } else if (name == "orientation-requested-default")
            p.landscapeByDefault = tag == IPP_TAG_ENUM && ippGetInteger(a, 0) == IPP_ORIENT_LANDSCAPE;
        else if (name == "copies-supported" && tag == IPP_TAG_RANGE)
            ippGetRange(a, 0, &p.copiesMax);
        else if (name == "job-hold-until-supported")
            p.holds = texts(a);
        else if (name == "job-sheets-supported")
            p.sheets = texts(a);
        else if (name == "job-priority-supported" && tag == IPP_TAG_INTEGER)
            p.priorityMax = ippGetInteger(a, 0);
        else if (name == "job-priority-default" && tag == IPP_TAG_INTEGER)
            p.defaultPriority = ippGetInteger(a, 0);
    }
    flush();
    // Printers are sorted by name with the locale's collation, so the dialog lists them in the
    // user's alphabetical order rather than the server's.
    std::sort(out.begin(), out.end(),
              [](const PrinterInfo &a, const PrinterInfo &b) { return a.name.localeAwareCompare(b.name) < 0; });
    return out;
}

// The user's default printer, as a job for no printer in particular finds it (cups_link.h); empty
// when there is none.
QString defaultPrinter(cups::Link &link)
{
    // An empty name asks findDestination for the default, and the name is returned only when it
    // answered, so a refusal and a silent print system both give an empty string.
    cups::Destination destination;
    return cups::findDestination(link, {}, destination).answered() ? QString::fromUtf8(destination.name) : QString();
}

QString failure(const cups::Outcome &outcome)
{
    // A refusal and every other unanswered outcome get different messages; only the refusal goes
    // to jobRefused, with an empty first argument.
    return outcome.kind == cups::Outcome::Refused ? jobRefused({}, outcome.reason) : printServiceSilent(outcome.reason);
}

} // namespace

PrinterList askPrinters(const QString &shown)
{
    // The probe budget bounds both the wait in awaitPrintCall and the link, which is given it in
    // milliseconds and in seconds.
    const int ms = printWaits().probeMs;
    const std::optional<PrinterList> asked = awaitPrintCall(
        [ms, shown] {
            cups::Link link(ms, ms / 1000.0);
            ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
            askFor(request);
            ipp_t *response = nullptr;
            const cups::Outcome outcome = link.ask(request, "/", &response);
            PrinterList out;
            if (outcome.answered())
                out.printers = printersIn(response);
            ippDelete(response);
            // An unanswered question fails the list unless its status is NOT_FOUND, which falls
            // through with no printers and so reports NoPrinter. The response was already deleted
            // either way, since only printersIn reads it.
            if (!outcome.answered() && outcome.status != IPP_STATUS_ERROR_NOT_FOUND) {
                out.service.problem = failure(outcome);
                return out;
            }
            if (out.printers.isEmpty()) {
                out.service.answer = PrintService::NoPrinter; // the scheduler's word for a list without printers
                return out;
            }
            out.service.answer = PrintService::HasPrinter;
            // The default is asked only once the list has printers, and on the same link.
            out.defaultName = defaultPrinter(link);
            // The printer the dialog opens on: the one asked for while the print system has it.
            const auto has = [&out](const QString &name) {
                return std::any_of(out.printers.cbegin(), out.printers.cend(),
                                   [&name](const PrinterInfo &p) { return p.name == name; });
            };
            // shown wins only if the list has it, otherwise the default is used. With no default
            // and no match, no printer gets driver options, since every kept printer has a
            // non-empty name.
            const QString first = has(shown) ? shown : out.defaultName;
            for (PrinterInfo &p : out.printers)
                if (p.name == first)
                    p.options = cups::driverOptions(link.http(), p.name.toUtf8());
            return out;
        },
        ms);
    // An empty optional means the call did not return within ms; the list then reports Failed with
    // that text, and no printers and no default.
    if (!asked)
        return {{PrintService::Failed, printServiceSilent(noAnswerWithin(ms))}, {}, {}};
    return *asked;
}

PrinterAnswer askPrinter(const QString &name, int ms, DriverOptions options)
{
    const std::optional<PrinterAnswer> asked = awaitPrintCall(
        [ms, name, options] {
            cups::Link link(ms, ms / 1000.0);
            cups::Destination destination;
            const cups::Outcome found = cups::findDestination(link, name, destination);
            PrinterAnswer out;
            // A refusal when asking for the default means there is none, so the answer has no
            // printer and no problem and answered() is true. A refusal for a named printer, like
            // any other unanswered outcome, becomes a problem.
            if (found.kind == cups::Outcome::Refused && name.isEmpty())
                return out; // no default printer
            if (!found.answered()) {
                out.problem = failure(found);
                return out;
            }
            ipp_t *request = cups::requestFor(IPP_OP_GET_PRINTER_ATTRIBUTES, destination);
            askFor(request);
            ipp_t *response = nullptr;
            const cups::Outcome outcome = link.ask(request, destination.resource, &response);
            const QList<PrinterInfo> printers = outcome.answered() ? printersIn(response) : QList<PrinterInfo>();
            ippDelete(response);
            // As in askPrinters, NOT_FOUND is not a failure: it leaves printers empty, and the
            // answer has no printer and no problem.
            if (!outcome.answered() && outcome.status != IPP_STATUS_ERROR_NOT_FOUND) {
                out.problem = failure(outcome);
                return out;
            }
            if (printers.isEmpty())
                return out;
            out.printer = printers.front();
            // Reading driver options costs one more exchange over the link, and
            // DriverOptions::Skip leaves them out.
            if (options == DriverOptions::Read)
                out.printer->options = cups::driverOptions(link.http(), destination.name);
            return out;
        },
        ms);
    // A call that did not finish within ms becomes a problem with no printer.
    if (!asked)
        return {std::nullopt, printServiceSilent(noAnswerWithin(ms))};
    return *asked;
}

} // namespace kit
