#pragma once
// TPSScript: the one object through which a host compiles and runs a script.
// It owns a compiler, a debug-capable executor and a preprocessor, holds the
// script text and a plug-in list, and fixes the order of every step:
//
// CompileScript
//   reset the executor (no host functions left), new run-time class importer,
//   plug-ins ExecImport1, OnExecImport, plug-ins ExecImport2, class library
//   bound to the executor, plug-ins ExecOnUses, host registrations allowed,
//   preprocess, compile. While the compiler reads the implicit unit
//   "SYSTEM": plug-ins CompOnUses, plug-ins CompileImport1, OnCompImport,
//   plug-ins CompileImport2, the class library's deferred members
//   (DeferredClassMembers), OnCompile. Then the executor is loaded and the
//   messages are mapped back to their files.
// ExecuteScript
//   OnExecute, run the main procedure, OnAfterExecute (also after a failure).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/component/script_plugin.h"
#include "compiler/classlib/run_declaration_group.h"
#include "runtime/host_function.h"

namespace pasrun {

class TPSPascalCompiler;
class TPSPascalCompilerMessage;
class TPSPreProcessor;
class TPSPascalPreProcessorParser;
class TPSExec;
class TPSDebugExec;
class TPSRuntimeClassImporter;
class TPSInternalProcedure;
class TObject;
struct HostBinding;
struct HostFunction;

// The compiler options a component hands to its compiler.
struct TPSCompOptions {
  bool icAllowNoBegin = false;
  bool icAllowUnit = false;
  bool icAllowNoEnd = false;
  bool icBooleanShortCircuit = false;
};

// Compiler and executor live in separate translation units of the component
// (their headers are never included together).
struct TPSCompilerDeleter {
  void operator()(TPSPascalCompiler* compiler) const;
};
struct TPSExecDeleter {
  void operator()(TPSDebugExec* exec) const;
};
struct TPSImporterDeleter {
  void operator()(TPSRuntimeClassImporter* importer) const;
};

class TPSScript {
 public:
  using TPSEvent = std::function<void(TPSScript&)>;
  using TPSOnCompImportEvent = std::function<void(TPSScript&, TPSPascalCompiler&)>;
  using TPSOnExecImportEvent = std::function<void(TPSScript&, TPSExec&, TPSRuntimeClassImporter&)>;
  using TPSOnNeedFile =
      std::function<bool(TPSScript&, const std::string& originFileName, std::string& fileName, std::string& output)>;
  using TPSVerifyProc =
      std::function<void(TPSScript&, TPSInternalProcedure& proc, const std::string& decl, bool& error)>;
  using TPSOnFindUnknownFile = std::function<bool(TPSScript&, const std::string& unitName, std::string& output)>;
  using TPSOnProcessDirective =
      std::function<void(TPSPreProcessor&, TPSPascalPreProcessorParser&, bool active, const std::string& directiveName,
                         const std::string& directiveParam, bool& continueWith)>;

  TPSScript();
  virtual ~TPSScript();
  TPSScript(const TPSScript&) = delete;
  TPSScript& operator=(const TPSScript&) = delete;

  // ---- settings -------------------------------------------------------------
  std::vector<std::string>& Script() { return script_; }
  void SetScript(const std::vector<std::string>& lines) { script_ = lines; }
  const std::string& MainFileName() const { return mainFileName_; }
  virtual void SetMainFileName(const std::string& name) { mainFileName_ = name; }
  bool UsePreProcessor = false;
  std::vector<std::string>& Defines() { return defines_; }
  TPSCompOptions CompilerOptions;
  bool UseDebugInfo = true;
  bool SuppressLoadData = false;
  // Declare the plug-ins' class library, the OnCompImport declarations and
  // the host functions only when the script first needs them: the library
  // at the first name no table knows, a host function at the first look-up
  // of its name. The compiled script is the same; a script that uses none of
  // them compiles without reading their declaration texts. Registration
  // errors of the library are then reported where it was first needed.
  bool DeclareOnFirstUse = false;
  TPSPlugins& Plugins() { return plugins_; }
  std::string About() const { return "pasrun script component"; }

  // ---- events -------------------------------------------------------------
  TPSEvent OnLine, OnCompile, OnExecute, OnAfterExecute;
  TPSOnCompImportEvent OnCompImport;
  TPSOnExecImportEvent OnExecImport;
  TPSOnNeedFile OnNeedFile;
  TPSVerifyProc OnVerifyProc;
  TPSOnFindUnknownFile OnFindUnknownFile;
  TPSOnProcessDirective OnProcessDirective, OnProcessUnknowDirective;

  // ---- operations -----------------------------------------------------------
  virtual bool CompileScript();
  virtual bool ExecuteScript();
  // Raises "Not running" unless the executor is running or paused.
  virtual void StopScript();

  // Only while a compilation runs (else false): declares the host function to
  // the compiler and binds it in the executor under its upper-case name. A
  // declaration the compiler cannot read raises "Unable to register function %s".
  bool RegisterHostFunction(const HostBinding& code, const std::string& declaration);
  // The same for a declaration text that outlives the compilation (the
  // tables' texts): with DeclareOnFirstUse it is read at its first use.
  bool RegisterHostFunction(const HostBinding& code, const char* declaration);
  bool RegisterHostFunction(const HostFunction& function);
  bool RegisterHostVariable(const std::string& name, const std::string& typeName);
  // Declares a host variable of the class `className` when the compilation
  // has that class, or, while the class library waits for its first use,
  // when a plug-in will declare it (TPSPlugin::DeclaresClass). False when
  // there is no such class.
  bool RegisterHostClassVariable(const std::string& name, const std::string& className);
  // After loading: stores the object into the script's variable of that name.
  bool BindVariableToObject(const std::string& name, TObject* object);

  std::size_t MessageCount() const;
  TPSPascalCompilerMessage* MessageAt(std::size_t index) const;

  TPSPascalCompiler& Comp() { return *compiler_; }
  // Where the plug-ins' declaration groups leave the members they could not
  // add yet; declared after the last plug-in's CompileImport2.
  DeferredDeclarations* DeferredClassMembers() { return &deferredMembers_; }
  TPSDebugExec& Exec() { return *exec_; }
  // True when the last compilation recorded an error.
  bool CompileHadErrors() const;
  // True when the running compilation knows a type of that name.
  bool HasType(const std::string& typeName) const;
  // True when the code of the last compilation names the global variable
  // (a host variable such as Self counts only where the script uses it).
  bool VariableReferenced(const std::string& name) const;
  // The executor's last error: its text as ExceptionToString gives it, and
  // where it happened (procedure number, byte offset in its code).
  std::string ExecErrorText() const;
  // Row and column of the statement where the last error happened, from the
  // debug information; false (both 0) when there is none.
  bool ExecErrorPosition(std::uint32_t& row, std::uint32_t& col) const;
  // The source file of the failing statement (as the preprocessor named it).
  std::string ExecErrorFileName() const;
  TPSPreProcessor& PreProcessor() { return *preprocessor_; }
  // The run-time class importer of the last compilation (null before one).
  TPSRuntimeClassImporter* RuntimeImporter() { return importer_.get(); }
  bool CanAdd() const { return canAdd_; }

 protected:
  virtual void FireLine();
  virtual bool FireNeedFile(const std::string& originFileName, std::string& fileName, std::string& output);
  virtual bool FireUnknownUses(const std::string& unitName);
  virtual void FireCompImport();
  virtual void FireCompile();
  virtual bool FireVerifyProc(TPSInternalProcedure& proc, const std::string& decl);
  virtual void FireExecImport(TPSRuntimeClassImporter& importer);
  virtual void FireExecute();
  virtual void FireAfterExecute();
  virtual void FireProcessDirective(TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                    const std::string& name, const std::string& param, bool& continueWith);
  virtual void FireProcessUnknowDirective(TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                          const std::string& name, const std::string& param, bool& continueWith);

 private:
  bool onUses(const std::string& unitName);
  // The plug-ins' declarations and OnCompImport, in their order.
  void declareLibrary();
  bool loadExec();
  std::string scriptText() const;

  // Executor side (script_execution.cpp).
  void createExec();
  // Steps of CompileScript up to the plug-ins' ExecOnUses.
  void prepareExec();
  bool loadIntoExec(const std::string& output, const std::string* debugOutput);
  // Compile side of RegisterHostFunction: the declared name, upper case, or
  // empty when the compiler returned nothing.
  std::string declareHostFunction(const std::string& declaration);

  // Declared so that destruction frees, in this order: defines, preprocessor,
  // run-time class importer, plug-in list, script, executor, compiler.
  std::unique_ptr<TPSPascalCompiler, TPSCompilerDeleter> compiler_;
  std::unique_ptr<TPSDebugExec, TPSExecDeleter> exec_;
  std::vector<std::string> script_;
  TPSPlugins plugins_;
  std::unique_ptr<TPSRuntimeClassImporter, TPSImporterDeleter> importer_;
  std::unique_ptr<TPSPreProcessor> preprocessor_;
  std::vector<std::string> defines_;
  std::string mainFileName_;
  DeferredDeclarations deferredMembers_;
  // With DeclareOnFirstUse: the host functions in their order; those the
  // compiler declared are bound in the executor before the script is
  // loaded (the loader binds only the functions a script names).
  struct WaitingHostFunction {
    std::string upperName;
    const char* declaration;
    HostBinding binding;
    bool declared = false;
  };
  std::vector<WaitingHostFunction> waitingHostFunctions_;
  bool canAdd_ = false;
};

}  // namespace pasrun
