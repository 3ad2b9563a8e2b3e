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
// The declarations are plain compiler tables; the run-time side of each group
// (its GroupBinding: class descriptions and native functions) is in the GUI
// module (bridge/gui_module.h). While the module is not loaded, the plug-ins
// leave the classes pending in the importer and bind the native functions to
// the module's loader, so that a script that uses no GUI class never loads it.
#include "bridge/component/script_plugin.h"

namespace pasrun {

class TPSImport_Forms : public TPSPlugin {
 public:
  bool EnableForms = true;
  bool EnableMenus = true;
  void CompileImport2(TPSScript& script) override;
  bool DeclaresClass(const std::string& upperName) const override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_Controls : public TPSPlugin {
 public:
  bool EnableStreams = true;
  bool EnableGraphics = true;
  bool EnableControls = true;
  void CompileImport1(TPSScript& script) override;
  bool DeclaresClass(const std::string& upperName) const override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_StdCtrls : public TPSPlugin {
 public:
  bool EnableExtCtrls = true;
  bool EnableButtons = true;
  void CompileImport2(TPSScript& script) override;
  bool DeclaresClass(const std::string& upperName) const override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

}  // namespace pasrun
