/*
 * Loads hand-built containers into an executor and checks what is accepted, which error code a
 * refusal gives and what state is left. Header cases come from withHeader, while the others fill
 * the tables through ScriptBuilder. expectEmpty is the common check after a refused load and after
 * ClearScript: a load must leave either a whole script or nothing. The later tests look inside a
 * loaded script, at value sizes, name lookup, host binding and attribute values.
 */
#include <gtest/gtest.h>

#include "runtime/exec.h"
#include "script_builder.h"

namespace pasrun {
namespace {

using test::Asm;
using test::ScriptBuilder;

void expectEmpty(TPSExec& e) {
  EXPECT_EQ(e.Status(), isNotLoaded);
  EXPECT_EQ(e.ProcCount(), 0u);
  EXPECT_EQ(e.TypeCount(), 0u);
  EXPECT_EQ(e.Globals().Count(), 0u);
}

// Writes seven 32-bit words, 28 bytes: magic, version, zero types, procedures and variables, no
// main procedure, and a closing zero. With all counts at zero no table has to follow.
std::string withHeader(std::uint32_t magic, std::uint32_t version) {
  format::ByteWriter w;
  w.u32(magic);
  w.u32(version);
  for (int i = 0; i < 3; ++i) w.u32(0);
  w.u32(0xFFFFFFFF);
  w.u32(0);
  return w.take();
}

// Versions 12 and 23 are the two ends of the accepted range, tried with their outer neighbours.
// 0x53504648 is one less than the magic, so only its first byte differs, and 27 bytes is one short
// of a full header.
TEST(Loader, HeaderChecks) {
  struct Case {
    std::string data;
    bool ok;
  } cases[] = {
      {withHeader(format::kMagic, 12), true},  {withHeader(format::kMagic, 23), true},
      {withHeader(format::kMagic, 11), false}, {withHeader(format::kMagic, 24), false},
      {withHeader(0x53504648, 23), false},     {withHeader(format::kMagic, 23).substr(0, 27), false},
  };
  for (const auto& c : cases) {
    TPSExec e;
    EXPECT_EQ(e.LoadCompiledScript(c.data), c.ok);
    if (!c.ok) {
      EXPECT_EQ(e.ExceptionCode(), erInvalidHeader);
      expectEmpty(e);
    } else {
      EXPECT_EQ(e.Status(), isLoaded);
      EXPECT_FALSE(e.RunMain());  // nothing to run
    }
  }
}

// Each case builds a script whose last table entry is faulty.
struct BadCase {
  const char* name;
  void (*build)(ScriptBuilder&);
  int code;
};

const BadCase kBadCases[] = {
    {"set of 257 bits", [](ScriptBuilder& b) { b.set(257); }, ErTypeMismatch},
    {"record without fields", [](ScriptBuilder& b) { b.record({}); }, erUnexpectedEof},
    {"field type not below its own",
     [](ScriptBuilder& b) {
       // The test has already added type 0, so this is type 1 and the record is type 2. Its second
       // field therefore names the record itself. References may only go to lower numbers, which
       // keeps a type from containing itself.
       b.plain(tcS32);
       b.record({0, 2});
     },
     ErOutOfRange},
    {"array element type not below its own", [](ScriptBuilder& b) { b.array(1); }, ErTypeMismatch},
    {"static array too long",
     [](ScriptBuilder& b) {
       b.plain(tcU8);
       b.staticArray(0, 0x20000000, 0);
     },
     erUnexpectedEof},
    {"type code 15", [](ScriptBuilder& b) { b.plain(15); }, erInvalidType},
    {"type code 27", [](ScriptBuilder& b) { b.plain(27); }, erInvalidType},
    {"type code 0", [](ScriptBuilder& b) { b.plain(0); }, erInvalidType},
    {"variable type = type count",
     [](ScriptBuilder& b) {
       // Types 0 and 1 exist at this point, so 2 is the first number that is not a type.
       b.plain(tcS32);
       b.var(2);
     },
     erInvalidType},
    {"main procedure out of range",
     [](ScriptBuilder& b) {
       // The only procedure gets number 0, which makes 1 the first number out of range.
       b.internal(std::string(1, '\x09'));
       b.mainProc = 1;
     },
     erNoMainProc},
    {"unknown host procedure", [](ScriptBuilder& b) { b.external("NOSUCHPROC"); }, erCannotImport},
    {"lower-case import name", [](ScriptBuilder& b) { b.external("inttostr"); }, erCannotImport},
};

TEST(Loader, RejectsFaultyTablesAndStaysEmpty) {
  for (const auto& c : kBadCases) {
    SCOPED_TRACE(c.name);
    ScriptBuilder b;
    // This valid type stands ahead of the faulty entry in the container, so a refusal has to drop
    // entries that were good. Because it takes number 0, the types added by a case start at 1.
    b.plain(tcS32, "INTEGER");
    b.var(0, "KEPT");
    c.build(b);
    TPSExec e;
    EXPECT_FALSE(e.LoadCompiledScript(b.build()));
    EXPECT_EQ(e.ExceptionCode(), c.code);
    expectEmpty(e);
    EXPECT_EQ(e.FindVarNo("KEPT"), 0xFFFFFFFFu);
  }
}

TEST(Loader, TruncatedContainersNeverLoad) {
  // Has entries in all three tables, so the cuts fall within types, procedures and variables as
  // well as the header.
  ScriptBuilder b;
  const auto s32 = b.plain(tcS32);
  b.set(9);
  b.var(s32, "X");
  b.mainProc = b.internal(Asm().op(format::opReturn).str());
  const std::string full = b.build();
  for (std::size_t n = 0; n + 1 < full.size(); ++n) {
    TPSExec e;
    ASSERT_FALSE(e.LoadCompiledScript(full.substr(0, n))) << n;
    expectEmpty(e);
  }
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(full));
}

TEST(Loader, TypesVariablesAndHostBinding) {
  ScriptBuilder b;
  const auto s32 = b.plain(tcS32);
  const auto set256 = b.set(256);
  const auto set9 = b.set(9);
  const auto str = b.plain(tcString);
  const auto rec = b.record({s32, str, s32});
  b.plain(tcUnicodeString);
  b.var(s32, "MYVAR");
  b.var(rec);
  // Binds in upper case; the same name in lower case is among the refused cases above.
  b.external("INTTOSTR");
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(b.build())) << e.ExceptionCode();
  EXPECT_EQ(e.TypeAt(set256)->valueSize, 32u);
  EXPECT_EQ(e.TypeAt(set9)->valueSize, 2u);
  // The two integers take 4 bytes each, which leaves 4 for the string, even where a host pointer
  // is wider.
  EXPECT_EQ(e.TypeAt(rec)->valueSize, 12u);
  // Lookup ignores case: the container holds MYVAR.
  EXPECT_EQ(e.FindVarNo("myVar"), 0u);
  EXPECT_NE(e.FindVarSlot("MYVAR"), nullptr);
  // The cast holds because procedure 0 was added with external().
  auto* ext = static_cast<TPSExternalProcRec*>(e.ProcAt(0));
  EXPECT_NE(ext->entry, nullptr);

  // Loading again starts from an empty executor.
  ScriptBuilder other;
  ASSERT_TRUE(e.LoadCompiledScript(other.build()));
  EXPECT_EQ(e.FindVarNo("MYVAR"), 0xFFFFFFFFu);
}

bool marker(TPSExec*, TPSExternalProcRec* p, TPSStack*, TPSStack*) { return p->userWord1 != nullptr; }

TEST(Loader, LaterRegistrationAndSpecialImports) {
  TPSExec e;
  e.RegisterHostProc("twice", &marker, nullptr);
  // Differs from the first registration in its user word, so the word found after loading tells
  // which of the two was bound.
  e.RegisterHostProc("TWICE", &marker, reinterpret_cast<void*>(2));
  // Static, so that the lambda can count its calls without a capture.
  static int handled = 0;
  e.AddSpecialImport(
      "class",
      [](TPSExec*, TPSExternalProcRec* p, void*) {
        ++handled;
        p->entry = &marker;
        return p->decl == "class:-";
      },
      nullptr);
  ScriptBuilder b;
  b.external("TWICE");
  b.external("", "class:-");
  ASSERT_TRUE(e.LoadCompiledScript(b.build()));
  EXPECT_EQ(static_cast<TPSExternalProcRec*>(e.ProcAt(0))->userWord1, reinterpret_cast<void*>(2));
  EXPECT_EQ(handled, 1);

  ScriptBuilder noColon;
  noColon.external("", "nocolon");
  EXPECT_FALSE(e.LoadCompiledScript(noColon.build()));
  EXPECT_EQ(e.ExceptionCode(), erCannotImport);
  EXPECT_EQ(e.ExceptionString(), "nocolon");
  EXPECT_EQ(handled, 1);  // the "class" handler was not offered a declaration without ':'
}

TEST(Loader, TypeAttributeValuesOfEarlierTypesUnloadCleanly) {
  // Type 1 carries an attribute whose value is of type 0 (a string) and one
  // of its own type: unloading must finalize them before any type goes.
  ScriptBuilder b;
  b.types.u8(tcString);
  b.types.u32(0);
  b.typeCount++;
  b.types.u8(tcU32);
  // One attribute, ATTR, with two values. Each value is a type number followed by its data: "x" of
  // type 0, then 7 of type 1. It is written by hand because the builder's type methods put an
  // attribute count of 0.
  b.types.u32(1);
  b.types.text("ATTR");
  b.types.u32(2);
  b.types.u32(0);
  b.types.text("x");
  b.types.u32(1);
  b.types.u32(7);
  b.typeCount++;
  b.var(1, "V");
  const std::string data = b.build();
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(data)) << e.ExceptionCode();
  ASSERT_EQ(e.TypeAt(1)->attributes.size(), 1u);
  ASSERT_EQ(e.TypeAt(1)->attributes[0].values.size(), 2u);
  EXPECT_EQ(e.TypeAt(1)->attributes[0].values[0].type, e.TypeAt(0));
  e.ClearScript();
  expectEmpty(e);
  ASSERT_TRUE(e.LoadCompiledScript(data));  // and again, then the destructor unloads it
}

}  // namespace
}  // namespace pasrun
