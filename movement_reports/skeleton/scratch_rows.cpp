#include "movement_reports/skeleton/scratch_rows.h"

#include "core/records/lookups.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "reports/layer/formats.h"
#include "reports/skeleton/line_layout.h"
#include "platform/text/date.h"
#include "platform/text/picture.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

bool isBlank(const std::string &bytes) { return bytes.find_first_not_of(' ') == std::string::npos; }

// The rows of a register that one run needs, each sought once in the register's first tag (its
// code) and kept: a run over a year of movements meets the same few thousand codes again and again.
class RegisterCache {
  public:
    RegisterCache(const char *alias, std::vector<const char *> fields) : alias_(alias), fields_(std::move(fields)) {}

    // The fields of `code`'s row, or null when it is not registered.
    const std::vector<std::string> *find(const std::string &code)
    {
        auto it = rows_.find(code);
        if (it == rows_.end()) {
            dbf::WorkArea &area = core::areaOf(alias_);
            if (area.order() != 1)
                area.setOrder(1);
            std::optional<std::vector<std::string>> row;
            if (area.seek(code)) {
                row.emplace();
                for (const char *field : fields_)
                    row->push_back(area.getString(field));
            }
            it = rows_.emplace(code, std::move(row)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    // One field of `code`'s row, or blanks.
    std::string field(const std::string &code, size_t i = 0)
    {
        const std::vector<std::string> *row = find(code);
        return row ? (*row)[i] : std::string();
    }

  private:
    const char *alias_;
    std::vector<const char *> fields_;
    std::unordered_map<std::string, std::optional<std::vector<std::string>>> rows_;
};

const std::array<std::string, 4> &labelBytes()
{
    static const std::array<std::string, 4> labels = {
        core::toKey(reports::RETORNA_MMCOPER(u"E"_s)), core::toKey(reports::RETORNA_MMCOPER(u"S"_s)),
        core::toKey(reports::RETORNA_MMCOPER(u"T"_s)), core::toKey(reports::RETORNA_MMCOPER(u"R"_s))};
    return labels;
}

std::string labelOf(const std::string &operation)
{
    static const char codes[] = "ESTR";
    for (int i = 0; i < 4; ++i)
        if (operation.size() == 1 && operation[0] == codes[i])
            return labelBytes()[size_t(i)];
    return std::string(6, ' ');
}

std::string padded(std::string bytes, size_t width)
{
    bytes.resize(width, ' ');
    return bytes;
}

// What one movement stores in TRE besides its quantity and value.
struct StoredRow {
    std::string product, group, item, groupDesc, productDesc, supplierName, supplier;
};

class Filler {
  public:
    Filler(const Filling &f, std::shared_ptr<ScratchSums> sums)
        : f_(f), item_(f.item ? core::toKey(*f.item) : std::string()), sums_(std::move(sums))
    {
    }

    void operator()(const dbf::WorkArea &mmc, dbf::WorkArea &tre)
    {
        if (!mmcFields_.bound)
            mmcFields_.bind(mmc);
        const std::string operation = mmc.getString(mmcFields_.oper);
        if (!f_.keep.isEmpty() && !keeps(operation))
            return;
        StoredRow row;
        row.product = mmc.getString(mmcFields_.product);
        const std::vector<std::string> *product = products_.find(row.product);
        if (!product)
            return;
        row.productDesc = (*product)[0];
        if (!group(mmc, (*product)[1], row))
            return;
        const double quantity = mmc.getNumber(mmcFields_.quantity);
        const double value = mmc.getNumber(mmcFields_.value);
        if (!f_.accumulateTag || !sums_) {
            if (!tre.append())
                return;
            store(tre, row, mmc, operation);
            tre.setNumber("TRE_Quant1", quantity);
            tre.setNumber("TRE_Val1", value);
            return;
        }
        std::string key = padded(row.product, 10);
        const std::string tag = f_.accumulateTag;
        if (tag == "TRE013")
            key += padded(row.group, 6);
        else if (tag == "TRE012")
            key += padded(row.item, 6);
        key += padded(operation, 1);
        // A summary row holds no document or date: its columns are known now.
        sums_->add(key, quantity, value, [this, row, operation](dbf::WorkArea &t) { storeSummary(t, row, operation); });
    }

  private:
    bool keeps(const std::string &operation) const
    {
        return operation.size() == 1 && operation != " " && f_.keep.contains(QLatin1Char(operation[0]));
    }

    // Finds the movement's group; false when a one-item report leaves it out.
    bool group(const dbf::WorkArea &mmc, const std::string &productGroup, StoredRow &row)
    {
        switch (f_.grouping) {
        case Grouping::ProductGroup:
            row.group = productGroup;
            row.groupDesc = isBlank(row.group) ? std::string() : groups_.field(row.group);
            return !f_.item || row.group == item_;
        case Grouping::SupplierGroup: {
            row.supplier = mmc.getString(mmcFields_.supplier);
            if (const std::vector<std::string> *supplier = suppliers_.find(row.supplier)) {
                row.supplierName = (*supplier)[0];
                const std::string &code = (*supplier)[1];
                if (!isBlank(code)) {
                    if (const std::vector<std::string> *group = supplierGroups_.find(code)) {
                        row.group = code;
                        row.groupDesc = (*group)[0];
                    }
                }
            }
            return !f_.item || row.group == item_;
        }
        case Grouping::Supplier:
            row.item = mmc.getString(mmcFields_.supplier);
            if (f_.item)
                return row.item == item_;
            row.groupDesc = suppliers_.field(row.item);
            return true;
        case Grouping::ExitType:
            row.item = mmc.getString(mmcFields_.exitType);
            if (f_.item)
                return row.item == item_;
            row.groupDesc = isBlank(row.item) ? std::string() : exitTypes_.field(row.item);
            return true;
        }
        return false;
    }

    void storeSummary(dbf::WorkArea &tre, const StoredRow &row, const std::string &operation) const
    {
        tre.setString("TRE_Codigo", row.product);
        const bool byGroup = f_.grouping == Grouping::ProductGroup || f_.grouping == Grouping::SupplierGroup;
        if (byGroup) {
            tre.setString("TRE_Cod2", row.group);
            tre.setString("TRE_Desc1", row.groupDesc);
        } else if (f_.itemColumns) {
            tre.setString("TRE_Cod3", row.item);
            tre.setString("TRE_Desc1", row.groupDesc);
        }
        tre.setString("TRE_Desc2", row.productDesc);
        if (f_.label)
            tre.setString("TRE_Desc3", labelOf(operation));
        if (f_.operation)
            tre.setString("TRE_Oper", operation);
    }

    void store(dbf::WorkArea &tre, const StoredRow &row, const dbf::WorkArea &mmc, const std::string &operation) const
    {
        storeSummary(tre, row, operation);
        if (f_.accumulateTag)
            return;
        tre.setString("TRE_Desc4", mmc.getString(mmcFields_.document));
        if (f_.operationInDesc5)
            tre.setString("TRE_Desc5", operation);
        if (f_.grouping == Grouping::SupplierGroup) {
            tre.setString("TRE_Desc5", row.supplierName);
            tre.setString("TRE_Desc6", row.supplier);
        }
        tre.setDate("TRE_Data1", mmc.getDate(mmcFields_.date));
    }

    // The movement columns read on every movement, found once.
    struct MovementFields {
        int oper = -1, product = -1, quantity = -1, value = -1, supplier = -1, exitType = -1, document = -1, date = -1;
        bool bound = false;
        void bind(const dbf::WorkArea &mmc)
        {
            using reports::skeleton::fieldIndexOf;
            oper = fieldIndexOf(mmc, "MMC_Oper");
            product = fieldIndexOf(mmc, "MMC_CodPro");
            quantity = fieldIndexOf(mmc, "MMC_Quant");
            value = fieldIndexOf(mmc, "MMC_Valor");
            supplier = fieldIndexOf(mmc, "MMC_CodFor");
            exitType = fieldIndexOf(mmc, "MMC_CodTIS");
            document = fieldIndexOf(mmc, "MMC_Doc");
            date = fieldIndexOf(mmc, "MMC_Data");
            bound = true;
        }
    };

    Filling f_;
    MovementFields mmcFields_;
    std::string item_;
    std::shared_ptr<ScratchSums> sums_;
    RegisterCache products_{"PRO", {"PRO_Desc", "PRO_CodGRU"}};
    RegisterCache groups_{"GRP", {"GRP_Desc"}};
    RegisterCache suppliers_{"FOR", {"FOR_Razao", "FOR_CODGRU"}};
    RegisterCache supplierGroups_{"GRF", {"GRF_Desc"}};
    RegisterCache exitTypes_{"TIS", {"TIS_Desc"}};
};

QString headingWord(Grouping grouping)
{
    switch (grouping) {
    case Grouping::ProductGroup:
    case Grouping::SupplierGroup: return u"Grupo:"_s;
    case Grouping::Supplier: return u"Fornecedor:"_s;
    case Grouping::ExitType: return u"Tipo de Saídas:"_s;
    }
    return QString();
}

} // namespace

MovementFill movementFilling(const Filling &filling, const std::shared_ptr<ScratchSums> &sums)
{
    return Filler(filling, sums);
}

const char *groupField(Grouping grouping)
{
    return grouping == Grouping::ProductGroup || grouping == Grouping::SupplierGroup ? "TRE_Cod2" : "TRE_Cod3";
}

RowText groupHeading(Grouping grouping)
{
    const char *field = groupField(grouping);
    const QString word = headingWord(grouping);
    return [field, word](const dbf::WorkArea &tre) {
        return word + core::fieldStr(tre, field) + u'/' + core::fieldStr(tre, "TRE_Desc1");
    };
}

RowText itemHeading(Grouping grouping, const QString &code)
{
    const QString word = headingWord(grouping);
    return [grouping, word, code](const dbf::WorkArea &) {
        const QString name =
            grouping == Grouping::Supplier ? core::RETORNA_RAZAOFOR(code) : core::RETORNA_DESCTIS(code);
        return word + code + u'/' + name;
    };
}

namespace {

// The printed lines of TRE rows under one layout: the fields found in TRE on the first row, and
// each column's masks read once (a value column has one per operation).
class RowPrinter {
  public:
    explicit RowPrinter(RowLayout layout) : layout_(std::move(layout)) {}

    QStringList operator()(const dbf::WorkArea &tre)
    {
        if (!bound_)
            bind(tre);
        QStringList lines;
        lines.reserve(2);
        lines.append(line(tre, layout_.first));
        if (!layout_.second.empty())
            lines.append(line(tre, layout_.second));
        return lines;
    }

  private:
    enum Field { Codigo, Desc1, Desc2, Desc3, Desc4, Desc5, Desc6, Oper, Data1, Quant1, Val1, Operation, kFields };

    void bind(const dbf::WorkArea &tre)
    {
        static const char *const kNames[] = {"TRE_Codigo", "TRE_Desc1",  "TRE_Desc2", "TRE_Desc3",
                                             "TRE_Desc4",  "TRE_Desc5",  "TRE_Desc6", "TRE_Oper",
                                             "TRE_Data1",  "TRE_Quant1", "TRE_Val1"};
        for (int i = 0; i < Operation; ++i)
            fields_[size_t(i)] = reports::skeleton::fieldIndexOf(tre, kNames[i]);
        fields_[Operation] = reports::skeleton::fieldIndexOf(tre, layout_.operationField);
        bound_ = true;
    }

    QString text(const dbf::WorkArea &tre, Field f) const { return core::fromKey(tre.getString(fields_[f])); }

    QString column(const dbf::WorkArea &tre, const RowColumn &c)
    {
        const core::Settings &settings = core::amb();
        using reports::skeleton::formatValue;
        switch (c.kind) {
        case RowColumn::Code: return text(tre, Codigo);
        case RowColumn::Description: return text(tre, Desc2).left(c.width);
        case RowColumn::Label: return text(tre, Desc3).left(6);
        case RowColumn::OperationLabel: return reports::RETORNA_MMCOPER(text(tre, Oper));
        case RowColumn::Name: return text(tre, Desc1).left(c.width);
        case RowColumn::Document: return text(tre, Desc4).left(10);
        case RowColumn::Date:
            return QString::fromStdU16String(text::Date::fromKey(tre.getDate(fields_[Data1])).toText());
        case RowColumn::Quantity: return formatValue(tre.getNumber(fields_[Quant1]), settings.*c.mask);
        case RowColumn::Value: {
            if (c.mask)
                return formatValue(tre.getNumber(fields_[Val1]), settings.*c.mask);
            const QString operation = text(tre, Operation).left(1);
            return formatValue(tre.getNumber(fields_[Val1]), reports::RETORNAPICTURE(c.maskWidth, operation, settings));
        }
        case RowColumn::Supplier: return text(tre, Desc6).left(6) + u'/' + text(tre, Desc5).left(c.width);
        }
        return QString();
    }

    QString line(const dbf::WorkArea &tre, const std::vector<RowColumn> &columns)
    {
        QString out;
        out.reserve(96); // a report line (80 characters) without growing it on the way
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out.resize(out.size() + columns[i].gap, u' ');
            out += column(tre, columns[i]);
        }
        return out;
    }

    RowLayout layout_;
    bool bound_ = false;
    std::array<int, kFields> fields_{};
};

} // namespace

std::function<QStringList(const dbf::WorkArea &tre)> rowLines(const RowLayout &layout)
{
    auto printer = std::make_shared<RowPrinter>(layout);
    return [printer](const dbf::WorkArea &tre) { return (*printer)(tre); };
}

RowText operationFromLabel()
{
    return [](const dbf::WorkArea &tre) {
        const std::string label = tre.getString("TRE_Desc3").substr(0, 6);
        static const char16_t *const codes[] = {u"E", u"S", u"T", u"R"};
        for (size_t i = 0; i < 4; ++i)
            if (label == labelBytes()[i])
                return QString::fromUtf16(codes[i]);
        return QString();
    };
}

RowText operationFromField(const char *field)
{
    return [field](const dbf::WorkArea &tre) { return core::fieldStr(tre, field).left(1); };
}

RowText fixedOperation(char operation)
{
    const QString code(QChar::fromLatin1(operation));
    return [code](const dbf::WorkArea &) { return code; };
}

} // namespace movement_reports
