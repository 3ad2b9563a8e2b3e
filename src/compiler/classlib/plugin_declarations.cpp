#include "compiler/classlib/plugin_declarations.h"

#include "compiler/classlib/run_declaration_group.h"

namespace pasrun {

void compileImportClasses(TPSPascalCompiler& comp, bool enableStreams, bool enableClasses) {
  runDeclarationGroup(comp, standardGroup());
  if (enableClasses) runDeclarationGroup(comp, classesGroup(), enableStreams);
}

void compOnUsesDateUtils(TPSPascalCompiler& comp) { runDeclarationGroup(comp, dateGroup()); }

void compileImportDB(TPSPascalCompiler& comp) {
  runDeclarationGroup(comp, databaseGroup());
  runDeclarationGroup(comp, sqliteGroup());
}

void compileImportForms(TPSPascalCompiler& comp, bool enableForms, bool enableMenus) {
  if (enableForms) runDeclarationGroup(comp, formsGroup());
  if (enableMenus) runDeclarationGroup(comp, menusGroup());
}

void compileImportControls(TPSPascalCompiler& comp, bool enableStreams, bool enableGraphics, bool enableControls) {
  if (enableGraphics) runDeclarationGroup(comp, graphicsGroup(), enableStreams);
  if (enableControls) runDeclarationGroup(comp, controlsGroup());
}

void compileImportStdCtrls(TPSPascalCompiler& comp, bool enableExtCtrls, bool enableButtons) {
  runDeclarationGroup(comp, stdCtrlsGroup());
  if (enableExtCtrls) runDeclarationGroup(comp, extCtrlsGroup());
  if (enableButtons) runDeclarationGroup(comp, buttonsGroup());
}

void compileImportComObj(TPSPascalCompiler& comp) { runDeclarationGroup(comp, comGroup()); }

}  // namespace pasrun
