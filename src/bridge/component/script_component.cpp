// The compile side of TPSScript: compiler, preprocessor and plug-in hooks.
// The executor side is in script_execution.cpp.
#include "bridge/component/script_component.h"

#include <stdexcept>

#include "common/name_hash.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "compiler/preprocessor.h"
#include "compiler/symbol_names.h"

namespace pasrun {

// Defined here because delete needs the complete compiler type, which compiler.h supplies.
void TPSCompilerDeleter::operator()(TPSPascalCompiler* compiler) const { delete compiler; }

TPSScript::TPSScript() : compiler_(new TPSPascalCompiler), preprocessor_(std::make_unique<TPSPreProcessor>()) {
  createExec();
  compiler_->OnUses = [this](TPSPascalCompiler&, const std::string& unitName) { return onUses(unitName); };
  compiler_->OnFirstUseDeclared = [this](std::size_t tag) {
    if (tag < waitingHostFunctions_.size()) waitingHostFunctions_[tag].declared = true;
  };
  compiler_->OnExportCheck = [this](TPSPascalCompiler&, TPSInternalProcedure& proc, const std::string& decl) {
    return FireVerifyProc(proc, decl);
  };
  preprocessor_->Owner = this;
  preprocessor_->OnNeedFile = [this](TPSPreProcessor&, const std::string& origin, std::string& fileName,
                                     std::string& output) { return FireNeedFile(origin, fileName, output); };
}

TPSScript::~TPSScript() = default;  // members go in the order their declaration gives

// ---- events -----------------------------------------------------------------

void TPSScript::FireLine() {
  if (OnLine) OnLine(*this);
}

// Without a handler the answer is false, the file was not supplied. A handler may change fileName
// as well as fill output.
bool TPSScript::FireNeedFile(const std::string& originFileName, std::string& fileName, std::string& output) {
  return OnNeedFile ? OnNeedFile(*this, originFileName, fileName, output) : false;
}

// Always records an error and returns false. The handler's answer only selects the message: a unit
// it can supply is reported as unsupported, any other as an unknown identifier.
bool TPSScript::FireUnknownUses(const std::string& unitName) {
  std::string text;
  if (OnFindUnknownFile && OnFindUnknownFile(*this, unitName, text)) {
    // Compiling a supplied unit into the running compilation is not supported.
    compiler_->MakeError("", TPSPascalCompilerError::CustomError, "Units are not supported: " + unitName);
    return false;
  }
  compiler_->MakeError("", TPSPascalCompilerError::UnknownIdentifier, unitName);
  return false;
}

void TPSScript::FireCompImport() {
  if (OnCompImport) OnCompImport(*this, *compiler_);
}

void TPSScript::FireCompile() {
  if (OnCompile) OnCompile(*this);
}

// A declaration is accepted unless a handler sets error to true; a handler that leaves the flag
// alone accepts it too.
bool TPSScript::FireVerifyProc(TPSInternalProcedure& proc, const std::string& decl) {
  if (!OnVerifyProc) return true;
  bool error = false;
  OnVerifyProc(*this, proc, decl, error);
  return !error;
}

void TPSScript::FireExecute() {
  if (OnExecute) OnExecute(*this);
}

void TPSScript::FireAfterExecute() {
  if (OnAfterExecute) OnAfterExecute(*this);
}

// With no handler continueWith keeps the value the preprocessor passed in. The same goes for the
// next function.
void TPSScript::FireProcessDirective(TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                     const std::string& name, const std::string& param, bool& continueWith) {
  if (OnProcessDirective) OnProcessDirective(sender, parser, active, name, param, continueWith);
}

void TPSScript::FireProcessUnknowDirective(TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                           const std::string& name, const std::string& param, bool& continueWith) {
  if (OnProcessUnknowDirective) OnProcessUnknowDirective(sender, parser, active, name, param, continueWith);
}

// ---- compiling ----------------------------------------------------------------

bool TPSScript::onUses(const std::string& unitName) {
  if (unitName != "SYSTEM") return FireUnknownUses(unitName);
  if (DeclareOnFirstUse)
    compiler_->DeclareOnFirstUnknownName([this](TPSPascalCompiler&) { declareLibrary(); });
  else
    declareLibrary();
  FireCompile();
  return !compiler_->HasErrors();
}

void TPSScript::declareLibrary() {
  deferredMembers_.clear();
  plugins_.forEach([this](TPSPlugin& p) { p.CompOnUses(*this); });
  plugins_.forEach([this](TPSPlugin& p) { p.CompileImport1(*this); });
  FireCompImport();
  plugins_.forEach([this](TPSPlugin& p) { p.CompileImport2(*this); });
  deferredMembers_.declare(*compiler_);
}

// Each line gets a line end, the last one too: the lines "a" and "b" become "a\r\nb\r\n", and an
// empty script becomes an empty text.
std::string TPSScript::scriptText() const {
  std::string text;
  for (const std::string& line : script_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool TPSScript::loadExec() {
  std::string output, debug;
  if (!compiler_->GetOutput(output)) return false;
  // Debug output is fetched only when asked for, and failing to get it does not stop the load: the
  // code is then loaded with a null debug pointer.
  bool withDebug = UseDebugInfo && compiler_->GetDebugOutput(debug);
  return loadIntoExec(output, withDebug ? &debug : nullptr);
}

bool TPSScript::CompileScript() {
  prepareExec();
  waitingHostFunctions_.clear();

  canAdd_ = true;
  compiler_->AllowNoBegin = CompilerOptions.icAllowNoBegin;
  compiler_->AllowUnit = CompilerOptions.icAllowUnit;
  compiler_->AllowNoEnd = CompilerOptions.icAllowNoEnd;
  compiler_->BooleanShortCircuit = CompilerOptions.icBooleanShortCircuit;

  bool result = false;
  if (UsePreProcessor) {
    TPSPreProcessor& pre = *preprocessor_;
    pre.Reset();
    for (const std::string& symbol : defines_) pre.Defines().Add(symbol);
    compiler_->OnTranslateLineInfo = [&pre](TPSPascalCompiler&, std::uint32_t& pos, std::uint32_t& row,
                                            std::uint32_t& col, std::string& fileName) {
      TPSLineLookup found;
      if (pre.FindLineInfo(fileName, pos, found)) {
        pos = found.Offset;
        row = found.Row;
        col = found.Col;
        fileName = found.FileName;
      }
    };
    pre.OnProcessDirective = [this](TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                    const std::string& name, const std::string& param, bool& continueWith) {
      FireProcessDirective(sender, parser, active, name, param, continueWith);
    };
    pre.OnProcessUnknowDirective = [this](TPSPreProcessor& sender, TPSPascalPreProcessorParser& parser, bool active,
                                          const std::string& name, const std::string& param, bool& continueWith) {
      FireProcessUnknowDirective(sender, parser, active, name, param, continueWith);
    };
    pre.MainFile = scriptText();
    pre.MainFileName = mainFileName_;
    std::string text;
    pre.ProcessMain(mainFileName_, text);  // EPSPreProcessor passes to the caller
    if (compiler_->Compile(text)) {
      canAdd_ = false;
      result = SuppressLoadData ? true : loadExec();
    }
    pre.MapMessages(*compiler_);
  } else {
    compiler_->OnTranslateLineInfo = nullptr;
    if (compiler_->Compile(scriptText())) {
      canAdd_ = false;
      result = SuppressLoadData ? true : loadExec();
    }
  }
  return result;
}

// ---- host registration -------------------------------------------------------------

std::string TPSScript::declareHostFunction(const std::string& declaration) {
  TPSRegProc* proc = compiler_->DeclareNativeFunction(declaration);
  // An empty name tells the caller that the declaration was rejected.
  return proc ? proc->name : std::string();
}

bool TPSScript::RegisterHostVariable(const std::string& name, const std::string& typeName) {
  // Outside the compile period the variable is refused without a compiler message.
  if (!canAdd_) return false;
  TPSVar* variable = compiler_->DeclareHostVariable(name, typeName);
  if (!variable) return false;
  variable->exportName = variable->name;
  return true;
}

std::size_t TPSScript::MessageCount() const { return compiler_->MsgCount(); }

TPSPascalCompilerMessage* TPSScript::MessageAt(std::size_t index) const { return compiler_->Msg(index); }

bool TPSScript::CompileHadErrors() const { return compiler_->HasErrors(); }

bool TPSScript::HasType(const std::string& typeName) const { return compiler_->FindTypeByName(typeName) != nullptr; }

bool TPSScript::RegisterHostClassVariable(const std::string& name, const std::string& className) {
  if (!canAdd_) return false;
  if (!DeclareOnFirstUse) return HasType(className) && RegisterHostVariable(name, className);
  // Still waiting: the library is not read for a variable the script may
  // never use. Its class type is made now, so the variable and the type get
  // the places they get when the library is declared at once.
  const std::string upper = FastUpperCase(className);
  bool declared = false;
  plugins_.forEach([&](TPSPlugin& p) { declared = declared || p.DeclaresClass(upper); });
  if (!declared) return false;
  TPSVar* variable = compiler_->DeclareHostVariableOfPreparedClass(name, compiler_->PrepareClassType(className));
  variable->exportName = variable->name;
  return true;
}

// False means either that no such variable exists or that the script does not use it.
bool TPSScript::VariableReferenced(const std::string& name) const {
  const TPSVar* variable = compiler_->FindVariableByName(name);
  return variable && variable->referenced;
}

}  // namespace pasrun
