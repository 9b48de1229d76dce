#include "registers/simple/simple_registers.h"

#include "registers/framework/register_screen.h"

using namespace Qt::StringLiterals;

namespace registers {
namespace {

const QString kGroupQuestion =
    u"Já Existe um Grupo com esta Descrição, deseja cadastrar outro com a mesma Descrição ?"_s;

} // namespace

// clang-format off
const SimpleRegister &grpRegister()
{
    static const SimpleRegister r{
        "GRP", "GRP_Codigo", "GRP_Desc", 6, codeAndDescriptionOptions(6),
        u"fManut_GRP"_s, u"fDados_GRP"_s, u"fBusca_GRP"_s,
        ScreenIds{4002, 4003, 4005, 4006, 4007, 4009, 4010, 4011, 4012, 4013},
        EditIds{4014, 4018, 4019, 4020, 4021},
        PickerIds{4046, 4047, 4048, 4049, 4050, 4052, 4053, 4054},
        u"Manutenção de Grupo de Produtos"_s, u"Grupo de Produtos"_s, u"Busca de Grupo de Produtos"_s,
        QString(), u"Selecionar"_s,
        u"1.1.1"_s, u"1.1.2"_s, u"1.1.3"_s,
        kGroupQuestion,
        u"Inclusão de Grupo de Produtos:"_s, u"Alteração de Grupo de Produtos:"_s,
        u"Exclusão de Grupo de Produtos:"_s,
        Reference{"PRO", 3,
                  u"Este Grupo de Produtos não pode ser excluido porque está vinculado a um ou mais Produtos"_s,
                  u"Informações"_s},
        u"Informações !"_s,
    };
    return r;
}

const SimpleRegister &grfRegister()
{
    static const SimpleRegister r{
        "GRF", "GRF_Codigo", "GRF_Desc", 6, codeAndDescriptionOptions(6),
        u"fManut_GRF"_s, u"fDados_GRF"_s, u"fBusca_GRF"_s,
        ScreenIds{4314, 4315, 4316, 4317, 4318, 4320, 4321, 4322, 4323, 4324},
        EditIds{4325, 4327, 4329, 4330, 4331},
        PickerIds{4335, 4336, 4337, 4338, 4339, 4341, 4342, 4343},
        u"Manutenção de Grupo de Fornecedores"_s, u"Grupo de Fornecedores"_s,
        u"Busca de Grupo de Fornecedores"_s,
        u"   "_s, u"&Selecionar"_s,
        u"1.3.1"_s, u"1.3.2"_s, u"1.3.3"_s,
        kGroupQuestion,
        u"Inclusão de Grupo de Fornecedor:"_s, u"Alteração de Grupo de Fornecedor:"_s,
        u"Exclusão de Grupo de Fornecedor:"_s,
        Reference{"FOR", 5,
                  u"Este Grupo de Fornecedor não pode ser excluido porque está vinculado a um Fornecedor"_s,
                  u"Informação"_s},
        u"Informações !"_s,
    };
    return r;
}

const SimpleRegister &tisRegister()
{
    static const SimpleRegister r{
        "TIS", "TIS_Codigo", "TIS_Desc", 6, codeAndDescriptionOptions(6),
        u"fManut_TIS"_s, u"fDados_TIS"_s, u"fBusca_TIS"_s,
        ScreenIds{4058, 4059, 4060, 4061, 4062, 4057, 4064, 4065, 4066, 4067},
        EditIds{4917, 4919, 4921, 4922, 4923},
        PickerIds{4929, 4930, 4931, 4932, 4933, 4926, 4927, 4928},
        u"Manutenção de Tipos de Saídas"_s, u"Tipos de Saídas"_s, u"Busca de Tipos de Saídas"_s,
        QString(), u"&Selecionar"_s,
        u"1.5.1"_s, u"1.5.2"_s, u"1.5.3"_s,
        u"Já Existe um Tipo de Saída com essa Descrição, deseja cadastrar outro com a mesma Descrição ?"_s,
        u"Inclusão de Tipos de Saídas:"_s, u"Alteração de Tipos de Saídas:"_s, u"Exclusão de Tipo de Saída:"_s,
        Reference{"MMC", 6,
                  u"Este Tipo de Saída não pode ser excluído porque está vinculado a uma ou mais "
                    "movimentações de estoque"_s,
                  u"Informação"_s},
        u"Informação !"_s,
    };
    return r;
}

void MANUT_GRP() { runRegisterScreen(grpRegister()); }
void MANUT_GRF() { runRegisterScreen(grfRegister()); }
void MANUT_TIS() { runRegisterScreen(tisRegister()); }

void DADOS_GRP(Operation op, kit::BrowseGrid &grid) { editRecord(grpRegister(), op, grid); }
void DADOS_GRF(Operation op, kit::BrowseGrid &grid) { editRecord(grfRegister(), op, grid); }
void DADOS_TIS(Operation op, kit::BrowseGrid &grid) { editRecord(tisRegister(), op, grid); }

SaveResult GRAVA_GRP(Operation op, RecordEdit &edit) { return saveRecord(grpRegister(), op, edit); }
SaveResult GRAVA_GRF(Operation op, RecordEdit &edit) { return saveRecord(grfRegister(), op, edit); }
SaveResult GRAVA_TIS(Operation op, RecordEdit &edit) { return saveRecord(tisRegister(), op, edit); }

bool CHECADESCGRP(Operation op, RecordEdit &edit) { return checkDescription(grpRegister(), op, edit); }
bool CHECADESCGRF(Operation op, RecordEdit &edit) { return checkDescription(grfRegister(), op, edit); }
bool CHECADESCTIS(Operation op, RecordEdit &edit) { return checkDescription(tisRegister(), op, edit); }

void BUSCA_GRP(const QString &, kit::Edit &codeField) { runPicker(grpRegister(), codeField); }
void BUSCA_GRF(const QString &, kit::Edit &codeField) { runPicker(grfRegister(), codeField); }
void BUSCA_TIS(const QString &, kit::Edit &codeField) { runPicker(tisRegister(), codeField); }

// clang-format on

} // namespace registers
