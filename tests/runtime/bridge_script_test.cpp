// Scripts that use the class library through the bridge, compiled and run
// in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/classlib/plugin_declarations.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "objects/classes_registration.h"
#include "objects/date_utils.h"
#include "objects/strings.h"
#include "runtime/bridge/class_importer.h"
#include "runtime/bridge/host_registration.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

// Print is a plain function with no context argument, so its destination is held here. It must be
// set before a script prints; runScript points it at the current result.
std::string* gOutput = nullptr;
void print(const std::string& s) { gOutput->append(s).append("\n"); }

struct Options {
  bool runtimeStreams = true;  // the run-time side's streams switch
};

struct ScriptResult {
  // The stages succeed in this order, so the first false flag tells where a script stopped.
  bool compiled = false, loaded = false, ran = false;
  std::string output, messages, error;
  int code = ErNoError;
};

ScriptResult runScript(const std::string& source, Options options = {}) {
  ScriptResult r;
  gOutput = &r.output;
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
    compOnUsesDateUtils(c);
    compileImportClasses(c, true, true);
    // The same declaration text is given to the executor below; the two must agree, or the call
    // and the host function would differ in their parameters.
    c.DeclareNativeFunction("procedure Print(s: String);");
    return true;
  };
  r.compiled = comp.Compile(source);
  for (std::size_t i = 0; i < comp.MsgCount(); ++i) r.messages += comp.Msg(i)->LongText() + "\n";
  std::string bytes;
  // A failed compile returns here with the messages filled in, but code still says ErNoError, so
  // callers have to check compiled first.
  if (!r.compiled || !comp.GetOutput(bytes)) return r;

  // Declared before the executor that is bound to it, so it is destroyed after it.
  TPSRuntimeClassImporter importer;
  registerStandardLibrary(importer);
  registerClassesLibrary(importer, options.runtimeStreams);
  TPSExec exec;
  BindClassImporter(exec, importer);
  registerDateUtils(exec);
  RegisterHostFunction(exec, "procedure Print(s: String);", PASRUN_HOST(print));
  r.loaded = exec.LoadCompiledScript(bytes);
  if (r.loaded) r.ran = exec.RunMain();
  r.code = exec.ExceptionCode();
  r.error = exec.ExceptionToString();
  // The error code and text were copied above, before the script is cleared.
  exec.ClearScript();
  return r;
}

TEST(BridgeScripts, StringListMethodsAndProperties) {
  ScriptResult r = runScript(R"(
var
  sl: TStringList;
  i: Integer;
begin
  sl := TStringList.Create;
  sl.Add('pear');
  sl.Add('Apple');
  sl.Add('banana');
  Print(IntToStr(sl.Count) + ' ' + sl.Strings[1] + ' ' + sl[2]);
  sl.Sorted := True;
  Print(sl.CommaText);
  if sl.Find('APPLE', i) then Print('found at ' + IntToStr(i));
  sl.Duplicates := dupIgnore;
  sl.Add('PEAR');
  Print(IntToStr(sl.Count) + ' ' + IntToStr(sl.IndexOf('Banana')));
  sl.Sorted := False;
  sl[0] := 'two words';
  sl.Add('key=value');
  Print(sl.CommaText);
  Print(sl.Values['KEY'] + ' ' + sl.Names[3]);
  sl.Values['key'] := 'other';
  Print(sl.Strings[3]);
  sl.Text := 'a' + #13#10 + 'b';
  Print(IntToStr(sl.Count) + sl.Strings[1]);
  sl.Free;
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // Sorting ignores case, which puts Apple at 0, and the duplicate PEAR is dropped, leaving 3
  // entries. With sorting off, entry 0 can be replaced; its space makes CommaText quote it.
  EXPECT_EQ(r.output,
            "3 Apple banana\n"
            "Apple,banana,pear\n"
            "found at 0\n"
            "3 1\n"
            "\"two words\",banana,pear,key=value\n"
            "value key\n"
            "key=other\n"
            "2b\n");
}

}  // namespace
}  // namespace pasrun
