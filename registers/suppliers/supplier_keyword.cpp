#include "registers/suppliers/supplier_keyword.h"

#include "core/records/text_codes.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"
#include "platform/text/codepage.h"

namespace registers {

namespace {

// The columns a keyword result keeps; FOT names them as FOR does.
constexpr const char *kCopied[] = {"FOR_Codigo", "FOR_Razao", "FOR_Fanta", "FOR_FONE1", "FOR_Contat", "FOR_CNPJ"};

void copyRow(dbf::WorkArea &from, dbf::WorkArea &to)
{
    if (!to.append())
        return;
    for (const char *field : kCopied)
        to.setString(field, from.getString(field));
    to.commit();
}

} // namespace

std::string keywordPattern(const QString &text)
{
    std::string folded = core::toKey(core::CONVERTEOEM(text.trimmed()));
    for (char &c : folded)
        c = static_cast<char>(text::upperCp1252(static_cast<unsigned char>(c)));
    if (folded.empty())
        return {};
    return "*" + folded + "*";
}

int fillKeywordResult(const std::string &pattern)
{
    dbf::WorkArea &supplier = core::areaOf("FOR");
    dbf::WorkArea &result = core::areaOf("FOT");
    // The result is made whole or not at all: a write that fails (a full disk) leaves FOT with the
    // last search's rows, and nothing of this one for a later write to try again.
    dbf::WorkUnit unit(core::engine());
    result.zap();

    supplier.setOrder(6);
    for (bool found = supplier.wildSeek(pattern); found; found = supplier.wildSeek(pattern, true))
        copyRow(supplier, result);

    result.setOrder(1);
    supplier.setOrder(7);
    for (bool found = supplier.wildSeek(pattern); found; found = supplier.wildSeek(pattern, true)) {
        const std::string code = supplier.getString("FOR_Codigo");
        if (!result.seek(code))
            copyRow(supplier, result);
    }
    result.commit();
    unit.commit();
    result.goTop();
    return int(result.keyCount());
}

} // namespace registers
