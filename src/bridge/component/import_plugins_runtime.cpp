// Run-time hooks of the import plug-ins: the executor side of the class
// library. Kept apart from the compile-time hooks (import_plugins.cpp).
#include "bridge/classes_registration.h"
#include "bridge/component/import_plugins.h"
#include "bridge/component/script_component.h"
#include "bridge/database_registration.h"
#include "bridge/date_registration.h"
#include "bridge/dll_import.h"
#include "runtime/debug_exec.h"

namespace pasrun {

// The classes are bound when the importer is first used: a script that
// names no class never needs them.
void TPSImport_Classes::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  importer.AddDeferredClasses([classes = EnableClasses, streams = EnableStreams](TPSRuntimeClassImporter& bound) {
    registerGroupClasses(bound, standardGroupBinding());
    if (classes) registerGroupClasses(bound, classesGroupBinding(), streams);
  });
}

void TPSImport_DB::ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {
  importer.AddDeferredClasses([](TPSRuntimeClassImporter& bound) {
    // Members naming TStream are declared only when the stream classes are.
    registerGroupClasses(bound, databaseGroupBinding(), bound.HasBoundClass("TStream"));
    registerGroupClasses(bound, sqliteGroupBinding());
  });
}

void TPSImport_DateUtils::ExecOnUses(TPSScript& script) { registerGroupFunctions(script.Exec(), dateGroupBinding()); }

void TPSDllPlugin::ExecOnUses(TPSScript& script) { InstallDllSupport(script.Exec()); }

}  // namespace pasrun
