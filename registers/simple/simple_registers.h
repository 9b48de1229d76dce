// Product groups (GRP), supplier groups (GRF) and exit types (TIS): three registers of a code and
// a description, each described once as data (simple_registers.cpp) and run by the framework.
// The entry functions keep the system's names:
//   MANUT_*     the register screen (expects the table and its referencing table open)
//   DADOS_*     the edit dialog for one operation over the screen's grid
//   GRAVA_*     the save routine of an open edit dialog
//   CHECADESC*  the duplicate-description question of an open edit dialog
//   BUSCA_*     the picker; the caller tag names the calling screen and changes nothing
#pragma once

#include "registers/framework/record_edit.h"
#include "registers/framework/register_def.h"

namespace kit {
class BrowseGrid;
class Edit;
} // namespace kit

namespace registers {

const SimpleRegister &grpRegister();
const SimpleRegister &grfRegister();
const SimpleRegister &tisRegister();

void MANUT_GRP();
void MANUT_GRF();
void MANUT_TIS();

void DADOS_GRP(Operation op, kit::BrowseGrid &grid);
void DADOS_GRF(Operation op, kit::BrowseGrid &grid);
void DADOS_TIS(Operation op, kit::BrowseGrid &grid);

SaveResult GRAVA_GRP(Operation op, RecordEdit &edit);
SaveResult GRAVA_GRF(Operation op, RecordEdit &edit);
SaveResult GRAVA_TIS(Operation op, RecordEdit &edit);

bool CHECADESCGRP(Operation op, RecordEdit &edit);
bool CHECADESCGRF(Operation op, RecordEdit &edit);
bool CHECADESCTIS(Operation op, RecordEdit &edit);

void BUSCA_GRP(const QString &callerTag, kit::Edit &codeField);
void BUSCA_GRF(const QString &callerTag, kit::Edit &codeField);
void BUSCA_TIS(const QString &callerTag, kit::Edit &codeField);

} // namespace registers
