#pragma once
// The run-time side of the date group: its functions (objects/date_utils.h)
// with their declarations. The date plug-in registers them from its
// ExecOnUses hook (registerGroupFunctions).
#include "bridge/class_description.h"

namespace pasrun {

const GroupBinding& dateGroupBinding();

}  // namespace pasrun
