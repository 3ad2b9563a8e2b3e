#pragma once
// The run-time side of the GUI declaration groups: the descriptions of each
// group's classes, one line each in gui_import_plugins.cpp, and its native
// functions (GroupBinding, bridge/class_description.h). The plug-ins that
// declare and bind the groups are in bridge/component/gui_import_plugins.h;
// they reach these through the GUI module's table (forms/gui_module_entry.cpp).
#include "bridge/component/gui_import_plugins.h"

namespace pasrun {

struct GroupBinding;

// The run-time side of the GUI declaration groups, as the plug-ins bind them.
const GroupBinding& formsGroupBinding();
const GroupBinding& menusGroupBinding();
const GroupBinding& graphicsGroupBinding();  // stream members only with streams
const GroupBinding& controlsGroupBinding();
const GroupBinding& stdCtrlsGroupBinding();
const GroupBinding& extCtrlsGroupBinding();
const GroupBinding& buttonsGroupBinding();

}  // namespace pasrun
