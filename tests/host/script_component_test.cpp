/*
 * Compiles and executes small scripts on a bare TPSScript. The tests check the order of events and
 * plugin hooks, when host functions can be registered, and how includes and defines reach the
 * compiler. The fixture's handlers, its two plugins and the host procedure Note append to one
 * shared log, so a single comparison shows how their calls interleave. A test compiles first and
 * then executes, and the log runs on across both steps unless the test clears it.
 */
#include "bridge/component/script_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/host_function.h"
#include "compiler/compiler_messages.h"
#include "compiler/preprocessor.h"

namespace pasrun {
namespace {

// hostRecord is a plain function with no object to carry the log, so it goes through this pointer.
// SetUp points it at the current test's log and TearDown resets it; calling hostRecord outside
// that span would dereference null.
std::vector<std::string>* gLog = nullptr;

void hostRecord(const std::string& text) { gLog->push_back("host:" + text); }

const HostFunction kRecord{"procedure Note(const Text: String);", PASRUN_HOST(hostRecord)};

// Logs its own name with the name of the hook, which keeps two plugins apart in one log. The log
// is held by reference and must outlive the plugin.
class RecordingPlugin : public TPSPlugin {
 public:
  RecordingPlugin(std::string name, std::vector<std::string>& log) : TPSPlugin(std::move(name)), log_(log) {}
  void CompOnUses(TPSScript&) override { log_.push_back(Name() + ".CompOnUses"); }
  void ExecOnUses(TPSScript&) override { log_.push_back(Name() + ".ExecOnUses"); }
  void CompileImport1(TPSScript&) override { log_.push_back(Name() + ".CompileImport1"); }
  void CompileImport2(TPSScript&) override { log_.push_back(Name() + ".CompileImport2"); }

 private:
  std::vector<std::string>& log_;
};

class ScriptComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    script.Plugins().Add(&first);
    script.Plugins().Add(&second);
    script.OnCompImport = [this](TPSScript&, TPSPascalCompiler&) { log.push_back("OnCompImport"); };
    script.OnCompile = [this](TPSScript& s) {
      log.push_back("OnCompile");
      // Registration happens inside OnCompile because it is refused outside a compilation. A test
      // that wants Note to be unknown sets registerRecord to false.
      if (registerRecord) s.RegisterHostFunction(kRecord);
    };
    script.OnExecute = [this](TPSScript&) { log.push_back("OnExecute"); };
    script.OnAfterExecute = [this](TPSScript&) { log.push_back("OnAfterExecute"); };
  }
  void TearDown() override { gLog = nullptr; }

  bool compile(const std::vector<std::string>& lines) {
    script.Script() = lines;
    return script.CompileScript();
  }
  // With no message the placeholder is returned, so it can be streamed into a failed assertion
  // without indexing an empty list.
  std::string firstMessage() const {
    return script.MessageCount() ? script.MessageAt(0)->ShortText() : std::string("<none>");
  }

  // The order of these members matters: both plugins take a reference to log, so it comes first.
  // Destruction runs in reverse, so the plugins go while script, which still lists them, and log
  // are alive.
  std::vector<std::string> log;
  TPSScript script;
  RecordingPlugin first{"first", log};
  RecordingPlugin second{"second", log};
  bool registerRecord = true;
};

TEST_F(ScriptComponent, EventsAndPluginHooksRunInTheirFixedOrder) {
  ASSERT_TRUE(compile({"begin", "  Note('run');", "end."})) << firstMessage();
  EXPECT_TRUE(script.ExecuteScript());
  // Both plugins finish one hook before the next hook starts. CompileImport1 and CompileImport2
  // surround OnCompImport, and OnCompile follows them all. The script's own output falls between
  // OnExecute and OnAfterExecute.
  EXPECT_EQ(log, (std::vector<std::string>{"first.ExecOnUses", "second.ExecOnUses", "first.CompOnUses",
                                           "second.CompOnUses", "first.CompileImport1", "second.CompileImport1",
                                           "OnCompImport", "first.CompileImport2", "second.CompileImport2", "OnCompile",
                                           "OnExecute", "host:run", "OnAfterExecute"}));
}

TEST_F(ScriptComponent, HostFunctionsAreAcceptedOnlyWhileCompiling) {
  // Refused before the first compilation, and again further down once a compilation has finished.
  EXPECT_FALSE(script.RegisterHostFunction(kRecord));
  ASSERT_TRUE(compile({"begin Note('x'); end."})) << firstMessage();
  EXPECT_FALSE(script.RegisterHostFunction(kRecord));
  EXPECT_FALSE(script.RegisterHostVariable("Extra", "Integer"));

  // A second compilation starts from an empty executor and compiler.
  registerRecord = false;
  // If the first compilation's declaration of Note had survived, this script would compile.
  EXPECT_FALSE(compile({"begin Note('x'); end."}));
  EXPECT_EQ(firstMessage(), "Unknown identifier 'Note'");
}

TEST_F(ScriptComponent, FailedCompilationStillRunsTheExecuteEvents) {
  EXPECT_FALSE(compile({"begin", "  x := ;", "end."}));
  // Drops what the compilation logged, so that the comparison sees just the calls made by
  // ExecuteScript.
  log.clear();
  EXPECT_FALSE(script.ExecuteScript());
  EXPECT_EQ(log, (std::vector<std::string>{"OnExecute", "OnAfterExecute"}));
}

TEST_F(ScriptComponent, UnitsOtherThanSystemAreUnknown) {
  EXPECT_FALSE(compile({"uses Foo;", "begin end."}));
  // The unit name is reported in upper case, unlike the unknown 'Note' above, which keeps its
  // spelling.
  EXPECT_EQ(firstMessage(), "Unknown identifier 'FOO'");
}

TEST_F(ScriptComponent, AnErrorRecordedInOnCompileFailsTheCompilation) {
  // Replaces the fixture's handler, so Note is not registered here. The script itself is valid,
  // and the unknown type alone makes the compilation fail.
  script.OnCompile = [](TPSScript& s) { s.RegisterHostVariable("Broken", "NoSuchType"); };
  EXPECT_FALSE(compile({"begin end."}));
  EXPECT_GT(script.MessageCount(), 0u);
}

TEST_F(ScriptComponent, IncludesNeedTheNeedFileEventAndMessagesMapBackToTheirFile) {
  script.UsePreProcessor = true;
  script.SetMainFileName("main.pas");
  try {
    // A missing include leaves compile as an exception, not as a false result, so the result is
    // not looked at.
    compile({"{$I part.inc}", "begin end."});
    ADD_FAILURE() << "an include without OnNeedFile must fail";
  } catch (const EPSPreProcessor& failure) {
    EXPECT_STREQ(failure.what(), "Unable to find file 'part.inc' used from 'main.pas'");
  }

  std::string asked;
  // The handler hands the include's content back through text and returns true to say that it was
  // found.
  script.OnNeedFile = [&](TPSScript&, const std::string& origin, std::string& name, std::string& text) {
    asked = origin + "->" + name;
    text = "procedure P;\r\nbegin\r\n  Missing;\r\nend;\r\n";
    return true;
  };
  EXPECT_FALSE(compile({"{$I part.inc}", "begin P; end."}));
  EXPECT_EQ(asked, "main.pas->part.inc");
  ASSERT_GT(script.MessageCount(), 0u);
  const TPSPascalCompilerMessage& message = *script.MessageAt(0);
  // "Missing" stands in the third line of the included text, behind two spaces. The position is
  // therefore 3:3 in part.inc, not a place in the merged source.
  EXPECT_EQ(message.ModuleName(), "part.inc");
  EXPECT_EQ(message.Row(), 3u);
  EXPECT_EQ(message.Col(), 3u);
}

TEST_F(ScriptComponent, DefinesReachThePreprocessorAndItsOwnSymbolsAreGone) {
  script.UsePreProcessor = true;
  script.Defines() = {"LINUX"};
  ASSERT_TRUE(
      compile({"begin", "{$IFDEF LINUX}Note('linux');{$ENDIF}", "{$IFDEF MSWINDOWS}Note('windows');{$ENDIF}", "end."}))
      << firstMessage();
  EXPECT_TRUE(script.ExecuteScript());
  EXPECT_EQ(log.back(), "OnAfterExecute");
  // The entry just before OnAfterExecute is the script's last Note call. Finding "host:linux"
  // there shows that the MSWINDOWS branch, which comes later in the script, did not run.
  EXPECT_EQ(log[log.size() - 2], "host:linux");
}

TEST(ScriptPlugins, ADestroyedPluginLeavesEveryList) {
  TPSScript script;
  std::vector<std::string> log;
  auto plugin = std::make_unique<RecordingPlugin>("gone", log);
  RecordingPlugin kept("kept", log);
  script.Plugins().Add(plugin.get());
  script.Plugins().Add(&kept);
  script.Plugins().Add(plugin.get());
  script.Plugins().Add(nullptr);
  EXPECT_EQ(script.Plugins().Items(3).DisplayName(), "<nil>");
  // The list holds gone, kept, gone and a null entry. Destroying the plugin removes both of its
  // entries, and kept moves to index 0 with the null entry behind it.
  plugin.reset();
  ASSERT_EQ(script.Plugins().Count(), 2u);
  EXPECT_EQ(script.Plugins().Items(0).DisplayName(), "kept");
}

}  // namespace
}  // namespace pasrun
