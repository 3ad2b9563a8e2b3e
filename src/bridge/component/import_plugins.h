#pragma once
// The import plug-ins of the non-GUI class library: they declare it to the
// compiler and bind it in the executor. Every switch is on after construction.
// The GUI plug-ins (forms, controls, standard controls) live with the GUI
// layer in gui/gui_import_plugins.h.
#include "bridge/component/script_plugin.h"

namespace pasrun {

class TPSImport_Classes : public TPSPlugin {
 public:
  bool EnableStreams = true;
  bool EnableClasses = true;
  void CompileImport1(TPSScript& script) override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
  bool DeclaresClass(const std::string& upperName) const override;
};

class TPSImport_DateUtils : public TPSPlugin {
 public:
  void CompOnUses(TPSScript& script) override;
  bool DeclaresClass(const std::string& upperName) const override;
  void ExecOnUses(TPSScript& script) override;
};

// Declares nothing itself: it lets scripts declare `external` functions of
// shared libraries (dll_import.h) and binds them when a script is loaded.
class TPSDllPlugin : public TPSPlugin {
 public:
  void CompOnUses(TPSScript& script) override;
  void ExecOnUses(TPSScript& script) override;
};

class TPSImport_DB : public TPSPlugin {
 public:
  void CompileImport1(TPSScript& script) override;
  bool DeclaresClass(const std::string& upperName) const override;
  void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) override;
};

}  // namespace pasrun
