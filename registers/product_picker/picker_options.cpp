#include "registers/product_picker/picker_options.h"

using namespace Qt::StringLiterals;

namespace registers {

int displayTag(int displayOption) { return 7 + displayOption; }

const std::vector<PickerSearchOption> &pickerSearchOptions()
{
    static const std::vector<PickerSearchOption> options{
        {"PRO", 8, u"Código:"_s, 10, true},        {"PRO", 9, u"Descrição:"_s, 50, false},
        {"PRO", 13, u"Cód.Barras:"_s, 14, false},  {"PRO", 11, u"Referência:"_s, 20, false},
        {"PRO", 14, u"Observações:"_s, 50, false}, {"PRT", 16, u"Palavra Chave:"_s, 50, false},
    };
    return options;
}

const PickerSearchOption &pickerSearchOption(int option) { return pickerSearchOptions().at(size_t(option - 1)); }

int initialSearchOption(const QString &campoPadrao)
{
    static const char *const names[] = {"Cod", "Desc", "CodBar", "Refer", "Obs"};
    for (int i = 0; i < 5; ++i)
        if (campoPadrao == QLatin1String(names[i]))
            return i + 1;
    return kKeywordOption;
}

} // namespace registers
