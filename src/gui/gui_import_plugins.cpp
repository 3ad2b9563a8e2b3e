#include "gui/gui_import_plugins.h"

#include "bridge/component/script_component.h"
#include "compiler/classlib/plugin_declarations.h"
#include "gui/runtime_form.h"

namespace pasrun {

void TPSImport_Forms::CompileImport1(TPSScript& script) { compileImportForms(script.Comp(), EnableForms, EnableMenus); }

void TPSImport_Controls::CompileImport1(TPSScript& script) {
  compileImportControls(script.Comp(), EnableStreams, EnableGraphics, EnableControls);
}

void TPSImport_StdCtrls::CompileImport1(TPSScript& script) {
  compileImportStdCtrls(script.Comp(), EnableExtCtrls, EnableButtons);
}

void TPSImport_Forms::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  if (EnableForms) registerFormsRuntime(importer);
}

}  // namespace pasrun
