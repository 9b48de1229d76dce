#include "registers/product_picker/picker_options.h"

namespace registers {

int displayTag(int displayOption)
{
    return 7 + displayOption;
}

const std::vector<PickerSearchOption> &pickerSearchOptions()
{
    static const std::vector<PickerSearchOption> options{
        {"PRO", 8, QString::fromUtf8("Código:"), 10, true},
        {"PRO", 9, QString::fromUtf8("Descrição:"), 50, false},
        {"PRO", 13, QString::fromUtf8("Cód.Barras:"), 14, false},
        {"PRO", 11, QString::fromUtf8("Referência:"), 20, false},
        {"PRO", 14, QString::fromUtf8("Observações:"), 50, false},
        {"PRT", 16, QString::fromUtf8("Palavra Chave:"), 50, false},
    };
    return options;
}

const PickerSearchOption &pickerSearchOption(int option)
{
    return pickerSearchOptions().at(size_t(option - 1));
}

int initialSearchOption(const QString &campoPadrao)
{
    static const char *const names[] = {"Cod", "Desc", "CodBar", "Refer", "Obs"};
    for (int i = 0; i < 5; ++i)
        if (campoPadrao == QLatin1String(names[i]))
            return i + 1;
    return kKeywordOption;
}

} // namespace registers
