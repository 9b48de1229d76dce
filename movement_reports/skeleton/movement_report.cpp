#include "movement_reports/skeleton/movement_report.h"

#include "core/records/lookups.h"
#include "core/tables/fields.h"
#include "platform/dbf/read_batch.h"
#include "platform/kit/boxes.h"
#include "platform/text/number.h"
#include "reports/keys/dispatcher.h"
#include "reports/layer/formats.h"
#include "reports/layer/report_layer.h"
#include "reports/preview/txt_preview.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/report_skeleton.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace movement_reports {

namespace {

// A column's masks: the one it has, or none and then one per operation E, S, T, R.

// Room for a report line (80 characters) without growing it on the way.
constexpr qsizetype kLineCapacity = 96;

QString dateText(const text::Date &day) { return QString::fromStdU16String(day.toText()); }

class Run {
  public:
    Run(const MovementReport &report, const QString &destination, const QString &period, const core::Settings &settings)
        : report_(report), dest_(destination), period_(period), ctx_(settings), today_(reports::skeleton::reportDate())
    {
        if (!report.product.isEmpty())
            productLine_ = QStringLiteral("Produto:") + report.product + u'/' + core::RETORNA_DESCPRO(report.product);
    }

    void print(dbf::WorkArea &mmc)
    {
        ctx_.NLIN = 0;
        ctx_.NCOL = 0;
        ctx_.NPAG = 1;
        ctx_.CCABEC = report_.columnHeaders.value(0);
        ctx_.CCABEC2 = report_.columnHeaders.value(1);
        reports::CABECALHO(ctx_, report_.title, today_, ctx_.NPAG, dest_, true);
        printPageTop();
        bind(mmc);
        {
            // The movements are read in batches, not locked for and looked up again row by row.
            dbf::ReadBatch batch(mmc);
            for (; !mmc.eof(); mmc.skip()) {
                if (ctx_.pageFull(report_.pageLimit))
                    newPage();
                const QString operation = core::fromKey(mmc.getString(fields_.oper));
                if (!report_.operations.isEmpty() &&
                    (operationIndex(operation) < 0 || !report_.operations.contains(operation)))
                    continue;
                printMovement(mmc, operation);
            }
        }
        if (report_.totalsPageTest > 0 && ctx_.NLIN > report_.totalsPageTest * ctx_.NFATOR)
            newPage(false);
        // Layout III: the last movement's own rule stands there.
        if (!ownPartnerLine())
            reports::ILINHA(ctx_);
        for (const QString &line : totalTexts(report_.totals, sums_, ctx_.settings, report_.quantitiesAlways))
            reports::IDESTAQUE(ctx_, line);
        reports::FINALIZA_RELATORIO(ctx_, dest_, report_.title);
    }

  private:
    // The movement columns read on every row, found once; each column's masks read once.
    void bind(const dbf::WorkArea &mmc)
    {
        using reports::skeleton::fieldIndexOf;
        fields_ = {fieldIndexOf(mmc, "MMC_Oper"),   fieldIndexOf(mmc, "MMC_Valor"),  fieldIndexOf(mmc, "MMC_Quant"),
                   fieldIndexOf(mmc, "MMC_CodFor"), fieldIndexOf(mmc, "MMC_CodTIS"), fieldIndexOf(mmc, "MMC_CodPro"),
                   fieldIndexOf(mmc, "MMC_Doc"),    fieldIndexOf(mmc, "MMC_Data")};
    }

    bool ownPartnerLine() const { return report_.partner.kind != PartnerLine::None && report_.partner.ownLine; }

    void printPageTop(bool closingRule = true)
    {
        for (const QString &header : report_.columnHeaders)
            reports::IDESTAQUE(ctx_, header);
        reports::ILINHA(ctx_);
        reports::IDESTAQUE(ctx_, period_);
        if (!productLine_.isEmpty())
            reports::IDESTAQUE(ctx_, productLine_);
        if (closingRule)
            reports::ILINHA(ctx_);
    }

    void newPage(bool closingRule = true)
    {
        ctx_.EndPage();
        ctx_.StartPage();
        ctx_.NLIN = 0;
        ++ctx_.NPAG;
        reports::CABECALHO(ctx_, report_.title, today_, ctx_.NPAG, dest_, false);
        printPageTop(closingRule);
    }

    void printMovement(const dbf::WorkArea &mmc, const QString &operation)
    {
        const double value = mmc.getNumber(fields_.value);
        const double quantity = mmc.getNumber(fields_.quantity);
        partnerCode_.clear();
        partnerName_.clear();
        if (report_.partner.kind != PartnerLine::None) {
            const bool supplier = report_.partner.kind == PartnerLine::Supplier;
            partnerCode_ = core::fromKey(mmc.getString(supplier ? fields_.supplier : fields_.exitType));
            auto [it, added] = partnerNames_.try_emplace(partnerCode_);
            if (added)
                it->second = (supplier ? core::RETORNA_RAZAOFOR(partnerCode_) : core::RETORNA_DESCTIS(partnerCode_))
                                 .leftJustified(50, u' ', true);
            partnerName_ = it->second;
        }
        QString line;
        line.reserve(kLineCapacity);
        for (size_t i = 0; i < report_.columns.size(); ++i) {
            const MovementColumn &c = report_.columns[i];
            if (i > 0)
                line.resize(line.size() + c.gap, u' ');
            line += column(c, mmc, operation, value, quantity);
        }
        sums_.add(operation, value, quantity);
        reports::IDADOS(ctx_, line);
        if (!ownPartnerLine())
            return;
        reports::IDADOS(ctx_, partnerCode_ + u'/' + partnerName_);
        reports::ILINHA(ctx_);
    }

    QString column(const MovementColumn &c, const dbf::WorkArea &mmc, const QString &operation, double value,
                   double quantity)
    {
        const core::Settings &s = ctx_.settings;
        switch (c.kind) {
        case MovementColumn::Code: return core::fromKey(mmc.getString(fields_.product));
        case MovementColumn::Description: return description(mmc.getString(fields_.product), c.width);
        case MovementColumn::Label: return reports::RETORNA_MMCOPER(operation);
        case MovementColumn::Document: return core::fromKey(mmc.getString(fields_.document));
        case MovementColumn::Date: return dateText(text::Date::fromKey(mmc.getDate(fields_.date)));
        case MovementColumn::Quantity:
            return reports::skeleton::formatValue(quantity, c.mask ? s.*c.mask : s.AMB_PICTUREQ13);
        case MovementColumn::Value: {
            if (c.mask || report_.valueMask)
                return reports::skeleton::formatValue(value, c.mask ? s.*c.mask : s.*report_.valueMask);
            return reports::skeleton::formatValue(value, reports::RETORNAPICTURE(c.maskWidth, operation, s));
        }
        case MovementColumn::UnitValue:
            return reports::skeleton::formatValue(text::safeDivide(value, quantity), s.*c.mask);
        case MovementColumn::Partner: return partnerCode_ + u'/' + partnerName_.left(c.width);
        case MovementColumn::PartnerCode: return partnerCode_;
        case MovementColumn::PartnerName: return partnerName_.left(c.width);
        }
        return QString();
    }

    // Each product's description is looked up once per run and column width: a year of
    // movements meets the same products again and again.
    const QString &description(const std::string &product, int width)
    {
        auto [it, added] = descriptions_.try_emplace(product + char(width));
        if (added)
            it->second = core::RETORNA_DESCPRO(core::fromKey(product)).leftJustified(width, u' ', true);
        return it->second;
    }

    const MovementReport &report_;
    QString dest_, period_;
    reports::ReportContext ctx_;
    QDate today_;
    OperationSums sums_;
    QString partnerCode_, partnerName_, productLine_;
    std::unordered_map<std::string, QString> descriptions_;
    std::unordered_map<QString, QString> partnerNames_;
    struct Fields {
        int oper, value, quantity, supplier, exitType, product, document, date;
    } fields_{};
};

} // namespace

bool runMovementReport(const MovementReport &report, const QString &destination, const QDate &start, const QDate &end,
                       const core::Settings &settings)
{
    reports::SETMTXTPREVIEW(false, 5, 2, false, true);
    MovementTables tables(report.tables, report.close);
    if (!tables.complete())
        return false; // the opener has already told the user

    dbf::WorkArea &mmc = tables.movements(report.tag, report.operationPrefix, start, end);
    if (mmc.eof()) {
        kit::msgAlert(report.emptyMessage, QStringLiteral("Informação"));
        return false;
    }
    Run run(report, destination, periodLine(start, end), settings);
    run.print(mmc);
    return true;
}

void registerMovementProcedures(const QStringList &procedures, const MovementReportOf &reportOf)
{
    for (const QString &procedure : procedures)
        reports::registerReportProcedure(
            procedure, [procedure, reportOf](const QString &destination, const QVariantList &args) {
                if (const std::optional<MovementReport> report = reportOf(procedure, args.mid(2)))
                    runMovementReport(*report, destination, args.value(0).toDate(), args.value(1).toDate());
            });
}

} // namespace movement_reports
