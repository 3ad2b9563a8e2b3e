// The GUI module as the program sees it: the declarations the program
// compiles scripts against before loading the module must be exactly the
// module's own tables (a stale or wrong copy would bind a script's call to
// another function, or to none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/class_description.h"
#include "bridge/gui_module.h"
#include "host/gui_declarations.h"

namespace pasrun {
namespace {

std::vector<std::string> textsOf(HostFunctionFamily family) {
  std::vector<std::string> texts;
  for (const HostFunction& function : family) texts.emplace_back(function.declaration);
  return texts;
}

std::vector<std::string> textsOf(std::span<const char* const> declarations) {
  return {declarations.begin(), declarations.end()};
}

TEST(GuiModule, BuiltDeclarationsAreTheModulesOwnTables) {
  const GuiModule& module = guimodule::load();  // linked into this program
  const GuiDeclarations& built = builtGuiDeclarations();
  ASSERT_EQ(built.rows.size(), module.registrationRows.size());
  for (std::size_t i = 0; i < built.rows.size(); ++i) {
    EXPECT_EQ(built.rows[i].first, module.registrationRows[i].first);
    EXPECT_EQ(built.rows[i].last, module.registrationRows[i].last);
    EXPECT_EQ(textsOf(built.rows[i].declarations), textsOf(module.registrationRows[i].family()));
  }
  for (std::size_t g = 0; g < kGuiGroupCount; ++g)
    EXPECT_EQ(textsOf(built.groupFunctions[g]), textsOf(module.group(static_cast<GuiGroup>(g)).functions)) << g;
}

}  // namespace
}  // namespace pasrun
