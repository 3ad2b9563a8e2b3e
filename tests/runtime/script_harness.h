#pragma once
// Compiles a script in-process, loads it into a TPSExec and runs it. The
// script prints with Print(s: String) (one line per call).
#include <functional>
#include <string>

#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"

namespace pasrun::test {

struct ScriptRun {
  bool compiled = false;
  bool loaded = false;
  bool ran = false;
  std::string output;
  std::string messages;
  int error = ErNoError;
  std::string param;
};

inline bool printEntry(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  static_cast<std::string*>(p->userWord1)->append(c.GetString(-1)).append("\n");
  return true;
}

// declare: more host declarations for the compiler; bind: registrations
// in the executor before loading (both optional).
inline ScriptRun RunScript(const std::string& source, const std::function<void(TPSPascalCompiler&)>& declare = {},
                           const std::function<void(TPSExec&)>& bind = {}) {
  ScriptRun r;
  TPSPascalCompiler comp;
  comp.AllowNoBegin = comp.AllowUnit = comp.AllowNoEnd = true;
  comp.OnUses = [&](TPSPascalCompiler& c, const std::string& unit) {
    if (unit == "SYSTEM") {
      c.DeclareFunction("procedure Print(s: String);");
      if (declare) declare(c);
    }
    return true;
  };
  r.compiled = comp.CompileSource(source);
  for (std::size_t i = 0; i < comp.MsgCount(); ++i) r.messages += comp.Msg(i)->LongText() + "\n";
  std::string bytes;
  if (!r.compiled || !comp.GetOutput(bytes)) return r;
  TPSExec exec;
  exec.RegisterHostProc("PRINT", &printEntry, &r.output);
  if (bind) bind(exec);
  r.loaded = exec.LoadCompiledScript(bytes);
  if (!r.loaded) {
    r.error = exec.ExceptionCode();
    r.param = exec.ExceptionString();
    return r;
  }
  r.ran = exec.RunMain();
  r.error = exec.ExceptionCode();
  r.param = exec.ExceptionString();
  return r;
}

}  // namespace pasrun::test
