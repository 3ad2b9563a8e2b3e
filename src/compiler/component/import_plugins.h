#pragma once
// The import plug-ins that declare the class library to the compiler and bind
// it in the executor. Every switch is on after construction.
#include "compiler/component/script_plugin.h"

namespace pasrun {

class TPSImport_Classes : public TPSPlugin {
 public:
  bool EnableStreams = true;
  bool EnableClasses = true;
  void CompileImport1(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

class TPSImport_DateUtils : public TPSPlugin {
 public:
  void CompOnUses(TPSScript& script) override;
  void ExecOnUses(TPSScript& script) override;
};

// Declares nothing itself: it lets scripts declare `external` functions of
// shared libraries and binds them at load time.
class TPSDllPlugin : public TPSPlugin {};

class TPSImport_DB : public TPSPlugin {
 public:
  void CompileImport1(TPSScript& script) override;
};

class TPSImport_Forms : public TPSPlugin {
 public:
  bool EnableForms = true;
  bool EnableMenus = true;
  void CompileImport1(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
  // The run-time registrations of the forms group. They belong to the GUI
  // library, which this layer does not link, so the program that links both
  // supplies them; while unset the forms group binds nothing at run time.
  void (*RegisterFormsRuntime)(TPSRuntimeClassImporter& importer) = nullptr;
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
