#include "registers/suppliers/supplier_search.h"

#include "registers/suppliers/supplier_fields.h"

#include "core/records/codes.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

const std::vector<SearchOption> &supplierSearchOptions()
{
    static const std::vector<SearchOption> options{
        {1, u"Código:"_s, kSupplierCodeWidth,
         [](const QString &typed) { return core::padCode(typed, kSupplierCodeWidth); }},
        {2, QStringLiteral("R.Social/Nome:"), 50, {}},
        {3, QStringLiteral("N.Fantasia/Apelido:"), 50, {}},
        {4, QStringLiteral("CNPJ/CPF:"), 18, {}},
        {2, QStringLiteral("Palavra-Chave:"), 50, {}}, // tag 2 of FOT
    };
    return options;
}

const SearchOption &supplierSearchOption(int option) { return supplierSearchOptions().at(size_t(option - 1)); }

void showSearchOption(kit::Dialog &dialog, int labelId, int textId, int option)
{
    const SearchOption &o = supplierSearchOption(option);
    dialog.label(labelId).setText(o.label);
    dialog.edit(textId).setValue(QString(o.width, QLatin1Char(' ')));
}

void normaliseSearchTextOnLeave(kit::Dialog &dialog, int textId, const int &option)
{
    kit::Edit &text = dialog.edit(textId);
    text.onValid([&text, &option] {
        const SearchOption &o = supplierSearchOption(option);
        if (o.normalise)
            text.setValue(o.normalise(text.value()));
        return true;
    });
}

} // namespace registers
