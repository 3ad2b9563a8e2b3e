#pragma once
// The dlg* family: dialogs a script opens without building a form.
#include "bridge/host_function.h"

namespace pasrun {

// Registration order of the family; only dialogs that exist are listed.
HostFunctionFamily dialogFunctions();

}  // namespace pasrun
