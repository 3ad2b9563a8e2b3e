#include "bridge/component/gui_import_plugins.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "bridge/class_description.h"
#include "bridge/component/script_component.h"
#include "bridge/gui_module.h"
#include "bridge/host_registration.h"
#include "common/host_error.h"
#include "compiler/classlib/plugin_declarations.h"
#include "runtime/debug_exec.h"

namespace pasrun {
namespace {

// One group a plug-in binds, and whether its stream members take part.
struct GroupSwitch {
  GuiGroup group;
  bool enabled;
  bool streams = true;
};

void bindNow(const GuiModule& module, TPSExec& exec, TPSRuntimeClassImporter& importer,
             std::initializer_list<GroupSwitch> groups) {
  for (const GroupSwitch& g : groups)
    if (g.enabled) bindGroup(exec, importer, module.group(g.group), g.streams);
  module.registerUnavailableMembers(importer);
}

// The run-time hooks walk the same groups under the same switches as the
// compile-time hooks (compiler/classlib/plugin_declarations.h).
void bindGuiGroups(TPSScript& script, TPSRuntimeClassImporter& importer, std::initializer_list<GroupSwitch> groups) {
  TPSExec& exec = script.Exec();
  if (const GuiModule* module = guimodule::loaded()) {
    bindNow(*module, exec, importer, groups);
    return;
  }
  // The native functions go to the module's loader now (the loader binds
  // them by name), the classes when the importer first misses one.
  if (const GuiDeclarations* declarations = guimodule::declarations())
    for (const GroupSwitch& g : groups)
      if (g.enabled)
        for (const char* declaration : declarations->groupFunctions[static_cast<std::size_t>(g.group)])
          RegisterDeclaredHostFunction(exec, HostDeclarationName(declaration), declaration,
                                       HostBinding{&guimodule::lazyCall, nullptr});
  std::vector<GroupSwitch> kept(groups);
  importer.AddPendingClasses([kept](TPSRuntimeClassImporter& pending) {
    try {
      const GuiModule& module = guimodule::load();
      for (const GroupSwitch& g : kept)
        if (g.enabled) registerGroupClasses(pending, module.group(g.group), g.streams);
      module.registerUnavailableMembers(pending);
    } catch (const HostError& failure) {
      // The script's use of the class then fails to load ("Cannot Import");
      // this says why.
      std::fprintf(stderr, "pasrun: %s\n", failure.what());
    }
  });
}

}  // namespace

void TPSImport_Forms::CompileImport2(TPSScript& script) {
  compileImportForms(script.Comp(), EnableForms, EnableMenus, script.DeferredClassMembers());
}

bool TPSImport_Forms::DeclaresClass(const std::string& upperName) const {
  return formsDeclareClass(EnableForms, EnableMenus, upperName);
}

void TPSImport_Forms::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  bindGuiGroups(script, importer, {{GuiGroup::kForms, EnableForms}, {GuiGroup::kMenus, EnableMenus}});
}

void TPSImport_Controls::CompileImport1(TPSScript& script) {
  compileImportControls(script.Comp(), EnableStreams, EnableGraphics, EnableControls, script.DeferredClassMembers());
}

bool TPSImport_Controls::DeclaresClass(const std::string& upperName) const {
  return controlsDeclareClass(EnableStreams, EnableGraphics, EnableControls, upperName);
}

void TPSImport_Controls::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  bindGuiGroups(script, importer,
                {{GuiGroup::kGraphics, EnableGraphics, EnableStreams}, {GuiGroup::kControls, EnableControls}});
}

void TPSImport_StdCtrls::CompileImport2(TPSScript& script) {
  compileImportStdCtrls(script.Comp(), EnableExtCtrls, EnableButtons, script.DeferredClassMembers());
}

bool TPSImport_StdCtrls::DeclaresClass(const std::string& upperName) const {
  return stdCtrlsDeclareClass(EnableExtCtrls, EnableButtons, upperName);
}

void TPSImport_StdCtrls::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  bindGuiGroups(
      script, importer,
      {{GuiGroup::kStdCtrls, true}, {GuiGroup::kExtCtrls, EnableExtCtrls}, {GuiGroup::kButtons, EnableButtons}});
}

}  // namespace pasrun
