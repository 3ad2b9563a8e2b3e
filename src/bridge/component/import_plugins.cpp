#include "bridge/component/import_plugins.h"

#include "bridge/component/script_component.h"
#include "bridge/dll_import.h"
#include "compiler/classlib/plugin_declarations.h"

namespace pasrun {

void TPSImport_Classes::CompileImport1(TPSScript& script) {
  compileImportClasses(script.Comp(), EnableStreams, EnableClasses, script.DeferredClassMembers());
}

void TPSImport_DateUtils::CompOnUses(TPSScript& script) {
  compOnUsesDateUtils(script.Comp(), script.DeferredClassMembers());
}

void TPSDllPlugin::CompOnUses(TPSScript& script) { installDllDeclarations(script.Comp()); }

void TPSImport_DB::CompileImport1(TPSScript& script) { compileImportDB(script.Comp(), script.DeferredClassMembers()); }

bool TPSImport_Classes::DeclaresClass(const std::string& upperName) const {
  return classesDeclareClass(EnableStreams, EnableClasses, upperName);
}

bool TPSImport_DateUtils::DeclaresClass(const std::string& upperName) const { return dateUtilsDeclareClass(upperName); }

bool TPSImport_DB::DeclaresClass(const std::string& upperName) const { return dbDeclareClass(upperName); }

}  // namespace pasrun
