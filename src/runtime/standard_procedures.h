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
// The entry point of the standard procedure of that import name (nullptr:
// none); the executor does StrGet and Length of a String itself while a
// script's procedure is bound to these.
TPSProcEntry StandardProcedureEntry(std::string_view name);

}  // namespace pasrun
