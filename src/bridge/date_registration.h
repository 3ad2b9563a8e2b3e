#pragma once
// The date group's functions (objects/date_utils.h) with their declarations,
// and their registration with an executor (the run-time side of the group).
#include "bridge/host_function.h"

namespace pasrun {

class TPSExec;

HostFunctionFamily dateFunctions();
void registerDateUtils(TPSExec& exec);

}  // namespace pasrun
