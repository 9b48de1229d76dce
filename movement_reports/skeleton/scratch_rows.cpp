#include "movement_reports/skeleton/scratch_rows.h"

#include "core/records/lookups.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "movement_reports/skeleton/hash_slots.h"
#include "reports/layer/formats.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/line_text.h"
#include "platform/text/date.h"
#include "platform/text/picture.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace movement_reports {

namespace {

// No bytes, but never a null view: the engine copies from what it is given.
constexpr std::string_view kNothing = "";

bool isBlank(std::string_view bytes) { return bytes.find_first_not_of(' ') == std::string_view::npos; }

// The rows of a register that one run needs, each sought once in the register's first tag (its
// code) and kept: a run over a year of movements meets the same few thousand codes again and again.
// The codes are found through their hashes (hash_slots.h), and a row's fields lie in one piece, so
// that finding a code and reading its fields touch little memory.
class RegisterCache {
  public:
    static constexpr size_t kMaxFields = 4;

    class Row {
      public:
        std::string_view field(size_t i) const
        {
            const size_t from = i == 0 ? 0 : ends_[i - 1];
            return std::string_view(bytes_).substr(from, ends_[i] - from);
        }

      private:
        friend class RegisterCache;
        std::string code_, bytes_;
        std::array<uint32_t, kMaxFields> ends_{}; // where each field ends in bytes_
        bool registered_ = false;
        // The row of another register this one leads to (a product's or a supplier's group), found
        // the first time it is asked for; null when that one is not registered.
        const Row *link_ = nullptr;
        bool linked_ = false;
    };

    RegisterCache(const char *alias, std::vector<const char *> fields) : alias_(alias), fields_(std::move(fields))
    {
        fields_.resize(std::min(fields_.size(), kMaxFields));
    }

    // `code`'s row, or null when it is not registered.
    Row *find(std::string_view code)
    {
        const size_t hash = std::hash<std::string_view>()(code);
        Row *row = slots_.find(hash, [code](const Row &r) { return r.code_ == code; });
        if (!row) {
            row = &load(code);
            slots_.add(hash, row);
        }
        return row->registered_ ? row : nullptr;
    }

    // The first field of `code`'s row, or nothing.
    std::string_view field(std::string_view code)
    {
        const Row *row = find(code);
        return row ? row->field(0) : kNothing;
    }

    // The row `row` leads to through its field `i`, in `other`; found once. Blank codes lead nowhere.
    static const Row *linked(Row &row, size_t i, RegisterCache &other)
    {
        if (!row.linked_) {
            const std::string_view code = row.field(i);
            row.link_ = isBlank(code) ? nullptr : other.find(code);
            row.linked_ = true;
        }
        return row.link_;
    }

  private:
    Row &load(std::string_view code)
    {
        Row &row = rows_.emplace_back();
        row.code_ = code;
        dbf::WorkArea &area = core::areaOf(alias_);
        if (area.order() != 1)
            area.setOrder(1);
        if (area.seek(code)) {
            row.registered_ = true;
            for (size_t i = 0; i < fields_.size(); ++i) {
                row.bytes_ += area.getString(fields_[i]);
                row.ends_[i] = uint32_t(row.bytes_.size());
            }
        }
        return row;
    }

    const char *alias_;
    std::vector<const char *> fields_;
    std::deque<Row> rows_; // rows keep their place: slots and links point at them
    HashSlots<Row> slots_;
};

const std::array<std::string, 4> &labelBytes()
{
    static const std::array<std::string, 4> labels = {
        core::toKey(reports::RETORNA_MMCOPER(u"E"_s)), core::toKey(reports::RETORNA_MMCOPER(u"S"_s)),
        core::toKey(reports::RETORNA_MMCOPER(u"T"_s)), core::toKey(reports::RETORNA_MMCOPER(u"R"_s))};
    return labels;
}

std::string_view labelOf(std::string_view operation)
{
    static const std::string blanks(6, ' ');
    static const char codes[] = "ESTR";
    for (int i = 0; i < 4; ++i)
        if (operation.size() == 1 && operation[0] == codes[i])
            return labelBytes()[size_t(i)];
    return blanks;
}

// `bytes` cut or padded with blanks to `width`, at the end of `out`.
void appendPadded(std::string &out, std::string_view bytes, size_t width)
{
    out.append(bytes.substr(0, width));
    out.append(width - std::min(width, bytes.size()), ' ');
}

// What one movement stores in TRE's key columns: views of the movement's bytes and of the cached
// register rows, valid while the movement is current.
struct KeyColumns {
    std::string_view product = kNothing, group = kNothing, item = kNothing, groupDesc = kNothing,
                     productDesc = kNothing, operation = kNothing;
};

// The TRE columns a fill writes, found once per run.
struct TreColumns {
    int code, code2, code3, desc1, desc2, desc3, desc4, desc5, desc6, oper, quantity, value, date;
    explicit TreColumns(const dbf::WorkArea &tre)
    {
        using reports::skeleton::fieldIndexOf;
        code = fieldIndexOf(tre, "TRE_Codigo");
        code2 = fieldIndexOf(tre, "TRE_Cod2");
        code3 = fieldIndexOf(tre, "TRE_Cod3");
        desc1 = fieldIndexOf(tre, "TRE_Desc1");
        desc2 = fieldIndexOf(tre, "TRE_Desc2");
        desc3 = fieldIndexOf(tre, "TRE_Desc3");
        desc4 = fieldIndexOf(tre, "TRE_Desc4");
        desc5 = fieldIndexOf(tre, "TRE_Desc5");
        desc6 = fieldIndexOf(tre, "TRE_Desc6");
        oper = fieldIndexOf(tre, "TRE_Oper");
        quantity = fieldIndexOf(tre, "TRE_Quant1");
        value = fieldIndexOf(tre, "TRE_Val1");
        date = fieldIndexOf(tre, "TRE_Data1");
    }
};

// The movement columns a fill reads, found once per run.
struct MovementColumns {
    int oper, product, quantity, value, supplier, exitType, document, date;
    explicit MovementColumns(const dbf::WorkArea &mmc)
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
    }
};

// The key columns of a summary row as TRE gets them; the same for a row per movement.
void writeKeyColumns(dbf::WorkArea &tre, const TreColumns &c, const Filling &f, const KeyColumns &row)
{
    tre.setString(c.code, row.product);
    const bool byGroup = f.grouping == Grouping::ProductGroup || f.grouping == Grouping::SupplierGroup;
    if (byGroup) {
        tre.setString(c.code2, row.group);
        tre.setString(c.desc1, row.groupDesc);
    } else if (f.itemColumns) {
        tre.setString(c.code3, row.item);
        tre.setString(c.desc1, row.groupDesc);
    }
    tre.setString(c.desc2, row.productDesc);
    if (f.label)
        tre.setString(c.desc3, labelOf(row.operation));
    if (f.operation)
        tre.setString(c.oper, row.operation);
}

// A summary row's key columns kept as bytes: each column after its length in two bytes.
void pack(std::string &out, const KeyColumns &row)
{
    for (std::string_view column : {row.product, row.group, row.item, row.groupDesc, row.productDesc, row.operation}) {
        const size_t size = std::min<size_t>(column.size(), 0xFFFF);
        out += char(size & 0xFF);
        out += char(size >> 8);
        out.append(column.substr(0, size));
    }
}

KeyColumns unpack(std::string_view bytes)
{
    auto next = [&bytes] {
        const auto byte = [&bytes](size_t i) { return size_t(static_cast<unsigned char>(bytes[i])); };
        const size_t size = byte(0) | byte(1) << 8;
        const std::string_view column = bytes.substr(2, size);
        bytes.remove_prefix(2 + size);
        return column;
    };
    KeyColumns row;
    row.product = next();
    row.group = next();
    row.item = next();
    row.groupDesc = next();
    row.productDesc = next();
    row.operation = next();
    return row;
}

class Filler {
  public:
    Filler(const Filling &f, std::shared_ptr<ScratchSums> sums)
        : f_(f), item_(f.item ? core::toKey(*f.item) : std::string()), sums_(std::move(sums))
    {
        if (f_.accumulateTag && sums_)
            sums_->writeColumnsWith(
                [f = f_, columns = std::optional<TreColumns>()](dbf::WorkArea &tre, std::string_view bytes) mutable {
                    if (!columns)
                        columns.emplace(tre);
                    writeKeyColumns(tre, *columns, f, unpack(bytes));
                });
    }

    void operator()(const dbf::WorkArea &mmc, dbf::WorkArea &tre)
    {
        if (!mmc_)
            mmc_.emplace(mmc);
        const std::string operation = mmc.getString(mmc_->oper);
        if (!f_.keep.isEmpty() && !keeps(operation))
            return;
        const std::string product = mmc.getString(mmc_->product);
        RegisterCache::Row *productRow = products_.find(product);
        if (!productRow)
            return;
        KeyColumns row;
        row.product = product;
        row.operation = operation;
        row.productDesc = productRow->field(0);
        std::string partner; // the supplier or exit type of the movement, when the grouping reads one
        if (!group(mmc, *productRow, row, partner))
            return;
        const text::Decimal quantity = reports::skeleton::storedDecimal(mmc, mmc_->quantity);
        const text::Decimal value = reports::skeleton::storedDecimal(mmc, mmc_->value);
        if (!f_.accumulateTag || !sums_) {
            if (!tre.append())
                return;
            if (!tre_)
                tre_.emplace(tre);
            store(tre, row, mmc, partner);
            tre.setNumber(tre_->quantity, quantity.toDouble());
            tre.setNumber(tre_->value, value.toDouble());
            return;
        }
        key_.clear();
        appendPadded(key_, row.product, 10);
        if (keyColumn_ == KeyColumn::Group)
            appendPadded(key_, row.group, 6);
        else if (keyColumn_ == KeyColumn::Item)
            appendPadded(key_, row.item, 6);
        appendPadded(key_, row.operation, 1);
        // A summary row holds no document or date: its columns are known now.
        sums_->add(key_, quantity, value, [&row](std::string &bytes) { pack(bytes, row); });
    }

  private:
    enum class KeyColumn { None, Group, Item };

    bool keeps(const std::string &operation) const
    {
        return operation.size() == 1 && operation != " " && f_.keep.contains(QLatin1Char(operation[0]));
    }

    // Finds the movement's group; false when a one-item report leaves it out.
    bool group(const dbf::WorkArea &mmc, RegisterCache::Row &product, KeyColumns &row, std::string &partner)
    {
        switch (f_.grouping) {
        case Grouping::ProductGroup: {
            row.group = product.field(1);
            if (const RegisterCache::Row *group = RegisterCache::linked(product, 1, groups_))
                row.groupDesc = group->field(0);
            return !f_.item || row.group == item_;
        }
        case Grouping::SupplierGroup: {
            partner = mmc.getString(mmc_->supplier);
            if (RegisterCache::Row *supplier = suppliers_.find(partner)) {
                supplierName_ = supplier->field(0);
                if (const RegisterCache::Row *group = RegisterCache::linked(*supplier, 1, supplierGroups_)) {
                    row.group = supplier->field(1);
                    row.groupDesc = group->field(0);
                }
            } else {
                supplierName_ = kNothing;
            }
            return !f_.item || row.group == item_;
        }
        case Grouping::Supplier:
            partner = mmc.getString(mmc_->supplier);
            row.item = partner;
            if (f_.item)
                return row.item == item_;
            row.groupDesc = suppliers_.field(row.item);
            return true;
        case Grouping::ExitType:
            partner = mmc.getString(mmc_->exitType);
            row.item = partner;
            if (f_.item)
                return row.item == item_;
            row.groupDesc = isBlank(row.item) ? kNothing : exitTypes_.field(row.item);
            return true;
        }
        return false;
    }

    void store(dbf::WorkArea &tre, const KeyColumns &row, const dbf::WorkArea &mmc, const std::string &partner) const
    {
        const TreColumns &c = *tre_;
        writeKeyColumns(tre, c, f_, row);
        if (f_.accumulateTag)
            return;
        tre.setString(c.desc4, mmc.getString(mmc_->document));
        if (f_.operationInDesc5)
            tre.setString(c.desc5, row.operation);
        if (f_.grouping == Grouping::SupplierGroup) {
            tre.setString(c.desc5, supplierName_);
            tre.setString(c.desc6, partner);
        }
        tre.setDate(c.date, mmc.getDate(mmc_->date));
    }

    static KeyColumn keyColumnOf(const char *tag)
    {
        const std::string_view name = tag ? tag : "";
        return name == "TRE013" ? KeyColumn::Group : name == "TRE012" ? KeyColumn::Item : KeyColumn::None;
    }

    Filling f_;
    std::optional<MovementColumns> mmc_; // bound on the first movement of a run
    std::optional<TreColumns> tre_;      // bound on the first row a run stores
    std::string item_;
    std::shared_ptr<ScratchSums> sums_;
    KeyColumn keyColumn_ = keyColumnOf(f_.accumulateTag);
    std::string key_;                          // the current summary key, its room kept
    std::string_view supplierName_ = kNothing; // SupplierGroup: the current movement's supplier name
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
    auto columns = std::make_shared<std::array<int, 2>>(std::array<int, 2>{-1, -1}); // found on the first row
    return [field, word, columns](const dbf::WorkArea &tre) {
        auto &[code, name] = *columns;
        if (code < 0) {
            code = reports::skeleton::fieldIndexOf(tre, field);
            name = reports::skeleton::fieldIndexOf(tre, "TRE_Desc1");
        }
        QString heading = word;
        reports::skeleton::appendBytes(heading, tre.fieldView(code));
        heading += u'/';
        reports::skeleton::appendBytes(heading, tre.fieldView(name));
        return heading;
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

    // The first `width` characters of a text field, read in place.
    void text(QString &out, const dbf::WorkArea &tre, Field f, size_t width = std::string::npos) const
    {
        reports::skeleton::appendBytes(out, tre.fieldView(fields_[f]).substr(0, width));
    }

    // A numeric field under a picture: from its stored digits, or from its value when they do not
    // tell what the picture shows.
    void number(QString &out, const dbf::WorkArea &tre, Field f, const text::NumberPicture &picture) const
    {
        text::DecimalText stored;
        if (!text::DecimalText::read(tre.fieldView(fields_[f]), stored) ||
            !reports::skeleton::appendNumber(out, stored, picture))
            reports::skeleton::appendNumber(out, tre.getNumber(fields_[f]), picture);
    }

    void column(QString &out, const dbf::WorkArea &tre, const Bound &b)
    {
        const RowColumn &c = b.column;
        switch (c.kind) {
        case RowColumn::Code: return text(out, tre, Codigo);
        case RowColumn::Description: return text(out, tre, Desc2, size_t(c.width));
        case RowColumn::Label: return text(out, tre, Desc3, 6);
        case RowColumn::OperationLabel: out += operationLabel(tre.fieldView(fields_[Oper])); return;
        case RowColumn::Name: return text(out, tre, Desc1, size_t(c.width));
        case RowColumn::Document: return text(out, tre, Desc4, 10);
        case RowColumn::Date: return date_.append(out, tre.fieldView(fields_[Data1]));
        case RowColumn::Quantity: return number(out, tre, Quant1, b.picture);
        case RowColumn::Value: {
            if (c.mask)
                return number(out, tre, Val1, b.picture);
            const std::string_view operation = tre.fieldView(fields_[Operation]);
            const bool atCost = !operation.empty() && (operation[0] == 'E' || operation[0] == 'T');
            return number(out, tre, Val1, atCost ? b.picture : b.salePicture);
        }
        case RowColumn::Supplier:
            text(out, tre, Desc6, 6);
            out += u'/';
            return text(out, tre, Desc5, size_t(c.width));
        }
    }

    // The label of an operation code as stored: "Entra.", "Saída ", ... or blanks.
    static const QString &operationLabel(std::string_view code)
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
        // Room for a report line (80 characters) without growing it on the way. Only when it lacks
        // it: QString::reserve of exactly the capacity it has reallocates.
        if (out.capacity() < 96)
            out.reserve(96);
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

namespace {

// The one-character text of a stored byte, shared: a row's operation makes no new string.
const QString &byteText(char byte)
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = core::fromKey(std::string(1, char(i)));
        return out;
    }();
    return texts[static_cast<unsigned char>(byte)];
}

} // namespace

RowText operationFromLabel()
{
    auto field = std::make_shared<int>(-1); // TRE_Desc3, found on the first row
    return [field](const dbf::WorkArea &tre) {
        if (*field < 0)
            *field = reports::skeleton::fieldIndexOf(tre, "TRE_Desc3");
        const std::string_view label = tre.fieldView(*field).substr(0, 6);
        static const char codes[] = "ESTR";
        for (size_t i = 0; i < 4; ++i)
            if (reports::skeleton::sameBytes(label, labelBytes()[i]))
                return byteText(codes[i]);
        return QString();
    };
}

RowText operationFromField(const char *name)
{
    auto field = std::make_shared<int>(-1); // found on the first row
    return [name, field](const dbf::WorkArea &tre) {
        if (*field < 0)
            *field = reports::skeleton::fieldIndexOf(tre, name);
        const std::string_view bytes = tre.fieldView(*field);
        return bytes.empty() ? QString() : byteText(bytes[0]);
    };
}

RowText fixedOperation(char operation)
{
    const QString code(QChar::fromLatin1(operation));
    return [code](const dbf::WorkArea &) { return code; };
}

} // namespace movement_reports
