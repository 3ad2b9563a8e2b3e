#pragma once
// The host functions every script sees, registered on each compilation in
// the fixed order of the registration table, then the variables Self and
// Application.
#include <span>
#include <vector>

#include "bridge/host_function.h"

namespace pasrun {

class TPSScript;

// One row of the registration table: the first and last registration
// position it covers (1-based, the numbering of the documented order) and the
// family that holds those declarations. Only families that exist are listed;
// a family may fill fewer positions than its row covers while some of its
// functions are missing.
struct RegistrationRow {
  int first;
  int last;
  HostFunctionFamily (*family)();
};

// Every row in position order: this program's own and, once the GUI module
// is loaded, the module's (bridge/gui_module.h).
std::vector<RegistrationRow> registrationTable();

// Registers every function of every listed family in order, then Self
// (TForm) and Application (TApplication). Results are not examined. While
// the GUI module is not loaded its functions are bound to its loader.
void registerHostFunctions(TPSScript& script);

}  // namespace pasrun
