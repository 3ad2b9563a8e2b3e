#pragma once
// What a script leaves in the host's tables (forms, images, drawing objects)
// is freed after every run. Each table registers its own cleanup once; the
// runtime module runs them all after the run.
#include <cstddef>
#include <functional>

namespace pasrun {

// Returns a handle for unregisterRunCleanup.
std::size_t registerRunCleanup(std::function<void()> cleanup);
void unregisterRunCleanup(std::size_t handle);

// Runs every cleanup in registration order. An exception stops the remaining
// cleanups of this pass and is swallowed.
void runRunCleanups();

}  // namespace pasrun
