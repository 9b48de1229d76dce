#include "registers/product_picker/keyword_search.h"

#include "registers/products/product_fields.h"

#include "core/records/text_codes.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"
#include "platform/text/codepage.h"

namespace registers {

namespace {

constexpr int kFoldedDescriptionTag = 16;

void copyRow(const dbf::WorkArea &pro, dbf::WorkArea &prt)
{
    for (const char *field :
         {"PRO_Codigo", "PRO_Desc", "PRO_Refer", "PRO_Local", "PRO_CodGRU", "PRO_CodBar", "PRO_OBS", "PRO_Unid"})
        prt.setString(field, pro.getString(field));
    for (const char *field : {"PRO_PVenda", "PRO_Quant", "PRO_PCusto", "PRO_Margem"}) {
        const double value = pro.getNumber(field);
        const dbf::FieldSpec &decl = prt.field(prt.fieldIndex(field));
        prt.setNumber(field, fitsNumericField(value, decl.width, decl.decimals) ? value : 0);
    }
    prt.setString("PRO_AI", "A");
}

} // namespace

std::string productKeywordPattern(const QString &text)
{
    std::string folded;
    core::convertOemBytes(core::toKey(text), folded);
    for (char &c : folded)
        c = static_cast<char>(text::upperCp1252(static_cast<unsigned char>(c)));
    const size_t first = folded.find_first_not_of(' ');
    const size_t last = folded.find_last_not_of(' ');
    const std::string trimmed = first == std::string::npos ? std::string() : folded.substr(first, last - first + 1);
    return "*" + trimmed + "*";
}

int copyProductKeywordMatches(const QString &text)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    dbf::WorkArea &prt = core::areaOf("PRT");
    const std::string pattern = productKeywordPattern(text);
    // The result is made whole or not at all: a write that fails (a full disk) leaves PRT with the
    // last search's rows, and nothing of this one for a later write to try again.
    dbf::WorkUnit unit(core::engine());
    prt.zap();
    pro.setOrder(kFoldedDescriptionTag);
    int copied = 0;
    for (bool found = pro.wildSeek(pattern); found; found = pro.wildSeek(pattern, true)) {
        if (!prt.append())
            break;
        copyRow(pro, prt);
        ++copied;
    }
    prt.commit();
    unit.commit();
    return copied;
}

} // namespace registers
