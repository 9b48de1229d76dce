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

#include <unordered_map>

namespace movement_reports {

namespace {

// Room for a report line (80 characters) without growing it on the way.
constexpr qsizetype kLineCapacity = 96;

QString dateText(const text::Date &day) { return QString::fromStdU16String(day.toText()); }

class Run {
public:
    Run(const MovementReport &report, const QString &destination, const QString &period,
        const core::Settings &settings)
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
        {
            // The movements are read in batches, not locked for and looked up again row by row.
            dbf::ReadBatch batch(mmc);
            for (; !mmc.eof(); mmc.skip()) {
                if (ctx_.pageFull(report_.pageLimit))
                    newPage();
                const QString operation = core::fieldStr(mmc, "MMC_Oper");
                if (!report_.operations.isEmpty()
                    && (operationIndex(operation) < 0 || !report_.operations.contains(operation)))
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
        const double value = mmc.getNumber("MMC_Valor");
        const double quantity = mmc.getNumber("MMC_Quant");
        partnerCode_.clear();
        partnerName_.clear();
        if (report_.partner.kind != PartnerLine::None) {
            const bool supplier = report_.partner.kind == PartnerLine::Supplier;
            partnerCode_ = core::fieldStr(mmc, supplier ? "MMC_CodFor" : "MMC_CodTIS");
            auto [it, added] = partnerNames_.try_emplace(partnerCode_);
            if (added)
                it->second = (supplier ? core::RETORNA_RAZAOFOR(partnerCode_) : core::RETORNA_DESCTIS(partnerCode_))
                                 .leftJustified(50, u' ', true);
            partnerName_ = it->second;
        }
        QString line;
        line.reserve(kLineCapacity);
        for (const MovementColumn &c : report_.columns) {
            if (&c != &report_.columns.front())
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
        using reports::skeleton::formatValue;
        switch (c.kind) {
        case MovementColumn::Code: return core::fieldStr(mmc, "MMC_CodPro");
        case MovementColumn::Description: return description(core::fieldStr(mmc, "MMC_CodPro")).leftJustified(c.width, u' ', true);
        case MovementColumn::Label: return reports::RETORNA_MMCOPER(operation);
        case MovementColumn::Document: return core::fieldStr(mmc, "MMC_Doc");
        case MovementColumn::Date: return dateText(core::fieldDate(mmc, "MMC_Data"));
        case MovementColumn::Quantity:
            return formatValue(quantity, c.mask ? ctx_.settings.*c.mask : ctx_.settings.AMB_PICTUREQ13);
        case MovementColumn::Value:
            if (c.mask)
                return formatValue(value, ctx_.settings.*c.mask);
            return formatValue(value, report_.valueMask ? ctx_.settings.*report_.valueMask
                                                        : reports::RETORNAPICTURE(c.maskWidth, operation, ctx_.settings));
        case MovementColumn::UnitValue:
            return formatValue(text::safeDivide(value, quantity), ctx_.settings.*c.mask);
        case MovementColumn::Partner: return partnerCode_ + u'/' + partnerName_.left(c.width);
        case MovementColumn::PartnerCode: return partnerCode_;
        case MovementColumn::PartnerName: return partnerName_.left(c.width);
        }
        return QString();
    }

    // Each product's description is looked up once per run: a year of movements meets the same
    // products again and again.
    const QString &description(const QString &product)
    {
        auto [it, added] = descriptions_.try_emplace(product);
        if (added)
            it->second = core::RETORNA_DESCPRO(product);
        return it->second;
    }

    const MovementReport &report_;
    QString dest_, period_;
    reports::ReportContext ctx_;
    QDate today_;
    OperationSums sums_;
    QString partnerCode_, partnerName_, productLine_;
    std::unordered_map<QString, QString> descriptions_, partnerNames_;
};

} // namespace

bool runMovementReport(const MovementReport &report, const QString &destination, const QDate &start,
                       const QDate &end, const core::Settings &settings)
{
    reports::SETMTXTPREVIEW(false, 5, 2, false, true);
    MovementTables tables(report.tables, report.close);
    if (!tables.complete())
        return false;  // the opener has already told the user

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
        reports::registerReportProcedure(procedure, [procedure, reportOf](const QString &destination, const QVariantList &args) {
            if (const std::optional<MovementReport> report = reportOf(procedure, args.mid(2)))
                runMovementReport(*report, destination, args.value(0).toDate(), args.value(1).toDate());
        });
}

} // namespace movement_reports
