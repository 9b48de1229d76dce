#include "movement_reports/skeleton/scratch_rows.h"

#include "core/records/lookups.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "reports/layer/formats.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/line_text.h"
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

// The printed lines of TRE rows under one layout: the fields found in TRE and each column's masks
// read on the first row; each line is written over the text of the last row's.
class RowPrinter {
  public:
    explicit RowPrinter(RowLayout layout) : layout_(std::move(layout)) {}

    void operator()(const dbf::WorkArea &tre, QStringList &lines)
    {
        if (!bound_)
            bind(tre);
        lines.resize(second_.empty() ? 1 : 2);
        line(tre, first_, lines[0]);
        if (!second_.empty())
            line(tre, second_, lines[1]);
    }

  private:
    enum Field { Codigo, Desc1, Desc2, Desc3, Desc4, Desc5, Desc6, Oper, Data1, Quant1, Val1, Operation, kFields };

    // A column with its field and masks: a value column without a mask of its own has one at cost
    // (operations E and T) and one at sale price.
    struct Bound {
        RowColumn column;
        text::NumberPicture picture, salePicture;
    };

    void bind(const dbf::WorkArea &tre)
    {
        static const char *const kNames[] = {"TRE_Codigo", "TRE_Desc1",  "TRE_Desc2", "TRE_Desc3",
                                             "TRE_Desc4",  "TRE_Desc5",  "TRE_Desc6", "TRE_Oper",
                                             "TRE_Data1",  "TRE_Quant1", "TRE_Val1"};
        for (int i = 0; i < Operation; ++i)
            fields_[size_t(i)] = reports::skeleton::fieldIndexOf(tre, kNames[i]);
        fields_[Operation] = reports::skeleton::fieldIndexOf(tre, layout_.operationField);
        first_ = bound(layout_.first);
        second_ = bound(layout_.second);
        bound_ = true;
    }

    static std::vector<Bound> bound(const std::vector<RowColumn> &columns)
    {
        const core::Settings &settings = core::amb();
        auto picture = [](const QString &mask) { return text::NumberPicture(mask.toStdU16String()); };
        std::vector<Bound> out;
        for (const RowColumn &c : columns) {
            Bound b{c, {}, {}};
            if (c.kind == RowColumn::Quantity || (c.kind == RowColumn::Value && c.mask)) {
                b.picture = picture(settings.*c.mask);
            } else if (c.kind == RowColumn::Value) {
                b.picture = picture(reports::RETORNAPICTURE(c.maskWidth, u"E"_s, settings));
                b.salePicture = picture(reports::RETORNAPICTURE(c.maskWidth, u"S"_s, settings));
            }
            out.push_back(std::move(b));
        }
        return out;
    }

    // The first `width` characters of a text field.
    void text(QString &out, const dbf::WorkArea &tre, Field f, size_t width = std::string::npos) const
    {
        const std::string bytes = tre.getString(fields_[f]);
        reports::skeleton::appendBytes(out, std::string_view(bytes).substr(0, width));
    }

    void column(QString &out, const dbf::WorkArea &tre, const Bound &b)
    {
        using reports::skeleton::appendNumber;
        const RowColumn &c = b.column;
        switch (c.kind) {
        case RowColumn::Code: return text(out, tre, Codigo);
        case RowColumn::Description: return text(out, tre, Desc2, size_t(c.width));
        case RowColumn::Label: return text(out, tre, Desc3, 6);
        case RowColumn::OperationLabel: out += operationLabel(tre.getString(fields_[Oper])); return;
        case RowColumn::Name: return text(out, tre, Desc1, size_t(c.width));
        case RowColumn::Document: return text(out, tre, Desc4, 10);
        case RowColumn::Date: return date_.append(out, tre.getDate(fields_[Data1]));
        case RowColumn::Quantity: return appendNumber(out, tre.getNumber(fields_[Quant1]), b.picture);
        case RowColumn::Value: {
            if (c.mask)
                return appendNumber(out, tre.getNumber(fields_[Val1]), b.picture);
            const std::string operation = tre.getString(fields_[Operation]);
            const bool atCost = !operation.empty() && (operation[0] == 'E' || operation[0] == 'T');
            return appendNumber(out, tre.getNumber(fields_[Val1]), atCost ? b.picture : b.salePicture);
        }
        case RowColumn::Supplier:
            text(out, tre, Desc6, 6);
            out += u'/';
            return text(out, tre, Desc5, size_t(c.width));
        }
    }

    // The label of an operation code as stored: "Entra.", "Saída ", ... or blanks.
    static const QString &operationLabel(const std::string &code)
    {
        static const QString labels[] = {reports::RETORNA_MMCOPER(u"E"_s), reports::RETORNA_MMCOPER(u"S"_s),
                                         reports::RETORNA_MMCOPER(u"T"_s), reports::RETORNA_MMCOPER(u"R"_s),
                                         reports::RETORNA_MMCOPER(QString())};
        static const std::string_view codes = "ESTR";
        const size_t i = code.size() == 1 ? codes.find(code[0]) : std::string_view::npos;
        return labels[i == std::string_view::npos ? 4 : i];
    }

    void line(const dbf::WorkArea &tre, const std::vector<Bound> &columns, QString &out)
    {
        out.resize(0); // the text goes, its room stays
        out.reserve(96); // a report line (80 characters) without growing it on the way
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                reports::skeleton::appendBlanks(out, columns[i].column.gap);
            column(out, tre, columns[i]);
        }
    }

    RowLayout layout_;
    bool bound_ = false;
    std::array<int, kFields> fields_{};
    std::vector<Bound> first_, second_;
    reports::skeleton::DateText date_;
};

} // namespace

RowLines rowLines(const RowLayout &layout)
{
    auto printer = std::make_shared<RowPrinter>(layout);
    return [printer](const dbf::WorkArea &tre, QStringList &lines) { (*printer)(tre, lines); };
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
