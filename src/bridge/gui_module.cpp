/*
 * Finds the GUI module, loads it at most once and lets host functions reach it at their first
 * call. The module comes from a linked entry, a file named in the environment or an embedded
 * image, and these sources must be set before the first load. Afterwards the shared state holds
 * either the module with an index of its functions or the reason for the failure, and later calls
 * answer from that.
 */
#include "bridge/gui_module.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "bridge/class_description.h"
#include "bridge/host_registration.h"
#include "common/host_error.h"
#include "common/name_hash.h"
#include "platform/loadable_library.h"

namespace pasrun::guimodule {
namespace {

struct ModuleState {
  GuiModuleEntry linked = nullptr;
  std::string_view image;
  const GuiDeclarations* declarations = nullptr;
  const GuiModule* module = nullptr;
  std::string failure;  // why loading failed; empty while it has not
  // Upper-case name -> binding, over the module's rows and group functions.
  std::unordered_map<std::string, HostCallFn> calls;
};

ModuleState& state() {
  static ModuleState s;
  return s;
}

// Keys are upper case so that lazyCall finds names whatever their spelling. Declarations that do
// not parse are left out, and a name met again replaces the earlier binding.
void indexFamily(std::unordered_map<std::string, HostCallFn>& calls, HostFunctionFamily family) {
  for (const HostFunction& function : family) {
    ParsedDeclaration parsed;
    std::string error;
    if (ParseHostDeclaration(function.declaration, parsed, error))
      calls[FastUpperCase(parsed.name)] = function.binding.call;
  }
}

const GuiModule* enter(GuiModuleEntry entry, std::string& error) {
  const GuiModule* module = entry ? entry() : nullptr;
  if (!module) {
    error = "the GUI module gave no table";
    return nullptr;
  }
  // Checked before the other fields are used, because a module with another interface version may
  // lay out its table differently.
  if (module->interfaceVersion != kGuiModuleInterfaceVersion) {
    error = "the GUI module was built for another program version";
    return nullptr;
  }
  return module;
}

const GuiModule* openModule(std::string& error) {
  ModuleState& s = state();
  // A linked module wins over the environment variable, and the variable over the embedded image.
  // An empty variable counts as unset.
  if (s.linked) return enter(s.linked, error);
  std::unique_ptr<platform::LoadableLibrary> library;
  if (const char* file = std::getenv("PASRUN_GUI_MODULE"); file && *file)
    library = platform::LoadableLibrary::open(file, error);
  else if (!s.image.empty())
    library = platform::LoadableLibrary::openImage("pasrun-gui", s.image, error);
  else
    error = "this program carries no GUI module";
  if (!library) return nullptr;
  auto entry = reinterpret_cast<GuiModuleEntry>(library->symbol(kGuiModuleEntryName));
  if (!entry) {
    error = std::string("the GUI module has no ") + kGuiModuleEntryName;
    return nullptr;
  }
  const GuiModule* module = enter(entry, error);
  // The module's code is in use until the process ends (its static objects,
  // Qt's handlers).
  if (module) library->keepLoaded();
  return module;
}

}  // namespace

const GuiModule* loaded() {
  ModuleState& s = state();
  if (!s.module && s.linked && s.failure.empty()) (void)load();  // linked in: nothing to wait for
  return s.module;
}

const GuiModule& load() {
  ModuleState& s = state();
  if (s.module) return *s.module;
  // A failed load is not tried again; later calls throw the recorded reason.
  if (s.failure.empty()) {
    std::string error;
    if (const GuiModule* module = openModule(error)) {
      for (const GuiRegistrationRow& row : module->registrationRows) indexFamily(s.calls, row.family());
      for (std::size_t g = 0; g < kGuiGroupCount; ++g)
        indexFamily(s.calls, module->group(static_cast<GuiGroup>(g)).functions);
      s.module = module;
      return *module;
    }
    // The text must not be empty, because an empty failure means that loading has not failed yet.
    s.failure = error.empty() ? std::string("unknown reason") : error;
  }
  throw HostError("The GUI cannot be loaded: " + s.failure);
}

void useLinked(GuiModuleEntry entry) { state().linked = entry; }

void useImage(std::string_view image) { state().image = image; }

void setDeclarations(const GuiDeclarations* declarations) { state().declarations = declarations; }

const GuiDeclarations* declarations() { return state().declarations; }

bool lazyCall(HostCallContext& ctx) {
  load();
  const std::unordered_map<std::string, HostCallFn>& calls = state().calls;
  auto found = calls.find(FastUpperCase(ctx.proc.name));
  if (found == calls.end() || !found->second) throw HostError("The GUI module has no function " + ctx.proc.name);
  // Keeps the binding that was found in the procedure record, next to the procedure it belongs to.
  ctx.proc.userWord1 = reinterpret_cast<void*>(found->second);
  return found->second(ctx);
}

}  // namespace pasrun::guimodule
