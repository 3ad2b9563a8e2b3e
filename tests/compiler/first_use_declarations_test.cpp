// Declarations made on first use (DeclareNativeFunctionOnFirstUse,
// DeclareOnFirstUnknownName, PrepareClassType): a script compiles to the same
// bytes and messages as with everything declared in the SYSTEM step.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

// A small class library, and host functions (one of them overloaded, one
// with a parameter of a library type), declared at once or on first use.
const char* const kHostFunctions[] = {
    "procedure Say(s: String);",
    "function Twice(i: Integer): Integer;",
    "procedure Say(s: String; n: Integer);",
    "function ThingName(t: TThing): String;",
};

void declareLibrary(TPSPascalCompiler& c) {
  c.DeclareTypeText("TMode", "(mdOne, mdTwo)");
  c.DeclareConstant("kLimit", "Integer")->SetIntValue(7);
  TPSCompileTimeClass* thing = c.DeclareClass(c.FindClassByName("TObject"), "TThing");
  thing->DeclareMethod("function Size: Integer;");
  thing->DeclareProperty("Mode", "TMode", iptRW);
  c.DeclareClass(thing, "TBigThing");
  c.DeclareNativeFunction("function MakeThing: TThing;");
}

void systemStep(TPSPascalCompiler& c, bool onFirstUse, int* libraryRuns = nullptr) {
  c.DeclareClass(nullptr, "TObject");
  if (onFirstUse) {
    c.DeclareOnFirstUnknownName([libraryRuns](TPSPascalCompiler& comp) {
      if (libraryRuns) ++*libraryRuns;
      declareLibrary(comp);
    });
    for (const char* text : kHostFunctions) {
      std::string name = text;
      name = name.substr(name.find(' ') + 1);
      name = name.substr(0, name.find('('));
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      c.DeclareNativeFunctionOnFirstUse(name, text);
    }
    c.DeclareHostVariableOfPreparedClass("Current", c.PrepareClassType("TBigThing"));
  } else {
    declareLibrary(c);
    for (const char* text : kHostFunctions) c.DeclareNativeFunction(text);
    c.DeclareHostVariable("Current", "TBigThing");
  }
}

TEST(FirstUseDeclarations, ScriptsCompileAsWithEverythingDeclaredAtOnce) {
  const char* const kScripts[] = {
      "begin end.",
      "begin Say('a'); end.",
      "begin Say('a', 2); Say('b'); end.",
      "var i: Integer; begin i := Twice(3) + kLimit; end.",
      "begin WriteThing; end.",
      "var t: TThing; begin t := MakeThing; t.Mode := mdTwo; Say(ThingName(t)); end.",
      "begin Say(ThingName(Current)); end.",
      "begin if Current.Size > 0 then Say('x'); end.",
      "begin with Current do Mode := mdOne; end.",
      "type TThing = Integer; begin end.",
      "var TMode: Integer; begin TMode := 1; end.",
      "const kLimit = 2; begin end.",
      "procedure Say(s: String); begin end; begin Say('a'); end.",
      "var Current: Integer; begin end.",
      "var m: TMode; begin m := mdTwo; if m = mdOne then Twice(1); end.",
      "begin Twice(mdOne); end.",
  };
  for (const char* script : kScripts) {
    CompileResult atOnce = compileScript(script, [](TPSPascalCompiler& c) { systemStep(c, false); });
    CompileResult onFirstUse = compileScript(script, [](TPSPascalCompiler& c) { systemStep(c, true); });
    EXPECT_EQ(atOnce.ok, onFirstUse.ok) << script;
    EXPECT_EQ(atOnce.messages, onFirstUse.messages) << script;
    EXPECT_TRUE(atOnce.output == onFirstUse.output) << script << ": the compiled bytes differ";
    EXPECT_TRUE(atOnce.debug == onFirstUse.debug) << script << ": the debug output differs";
  }
}

TEST(FirstUseDeclarations, TheLibraryRunsOnceAndOnlyForAnUnknownName) {
  struct Case {
    const char* script;
    int runs;
  };
  const Case kCases[] = {
      {"begin end.", 0},
      {"begin Say('a'); Twice(1); end.", 0},       // host functions alone
      {"var s: String; begin s := 'a'; end.", 1},  // a new name
      {"begin Twice(kLimit); Twice(kLimit); end.", 1},
      {"begin Say(ThingName(nil)); end.", 1},  // a host function's parameter type
      {"begin Current := nil; end.", 1},       // a variable of a prepared class
  };
  for (const Case& c : kCases) {
    int runs = 0;
    compileScript(c.script, [&](TPSPascalCompiler& comp) { systemStep(comp, true, &runs); });
    EXPECT_EQ(runs, c.runs) << c.script;
  }
}

TEST(FirstUseDeclarations, ErrorsOfDeclarationsMadeLaterAreCompilerErrors) {
  CompileResult badFunction = compileScript("begin Broken(1); end.", [](TPSPascalCompiler& c) {
    c.DeclareNativeFunctionOnFirstUse("BROKEN", "procedure Broken(x: NoSuchType);");
  });
  EXPECT_FALSE(badFunction.ok);
  EXPECT_EQ(firstError(badFunction).text, "Unable to register function procedure Broken(x: NoSuchType);");

  CompileResult badLibrary = compileScript("var i: Integer; begin end.", [](TPSPascalCompiler& c) {
    c.DeclareOnFirstUnknownName([](TPSPascalCompiler& comp) { comp.DeclareTypeText("TBad", "array of Nothing"); });
  });
  EXPECT_FALSE(badLibrary.ok);
  EXPECT_EQ(firstError(badLibrary).text, "Unable to register type TBad");

  // One set of waiting declarations at a time.
  compileScript("begin end.", [](TPSPascalCompiler& c) {
    c.DeclareOnFirstUnknownName([](TPSPascalCompiler&) {});
    EXPECT_THROW(c.DeclareOnFirstUnknownName([](TPSPascalCompiler&) {}), EPSCompilerException);
  });
}

}  // namespace
}  // namespace pasrun::testing
