// The F12 key, bound for the whole run in the main window and in every dialog to the read-only
// product look-up. The binding exists from start-up on but acts only once a user is logged in (or
// login is off); a press while the look-up is already open does nothing.
#pragma once

namespace core {

void bindF12Key();
void setF12Active(bool active);
bool f12Active();

} // namespace core
