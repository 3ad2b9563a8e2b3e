// The runtime module declares the class library and the host functions on
// first use. A script must compile to the same bytes, with the same messages,
// as with everything declared at the start of the SYSTEM step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/host_registration.h"
#include "common/memory_budget.h"
#include "compiler/compiler.h"
#include "host/host_registration.h"
#include "host/runtime_module.h"
#include "runtime/format/standard_procedures.h"

namespace pasrun {
namespace {

namespace fs = std::filesystem;

struct Compiled {
  bool ok = false;
  std::string output, debug, messages;
};

Compiled compileFile(const std::string& fileName, bool onFirstUse) {
  TfrmRuntime module;
  module.sysScript.DeclareOnFirstUse = onFirstUse;
  Compiled c;
  try {
    c.ok = module.CheckScriptFile(fileName);
  } catch (const std::exception& e) {
    c.messages = std::string("exception: ") + e.what();
    return c;
  }
  module.sysScript.Comp().GetOutput(c.output);
  module.sysScript.Comp().GetDebugOutput(c.debug);
  c.messages = module.errorText();
  return c;
}

Compiled compileText(const std::string& text, bool onFirstUse) {
  TfrmRuntime module;
  module.sysScript.DeclareOnFirstUse = onFirstUse;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  Compiled c;
  c.ok = module.CheckScriptText("case.pas", lines);
  module.sysScript.Comp().GetOutput(c.output);
  module.sysScript.Comp().GetDebugOutput(c.debug);
  c.messages = module.errorText();
  return c;
}

void expectSame(const Compiled& atOnce, const Compiled& onFirstUse, const std::string& what) {
  EXPECT_EQ(atOnce.ok, onFirstUse.ok) << what;
  EXPECT_EQ(atOnce.messages, onFirstUse.messages) << what;
  EXPECT_TRUE(atOnce.output == onFirstUse.output) << what << ": the compiled bytes differ";
  EXPECT_TRUE(atOnce.debug == onFirstUse.debug) << what << ": the debug output differs";
}

std::vector<fs::path> scriptsUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".pas") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(FirstUseDeclarations, EveryScriptOfTheTreeCompilesToTheSameBytes) {
  const fs::path root = fs::path(PASRUN_TEST_DATA) / ".." / "..";
  std::vector<fs::path> scripts = scriptsUnder(root / "tests" / "scripts");
  const std::vector<fs::path> examples = scriptsUnder(root / "examples");
  scripts.insert(scripts.end(), examples.begin(), examples.end());
  ASSERT_GT(scripts.size(), 100u);
  // The scripts that test the memory limit meet it here too.
  struct Limit {
    std::uint64_t saved = MemoryBudget::limit();
    Limit() { MemoryBudget::setLimit(std::uint64_t{64} << 20); }
    ~Limit() { MemoryBudget::setLimit(saved); }
  } limit;
  std::size_t compiled = 0;
  for (const fs::path& script : scripts) {
    const std::string name = fs::relative(script, root).string();
    const Compiled atOnce = compileFile(script.string(), false);
    expectSame(atOnce, compileFile(script.string(), true), name);
    if (atOnce.ok && !atOnce.output.empty()) ++compiled;
  }
  // Most of them compile (the rest test compiler errors): the comparison
  // is of compiled scripts, not of failures alone.
  EXPECT_GT(compiled, scripts.size() * 3 / 4);
}

// Scripts that meet the declarations waiting for their first use in the
// ways that could go wrong: before any of them is needed, through names
// of every kind, clashing with them, or never needing the library at all.
TEST(FirstUseDeclarations, NamesThatReachTheWaitingDeclarations) {
  const char* const kCases[] = {
      // Only host functions, or nothing at all.
      "begin WriteLn('1'); end.",
      "begin end.",
      "begin WriteLn(strTrim('  a ')); WriteLn(IntToStr(Length('abc'))); end.",
      // The library's names of each kind as the first unknown name.
      "var L: TStringList; begin L := TStringList.Create; L.Add('x'); WriteLn(L.Text); L.Free; end.",
      "begin WriteLn(IntToStr(fmOpenRead + fmShareDenyNone)); end.",
      "begin WriteLn(IntToStr(Ord(taCenter))); end.",
      "begin WriteLn(IntToStr(wp_Stretch)); WriteLn(stCRLF); end.",
      "var x: THandle; begin x := 3; WriteLn(IntToStr(x)); end.",
      // The host variables, used and unused, and their members.
      "begin Self.Caption := 'a'; WriteLn(Self.Caption); end.",
      "begin with Application do WriteLn(Title); end.",
      "var f: TForm; begin f := Self; if f = nil then WriteLn('nil'); end.",
      // Script declarations that clash with or hide waiting names.
      "type TForm = Integer; begin end.",
      "var TStringList: Integer; begin TStringList := 1; end.",
      "const fmOpenRead = 5; begin end.",
      "procedure WriteLn(s: String); begin end; begin WriteLn('x'); end.",
      "function strTrim(s: String): String; begin Result := s; end; begin WriteLn(strTrim(' a')); end.",
      "var Self: Integer; begin end.",
      "var i: Integer; begin for i := 1 to 2 do WriteLn(IntToStr(i)); end.",
      // Unknown names, before and after the library.
      "begin NoSuchThing; end.",
      "var L: TNoSuchClass; begin end.",
      "begin WriteLn('a'); NoSuchThing(1); end.",
      // Types the library and the script both make on the way.
      "var a: array of String; begin SetLength(a, 1); a[0] := 'x'; WriteLn(a[0]); end.",
      "var e: TNotifyEvent; begin e := nil; end.",
      "procedure P(Sender: TObject); begin end; begin P(nil); end.",
  };
  for (const char* text : kCases) expectSame(compileText(text, false), compileText(text, true), text);
}

// The library is read only when a script needs it.
TEST(FirstUseDeclarations, AScriptThatNeedsNoLibraryLeavesItUnread) {
  struct Case {
    const char* text;
    bool readsLibrary;
  };
  const Case kCases[] = {
      {"begin WriteLn('1'); end.", false},
      {"begin WriteLn(strTrim(' 1')); end.", false},
      {"var i: Integer; begin i := 1; end.", true},
      {"begin WriteLn(IntToStr(fmOpenRead)); end.", true},
  };
  for (const Case& c : kCases) {
    TfrmRuntime module;
    bool read = false;
    module.sysScript.OnCompImport = [&](TPSScript&, TPSPascalCompiler&) { read = true; };
    module.CheckScriptText("case.pas", {c.text});
    EXPECT_EQ(read, c.readsLibrary) << c.text;
  }
}

// Declaring the library late gives the same result only if it declares no
// name that a table knew when it was handed over (built-in types,
// constants and procedures, the host variables, the host functions waiting
// for their first use): a look-up of such a name does not wait for it.
TEST(FirstUseDeclarations, TheLibraryDeclaresNoNameKnownBeforeIt) {
  TfrmRuntime module;
  ASSERT_TRUE(module.sysScript.DeclareOnFirstUse);
  bool libraryRead = false, checked = false;
  auto compImport = module.sysScript.OnCompImport;
  module.sysScript.OnCompImport = [&](TPSScript& s, TPSPascalCompiler& c) {
    libraryRead = true;
    compImport(s, c);
  };
  auto compile = module.sysScript.OnCompile;
  module.sysScript.OnCompile = [&](TPSScript& s) {
    compile(s);
    TPSPascalCompiler& c = s.Comp();
    ASSERT_FALSE(libraryRead);
    std::set<std::string> hostFunctions, known;
    for (const RegistrationRow& row : registrationTable())
      for (const HostFunction& function : row.family()) hostFunctions.insert(HostDeclarationName(function.declaration));
    ASSERT_GT(hostFunctions.size(), 200u);
    known = hostFunctions;
    for (const format::StandardProcedure& sp : format::kStandardProcedures) known.insert(std::string(sp.name));
    for (std::size_t i = 0; i < c.TypeCount(); ++i) known.insert(c.TypeAt(i)->name);
    for (std::size_t i = 0; i < c.ConstantCount(); ++i) known.insert(c.ConstantAt(i)->name);
    for (std::size_t i = 0; i < c.RegProcCount(); ++i) known.insert(c.RegProcAt(i)->name);
    for (std::size_t i = 0; i < c.VarCount(); ++i) known.insert(c.VarAt(i)->name);
    const std::size_t types = c.TypeCount(), constants = c.ConstantCount(), procs = c.RegProcCount();

    EXPECT_EQ(c.FindTypeByName("!NotDeclaredAnywhere"), nullptr);
    ASSERT_TRUE(libraryRead);
    EXPECT_NE(c.FindClassByName("TForm"), nullptr);
    EXPECT_NE(c.FindConstantByName("fmOpenRead"), nullptr);
    for (std::size_t i = types; i < c.TypeCount(); ++i)
      if (!c.TypeAt(i)->name.empty()) EXPECT_EQ(known.count(c.TypeAt(i)->name), 0u) << "type " << c.TypeAt(i)->name;
    for (std::size_t i = constants; i < c.ConstantCount(); ++i)
      EXPECT_EQ(known.count(c.ConstantAt(i)->name), 0u) << "constant " << c.ConstantAt(i)->name;
    // A host function may share its name with one of the library: the host
    // function stays the newest of the name (the compiler declares it again
    // after the library when it was declared before).
    for (std::size_t i = procs; i < c.RegProcCount(); ++i)
      if (!hostFunctions.count(c.RegProcAt(i)->name))
        EXPECT_EQ(known.count(c.RegProcAt(i)->name), 0u) << "function " << c.RegProcAt(i)->name;
    checked = true;
  };
  module.CheckScriptText("case.pas", {"begin end."});
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace pasrun
