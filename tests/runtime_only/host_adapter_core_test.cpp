// The host call adapter's core with nothing above the runtime linked: the
// argument kinds the standard procedures use, on hand-built argument slots,
// and the standard procedures every executor binds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "runtime/exec.h"
#include "runtime/format/standard_procedures.h"
#include "runtime/host_function.h"
#include "runtime/standard_procedures.h"

namespace pasrun {
namespace {

// A call's slots: push the parameters from the last to the first, then the
// result reference. Var parameters and the result refer to values in `vars`.
class Frame {
  // Declared first: the stacks below finalize values of these types.
  std::map<int, std::unique_ptr<TPSTypeRec>> types_;

 public:
  // Creates the record for a base type on first use and returns the same one afterwards. The
  // unique_ptr keeps its address fixed while the map grows, which the slots that refer to it
  // depend on.
  const TPSTypeRec* type(TPSBaseType b) {
    auto& t = types_[b];
    if (!t) {
      t = std::make_unique<TPSTypeRec>(b);
      t->CalcSize();
    }
    return t.get();
  }
  // Returns the data of the new top slot, for the caller to fill.
  void* push(TPSBaseType b) { return stack.Push(type(b)); }
  void pushString(const std::string& s) { StoreAnsi(*static_cast<AnsiRep**>(push(tcString)), s); }
  void pushInt(std::int32_t v) { Store<std::int32_t>(push(tcS32), v); }
  // Places the value itself in vars and a pointer to it on the call stack. The returned address
  // lets a test set the value before the call and read it afterwards.
  void* pushRef(TPSBaseType b) {
    void* target = vars.Push(type(b));
    pushRefTo(target, type(b));
    return target;
  }
  // Takes the target separately from its type, so a test can also build a typed reference to null.
  void pushRefTo(void* target, const TPSTypeRec* t) {
    auto* pv = static_cast<PointerValue*>(push(tcPointer));
    pv->target = target;
    pv->type = t;
  }
  // Pops nothing, so a test can change a slot and call again on the same frame. The vars stack
  // stands in the place of the script's globals.
  bool call(const HostBinding& b) {
    HostCallContext ctx(exec, proc, vars, stack);
    return b.call(ctx);
  }

  TPSExec exec;
  TPSExternalProcRec proc;
  // Declared before stack and so destroyed after it: the references go before the values they
  // point to.
  TPSStack vars;
  TPSStack stack;
};

std::u16string wideAt(void* p) { return std::u16string(WideView(*static_cast<WideRep**>(p))); }

// --- functions under test -----------------------------------------------------------

TPSExec* seenExec = nullptr;
// The context and the result reference come from the adapter; name and target are the script's two
// parameters. The number stored is in units of the width the text arrived in, so "name" gives 4.
HostStatus storeName(HostCallContext& ctx, ResultRef<Variant> result, const AnyStringView& name, UntypedArg& target) {
  seenExec = &ctx.exec;
  VarSetAnsi(*result, name.toNarrow());
  if (target.baseType() != tcS32) return HostStatus::failed();
  Store<std::int32_t>(target.data,
                      static_cast<std::int32_t>(name.isWide() ? name.wide().size() : name.narrow().size()));
  return {};
}

// Works in place on whichever form the argument has, without converting between them.
void doubled(AnyString& s) {
  if (s.isWide())
    s.wide() += s.wide();
  else
    s.narrow() += s.narrow();
}

const void* viewedAt = nullptr;
// Records where the characters it was shown are located, so a test can tell a view of the slot's
// own text from a copy. The returned string has the width of the argument.
AnyString echo(const AnyStringView& s) {
  viewedAt = s.isWide() ? static_cast<const void*>(s.wide().data()) : static_cast<const void*>(s.narrow().data());
  return s.isWide() ? AnyString(std::u16string(s.wide())) : AnyString(std::string(s.narrow()));
}

bool isVariantEmpty(const Variant& v) { return v.vt == varEmpty; }

bool untypedSeen = false;
// Reports two separate facts: whether the view refers to a value, and the size of the slot's own
// type, or -1 when that type is not known.
std::int32_t slotSize(const UntypedArg& v) {
  untypedSeen = static_cast<bool>(v);
  return v.slotType ? static_cast<std::int32_t>(v.slotType->valueSize) : -1;
}

// An odd number gives an error with code and text, an even one its half: 7 fails with "odd 7", 8
// gives 4.
HostResult<std::int32_t> half(std::int32_t n) {
  if (n % 2) return HostStatus::error(ErOutOfRange, "odd " + std::to_string(n));
  return n / 2;
}

// Changes x before it may fail, which shows whether the adapter lets a change through from a call
// that failed.
HostStatus bumpThenFail(std::int32_t& x, bool fail) {
  x = 99;
  if (fail) return HostStatus::failed();
  return {};
}

TEST(HostAdapterCore, TheCallAndAnInPlaceResultAreNoScriptParameters) {
  // Being constexpr, the binding has to be built at compile time.
  constexpr HostBinding b = PASRUN_HOST(storeName);
  const HostSignature& sig = *b.signature;
  ASSERT_EQ(sig.paramCount, 2u);
  EXPECT_EQ(sig.params[0].kind, NativeKind::AnyString);
  EXPECT_FALSE(sig.params[0].byRef);
  EXPECT_EQ(sig.params[1].kind, NativeKind::Untyped);
  EXPECT_TRUE(sig.params[1].byRef);
  EXPECT_TRUE(sig.hasResult);
  EXPECT_EQ(sig.result, NativeKind::Variant);

  Frame f;
  // Pushed from last to first: target, then name, then the result reference on top.
  auto* target = static_cast<std::int32_t*>(f.pushRef(tcS32));
  f.pushString("name");
  auto* result = static_cast<Variant*>(f.pushRef(tcVariant));
  ASSERT_TRUE(f.call(b));
  EXPECT_EQ(seenExec, &f.exec);
  EXPECT_EQ(*target, 4);
  EXPECT_EQ(VarToAnsi(*result), "name");
}

TEST(HostAdapterCore, AnyStringKeepsTheWidthItCameIn) {
  Frame f;
  void* narrow = f.pushRef(tcString);
  StoreAnsi(*static_cast<AnsiRep**>(narrow), "ab");
  ASSERT_TRUE(f.call(PASRUN_HOST(doubled)));
  EXPECT_EQ(AnsiView(*static_cast<AnsiRep**>(narrow)), "abab");

  Frame g;
  void* wide = g.pushRef(tcWideString);
  // Two units, neither of them ASCII; doubling in wide form must give four units with no trip
  // through 8-bit text.
  StoreWide(*static_cast<WideRep**>(wide), u"\u00fc\u20ac");
  ASSERT_TRUE(g.call(PASRUN_HOST(doubled)));
  EXPECT_EQ(wideAt(wide), u"\u00fc\u20ac\u00fc\u20ac");
}

TEST(HostAdapterCore, StringValueParametersAreSeenWithoutACopy) {
  Frame f;
  f.pushString("a text longer than a small string");
  // Read before the result reference is pushed, because -1 counts from the top of the stack.
  const AnsiRep* rep = Load<AnsiRep*>(f.stack.Item(-1)->data);
  void* result = f.pushRef(tcString);
  ASSERT_TRUE(f.call(PASRUN_HOST(echo)));
  // Equal addresses prove that the function saw the slot's own characters.
  EXPECT_EQ(viewedAt, rep->chars);
  EXPECT_EQ(AnsiView(*static_cast<AnsiRep**>(result)), "a text longer than a small string");

  // A wide argument stays wide and is stored into an 8-bit result as UTF-8;
  // a character is converted.
  Frame g;
  StoreWide(*static_cast<WideRep**>(g.push(tcWideString)), u"gr\u00fc\u00df");
  void* narrowResult = g.pushRef(tcString);
  ASSERT_TRUE(g.call(PASRUN_HOST(echo)));
  // The four units become six bytes, since ü and ß take two each in UTF-8.
  EXPECT_EQ(AnsiView(*static_cast<AnsiRep**>(narrowResult)), "gr\xc3\xbc\xc3\x9f");
  Frame h;
  Store<char16_t>(h.push(tcWideChar), u'\u20ac');
  void* wideResult = h.pushRef(tcWideString);
  ASSERT_TRUE(h.call(PASRUN_HOST(echo)));
  EXPECT_EQ(wideAt(wideResult), u"\u20ac");
}

TEST(HostAdapterCore, ViewsThatCannotBeFormedFailTheCallWithoutAnError) {
  Frame f;
  f.pushInt(3);  // not a variant
  f.pushRef(tcU8);
  // The adapter refuses the integer slot and the call returns false, yet the executor holds no
  // error code.
  EXPECT_FALSE(f.call(PASRUN_HOST(isVariantEmpty)));
  EXPECT_EQ(f.exec.ExceptionCode(), ErNoError);

  // An untyped argument that refers to nothing is an empty view the function
  // sees; the slot's own type stays known.
  Frame g;
  g.pushRefTo(nullptr, g.type(tcS32));
  g.pushRef(tcS32);
  ASSERT_TRUE(g.call(PASRUN_HOST(slotSize)));
  EXPECT_FALSE(untypedSeen);
  // The size is that of the pointer slot, not of the Integer type the reference names. The result
  // is the sole value in vars, because pushRefTo adds none there.
  EXPECT_EQ(Load<std::int32_t>(g.vars.Item(-1)->data), static_cast<std::int32_t>(g.type(tcPointer)->valueSize));
}

TEST(HostAdapterCore, FailuresReportTheirErrorAndWriteNothingBack) {
  Frame f;
  f.pushInt(7);
  auto* result = static_cast<std::int32_t*>(f.pushRef(tcS32));
  *result = -1;
  EXPECT_FALSE(f.call(PASRUN_HOST(half)));
  EXPECT_EQ(f.exec.ExceptionCode(), ErOutOfRange);
  EXPECT_EQ(f.exec.ExceptionString(), "odd 7");
  // The result still holds the -1 set before the call, so a failure leaves it alone.
  EXPECT_EQ(*result, -1);
  // The parameter lies just below the result reference. Changing it in place reuses the frame
  // after the failed call.
  Store<std::int32_t>(f.stack.Item(-2)->data, 8);
  ASSERT_TRUE(f.call(PASRUN_HOST(half)));
  EXPECT_EQ(*result, 4);

  Frame g;
  Store<std::uint8_t>(g.push(tcU8), 1);  // fail
  auto* x = static_cast<std::int32_t*>(g.pushRef(tcS32));
  *x = 5;
  EXPECT_FALSE(g.call(PASRUN_HOST(bumpThenFail)));
  // The function had already set its x to 99, so the adapter must hold that change back until the
  // call succeeds.
  EXPECT_EQ(*x, 5);
  EXPECT_EQ(g.exec.ExceptionCode(), ErNoError);  // the executor reports erCouldNotCallProc itself
  Store<std::uint8_t>(g.stack.Item(-2)->data, 0);
  ASSERT_TRUE(g.call(PASRUN_HOST(bumpThenFail)));
  EXPECT_EQ(*x, 99);
}

TEST(StandardProcedures, EveryDeclaredRowIsBoundInEveryExecutor) {
  const auto bindings = StandardProcedureBindings();
  // The two tables are matched by position below, so unequal sizes have to end the test before the
  // loop indexes them.
  ASSERT_EQ(bindings.size(), std::size(format::kStandardProcedures));
  TPSExec exec;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const auto& row = format::kStandardProcedures[i];
    TPSExternalProcRec proc;
    ASSERT_TRUE(exec.BindHostProcedure(row.name, &proc)) << row.name;
    // Looks the procedure up by name and compares its entry with the binding at the same index,
    // which catches a row bound to its neighbour's function.
    EXPECT_EQ(proc.entry, bindings[i].entry) << row.name;
    EXPECT_NE(bindings[i].signature, nullptr);
  }
}

}  // namespace
}  // namespace pasrun
