#pragma once
// The local machine's IPv4 addresses.
#include "objects/strings.h"

namespace pasrun::library {

// A new list (the script owns it) with the IPv4 addresses of the local host
// name in dotted form, one per line; empty when the name does not resolve.
TStringList* netGetIPS();

}  // namespace pasrun::library
