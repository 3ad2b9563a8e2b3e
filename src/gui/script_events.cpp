#include "gui/script_events.h"

#include <vector>

#include "bridge/class_importer.h"

namespace pasrun::gui {
namespace {

int gMuted = 0;
// For each guarded call in progress, innermost last: the failure count it
// started from (raised when an inner call passed failures on).
std::vector<std::uint64_t>& guardBaselines() {
  static std::vector<std::uint64_t> baselines;
  return baselines;
}

}  // namespace

bool scriptEventsBlocked() { return gMuted > 0 || handlerFailedInGuardedCall(); }

bool handlerFailedInGuardedCall() {
  const auto& baselines = guardBaselines();
  return !baselines.empty() && ScriptEventFailures() != baselines.back();
}

MutedScriptEvents::MutedScriptEvents() { ++gMuted; }
MutedScriptEvents::~MutedScriptEvents() { --gMuted; }

GuardedCall::GuardedCall() { guardBaselines().push_back(ScriptEventFailures()); }

GuardedCall::~GuardedCall() {
  auto& baselines = guardBaselines();
  const std::uint64_t start = baselines.back();
  baselines.pop_back();
  // This call passes its failures on to the script; the calls around it
  // see them only if the script's handler that made this call fails too.
  const std::uint64_t passedOn = ScriptEventFailures() - start;
  for (std::uint64_t& outer : baselines) outer += passedOn;
}

bool GuardedCall::failed() const { return ScriptEventFailures() != guardBaselines().back(); }

}  // namespace pasrun::gui
