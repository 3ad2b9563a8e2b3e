// The standard procedures are declared once: each row of the declaration list
// fits the C++ function the executor binds to it, and the compiler declares
// the row as the executor binds it.
#include <gtest/gtest.h>

#include "bridge/host_registration.h"
#include "compiler/compiler.h"
#include "runtime/format/standard_procedures.h"
#include "runtime/standard_procedures.h"

namespace pasrun {
namespace {

TEST(StandardProcedures, EveryDeclarationFitsItsCxxFunction) {
  const auto bindings = StandardProcedureBindings();
  ASSERT_EQ(bindings.size(), std::size(format::kStandardProcedures));
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const auto& row = format::kStandardProcedures[i];
    ParsedDeclaration decl;
    std::string error;
    ASSERT_TRUE(ParseHostDeclaration(row.declaration, decl, error)) << row.declaration << ": " << error;
    // The import name is the declared one, unless it is one scripts cannot write.
    if (row.name[0] != '!') {
      EXPECT_EQ(FastUpperCase(decl.name), row.name);
    }
    EXPECT_EQ(CheckHostSignature(decl, *bindings[i].signature), "") << row.declaration;
  }
}

TEST(StandardProcedures, TheCompilerDeclaresEachRowAsTheExecutorBindsIt) {
  TPSPascalCompiler comp;
  int checked = 0;
  comp.OnUses = [&](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return true;
    const auto bindings = StandardProcedureBindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      const auto& row = format::kStandardProcedures[i];
      const HostSignature& sig = *bindings[i].signature;
      const TPSRegProc* rp = c.FindRegProcByName(std::string(row.name));
      if (!rp) {
        ADD_FAILURE() << row.name << " is not declared";
        continue;
      }
      EXPECT_EQ(rp->decl.result != nullptr, sig.hasResult) << row.name;
      if (rp->decl.params.size() != sig.paramCount) {
        ADD_FAILURE() << row.name << ": " << rp->decl.params.size() << " parameters declared, " << sig.paramCount
                      << " in C++";
        continue;
      }
      for (std::size_t k = 0; k < sig.paramCount; ++k) {
        const TPSParameterDecl& p = rp->decl.params[k];
        EXPECT_EQ(p.mode != pmIn, sig.params[k].byRef) << row.name << " parameter " << p.originalName;
        // An untyped declaration needs the untyped view in C++.
        if (!p.type) {
          EXPECT_EQ(sig.params[k].kind, NativeKind::Untyped) << row.name << " parameter " << p.originalName;
        }
      }
      ++checked;
    }
    return true;
  };
  ASSERT_TRUE(comp.CompileSource("begin end."));
  EXPECT_EQ(checked, static_cast<int>(std::size(format::kStandardProcedures)));
}

std::string takesString(const std::string& s) { return s; }
std::string takesWide(const std::u16string&) { return {}; }
std::string takesUntyped(const UntypedArg&) { return {}; }

TEST(StandardProcedures, TheSignatureCheckKnowsUntypedAndAnyStringParameters) {
  auto misfit = [](std::string_view declaration, const HostBinding& b) {
    ParsedDeclaration decl;
    std::string error;
    EXPECT_TRUE(ParseHostDeclaration(declaration, decl, error)) << error;
    return CheckHostSignature(decl, *b.signature);
  };
  // An untyped parameter only binds to the untyped view ...
  EXPECT_NE(misfit("function F(const x): String;", PASRUN_HOST(takesString)), "");
  EXPECT_EQ(misfit("function F(const x): String;", PASRUN_HOST(takesUntyped)), "");
  // ... which takes a typed parameter too.
  EXPECT_EQ(misfit("function F(x: Integer): String;", PASRUN_HOST(takesUntyped)), "");
  // AnyString: either width as it came, or an 8-bit string; never only wide.
  EXPECT_EQ(misfit("function F(s: AnyString): String;", PASRUN_HOST(takesString)), "");
  EXPECT_NE(misfit("function F(s: AnyString): String;", PASRUN_HOST(takesWide)), "");
}

}  // namespace
}  // namespace pasrun
