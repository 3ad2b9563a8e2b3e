#pragma once
// The declaration texts of the GUI module's host functions, made from the
// module's tables when the program is built (generator/
// gui_declarations_dump.cpp), so that scripts can be compiled against them
// without loading the module.
#include "bridge/gui_module.h"

namespace pasrun {

const GuiDeclarations& builtGuiDeclarations();

}  // namespace pasrun
