// The class library hooks declare nothing outside a compilation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/classlib/plugin_declarations.h"
#include "compiler/compiler.h"

namespace pasrun {
namespace {

// Calls each hook on a compiler that is not compiling, where the tables a hook would fill do not
// exist. The hooks are wrapped in lambdas so that their differing switch parameters fit one
// signature.
TEST(ClassLibraryOutsideCompilation, EveryHookRaisesTheUsesEventError) {
  const std::vector<std::function<void(TPSPascalCompiler&)>> hooks = {
      [](TPSPascalCompiler& c) { compileImportClasses(c, true, true); },
      [](TPSPascalCompiler& c) { compOnUsesDateUtils(c); },
      [](TPSPascalCompiler& c) { compileImportDB(c); },
      [](TPSPascalCompiler& c) { compileImportForms(c, true, true); },
      [](TPSPascalCompiler& c) { compileImportControls(c, true, true, true); },
      [](TPSPascalCompiler& c) { compileImportStdCtrls(c, true, true); },
      [](TPSPascalCompiler& c) { compileImportComObj(c); },
  };
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    // A new compiler for each hook, so that no state is carried from one refusal into the next.
    TPSPascalCompiler comp;
    try {
      hooks[i](comp);
      // Reached only if the hook returned normally; the index tells which entry of the list it
      // was.
      ADD_FAILURE() << "hook " << i << " did not raise";
    } catch (const EPSCompilerException& e) {
      EXPECT_STREQ(e.what(), "This function can only be called from within the OnUses event") << "hook " << i;
    }
  }
}

}  // namespace
}  // namespace pasrun
