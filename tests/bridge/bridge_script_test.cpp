// Scripts that use the class library through the bridge, compiled and run
// in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "bridge/class_importer.h"
#include "bridge/classes_registration.h"
#include "bridge/date_registration.h"
#include "bridge/host_registration.h"
#include "compiler/classlib/plugin_declarations.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "objects/records.h"
#include "objects/strings.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

// Each test compiles a script, loads the bytes into a new executor and compares what it printed,
// how it ended and which error it left. runScript() is the common path: the compiler callback
// declares the classes, date functions, Print and HostList, and the executor then gets the
// matching registrations before loading. Tests that need the live executor pass hooks, because it
// is gone when runScript() returns. Script output reaches the result through this global pointer,
// which runScript() aims at its own local result, so nothing may print outside that call.
std::string* gOutput = nullptr;
void print(const std::string& s) { gOutput->append(s).append("\n"); }

// Both hooks are skipped when loading fails. afterRun is also called after a run that ended in an
// error, while the script is still loaded.
struct Options {
  bool runtimeStreams = true;  // the run-time side's streams switch
  // Called after loading, before the run, and after the run.
  std::function<void(TPSExec&)> beforeRun, afterRun;
};

// The stages build on each other: a script that does not compile leaves loaded and ran false and
// code and error at their defaults, with the reason in messages.
struct ScriptResult {
  bool compiled = false, loaded = false, ran = false;
  std::string output, messages, error;
  int code = ErNoError;
};

ScriptResult runScript(const std::string& source, Options options = {}) {
  ScriptResult r;
  gOutput = &r.output;
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    // Declarations are added for SYSTEM alone; a script naming another unit gets false.
    if (unit != "SYSTEM") return false;
    compOnUsesDateUtils(c);
    compileImportClasses(c, true, true);
    // This text must agree with the one given to RegisterHostFunction below, since one side types
    // the call and the other carries it out.
    c.DeclareNativeFunction("procedure Print(s: String);");
    c.DeclareHostVariable("HostList", "TStringList");
    return true;
  };
  r.compiled = comp.Compile(source);
  // Messages are gathered before the early return, so a failed compile can still show them in the
  // test's assertion.
  for (std::size_t i = 0; i < comp.MsgCount(); ++i) r.messages += comp.Msg(i)->LongText() + "\n";
  std::string bytes;
  if (!r.compiled || !comp.GetOutput(bytes)) return r;

  TPSRuntimeClassImporter importer;
  // Registration has to come before LoadCompiledScript, which resolves the imports: a member not
  // registered by then fails the load, not the later call.
  registerGroupClasses(importer, standardGroupBinding());
  registerGroupClasses(importer, classesGroupBinding(), options.runtimeStreams);
  TPSExec exec;
  BindClassImporter(exec, importer);
  registerGroupFunctions(exec, dateGroupBinding());
  RegisterHostFunction(exec, "procedure Print(s: String);", PASRUN_HOST(print));
  r.loaded = exec.LoadCompiledScript(bytes);
  if (r.loaded && options.beforeRun) options.beforeRun(exec);
  if (r.loaded) r.ran = exec.RunMain();
  // The outcome is read before afterRun, because a hook can fire script handlers that fail and set
  // the executor's error state anew.
  r.code = exec.ExceptionCode();
  r.error = exec.ExceptionToString();
  if (r.loaded && options.afterRun) options.afterRun(exec);
  // A hook may have cleared the script already, as the host event test does, so this can be the
  // second call.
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
  // Sorting ignores case, so APPLE is found at 0, and dupIgnore drops PEAR, leaving 3 lines. The
  // script turns Sorted off before it assigns sl[0], which puts a line at a fixed place. The text
  // with one line break then gives 2 lines, the second being b.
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

TEST(BridgeScripts, ScriptProcedureAsEventHandler) {
  ScriptResult r = runScript(R"(
var
  sl: TStringList;
  changes: Integer;
  handler: TNotifyEvent;

procedure ListChanged(Sender: TObject);
begin
  changes := changes + 1;
  Print('changed: ' + IntToStr(TStringList(Sender).Count));
end;

begin
  sl := TStringList.Create;
  sl.OnChange := @ListChanged;
  sl.Add('x');
  sl.BeginUpdate;
  sl.Add('y');
  sl.Add('z');
  sl.EndUpdate;
  handler := sl.OnChange;
  handler(sl);
  sl.OnChange := nil;
  sl.Add('w');
  sl.Free;
  Print(IntToStr(changes));
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // The first Add fires with 1 line. BeginUpdate holds back the next two, so EndUpdate fires once
  // with 3, and the direct call through handler adds the third change. After the nil assignment,
  // adding w fires nothing.
  EXPECT_EQ(r.output, "changed: 1\nchanged: 3\nchanged: 3\n3\n");
}

// Run-time faults of member calls, each its own script.
TEST(BridgeScripts, MemberCallFaultsAreRunTimeErrors) {
  struct Case {
    const char* name;
    const char* body;
    const char* output;
    const char* error;  // ExceptionToString of the run, "" when it ends normally
  };
  // Free leaves the variable holding the old reference, so a later call reports an invalid object,
  // while a variable set to nil reports a null pointer. In the finally case the list is freed and
  // the exception still ends the run.
  const Case cases[] = {
      {"method on nil", "sl := nil; sl.Add('x');", "", "Null Pointer Exception"},
      {"use after Free", "sl := TStringList.Create; sl.Free; sl.Add('x');", "", "Exception: Invalid object reference"},
      {"double Free", "sl := TStringList.Create; sl.Free; sl.Free;", "", "Exception: Invalid object reference"},
      {"host exception caught by the script",
       "sl := TStringList.Create; try Print(sl[3]); except Print('caught: ' + ExceptionToString(ExceptionType, "
       "ExceptionParam)); end; sl.Free;",
       "caught: Exception: List index out of bounds (3)\n", ""},
      {"host exception ends the run", "sl := TStringList.Create; try sl.Delete(0); finally sl.Free; end;", "",
       "Exception: List index out of bounds (0)"},
      {"bad cast", "c := TComponent.Create(nil); try sl := TStringList(c); finally c.Free; end;", "",
       "Cannot cast an object"},
      {"good cast and nil cast",
       "sl := TStringList.Create; o := sl; TStringList(o).Add('x'); o := nil; sl2 := TStringList(o); "
       "Print(IntToStr(sl.Count)); if sl2 = nil then Print('nil'); sl.Free;",
       "1\nnil\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All bodies share one var block, so a case may use sl, sl2, c and o without declaring them.
    ScriptResult r =
        runScript(std::string("var sl, sl2: TStringList; c: TComponent; o: TObject;\nbegin\n") + c.body + "\nend.\n");
    ASSERT_TRUE(r.compiled) << r.messages;
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_EQ(r.output, c.output);
    // An empty expected error means the run must end normally; any other text means it must fail.
    EXPECT_EQ(r.ran, *c.error == '\0');
    if (*c.error) {
      EXPECT_EQ(r.error, c.error);
    }
  }
}

TEST(BridgeScripts, MemberWithoutRegistrationFailsTheLoad) {
  // The script is compiled with the stream members of TStrings; the
  // run-time side registered the classes without streams.
  Options noStreams;
  noStreams.runtimeStreams = false;
  ScriptResult r =
      runScript("var sl: TStringList;\nbegin sl := TStringList.Create; sl.SaveToFile('x.txt'); end.", noStreams);
  // Compiling succeeds because the compiler side declares the stream members whatever the options
  // say. The failure comes at load, before the first statement runs, so x.txt is not written.
  ASSERT_TRUE(r.compiled) << r.messages;
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.code, erCannotImport);
  EXPECT_NE(r.error.find("Cannot Import"), std::string::npos) << r.error;
}

TEST(BridgeScripts, ComponentsOwnersAndPublishedProperties) {
  ScriptResult r = runScript(R"(
var
  owner, child: TComponent;
begin
  owner := TComponent.Create(nil);
  child := TComponent.Create(owner);
  child.Name := 'Child1';
  child.Tag := 42;
  Print(IntToStr(owner.ComponentCount) + ' ' + owner.Components[0].Name + ' ' + IntToStr(owner.FindComponent('CHILD1').Tag));
  try
    TComponent.Create(owner).Name := 'child1';
  except
    Print(ExceptionToString(ExceptionType, ExceptionParam));
  end;
  owner.Free;
  try
    Print(child.Name);
  except
    Print('child freed with its owner');
  end;
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // FindComponent and the check for a duplicate name both ignore case, so CHILD1 finds Child1 and
  // child1 is refused. Freeing the owner frees the child too; the child variable still holds its
  // old reference, and reading Name through it raises.
  EXPECT_EQ(r.output,
            "1 Child1 42\n"
            "Exception: A component named child1 already exists\n"
            "child freed with its owner\n");
}

TEST(BridgeScripts, StreamsAndFiles) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pasrun_bridge_streams";
  // A run stopped by an assertion leaves the directory behind, so it is emptied before use as well
  // as removed at the end.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string file = (dir / "out.txt").string();
  ScriptResult r = runScript(R"(
var
  sl: TStringList;
  fs: TFileStream;
  ms: TMemoryStream;
  ss: TStringStream;
  buf: String;
begin
  sl := TStringList.Create;
  sl.CommaText := 'one,"two three"';
  sl.SaveToFile(')" + file + R"(');
  fs := TFileStream.Create(')" +
                             file + R"(', fmOpenRead);
  Print(IntToStr(fs.Size));
  buf := 'xxx';
  try
    fs.Read(buf, 3);
  except
    Print('shared buffer refused');
  end;
  buf := StringOfChar('x', 3);
  Print(IntToStr(fs.Read(buf, 3)) + ' ' + buf);
  buf := 'xxx';
  Print('constant kept: ' + buf);
  ms := TMemoryStream.Create;
  ms.CopyFrom(fs, 0);
  fs.Free;
  Print(IntToStr(ms.Size) + ' ' + IntToStr(ms.Position));
  ss := TStringStream.Create('');
  ms.SaveToStream(ss);
  ms.Free;
  sl.Clear;
  ss.Position := 0;
  sl.LoadFromStream(ss);
  ss.Free;
  Print(sl[1]);
  try
    TFileStream.Create(')" + (dir / "missing" / "x").string() +
                             R"(', fmOpenRead);
  except
    Print('open failed');
  end;
  sl.Free;
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // The file holds 3 + 9 characters and two line ends of 2 bytes, 16 in all. The refused read does
  // not move the stream, so the next one still gets "one". CopyFrom with count 0 copies the whole
  // stream although 3 bytes were already read, and leaves the copy's position at its end, 16. The
  // string stream is likewise at its end after saving, hence the script's Position := 0 before
  // loading.
  EXPECT_EQ(r.output, "16\nshared buffer refused\n3 one\nconstant kept: xxx\n16 16\ntwo three\nopen failed\n");
  std::filesystem::remove_all(dir);
}

TEST(BridgeScripts, DateFunctions) {
  ScriptResult r = runScript(R"(
var
  d: TDateTime;
  y, m, dd: Word;
begin
  d := EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 7);
  Print(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz dddd mmm', d));
  DecodeDate(d, y, m, dd);
  Print(IntToStr(y) + '/' + IntToStr(m) + '/' + IntToStr(dd) + ' ' + IntToStr(DayOfWeek(d)));
  if not TryEncodeDate(2023, 2, 29, d) then Print('no 29th');
  Print(IntToStr(DateTimeToUnix(EncodeDate(1970, 1, 2))));
  try
    EncodeDate(2023, 13, 1);
  except
    Print(ExceptionToString(ExceptionType, ExceptionParam));
  end;
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // Days of the week count from Sunday as 1, so Thursday gives 5. 2023 has no 29 February:
  // TryEncodeDate answers False, whereas EncodeDate raises on month 13. One day after the Unix
  // epoch is 86400 seconds.
  EXPECT_EQ(r.output,
            "2024-02-29 13:05:09.007 Thursday Feb\n"
            "2024/2/29 5\n"
            "no 29th\n"
            "86400\n"
            "Exception: Invalid argument to date encode\n");
}

// A host-side handler: counts its calls and the sender's line count.
struct HostHandler {
  int calls = 0;
  // Starts at -1, which no list can have as its count, so a handler that was not called is told
  // apart from an empty list.
  std::int32_t lastCount = -1;
  static void fire(void* data, std::span<EventArg> args, EventArg*) {
    auto* h = static_cast<HostHandler*>(data);
    ++h->calls;
    // The argument holds the address of the object variable, not the object, so it is dereferenced
    // once before the cast.
    auto* sender = *static_cast<TObject**>(args[0].value);
    h->lastCount = objectAs<TStringList>(sender)->Count();
  }
};

TEST(BridgeScripts, HostObjectsHostEventsAndEventsAfterTheRun) {
  // The host owns the list and the handler; both are declared before runScript() is called and
  // outlive the script that borrows them.
  TStringList list;
  HostHandler host;
  list.SetOnChange(TMethod{&HostHandler::fire, &host});
  Options options;
  options.beforeRun = [&](TPSExec& exec) { BindVariableToObject(exec, "HOSTLIST", &list); };
  options.afterRun = [&](TPSExec& exec) {
    // The script's handler runs when the host changes the list after the run.
    list.Add("from the host");
    exec.ClearScript();
    // Its binding is gone with the script: firing now does nothing.
    list.Add("after clear");
  };
  ScriptResult r = runScript(R"(
var
  h: TNotifyEvent;

procedure Mine(Sender: TObject);
begin
  Print('script handler: ' + IntToStr(TStringList(Sender).Count));
end;

begin
  HostList.Add('a');
  h := HostList.OnChange;
  h(HostList);
  HostList.OnChange := @Mine;
  h := HostList.OnChange;
  h(HostList);
end.
)",
                             options);
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  // The host handler runs for the script's Add and for h(HostList), both with 1 line. Once Mine
  // replaces it, the count stays at 2; Mine prints 1 for the script's own call and 2 for the
  // host's Add after the run.
  EXPECT_EQ(host.calls, 2);
  EXPECT_EQ(host.lastCount, 1);
  EXPECT_EQ(r.output, "script handler: 1\nscript handler: 2\n");
  EXPECT_EQ(list.Count(), 3);
}

// Compares exactly, so the name must be given in upper case. A name not found gives 0, for which
// MakeEventMethod returns an unassigned method.
std::uint32_t procNumber(TPSExec& exec, const std::string& upperName) {
  for (std::size_t i = 0; i < exec.ProcCount(); ++i) {
    TPSProcRec* p = exec.ProcAt(i);
    // External procedures are ruled out first, because the cast is only valid for internal ones.
    if (!p->isExternal && static_cast<TPSInternalProcRec*>(p)->exportName == upperName)
      return static_cast<std::uint32_t>(i);
  }
  return 0;
}

TEST(BridgeScripts, HostFiresAScriptFunctionWithVarParametersAndAResult) {
  bool result = false, callHelp = false;
  std::uint16_t command = 7;
  std::int32_t data = 35;
  std::string text = "unchanged";
  int failures = 0;
  TRect grown;
  Options options;
  // All events are fired here, while the executor exists; the results go into the captured locals
  // and are checked after runScript() returns.
  options.afterRun = [&](TPSExec& exec) {
    TMethod help = MakeEventMethod(exec, procNumber(exec, "ONHELP"));
    ASSERT_TRUE(help.assigned());
    EXPECT_EQ(MakeEventMethod(exec, procNumber(exec, "ONHELP")), help);  // one binding per procedure
    EXPECT_EQ(EventMethodProcNo(exec, help), procNumber(exec, "ONHELP"));
    result = fireEventResult<bool>(help, false, command, data, callHelp);
    TMethod name = MakeEventMethod(exec, procNumber(exec, "RENAME"));
    fireEvent(name, text);
    // An error inside the handler ends at the event: the host goes on.
    TMethod bad = MakeEventMethod(exec, procNumber(exec, "FAILING"));
    fireEvent(bad, data);
    // The division by zero stays recorded on the executor after the event returns, so 1 is
    // expected here, while r.error, taken earlier, remains empty.
    failures = exec.ExceptionCode() == ErNoError ? 0 : 1;
    EXPECT_FALSE(MakeEventMethod(exec, 0).assigned());
    // Records of integer fields travel both ways.
    TRect rect{1, 2, 11, 22};
    // Fired after the failing handler, this also shows that the executor still runs scripts. The
    // width is 11 - 1 = 10, and Right comes back as 11 + 100 = 111.
    fireEvent(MakeEventMethod(exec, procNumber(exec, "GROW")), rect);
    grown = rect;
  };
  ScriptResult r = runScript(R"(
function OnHelp(Command: Word; Data: Longint; var CallHelp: Boolean): Boolean;
begin
  Print('help ' + IntToStr(Command) + ' ' + IntToStr(Data));
  CallHelp := True;
  Result := Data > 30;
end;

procedure Rename(var S: String);
begin
  S := S + ' and renamed';
end;

procedure Grow(var R: TRect);
begin
  Print('width ' + IntToStr(R.Right - R.Left));
  R.Right := R.Right + 100;
end;

procedure Failing(N: Integer);
begin
  Print('failing');
  N := N div 0;
  Print('not reached');
end;

begin
end.
)",
                             options);
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.output, "help 7 35\nfailing\nwidth 10\n");
  EXPECT_EQ(grown, (TRect{1, 2, 111, 22}));
  EXPECT_TRUE(result);
  EXPECT_TRUE(callHelp);
  EXPECT_EQ(text, "unchanged and renamed");
  EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace pasrun
