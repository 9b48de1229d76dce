// A register whose records are a zero-padded numeric code and a description (product groups,
// supplier groups, exit types), described as data: its table and fields, its three templates with
// their control ids, titles and texts, permission codes, log texts and the reference checked
// before a deletion. The framework's screen, edit dialog, save routine, description check and
// picker work from this alone.
#pragma once

#include "registers/framework/search_area.h"

#include <QString>

#include <vector>

namespace registers {

struct ScreenIds {
    int optCodigo, optDescricao, label, text, searchButton, grid;
    int novo, alterar, excluir, fechar;
};

struct PickerIds {
    int optCodigo, optDescricao, label, text, searchButton, grid;
    int selecionar, fechar;
};

struct EditIds {
    int title, code, desc, confirm, fechar;
};

// The table whose rows name a record of the register; such a record is not deleted.
struct Reference {
    const char *alias;
    int tag;
    QString refusal;
    QString refusalTitle;
};

struct SimpleRegister {
    const char *alias;
    const char *codeField;
    const char *descField;
    int codeWidth;
    std::vector<SearchOption> searchOptions; // option 1 code, option 2 description

    QString screenTemplate, editTemplate, pickerTemplate;
    ScreenIds screen;
    EditIds edit;
    PickerIds picker;

    QString screenTitle;      // "Manutenção de Grupo de Produtos"
    QString noun;             // "Grupo de Produtos", after "Inclusão de " ...
    QString pickerTitle;      // "Busca de Grupo de Produtos"
    QString screenDescSuffix; // after the description in the register screen's grid
    QString selectCaption;    // the picker's "Selecionar", with its accelerator where it has one

    QString permNovo, permAlterar, permExcluir;
    QString duplicateQuestion;
    QString logInclusion, logAlteration, logDeletion;
    Reference reference;
    QString notDeletedTitle; // title of "Não Consegui Excluir, tente novamente"
};

} // namespace registers
