#pragma once
// The host function family of the registry, in its registration order.
#include "bridge/host_function.h"

namespace pasrun::library {

HostFunctionFamily registryFunctions();  // regReadString … regDeleteValue

}  // namespace pasrun::library
