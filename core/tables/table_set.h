// The table set: the 22 tables of the system with their fields, tags and folders, as data.
//   tableSet()       every table in the fixed order in which OPEN_FILES opens them (CON .. ETI).
//   creationOrder()  the aliases in the order CRIA_ARQUIVOS creates them (GRP .. ETI).
//   findTable()      a table by alias, exact and case-sensitive; nullptr when none.
// Data tables live in the data folder (AMB_CPATH, a plain prefix) and open shared; workstation
// tables live in the working folder and open exclusive. VERSAO.DBF (alias VER) is not part of the
// set: it belongs to CHECA_VERSAO.
#pragma once

#include "platform/dbf/field.h"

#include <QString>
#include <span>
#include <string>
#include <vector>

namespace core {

enum class TableFolder { Data, Working };

struct TableDef {
    const char *alias; // "PRO"
    const char *file;  // "PRO00.DBF", the name files are created with
    TableFolder folder;
    std::vector<dbf::FieldSpec> fields;
    std::vector<dbf::TagSpec> tags; // creation order: order n = tags[n-1]

    std::string indexFile() const; // "PRO00.CDX"
};

std::span<const TableDef> tableSet();
std::span<const char *const> creationOrder();
const TableDef *findTable(const QString &alias);

// The version stamp in the working folder.
inline constexpr char kVersaoFile[] = "VERSAO.DBF";
inline constexpr char kVersaoAlias[] = "VER";
const std::vector<dbf::FieldSpec> &versaoFields();

} // namespace core
