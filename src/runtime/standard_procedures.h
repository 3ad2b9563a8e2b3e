#pragma once
// The executor's standard procedures (Length, Copy, Pos, ...): one binding
// per row of the declaration list format/standard_procedures.h, in its
// order. Every executor registers them (TPSExec::registerStandardProcs).
#include <span>
#include <string_view>

#include "runtime/host_function.h"

namespace pasrun {

struct StandardBinding {
  std::string_view name;  // the row's import name
  const HostSignature* signature;
  TPSProcEntry entry;  // the adapter's call as the executor's entry point
};

std::span<const StandardBinding> StandardProcedureBindings();

}  // namespace pasrun
