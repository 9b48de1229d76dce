// PER_USU: may the logged user (AMB_CODUSU) use the function of a permission code?
//   - true at once, touching no table, when login or permission control is off ("N");
//   - otherwise the user's own row for exactly that code decides: PER_Ativo "S" allows. A missing
//     row refuses; a row of a longer code ("4.10" for "4.1") never stands in for it.
//   - a refusal with message = true shows "Sem permissão para entrar neste módulo".
// PER is opened here when it is not open and closed again; an open PER is left in order 3 on the
// row found (end of file when none), and the caller's current table stays current.
#pragma once

#include "core/tables/opened_here.h"

#include <QString>

#include <memory>

namespace dbf {
class WorkArea;
}

namespace core {

bool PER_USU(const QString &code, bool message);

// Keeps PER open while many codes are tested without a message (building the menu and the tool
// bar), so it is opened once rather than once per code; closes it again and gives the caller's
// current table back. Opens nothing when login or permission control is off.
class PermissionBatch {
  public:
    PermissionBatch();
    ~PermissionBatch();
    PermissionBatch(const PermissionBatch &) = delete;
    PermissionBatch &operator=(const PermissionBatch &) = delete;

    bool allowed(const QString &code) const { return PER_USU(code, false); }

  private:
    std::unique_ptr<OpenedHere> tables_;
};

// The decision on an open PER: seeks the exact row of user and code in order 3.
bool permissionRowAllows(dbf::WorkArea &per, const QString &codUsu, const QString &code);

} // namespace core
