#include "movement_reports/skeleton/movement_report.h"

#include "core/records/lookups.h"
#include "core/tables/fields.h"
#include "platform/dbf/read_batch.h"
#include "platform/kit/boxes.h"
#include "platform/text/decimal.h"
#include "reports/keys/dispatcher.h"
#include "reports/layer/formats.h"
#include "reports/layer/report_layer.h"
#include "reports/layer/report_progress.h"
#include "reports/preview/txt_preview.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/line_text.h"
#include "reports/skeleton/report_skeleton.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace movement_reports {

namespace {

// A column's pictures: the one it has, or one at cost (operations E and T) and one at sale price.
struct ColumnPictures {
    text::NumberPicture own, sale;
    bool byOperation = false;
};

// Room for a report line (80 characters) without growing it on the way.
constexpr qsizetype kLineCapacity = 96;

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
                reports::ReportProgress::rowRead();
                if (ctx_.pageFull(report_.pageLimit))
                    newPage();
                const QString &operation = operationText(mmc.getString(fields_.oper));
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
        const core::Settings &s = ctx_.settings;
        auto picture = [](const QString &mask) { return text::NumberPicture(mask.toStdU16String()); };
        pictures_.clear();
        for (const MovementColumn &c : report_.columns) {
            ColumnPictures p;
            switch (c.kind) {
            case MovementColumn::Quantity: p.own = picture(c.mask ? s.*c.mask : s.AMB_PICTUREQ13); break;
            case MovementColumn::UnitValue: p.own = picture(s.*c.mask); break;
            case MovementColumn::Value:
                if (c.mask || report_.valueMask) {
                    p.own = picture(c.mask ? s.*c.mask : s.*report_.valueMask);
                } else {
                    p.own = picture(reports::RETORNAPICTURE(c.maskWidth, QStringLiteral("E"), s));
                    p.sale = picture(reports::RETORNAPICTURE(c.maskWidth, QStringLiteral("S"), s));
                    p.byOperation = true;
                }
                break;
            default: break;
            }
            pictures_.push_back(std::move(p));
        }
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
        const text::Decimal value = reports::skeleton::storedDecimal(mmc, fields_.value);
        const text::Decimal quantity = reports::skeleton::storedDecimal(mmc, fields_.quantity);
        static const QString kNone;
        const QString *partnerCode = &kNone, *partnerName = &kNone;
        if (report_.partner.kind != PartnerLine::None) {
            const bool supplier = report_.partner.kind == PartnerLine::Supplier;
            auto [it, added] = partners_.try_emplace(mmc.getString(supplier ? fields_.supplier : fields_.exitType));
            if (added) {
                it->second.code = core::fromKey(it->first);
                it->second.name =
                    (supplier ? core::RETORNA_RAZAOFOR(it->second.code) : core::RETORNA_DESCTIS(it->second.code))
                        .leftJustified(50, u' ', true);
            }
            partnerCode = &it->second.code;
            partnerName = &it->second.name;
        }
        line_.resize(0);                      // the text goes, its room stays
        if (line_.capacity() < kLineCapacity) // asked for again, the same room would be made anew
            line_.reserve(kLineCapacity);
        for (size_t i = 0; i < report_.columns.size(); ++i) {
            const MovementColumn &c = report_.columns[i];
            if (i > 0)
                reports::skeleton::appendBlanks(line_, c.gap);
            column(c, pictures_[i], mmc, operation, value, quantity, partnerCode, partnerName);
        }
        sums_.add(operation, value, quantity);
        reports::IDADOS(ctx_, line_);
        if (!ownPartnerLine())
            return;
        line_.resize(0);
        line_ += *partnerCode;
        line_ += u'/';
        line_ += *partnerName;
        reports::IDADOS(ctx_, line_);
        reports::ILINHA(ctx_);
    }

    void column(const MovementColumn &c, const ColumnPictures &p, const dbf::WorkArea &mmc, const QString &operation,
                const text::Decimal &value, const text::Decimal &quantity, const QString *partnerCode,
                const QString *partnerName)
    {
        using reports::skeleton::appendBytes;
        using reports::skeleton::appendNumber;
        switch (c.kind) {
        case MovementColumn::Code: return appendBytes(line_, mmc.getString(fields_.product));
        case MovementColumn::Description: line_ += description(mmc.getString(fields_.product), c.width); return;
        case MovementColumn::Label: line_ += operationLabel(operation); return;
        case MovementColumn::Document: return appendBytes(line_, mmc.getString(fields_.document));
        case MovementColumn::Date: return date_.append(line_, mmc.getDate(fields_.date));
        case MovementColumn::Quantity: return appendNumber(line_, quantity, p.own);
        case MovementColumn::Value: {
            const bool atCost = operation == u"E" || operation == u"T";
            return appendNumber(line_, value, !p.byOperation || atCost ? p.own : p.sale);
        }
        case MovementColumn::UnitValue:
            // Rounded once from the exact quotient; a quantity of 0 gives 0.
            return appendNumber(line_, text::Quotient(value, quantity).rounded(p.own.decimals()), p.own);
        case MovementColumn::Partner:
            line_ += *partnerCode;
            line_ += u'/';
            line_ += QStringView(*partnerName).left(c.width);
            return;
        case MovementColumn::PartnerCode: line_ += *partnerCode; return;
        case MovementColumn::PartnerName: line_ += QStringView(*partnerName).left(c.width); return;
        }
    }

    // The operation as text: one stored byte, without a new string for each movement.
    const QString &operationText(const std::string &bytes)
    {
        if (bytes.size() != 1) {
            otherOperation_ = core::fromKey(bytes);
            return otherOperation_;
        }
        static const std::array<QString, 256> codes = [] {
            std::array<QString, 256> out;
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = core::fromKey(std::string(1, char(i)));
            return out;
        }();
        return codes[static_cast<unsigned char>(bytes[0])];
    }

    static const QString &operationLabel(const QString &operation)
    {
        static const QString labels[] = {
            reports::RETORNA_MMCOPER(QStringLiteral("E")), reports::RETORNA_MMCOPER(QStringLiteral("S")),
            reports::RETORNA_MMCOPER(QStringLiteral("T")), reports::RETORNA_MMCOPER(QStringLiteral("R")),
            reports::RETORNA_MMCOPER(QString())};
        const int i = operationIndex(operation);
        return labels[i < 0 ? 4 : i];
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
    QString productLine_, line_, otherOperation_;
    std::unordered_map<std::string, QString> descriptions_;
    struct Partner {
        QString code, name; // the name in 50 characters
    };
    std::unordered_map<std::string, Partner> partners_; // by the code as stored
    std::vector<ColumnPictures> pictures_;              // one per column
    reports::skeleton::DateText date_;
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
    bool printed = false;
    if (tables.complete()) { // (else the opener has already told the user)
        dbf::WorkArea &mmc = tables.movements(report.tag, report.operationPrefix, start, end);
        if (mmc.eof()) {
            kit::msgAlert(report.emptyMessage, QStringLiteral("Informação"));
        } else {
            Run run(report, destination, periodLine(start, end), settings);
            run.print(mmc);
            printed = true;
        }
    }
    tables.end();
    return printed;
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
