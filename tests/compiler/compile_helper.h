/*
 * Creates a fresh compiler for one script, answers its request for the SYSTEM unit, and copies
 * messages, output and debug data into a plain result. The output is parsed into a container only
 * after a successful compilation. Tests then compare whole messages or ask for the first error.
 */
#pragma once
// Compiles a script text with the compiler's default options (as the script
// component sets them) and collects what tests look at.
#include <functional>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "container_reader.h"

namespace pasrun::testing {

struct Message {
  std::string kind, text;
  std::uint32_t row = 0, col = 0;
  bool operator==(const Message&) const = default;
};

// gtest uses this to print a message when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Message& m) {
  return os << m.kind << " '" << m.text << "' at " << m.row << ":" << m.col;
}

struct CompileResult {
  bool ok = false;
  std::vector<Message> messages;
  std::string output, debug;
  Container container;
  bool containerOk = false;
};

using SystemStep = std::function<void(TPSPascalCompiler&)>;

inline CompileResult compileScript(const std::string& source, const SystemStep& system = {},
                                   bool componentOptions = true) {
  TPSPascalCompiler c;
  // With componentOptions false these three flags keep the compiler's own defaults.
  if (componentOptions) c.AllowNoBegin = c.AllowUnit = c.AllowNoEnd = true;
  c.OnUses = [&](TPSPascalCompiler& comp, const std::string& unit) {
    if (unit == "SYSTEM") {
      if (system) system(comp);
      return true;
    }
    // A unit other than SYSTEM is reported by name before returning false, so the failure leaves
    // an error in the messages.
    comp.MakeError(std::string(), TPSPascalCompilerError::UnknownIdentifier, unit);
    return false;
  };
  CompileResult r;
  r.ok = c.Compile(source);
  for (std::size_t i = 0; i < c.MsgCount(); ++i) {
    TPSPascalCompilerMessage* m = c.Msg(i);
    r.messages.push_back({m->KindName(), m->ShortText(), m->Row(), m->Col()});
  }
  c.GetOutput(r.output);
  c.GetDebugOutput(r.debug);
  if (r.ok) r.containerOk = readContainer(r.output, r.container);
  return r;
}

// The first error, or an empty message.
inline Message firstError(const CompileResult& r) {
  for (auto& m : r.messages)
    if (m.kind == "Error") return m;
  return {};
}

}  // namespace pasrun::testing
