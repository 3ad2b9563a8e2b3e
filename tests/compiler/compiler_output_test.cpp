// Successful compilations read back from the container: header, type
// entries, procedure entries, globals, code and debug records.
#include <gtest/gtest.h>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

std::string u32le(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

TEST(CompilerOutput, HeaderAndBuiltInTypeNumbers) {
  CompileResult r = compileScript("var b: Boolean; begin b := True; end.");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.containerOk);
  const Container& c = r.container;
  EXPECT_EQ(c.version, 23u);
  // the pointer type is used first; then every built-in from the newest back
  ASSERT_GE(c.types.size(), 28u);
  EXPECT_EQ(c.types[0].code, tcPointer);
  EXPECT_EQ(c.types[1].code, tcU32);  // !NotificationVariant is stored as 32 bits
  EXPECT_EQ(c.types[2].code, tcVariant);
  EXPECT_EQ(c.types[27].code, tcU8);  // Byte, the oldest
  // Boolean is an exported enumeration stored as a byte
  bool boolean = false;
  for (auto& t : c.types)
    if (t.exportName == "BOOLEAN") boolean = t.code == tcU8;
  EXPECT_TRUE(boolean);
  // the main procedure is procedure 0 with its export name
  EXPECT_EQ(c.mainProc, 0u);
  EXPECT_FALSE(c.procs[0].external);
  EXPECT_EQ(c.procs[0].name, "!MAIN");
  EXPECT_EQ(c.procs[0].decl, "-1");
  EXPECT_EQ(c.procs[0].code.back(), '\x09');
}

TEST(CompilerOutput, ScriptProcedureExportDeclarations) {
  CompileResult r = compileScript(
      "type TR = record a: Byte; b: String; end;\n"
      "var x: TR;\n"
      "procedure P(v: Cardinal; var s: String); begin end;\n"
      "function F(const a: array of Integer): Int64; begin Result := 0; end;\n"
      "begin x.a := 1; end.");
  ASSERT_TRUE(r.ok) << firstError(r);
  ASSERT_TRUE(r.containerOk);
  const Container& c = r.container;
  int p = c.findProc("P"), f = c.findProc("F");
  ASSERT_GE(p, 0);
  ASSERT_GE(f, 0);
  // built-in numbers: 10 LongWord (Cardinal), 17 String, 8 Int64
  EXPECT_EQ(c.types[10].code, tcU32);
  EXPECT_EQ(c.types[17].code, tcString);
  EXPECT_EQ(c.procs[p].decl, "-1 @10 !17");
  // open array parameter: a dynamic array of LongInt named !OPENARRAYOFS32
  bool openArray = false;
  for (std::size_t i = 0; i < c.types.size(); ++i)
    if (c.types[i].exportName == "!OPENARRAYOFS32") {
      openArray = c.types[i].code == tcArray && c.types[c.types[i].number].code == tcS32;
      EXPECT_EQ(c.procs[f].decl, "8 @" + std::to_string(i));
    }
  EXPECT_TRUE(openArray);
  // the record's fields are numbered before it
  bool record = false;
  for (std::size_t i = 0; i < c.types.size(); ++i)
    if (c.types[i].code == tcRecord) {
      record = true;
      ASSERT_EQ(c.types[i].fields.size(), 2u);
      EXPECT_LT(c.types[i].fields[0], i);
      EXPECT_EQ(c.types[c.types[i].fields[1]].code, tcString);
    }
  EXPECT_TRUE(record);
}

TEST(CompilerOutput, TypeEntriesOfSetsArraysEnumsAndProcedurePointers) {
  CompileResult r = compileScript(
      "type TE = (e0, e1, e2); TS = set of TE; TA = array[5..9] of Char;\n"
      "  TBig = array of TE; TProc = function(var a: Integer; b: Byte): Boolean;\n"
      "var s: TS; a: TA; d: TBig; p: TProc; cs: set of Char;\n"
      "begin end.");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.containerOk);
  bool set3 = false, set256 = false, stat = false, proc = false;
  for (auto& t : r.container.types) {
    if (t.code == tcSet && t.number == 3) set3 = true;
    if (t.code == tcSet && t.number == 256) set256 = true;
    if (t.code == tcStaticArray) stat = t.length == 5 && t.start == 5;
    if (t.code == tcProcPtr) proc = t.text == std::string("\x01\x01\x00", 3);
  }
  EXPECT_TRUE(set3);
  EXPECT_TRUE(set256);
  EXPECT_TRUE(stat);
  EXPECT_TRUE(proc);
  // an enumeration is stored as a byte and script types carry no export name
  for (auto& v : r.container.vars) EXPECT_EQ(v.exportName, "");
}

TEST(CompilerOutput, OnlyUsedHostProceduresAreWritten) {
  CompileResult r = compileScript("var s: String; begin s := IntToStr(5); end.",
                                  [](TPSPascalCompiler& c) { c.DeclareFunction("procedure Unused;"); });
  ASSERT_TRUE(r.ok);
  EXPECT_GE(r.container.findProc("INTTOSTR"), 0);
  EXPECT_LT(r.container.findProc("UNUSED"), 0);
  EXPECT_LT(r.container.findProc("STRTOINT"), 0);
}

TEST(CompilerOutput, StringIndexingUsesStrGetAndStrSet) {
  CompileResult r = compileScript("var s: String; c: Char; begin s := 'ab'; c := s[2]; s[1] := c; end.");
  ASSERT_TRUE(r.ok) << firstError(r);
  EXPECT_GE(r.container.findProc("STRGET"), 0);
  EXPECT_GE(r.container.findProc("STRSET"), 0);
}

TEST(CompilerOutput, ClassMembersBecomeNamelessHelpers) {
  auto declare = [](TPSPascalCompiler& c) {
    TPSCompileTimeClass* o = c.DeclareClass(nullptr, "TObject");
    o->DeclareMethod("constructor Create;");
    o->DeclareMethod("procedure Free;");
    TPSCompileTimeClass* l = c.DeclareClass(o, "TStrings");
    l->DeclareMethod("function Add(const S: String): Integer;");
    l->DeclareProperty("Count", "Integer", iptR);
    l->DeclareProperty("Strings", "String Integer", iptRW);
    l->SetDefaultArrayProperty("Strings");
  };
  CompileResult r = compileScript(
      "var l: TStrings; n: Integer; s: String;\n"
      "begin\n"
      "  l := TStrings.Create;\n"
      "  n := l.Add('x') + l.Count;\n"
      "  s := l[0];\n"
      "  l.Strings[0] := s;\n"
      "  if l is TStrings then l.Free;\n"
      "end.",
      declare);
  ASSERT_TRUE(r.ok) << firstError(r);
  ASSERT_TRUE(r.containerOk);
  std::vector<std::string> decls;
  for (auto& p : r.container.procs)
    if (p.external && p.name.empty()) decls.push_back(p.decl);
  std::vector<std::string> expected = {
      std::string("class:TOBJECT|CREATE|\x00\x01", 23),
      std::string("class:TSTRINGS|ADD|\x00\x01\x00", 22),
      "class:TSTRINGS|COUNT|" + u32le(1),
      "class:TSTRINGS|STRINGS|" + u32le(2),
      "class:TSTRINGS|STRINGS@|" + u32le(2),
      std::string("class:TOBJECT|FREE|\x00\x00", 21),
  };
  EXPECT_EQ(decls, expected);
  CompileResult ro = compileScript("var l: TStrings; begin l.Count := 1; end.", declare);
  EXPECT_EQ(firstError(ro).text, "Read-only property");
}

TEST(CompilerOutput, DebugRecordsNameProceduresAndVariables) {
  CompileResult r =
      compileScript("var gv: Integer;\nprocedure P(a: Integer);\nvar l: Byte;\nbegin l := a; end;\nbegin P(gv); end.");
  ASSERT_TRUE(r.ok);
  const std::string& d = r.debug;
  // kind 2 (parameters) then 3 (locals) for P, procedure number 1
  std::string params = std::string("\x02", 1) + u32le(1) + "a\x01" + std::string("\x00\x03", 2) + u32le(1) + "l\x01" +
                       std::string("\x00", 1);
  EXPECT_NE(d.find(params), std::string::npos);
  // the closing name table: procedures (main unnamed), then globals
  std::string tail = std::string("\x01P\x01", 3) + std::string("\x00\x01", 2) + "gv\x01" + std::string("\x00", 1);
  ASSERT_GE(d.size(), tail.size());
  EXPECT_EQ(d.substr(d.size() - tail.size()), tail);
  // a line record for the assignment in P: file, procedure 1, offset, position, row 4, column 7
  std::string line = std::string("\x04\x01", 2) + u32le(1);
  std::size_t at = d.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(d.substr(at + 6 + 8, 8), u32le(4) + u32le(7));
}

}  // namespace
}  // namespace pasrun::testing

namespace pasrun::testing {
namespace {

TEST(CompilerOutput, LateBoundVariantMembersCallIDispatchInvoke) {
  CompileResult r = compileScript("var v, w: Variant; begin w := v.Items(1).Name; v.Visible := True; end.");
  ASSERT_TRUE(r.ok) << firstError(r);
  int no = r.container.findProc("IDISPATCHINVOKE");
  ASSERT_GE(no, 0);
  // Self, PropertySet, Name, Par -> a function with four value parameters
  EXPECT_EQ(r.container.procs[no].decl, std::string("\x01\x00\x00\x00\x00", 5));
  // the nested read calls it twice, the write once
  std::string call = std::string("\x05", 1) + u32le(static_cast<std::uint32_t>(no));
  const std::string& code = r.container.procs[r.container.mainProc].code;
  int calls = 0;
  for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) ++calls;
  EXPECT_EQ(calls, 3);
}

TEST(CompilerOutput, NotificationVariantsGoThroughTheHost) {
  CompileResult r = compileScript("var x: Variant; begin Note := 1; x := Note; end.",
                                  [](TPSPascalCompiler& c) { c.DeclareHostVariable("Note", "!NotificationVariant"); });
  ASSERT_TRUE(r.ok) << firstError(r);
  EXPECT_GE(r.container.findProc("!NOTIFICATIONVARIANTSET"), 0);
  EXPECT_GE(r.container.findProc("!NOTIFICATIONVARIANTGET"), 0);
}

TEST(CompilerOutput, AnyStringFollowsItsArgument) {
  // Copy of a wide string is wide, so assigning it to a wide variable needs no conversion,
  // and a character argument is passed as a string
  CompileResult ok =
      compileScript("var w: WideString; s: String; c: Char; begin w := Copy(w, 1, 2); s := Copy(c, 1, 1); end.");
  EXPECT_TRUE(ok.ok) << firstError(ok);
  CompileResult bad = compileScript("var i: Integer; begin i := Pos(1, 'abc'); end.");
  EXPECT_EQ(firstError(bad).text, "Type mismatch");
}

}  // namespace
}  // namespace pasrun::testing

namespace pasrun::testing {
namespace {

TEST(CompilerOutput, UnaryMinusAppliesToTheWholeProduct) {
  // x is global 0: -a * b computes x := a; x := x * b; then negates x
  CompileResult r = compileScript("var x, a, b: Integer; begin x := -a * b; end.");
  ASSERT_TRUE(r.ok);
  const std::string& code = r.container.procs[r.container.mainProc].code;
  std::string x = std::string("\x00", 1) + u32le(0);
  std::size_t mul = code.find(std::string("\x01\x02", 2) + x);
  std::size_t neg = code.find(std::string("\x10", 1) + x);
  ASSERT_NE(mul, std::string::npos);
  ASSERT_NE(neg, std::string::npos);
  EXPECT_LT(mul, neg);
}

}  // namespace
}  // namespace pasrun::testing
