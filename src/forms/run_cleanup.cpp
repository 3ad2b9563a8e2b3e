/*
 * Keeps one process-wide list of cleanup callbacks and runs either the whole list or the table
 * ones in registration order.
 */
#include "forms/run_cleanup.h"

#include <vector>

namespace pasrun {
namespace {

struct Cleanup {
  std::size_t handle;
  CleanupScope scope;
  std::function<void()> run;
};

std::vector<Cleanup>& cleanups() {
  // Built on first use, so registering works even during the static initialization of another
  // source.
  static std::vector<Cleanup> list;
  return list;
}

void runCleanups(bool tablesOnly) {
  try {
    // A copy: a cleanup may register or unregister others.
    auto list = cleanups();
    for (auto& cleanup : list)
      if (!tablesOnly || cleanup.scope == CleanupScope::kTable) cleanup.run();
  } catch (...) {
  }
}

}  // namespace

std::size_t registerRunCleanup(std::function<void()> cleanup, CleanupScope scope) {
  // Handles count up from 1 and are not given out again after removal, so an old handle cannot
  // remove a later cleanup.
  static std::size_t next = 0;
  cleanups().push_back({++next, scope, std::move(cleanup)});
  return next;
}

void unregisterRunCleanup(std::size_t handle) {
  std::erase_if(cleanups(), [handle](const Cleanup& c) { return c.handle == handle; });
}

void runRunCleanups() { runCleanups(false); }

void runTableCleanups() { runCleanups(true); }

}  // namespace pasrun
