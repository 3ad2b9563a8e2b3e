#pragma once
// What a script leaves in the host's tables (forms, images, drawing objects)
// is freed after every run. Each table registers its own cleanup once; the
// runtime module runs them all after the run.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pasrun {

// kTable: the numbered script form and image tables, which closing the
// runtime module (Self.Close) also empties; kRun: the rest of a run's
// state (the drawing brush, pen and font).
enum class CleanupScope : std::uint8_t { kRun, kTable };

// Returns a handle for unregisterRunCleanup.
std::size_t registerRunCleanup(std::function<void()> cleanup, CleanupScope scope = CleanupScope::kRun);
void unregisterRunCleanup(std::size_t handle);

// Runs every cleanup in registration order. An exception stops the remaining
// cleanups of this pass and is swallowed.
void runRunCleanups();
// The same for the table cleanups only.
void runTableCleanups();

}  // namespace pasrun
