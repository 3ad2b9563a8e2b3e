#pragma once
// How much memory the machine gives this process.
#include <cstdint>

namespace pasrun::platform {

// The physical memory of the machine, or the memory limit of the control
// group the process runs in when that is lower (a container's limit is where
// the kernel's out-of-memory killer acts). 0 when it cannot be told.
std::uint64_t availablePhysicalMemory();

}  // namespace pasrun::platform
