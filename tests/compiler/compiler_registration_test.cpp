// The registration interface: what each operation makes, what it refuses,
// and how scripts and the container see the result.
#include <gtest/gtest.h>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

// Runs body inside the SYSTEM step of a compilation of "begin end.".
void inSystemStep(const SystemStep& body) {
  // The script is empty, so the registration body is the only part that differs from one caller to
  // the next.
  CompileResult r = compileScript("begin end.", body);
  // A failed assertion leaves only this helper, because ASSERT returns from the function it stands
  // in. The calling test goes on.
  ASSERT_TRUE(r.ok);
}

// Builds a string from numbers, so that expected values can hold zero bytes, at which a plain
// literal would end.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

TEST(Registration, OutsideACompilationIsRefused) {
  // Compile is never called on this object, so no registration step is open when the declarations
  // arrive.
  TPSPascalCompiler c;
  try {
    c.DeclareFunction("procedure P;");
    FAIL();
  } catch (const EPSCompilerException& e) {
    EXPECT_STREQ(e.what(), "This function can only be called from within the OnUses event");
  }
  EXPECT_THROW(c.DeclareTypeText("T", "Integer"), EPSCompilerException);
}

TEST(Registration, HeaderWithoutFinalSemicolonAndItsImportDescription) {
  CompileResult r = compileScript("var b: Boolean; s: String; begin b := F(1, 2, s); end.", [](TPSPascalCompiler& c) {
    TPSRegProc* p = c.DeclareFunction("function F(a, b: Integer; var c: String): Boolean");
    // The four bytes follow the header: one for the result, then one for each parameter, 0 for the
    // by-value a and b and 1 for the var parameter c.
    EXPECT_EQ(p->importDecl, bytes({1, 0, 0, 1}));
    EXPECT_EQ(p->name, "F");
  });
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.containerOk);
  int f = r.container.findProc("F");
  // findProc gives -1 for an unknown name, so this has to stop the test before f is used as an
  // index.
  ASSERT_GE(f, 0);
  EXPECT_TRUE(r.container.procs[f].external);
  EXPECT_EQ(r.container.procs[f].decl, bytes({1, 0, 0, 1}));
}

TEST(Registration, UnknownParameterTypeNamesTheFunction) {
  inSystemStep([](TPSPascalCompiler& c) {
    try {
      c.DeclareFunction("procedure P(x: UnknownType);");
      // ADD_FAILURE records the failure and goes on, so the second declaration below is still
      // tried.
      ADD_FAILURE();
    } catch (const EPSCompilerException& e) {
      EXPECT_STREQ(e.what(), "Unable to register function P");
    }
    try {
      // The two calls report the same mistake differently: DeclareFunction puts only the parsed
      // name into its message, DeclareNativeFunction the whole declaration text.
      c.DeclareNativeFunction("procedure P(x: UnknownType);");
      ADD_FAILURE();
    } catch (const EPSCompilerException& e) {
      EXPECT_STREQ(e.what(), "Unable to register function procedure P(x: UnknownType);");
    }
  });
}

TEST(Registration, VariablesConstantsAndDuplicates) {
  CompileResult r = compileScript("var i: Integer; begin i := X + Host; end.", [](TPSPascalCompiler& c) {
    EXPECT_THROW(c.DeclareVariable("result", c.FindTypeByName("Integer")), EPSCompilerException);
    EXPECT_THROW(c.DeclareVariable("v", nullptr), EPSCompilerException);
    c.DeclareConstant("X", "Integer")->SetIntValue(1);
    // A second constant of the same name is accepted, unlike a second host variable. The script's
    // X must then give 41, not 1.
    c.DeclareConstant("X", "Integer")->SetIntValue(41);
    EXPECT_THROW(c.DeclareConstant("Y", "NoType"), EPSCompilerException);
    TPSConstant* s = c.DeclareConstant("S", "String");
    // The setter has to fit the constant's type. The refused call leaves the constant usable, as
    // the text set next shows.
    EXPECT_THROW(s->SetIntValue(1), EPSCompilerException);
    s->SetTextValue("text");
    EXPECT_EQ(s->value.s, "text");
    TPSConstant* ch = c.DeclareConstant("C", "Char");
    ch->SetTextValue("");
    // An empty text is accepted for a Char constant and stored as character code 0.
    EXPECT_EQ(ch->value.i, 0);
    TPSConstant* cur = c.DeclareConstant("M", "Currency");
    cur->SetFloatValue(1.5);
    // Currency is held as an integer scaled by 10000, so 1.5 becomes 15000.
    EXPECT_EQ(cur->value.i, 15000);
    c.DeclareHostVariable("Host", "Integer");
    // The clash is found without regard to case. The refused call adds nothing, since the
    // container ends up with two variables: Host and the script's i.
    EXPECT_THROW(c.DeclareHostVariable("HOST", "Integer"), EPSCompilerException);
  });
  ASSERT_TRUE(r.ok) << firstError(r);
  ASSERT_TRUE(r.containerOk);
  // the later constant hides the earlier one
  const std::string& code = r.container.procs[r.container.mainProc].code;
  // 41 is 0x29, stored as four bytes with the lowest first. The explicit length 4 is needed
  // because the literal holds zero bytes.
  EXPECT_NE(code.find(std::string("\x29\x00\x00\x00", 4)), std::string::npos);
  // the host variable keeps its export name; the script's own has none
  ASSERT_EQ(r.container.vars.size(), 2u);
  // The export name is upper case although the variable was declared as "Host", so a lookup by
  // exact name has to use "HOST".
  EXPECT_EQ(r.container.vars[0].exportName, "HOST");
  EXPECT_EQ(r.container.vars[1].exportName, "");
}

TEST(Registration, TypeTexts) {
  inSystemStep([](TPSPascalCompiler& c) {
    // The last field needs its semicolon too: this text differs from the accepted one below only
    // in that.
    EXPECT_THROW(c.DeclareTypeText("TR", "record a: Integer end"), EPSCompilerException);
    TPSType* rec = c.DeclareTypeText("TR2", "record a: Integer; end");
    ASSERT_EQ(rec->baseType(), tcRecord);
    EXPECT_TRUE(rec->exportName);
    auto* e = static_cast<TPSEnumType*>(c.DeclareTypeText("TABC", "(A, B, C)"));
    // highValue is the ordinal of the last element: A is 0, B is 1, C is 2. The set over this type
    // therefore needs 3 bits, rounded up to 1 byte.
    EXPECT_EQ(e->highValue, 2u);
    auto* s = static_cast<TPSSetType*>(c.DeclareTypeText("TABCs", "set of TABC"));
    EXPECT_EQ(s->bitSize(), 3u);
    EXPECT_EQ(s->byteSize(), 1u);
    auto* cs = static_cast<TPSSetType*>(c.DeclareTypeText("TChars", "set of Char"));
    EXPECT_EQ(cs->bitSize(), 256u);
    // One bit for each of the 256 characters gives 256 / 8 = 32 bytes.
    EXPECT_EQ(cs->byteSize(), 32u);
    EXPECT_THROW(c.DeclareTypeText("TBad", "set of Integer"), EPSCompilerException);
    auto* sa = static_cast<TPSStaticArrayType*>(c.DeclareTypeText("TSA", "array [2..4] of Byte"));
    EXPECT_EQ(sa->startIndex, 2);
    // The length counts both bounds: 4 - 2 + 1 = 3.
    EXPECT_EQ(sa->length, 3);
    EXPECT_EQ(c.DeclareTypeText("TP", "procedure(x: Integer; var s: String)")->baseType(), tcProcPtr);
    EXPECT_THROW(c.DeclareTypeText("TP2", "procedure(x: Nope)"), EPSCompilerException);
    // A type lookup answers null for an unknown name, where the interface lookup throws.
    EXPECT_EQ(c.FindTypeByName("TInt2"), nullptr);
    c.DeclareTypeText("TInt2", "Integer");
    // A text that is just a type name makes an alias. Both lookups must return the same object, so
    // comparing type pointers works across aliases, and the case of the name doesn't matter.
    EXPECT_EQ(c.FindTypeByName("tint2"), c.FindTypeByName("LongInt"));
  });
}

TEST(Registration, OpenArraysOfTheDeclarationParser) {
  inSystemStep([](TPSPascalCompiler& c) {
    TPSRegProc* p = c.DeclareNativeFunction("procedure W(a: array of Word; const b: array of const);");
    ASSERT_EQ(p->decl.params.size(), 2u);
    TPSType* a = p->decl.params[0].type;
    // The name starts with a character that no Pascal identifier can contain, so a script can't
    // name this type itself.
    EXPECT_EQ(a->name, "!OPENARRAYOFU16");
    EXPECT_EQ(static_cast<TPSArrayType*>(a)->elementType, c.FindTypeByName("SmallInt"));
    EXPECT_EQ(p->decl.params[1].type->name, "!OPENARRAYOFCONST");
    TPSRegProc* u = c.DeclareNativeFunction("function U(x: const): Integer;");
    // An untyped const parameter is registered with a null type, so code that walks the parameters
    // has to allow for null.
    EXPECT_EQ(u->decl.params[0].type, nullptr);
    // Only the native form takes open arrays: the same kind of parameter was accepted by
    // DeclareNativeFunction above.
    EXPECT_THROW(c.DeclareFunction("procedure H(a: array of Word);"), EPSCompilerException);
  });
}

TEST(Registration, ClassesMethodsAndProperties) {
  inSystemStep([](TPSPascalCompiler& c) {
    TPSCompileTimeClass* obj = c.DeclareClass(nullptr, "TObject");
    TPSCompileTimeClass* list = c.DeclareClass(obj, "TList");
    // Declaring a known class again returns the existing object. The null ancestor passed here
    // doesn't cut its link to TObject, because the constructor is still found through it below.
    EXPECT_EQ(c.DeclareClass(nullptr, "TLIST"), list);
    EXPECT_EQ(c.FindClassByName("tlist"), list);
    EXPECT_TRUE(obj->DeclareMethod("constructor Create;"));
    // A header with an unknown type is reported by the return value here, not by an exception as
    // in DeclareFunction.
    EXPECT_FALSE(list->DeclareMethod("procedure Bad(x: Nope);"));
    EXPECT_TRUE(list->DeclareMethod("function Add(s: String): Integer;"));
    // The first word of the text is the property's own type and the words after it are its index
    // types, so this is a String property indexed by an Integer.
    list->DeclareProperty("Strings", "String Integer", iptRW);
    // An unknown index type raises nothing: the property is just not added, which shows only when
    // the lookup below returns null.
    list->DeclareProperty("Lost", "String Nope", iptRW);
    TPSClassItem* strings = list->findMember("STRINGS");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->decl.result, c.FindTypeByName("String"));
    ASSERT_EQ(strings->decl.params.size(), 1u);
    EXPECT_EQ(strings->decl.params[0].type, c.FindTypeByName("Integer"));
    EXPECT_EQ(list->findMember("LOST"), nullptr);
    // The constructor is declared on TObject alone, so the search from TList has to climb to the
    // ancestor and report that class as owner.
    EXPECT_EQ(list->findConstructor("CREATE")->owner, obj);
    list->DeclareProperty("Count", "Integer", iptR);
    // Returns the exception text of the attempt, or an empty string if the property was accepted.
    auto message = [&](const char* name) {
      try {
        list->SetDefaultArrayProperty(name);
      } catch (const EPSCompilerException& e) {
        return std::string(e.what());
      }
      return std::string();
    };
    EXPECT_EQ(message("Nothing"), "Unknown Property");
    EXPECT_EQ(message("Add"), "Not a property");
    EXPECT_EQ(message("Count"), "Not an array property");
    EXPECT_EQ(message("Strings"), "");
    EXPECT_EQ(list->findDefaultProperty(), strings);
  });
}

TEST(Registration, InterfacesAndLookups) {
  inSystemStep([](TPSPascalCompiler& c) {
    EXPECT_NE(c.FindInterfaceByName("IDispatch"), nullptr);
    try {
      c.FindInterfaceByName("INope");
      ADD_FAILURE();
    } catch (const EPSCompilerException& e) {
      EXPECT_STREQ(e.what(), "Unknown interface: INope");
    }
    TPSInterface* i =
        c.DeclareInterface(c.FindInterfaceByName("IUnknown"), "{11111111-2222-3333-4444-555555555555}", "IMine");
    EXPECT_EQ(i->guid[0], 0x11);
    // The first group of the text fills bytes 0 to 3, so byte 4 is the first one of the second
    // group.
    EXPECT_EQ(i->guid[4], 0x22);
    EXPECT_FALSE(i->DeclareMethod("procedure Bad(x: Nope);", 3));
    EXPECT_TRUE(i->DeclareMethod("function Good: Integer;", 3));
    // The refused method still takes its place in the table. Dropping it would move the slots of
    // the methods declared after it.
    EXPECT_EQ(i->methods.size(), 2u);
    EXPECT_EQ(i->findMethod("GOOD")->slotIndex(), 4u);  // three IUnknown slots and the bad one
    EXPECT_EQ(c.FindBaseType(tcU32)->baseType(), tcU32);
    EXPECT_EQ(c.FindTypeByName("Integer")->baseType(), tcS32);
  });
}

}  // namespace
}  // namespace pasrun::testing

namespace pasrun::testing {
namespace {

TEST(Registration, ExternalDeclarationsGoThroughTheHook) {
  for (bool accept : {true, false}) {
    TPSPascalCompiler c;
    std::string seenText, seenName;
    c.OnExternalProc = [&](TPSPascalCompiler&, const TPSParametersDecl& d, const std::string& name,
                           const std::string& text) -> std::unique_ptr<TPSRegProc> {
      seenText = text, seenName = name;
      // A null result refuses the declaration, and the compilation then has to fail.
      if (!accept) return nullptr;
      auto p = std::make_unique<TPSRegProc>();
      p->decl = d;
      // This text has to reach the container unchanged, where it is looked for as the procedure's
      // declaration.
      p->importDecl = "dll:" + text;
      p->exportName = false;
      return p;
    };
    bool ok = c.Compile(
        "function Beep(f: Integer): Boolean; external 'beep@libc.so';\n"
        "begin Beep(1); end.");
    EXPECT_EQ(seenText, "beep@libc.so");
    EXPECT_EQ(seenName, "Beep");
    EXPECT_EQ(ok, accept);
    if (accept) {
      std::string out;
      ASSERT_TRUE(c.GetOutput(out));
      Container ct;
      ASSERT_TRUE(readContainer(out, ct));
      bool found = false;
      for (auto& p : ct.procs) found = found || (p.external && p.decl == "dll:beep@libc.so");
      EXPECT_TRUE(found);
    } else {
      ASSERT_EQ(c.MsgCount(), 1u);
      // The refusal leaves exactly one message, and its short text is empty.
      EXPECT_EQ(c.Msg(0)->ShortText(), "");
    }
  }
}

}  // namespace
}  // namespace pasrun::testing
