#include "registers/suppliers/supplier_fields.h"

#include "registers/suppliers/supplier_ids.h"

namespace registers {

using namespace supplier_ids;

const std::vector<SupplierTextField> &supplierTextFields()
{
    static const std::vector<SupplierTextField> fields{
        {kRazao, "FOR_Razao", 50, ""},    {kCnpj, "FOR_CNPJ", 18, ""},         {kFanta, "FOR_Fanta", 50, ""},
        {kInsc, "FOR_INSC", 20, ""},      {kEnder, "FOR_Ender", 40, ""},       {kNumero, "FOR_NUMERO", 10, ""},
        {kComple, "FOR_Comple", 30, ""},  {kBairro, "FOR_Bairro", 25, ""},     {kCidade, "FOR_CID", 25, ""},
        {kUf, "FOR_UF", 2, ""},           {kCep, "FOR_CEP", 10, "99.999-999"}, {kFone1, "FOR_FONE1", 15, ""},
        {kFone2, "FOR_FONE2", 15, ""},    {kFone3, "FOR_FONE3", 15, ""},       {kContato, "FOR_Contat", 20, ""},
        {kFax, "FOR_FAX", 15, ""},        {kCelular, "FOR_Celula", 15, ""},    {kBanco, "FOR_Banco", 15, ""},
        {kAgencia, "FOR_Agenci", 10, ""}, {kConta, "FOR_Conta", 10, ""},       {kEmail, "FOR_Email", 50, ""},
        {kHomePage, "FOR_HomeP", 50, ""}, {kGrupo, "FOR_CODGRU", 6, ""},
    };
    return fields;
}

} // namespace registers
