#pragma once
// The host function family of the network functions, in registration order.
#include "bridge/host_function.h"

namespace pasrun::library {

HostFunctionFamily networkFunctions();  // netHttpGet2 … netHttpGet

}  // namespace pasrun::library
