#pragma once
// Host functions of the layers above the binding layer: the runtime's host
// function table entry (runtime/host_function.h: HostFunction, HostBinding,
// PASRUN_HOST and the C++ types per script type) with the object model's
// conversions (bridge/host_adapter.h), so a family's functions may take and
// return objects:
//   TStringList* makeList();
//   const HostFunction kListFunctions[] = {
//     {"function MakeList: TStringList;", PASRUN_HOST(makeList)},
//   };
#include "bridge/host_adapter.h"
#include "runtime/host_function.h"
