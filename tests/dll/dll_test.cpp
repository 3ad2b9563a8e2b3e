// Scripts that declare functions of shared libraries with `external`,
// compiled and run in-process against the test library, libc and libm.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "bridge/dll_external.h"
#include "bridge/dll_import.h"
#include "bridge/host_function.h"
#include "bridge/host_registration.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

// Path of the test library, set by the build. It replaces $LIB in the scripts and is also the name
// under which the executor reports and unloads the library.
const std::string kLib = PASRUN_TEST_DLL;

// Print is bound as a plain function without a context argument, so it finds its target through
// this pointer. runScript sets it for each run; a script that prints must be started that way.
std::string* gOutput = nullptr;
void print(const std::string& s) { gOutput->append(s).append("\n"); }

// The three flags tell how far a run got; once a stage fails, the later ones stay false. Compiler
// messages go to messages, one per line, while error and code come from the executor.
struct ScriptRun {
  bool compiled = false, loaded = false, ran = false;
  std::string output, messages, error;
  int code = ErNoError;
};

// Each search starts again at the beginning, so the loop ends only if the library path itself does
// not contain "$LIB".
std::string withLib(std::string source) {
  for (std::size_t at; (at = source.find("$LIB")) != std::string::npos;) source.replace(at, 4, kLib);
  return source;
}

// Takes a script through compiling, loading and running. A failed compilation returns early with
// its messages; a failed load skips the run but still records the executor's error. afterRun is
// called while the script is still loaded, so it can inspect the executor's libraries.
ScriptRun runScript(const std::string& source, const std::function<void(TPSExec&)>& afterRun = {}) {
  ScriptRun r;
  gOutput = &r.output;
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
    installDllDeclarations(c);
    // This declaration is for the compiler; the executor gets the same text further down, and the
    // two must agree for the call to match.
    c.DeclareNativeFunction("procedure Print(s: String);");
    return true;
  };
  r.compiled = comp.Compile(withLib(source));
  // Collected before the early return, so a failed compilation can say why.
  for (std::size_t i = 0; i < comp.MsgCount(); ++i) r.messages += comp.Msg(i)->LongText() + "\n";
  std::string bytes;
  if (!r.compiled || !comp.GetOutput(bytes)) return r;
  TPSExec exec;
  // DLL support and Print have to be in place before loading, because that is when the script's
  // imports are bound.
  InstallDllSupport(exec);
  RegisterHostFunction(exec, "procedure Print(s: String);", PASRUN_HOST(print));
  r.loaded = exec.LoadCompiledScript(bytes);
  if (r.loaded) r.ran = exec.RunMain();
  r.code = exec.ExceptionCode();
  r.error = exec.ExceptionToString();
  if (afterRun) afterRun(exec);
  // Clearing lets go of the script's libraries, so the caller can check afterwards that they are
  // gone.
  exec.ClearScript();
  return r;
}

TEST(DllExternalText, ParsesFunctionLibraryConventionAndOptions) {
  struct Case {
    const char* text;
    DllExternalError error;
    const char* function;
    const char* library;
    std::uint8_t convention;
    bool delayLoad, altered;
  };
  const Case cases[] = {
      {"MessageBoxA@user32.dll stdcall", DllExternalError::kNone, "MessageBoxA", "user32.dll", kDllStdcall, false,
       false},
      {"Beep@kernel32.dll", DllExternalError::kNone, "Beep", "kernel32.dll", kDllRegister, false, false},
      {"f@lib.so CDECL delayload", DllExternalError::kNone, "f", "lib.so", kDllCdecl, true, false},
      {"f@lib.so pascal LoadWithAlteredSearchPath DELAYLOAD", DllExternalError::kNone, "f", "lib.so", kDllPascal, true,
       true},
      {"_f@8@lib.so register", DllExternalError::kNone, "_f@8", "lib.so", kDllRegister, false, false},
      {"f@\"/a folder/lib.so\" cdecl", DllExternalError::kNone, "f", "/a folder/lib.so", kDllCdecl, false, false},
      {"f@\"lib.so\"", DllExternalError::kNone, "f", "lib.so", kDllRegister, false, false},
      {"f@\"/a folder/lib.so\"", DllExternalError::kInvalidCallingConvention},
      {"f@lib.so fastcall", DllExternalError::kInvalidCallingConvention},
      {"f@lib.so ", DllExternalError::kInvalidCallingConvention},
      {"f@lib.so cdecl later", DllExternalError::kInvalidExternal},
      {"f@lib.so fastcall later", DllExternalError::kInvalidExternal},  // options are checked first
      {"f@lib.so cdecl  delayload", DllExternalError::kInvalidExternal},
      {"f@lib.so cdecl delayload ", DllExternalError::kInvalidExternal},
      {"no library here", DllExternalError::kInvalidExternal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DllExternal e;
    ASSERT_EQ(parseDllExternal(c.text, e), c.error);
    // After a failed parse the fields are not compared; those rows leave them out.
    if (c.error != DllExternalError::kNone) continue;
    EXPECT_EQ(e.function, c.function);
    EXPECT_EQ(e.library, c.library);
    EXPECT_EQ(e.convention, c.convention);
    EXPECT_EQ(e.delayLoad, c.delayLoad);
    EXPECT_EQ(e.alteredSearchPath, c.altered);
    std::string description;
    DllExternal back;
    // Writes the parsed parts as an import declaration and reads them back, which must lose
    // nothing. As a C string, "\1\0" ends at its zero byte, so a one-byte description is expected
    // back.
    ASSERT_TRUE(readDllImportDeclaration(dllImportDeclaration(e, "\1\0"), back, description));
    EXPECT_EQ(back.library, e.library);
    EXPECT_EQ(back.function, e.function);
    EXPECT_EQ(description, std::string("\1", 1));
  }
}

TEST(DllCalls, CompileErrorsNameTheProblemOnce) {
  const struct {
    const char* declaration;
    const char* message;
  } cases[] = {
      {"function F: Integer; external 'nolibrary';", "Invalid External"},
      {"function F: Integer; external 'f@libc.so.6 fastcall';", "Invalid Calling Convention"},
      {"function F: Integer; external 'f@libc.so.6 cdecl later';", "Invalid External"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declaration);
    ScriptRun r = runScript(std::string(c.declaration) + "\nbegin end.");
    EXPECT_FALSE(r.compiled);
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
    // runScript adds one line break per message, so counting breaks counts messages: a bad
    // declaration must not set off follow-up errors.
    EXPECT_EQ(std::count(r.messages.begin(), r.messages.end(), '\n'), 1) << r.messages;
  }
}

// Passes each kind of value to C and back: integers by size and sign, floats, characters, strings,
// var parameters, a record and an open array. text_length is bound twice, once taking a String and
// once a PChar, so both must arrive as the same C text.
TEST(DllCalls, EveryArgumentAndResultKind) {
  ScriptRun r = runScript(R"(
type TPair = record a, b: Integer; end;
function add_i32(a, b: Integer): Integer; external 'add_i32@$LIB cdecl';
function add_i64(a, b: Int64): Int64; external 'add_i64@$LIB cdecl';
function invert_u8(v: Byte): Byte; external 'invert_u8@$LIB cdecl';
function negate_i8(v: ShortInt): ShortInt; external 'negate_i8@$LIB cdecl';
function swap_u16(v: Word): Word; external 'swap_u16@$LIB cdecl';
function negate_i16(v: SmallInt): SmallInt; external 'negate_i16@$LIB cdecl';
function high_bit_u32(v: Cardinal): Cardinal; external 'high_bit_u32@$LIB cdecl';
function mix(d: Double; f: Single; i: Integer): Double; external 'mix@$LIB cdecl';
function half_f32(f: Single): Single; external 'half_f32@$LIB cdecl';
function third_ext(v: Extended): Extended; external 'third_ext@$LIB cdecl';
function is_upper(c: Char): Boolean; external 'is_upper@$LIB cdecl';
function next_wide_char(c: WideChar): WideChar; external 'next_wide_char@$LIB cdecl';
function text_length(s: String): Integer; external 'text_length@$LIB cdecl';
function pchar_length(s: PChar): Integer; external 'text_length@$LIB cdecl';
function greeting: PChar; external 'greeting@$LIB cdecl';
function no_text: PChar; external 'no_text@$LIB cdecl';
function wide_length(s: WideString): Integer; external 'wide_length@$LIB cdecl';
procedure change_vars(var i: Integer; var d: Double; var l: Int64; var s: String); external 'change_vars@$LIB cdecl';
function pair_sum(var p: TPair): Integer; external 'pair_sum@$LIB cdecl';
function array_sum(a: array of Integer): Integer; external 'array_sum@$LIB cdecl';
var i: Integer; d: Double; l: Int64; s: String; p: TPair; w: WideString;
begin
  Print(IntToStr(add_i32(40, 2)) + ' ' + IntToStr(add_i64(5000000000, 1)));
  Print(IntToStr(invert_u8(1)) + ' ' + IntToStr(negate_i8(-5)) + ' ' + IntToStr(swap_u16($1234)));
  Print(IntToStr(negate_i16(300)) + ' ' + IntToStr(high_bit_u32(1)));
  Print(FloatToStr(mix(1.5, 2, 3)) + ' ' + FloatToStr(half_f32(5)) + ' ' + FloatToStr(third_ext(9)));
  if is_upper('Q') and not is_upper('q') then Print('upper ok');
  Print(next_wide_char('a'));
  Print(IntToStr(text_length('four')) + ' ' + IntToStr(pchar_length('')) + ' ' + greeting + '|' + no_text + '|');
  w := 'wide';
  Print(IntToStr(wide_length(w)));
  i := 1; d := 1.25; l := 7; s := 'abc';
  change_vars(i, d, l, s);
  Print(IntToStr(i) + ' ' + FloatToStr(d) + ' ' + IntToStr(l) + ' ' + s);
  p.a := 20; p.b := 22;
  Print(IntToStr(pair_sum(p)));
  Print(IntToStr(array_sum([1, 2, 3, 4])));
end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  ASSERT_TRUE(r.loaded) << r.error;
  // Not an ASSERT, so the output is still compared after a failed run; its last line shows which
  // calls got through.
  EXPECT_TRUE(r.ran) << r.error;
  // Several values would expose a wrong size or sign. 5000000001 does not fit in 32 bits, 254 is
  // 255 - 1 in one unsigned byte, swapping the bytes of $1234 gives $3412 = 13330, and 2147483649
  // is above the signed 32-bit range. The empty part between the last bars is the result of
  // no_text. The line "2 2.5 -7 Xbc" shows all four var parameters changed in the script's own
  // variables.
  EXPECT_EQ(r.output,
            "42 5000000001\n"
            "254 5 13330\n"
            "-300 2147483649\n"
            "6 2.5 3\n"
            "upper ok\n"
            "b\n"
            "4 0 hello from C||\n"
            "4\n"
            "2 2.5 -7 Xbc\n"
            "42\n"
            "10\n");
}

// The functions are declared with cdecl, stdcall, pascal and no convention at all, yet each call
// must reach the C function correctly: 6 letters, 12 from -12, and 2 to the power 10 = 1024.
TEST(DllCalls, LibcAndLibmWithTheDeclaredConventions) {
  ScriptRun r = runScript(R"(
function strlen(s: PChar): Cardinal; external 'strlen@libc.so.6 cdecl';
function abs(i: Integer): Integer; external 'abs@libc.so.6 stdcall';
function getpid: Integer; external 'getpid@libc.so.6';
function pow(x, y: Double): Double; external 'pow@libm.so.6 pascal';
begin
  Print(IntToStr(strlen('pasrun')) + ' ' + IntToStr(abs(-12)) + ' ' + FloatToStr(pow(2, 10)));
  if getpid > 0 then Print('pid ok');
end.
)");
  // loaded also stays false when compilation fails, so this one check covers both stages and
  // prints both texts.
  ASSERT_TRUE(r.loaded) << r.messages << r.error;
  EXPECT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.output, "6 12 1024\npid ok\n");
}

// Without delayload a function is looked up during loading, so a missing one stops the script
// before its first statement, and the error names the library. With delayload the load succeeds
// and the failure moves to the call, where the script can catch it.
TEST(DllCalls, MissingFunctionFailsTheLoadUnlessDelayLoaded) {
  ScriptRun r = runScript(R"(
procedure nothing_here; external 'nothing_here@$LIB cdecl';
begin Print('ran'); end.
)");
  ASSERT_TRUE(r.compiled) << r.messages;
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.code, erCannotImport);
  EXPECT_NE(r.error.find("dll:" + kLib), std::string::npos) << r.error;

  ScriptRun missingLibrary = runScript(R"(
procedure f; external 'f@libnot-there.so.9 cdecl';
begin end.
)");
  EXPECT_FALSE(missingLibrary.loaded);
  EXPECT_NE(missingLibrary.error.find("dll:libnot-there.so.9"), std::string::npos) << missingLibrary.error;

  ScriptRun delayed = runScript(R"(
procedure nothing_here; external 'nothing_here@$LIB cdecl delayload';
begin
  Print('before');
  try nothing_here; except Print(ExceptionToString(ExceptionType, ExceptionParam)); end;
  nothing_here;
end.
)");
  ASSERT_TRUE(delayed.loaded) << delayed.error;
  // The first call fails inside try and its text is printed; the second is outside, so it ends the
  // run with the same error.
  EXPECT_FALSE(delayed.ran);
  EXPECT_EQ(delayed.code, erCouldNotCallProc);
  EXPECT_EQ(delayed.output, "before\nCould not call proc\n");
}

TEST(DllCalls, OneLibraryRecordPerNameFreedWhenTheScriptIsCleared) {
  bool loadedDuringRun = false;
  ScriptRun r = runScript(R"(
function add_i32(a, b: Integer): Integer; external 'add_i32@$LIB cdecl';
function half_f32(f: Single): Single; external 'half_f32@$LIB cdecl delayload';
begin
  Print(IntToStr(add_i32(1, 2)) + ' ' + FloatToStr(half_f32(3)));
end.
)",
                          [&](TPSExec& exec) {
                            // RTLD_NOLOAD gives a handle only if the library is already in the
                            // process and never loads it. The handle counts as one more reference,
                            // so it must be closed, or the library would stay loaded and the check
                            // after the run would fail.
                            void* handle = dlopen(kLib.c_str(), RTLD_NOW | RTLD_NOLOAD);
                            loadedDuringRun = handle != nullptr;
                            if (handle) dlclose(handle);
                            // Two functions, one of them delay-loaded, share a single record
                            // because they name the same library.
                            EXPECT_EQ(loadedDllCount(exec), 1u);
                          });
  EXPECT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.output, "3 1.5\n");
  EXPECT_TRUE(loadedDuringRun);
  // runScript has cleared the script by now. A null handle is expected only as long as nothing
  // else in the test process holds this library, so the test program must not link to it.
  void* after = dlopen(kLib.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(after, nullptr) << "the library outlived its script";
  if (after) dlclose(after);
}

// Done without runScript because the executor has to stay alive between the steps: run, unload,
// then run the same loaded script again.
TEST(DllCalls, UnloadAndLastErrorThroughTheExecutor) {
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    installDllDeclarations(c);
    return unit == "SYSTEM";
  };
  ASSERT_TRUE(comp.Compile(withLib(R"(
function fail_with_errno(e: Integer): Integer; external 'fail_with_errno@$LIB cdecl';
var r: Integer;
begin r := fail_with_errno(34); end.
)")));
  std::string bytes;
  ASSERT_TRUE(comp.GetOutput(bytes));
  TPSExec exec;
  InstallDllSupport(exec);
  ASSERT_TRUE(exec.LoadCompiledScript(bytes)) << exec.ExceptionToString();
  EXPECT_EQ(dllLastError(exec), 0);
  ASSERT_TRUE(exec.RunMain()) << exec.ExceptionToString();
  // The error number set during the library call is kept by the executor: it was 0 before the run
  // and is now the 34 the script passed in.
  EXPECT_EQ(dllLastError(exec), 34);
  EXPECT_EQ(loadedDllCount(exec), 1u);

  // UNLOADDLL as registered with the executor: a procedure (library name).
  TPSExternalProcRec unload;
  ASSERT_TRUE(exec.BindHostProcedure("UNLOADDLL", &unload));
  TPSTypeRec stringType(tcString);
  // The type needs its size before a value of it is pushed.
  stringType.CalcSize();
  TPSStack args;
  // The name must be the one used in the script's declaration, since libraries are recorded by
  // name.
  SetAnsiString(args.Push(&stringType), &stringType, kLib);
  ASSERT_TRUE(unload.entry(&exec, &unload, &args, &args));
  EXPECT_EQ(loadedDllCount(exec), 0u);
  // The procedure binds again at its next call.
  ASSERT_TRUE(exec.RunMain()) << exec.ExceptionToString();
  EXPECT_EQ(loadedDllCount(exec), 1u);
}

TEST(DllCalls, QuotedLibraryPathWithABlank) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pasrun dll test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "lib copy.so";
  std::filesystem::copy_file(kLib, copy, std::filesystem::copy_options::overwrite_existing);
  // Built by hand because $LIB would lead to the original file. The path has blanks, so it needs
  // both the quotes and the convention after it.
  ScriptRun r = runScript("function add_i32(a, b: Integer): Integer; external 'add_i32@\"" + copy.string() +
                          "\" cdecl';\nbegin Print(IntToStr(add_i32(2, 3))); end.");
  // Removed before the checks, so a failing ASSERT does not leave the folder behind. The script is
  // already cleared at this point.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(r.loaded) << r.messages << r.error;
  EXPECT_EQ(r.output, "5\n");
}

}  // namespace
}  // namespace pasrun
