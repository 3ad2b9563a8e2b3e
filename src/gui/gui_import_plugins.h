#pragma once
// The import plug-ins of the GUI class library: they declare the forms,
// controls and standard-controls groups to the compiler and bind their
// classes in the executor. Every switch is on after construction.
//
// The controls plug-in declares in CompileImport1; the forms and the
// standard-controls plug-ins declare in CompileImport2, because their groups
// use the names of the graphics and controls groups (the order is in
// compiler/classlib/plugin_declarations.h).
//
// The run-time side of each group is its GroupBinding (bridge/
// class_description.h): the descriptions of the group's classes, one line
// each in gui_import_plugins.cpp, and its native functions.
#include "bridge/component/script_plugin.h"

namespace pasrun {

struct GroupBinding;

class TPSImport_Forms : public TPSPlugin {
 public:
  bool EnableForms = true;
  bool EnableMenus = true;
  void CompileImport2(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_Controls : public TPSPlugin {
 public:
  bool EnableStreams = true;
  bool EnableGraphics = true;
  bool EnableControls = true;
  void CompileImport1(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_StdCtrls : public TPSPlugin {
 public:
  bool EnableExtCtrls = true;
  bool EnableButtons = true;
  void CompileImport2(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

// The run-time side of the GUI declaration groups, as the plug-ins bind them.
const GroupBinding& formsGroupBinding();
const GroupBinding& menusGroupBinding();
const GroupBinding& graphicsGroupBinding();  // stream members only with streams
const GroupBinding& controlsGroupBinding();
const GroupBinding& stdCtrlsGroupBinding();
const GroupBinding& extCtrlsGroupBinding();
const GroupBinding& buttonsGroupBinding();

}  // namespace pasrun
