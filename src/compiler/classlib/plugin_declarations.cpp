/*
 * Each compile hook runs a fixed sequence of declaration groups on the compiler through
 * runDeclarationGroup, and all but the COM hook have a query twin that puts the same groups to
 * groupDeclaresClass. The two halves share no table of groups, so a group or switch changed in a
 * hook has to be changed in its twin as well, or the query answers for a different set of classes.
 * Members that cannot be added yet travel through the `deferred` list, which the hooks only pass
 * along; the second pass over it is started elsewhere.
 */
#include "compiler/classlib/plugin_declarations.h"

#include "compiler/classlib/run_declaration_group.h"

namespace pasrun {

void compileImportClasses(TPSPascalCompiler& comp, bool enableStreams, bool enableClasses,
                          DeferredDeclarations* deferred) {
  // The standard group runs whatever the switches say, and with its streams flag off;
  // enableStreams reaches the classes group alone.
  runDeclarationGroup(comp, standardGroup(), false, deferred);
  if (enableClasses) runDeclarationGroup(comp, classesGroup(), enableStreams, deferred);
}

void compOnUsesDateUtils(TPSPascalCompiler& comp, DeferredDeclarations* deferred) {
  runDeclarationGroup(comp, dateGroup(), false, deferred);
}

void compileImportDB(TPSPascalCompiler& comp, DeferredDeclarations* deferred) {
  runDeclarationGroup(comp, databaseGroup(), false, deferred);
  // A parent is looked up when its class row runs, so TDataSet must exist by now; with the two
  // calls swapped the lookup would find no parent for TSQLiteDataSet.
  runDeclarationGroup(comp, sqliteGroup(), false, deferred);
}

void compileImportForms(TPSPascalCompiler& comp, bool enableForms, bool enableMenus, DeferredDeclarations* deferred) {
  if (enableMenus) runDeclarationGroup(comp, menusGroup(), false, deferred);
  if (enableForms) runDeclarationGroup(comp, formsGroup(), false, deferred);
}

void compileImportControls(TPSPascalCompiler& comp, bool enableStreams, bool enableGraphics, bool enableControls,
                           DeferredDeclarations* deferred) {
  if (enableGraphics) runDeclarationGroup(comp, graphicsGroup(), enableStreams, deferred);
  if (enableControls) runDeclarationGroup(comp, controlsGroup(), false, deferred);
}

void compileImportStdCtrls(TPSPascalCompiler& comp, bool enableExtCtrls, bool enableButtons,
                           DeferredDeclarations* deferred) {
  runDeclarationGroup(comp, stdCtrlsGroup(), false, deferred);
  if (enableExtCtrls) runDeclarationGroup(comp, extCtrlsGroup(), false, deferred);
  if (enableButtons) runDeclarationGroup(comp, buttonsGroup(), false, deferred);
}

void compileImportComObj(TPSPascalCompiler& comp, DeferredDeclarations* deferred) {
  runDeclarationGroup(comp, comGroup(), false, deferred);
}

bool classesDeclareClass(bool enableStreams, bool enableClasses, std::string_view name) {
  // Asked without a switch because compileImportClasses runs this group without one.
  return groupDeclaresClass(standardGroup(), false, name) ||
         (enableClasses && groupDeclaresClass(classesGroup(), enableStreams, name));
}

bool dateUtilsDeclareClass(std::string_view name) { return groupDeclaresClass(dateGroup(), false, name); }

bool dbDeclareClass(std::string_view name) {
  return groupDeclaresClass(databaseGroup(), false, name) || groupDeclaresClass(sqliteGroup(), false, name);
}

bool formsDeclareClass(bool enableForms, bool enableMenus, std::string_view name) {
  return (enableMenus && groupDeclaresClass(menusGroup(), false, name)) ||
         (enableForms && groupDeclaresClass(formsGroup(), false, name));
}

bool controlsDeclareClass(bool enableStreams, bool enableGraphics, bool enableControls, std::string_view name) {
  return (enableGraphics && groupDeclaresClass(graphicsGroup(), enableStreams, name)) ||
         (enableControls && groupDeclaresClass(controlsGroup(), false, name));
}

bool stdCtrlsDeclareClass(bool enableExtCtrls, bool enableButtons, std::string_view name) {
  return groupDeclaresClass(stdCtrlsGroup(), false, name) ||
         (enableExtCtrls && groupDeclaresClass(extCtrlsGroup(), false, name)) ||
         (enableButtons && groupDeclaresClass(buttonsGroup(), false, name));
}

}  // namespace pasrun
