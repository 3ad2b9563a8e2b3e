/*
 * Forwards the compile hooks of the import plug-ins to the class library's declaration routines,
 * passing the script's compiler and, where a plug-in has them, its Enable switches. The switches
 * are read when the hook runs, so a later change does not affect that compile.
 */
#include "compiler/component/import_plugins.h"

#include "compiler/classlib/plugin_declarations.h"
#include "compiler/component/script_component.h"

namespace pasrun {

void TPSImport_Classes::CompileImport1(TPSScript& script) {
  compileImportClasses(script.Comp(), EnableStreams, EnableClasses);
}

void TPSImport_DateUtils::CompOnUses(TPSScript& script) { compOnUsesDateUtils(script.Comp()); }

void TPSImport_DB::CompileImport1(TPSScript& script) { compileImportDB(script.Comp()); }

void TPSImport_Forms::CompileImport1(TPSScript& script) {
  compileImportForms(script.Comp(), EnableForms, EnableMenus);
}

void TPSImport_Controls::CompileImport1(TPSScript& script) {
  compileImportControls(script.Comp(), EnableStreams, EnableGraphics, EnableControls);
}

void TPSImport_StdCtrls::CompileImport1(TPSScript& script) {
  compileImportStdCtrls(script.Comp(), EnableExtCtrls, EnableButtons);
}

}  // namespace pasrun
