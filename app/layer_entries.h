// The layers above the core hand in what the core and the report layer call by system name: menu
// entries, report procedures and the register pickers of the report parameter dialogs. The program
// calls this before MAIN; tests call it to see the same set of entries the program has.
#pragma once

namespace app {

void registerLayerEntries();

} // namespace app
