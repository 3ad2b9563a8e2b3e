#pragma once
// The import plug-ins of the GUI class library: they declare the forms,
// controls and standard-controls groups to the compiler and bind their
// classes in the executor. Every switch is on after construction.
#include "bridge/component/script_plugin.h"

namespace pasrun {

class TPSImport_Forms : public TPSPlugin {
 public:
  bool EnableForms = true;
  bool EnableMenus = true;
  void CompileImport1(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_Controls : public TPSPlugin {
 public:
  bool EnableStreams = true;
  bool EnableGraphics = true;
  bool EnableControls = true;
  void CompileImport1(TPSScript& script) override;
};

class TPSImport_StdCtrls : public TPSPlugin {
 public:
  bool EnableExtCtrls = true;
  bool EnableButtons = true;
  void CompileImport1(TPSScript& script) override;
};

}  // namespace pasrun
