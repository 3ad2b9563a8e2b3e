#include "forms/run_cleanup.h"

#include <vector>

namespace pasrun {
namespace {

std::vector<std::function<void()>>& cleanups() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void registerRunCleanup(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

void runRunCleanups() {
  try {
    for (auto& cleanup : cleanups()) cleanup();
  } catch (...) {
  }
}

}  // namespace pasrun
