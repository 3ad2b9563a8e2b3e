// The host function adapter on hand-built argument slots.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "bridge/host_registration.h"
#include "objects/records.h"
#include "objects/strings.h"
#include "runtime/host_call.h"

namespace pasrun {
namespace {

// Builds a call's slots: push the parameters from the last to the first,
// then the result reference.
class CallFrame {
  // Declared first: the stacks below finalize values of these types.
  std::vector<std::unique_ptr<TPSTypeRec>> owned_;
  // Points into owned_. Looking up a base type that the constructor did not make yields a null
  // type.
  std::map<int, const TPSTypeRec*> types_;
  TPSTypeRec_Array intArray_;

 public:
  // The loop has to run first: the array type takes its element type from the map.
  CallFrame() {
    for (auto b : {tcString, tcS32, tcU8, tcClass, tcPointer, tcDouble, tcU16, tcWideString}) types_[b] = make(b);
    intArray_.elementType = types_[tcS32];
    intArray_.CalcSize();
  }
  const TPSTypeRec* type(TPSBaseType b) { return types_[b]; }
  const TPSTypeRec* intArrayType() { return &intArray_; }

  void* push(TPSBaseType b) { return stack.Push(types_[b]); }
  // StoreAnsi replaces the string already in the slot, so the slot must hold a valid, empty string
  // when push returns it.
  void pushString(const std::string& s) { StoreAnsi(*static_cast<AnsiRep**>(push(tcString)), s); }
  void pushInt(std::int32_t v) { Store<std::int32_t>(push(tcS32), v); }
  void pushObject(TObject* o) { Store<void*>(push(tcClass), o); }
  // A pointer slot to a value living in `vars` (a var parameter or the result).
  void* pushRef(TPSBaseType b) {
    // The target lives on vars, apart from the argument slots, so the returned address can be read
    // after the call to see what the host function wrote.
    void* target = vars.Push(types_[b]);
    pushRefTo(target, types_[b]);
    return target;
  }
  void pushRefTo(void* target, const TPSTypeRec* t) {
    auto* pv = static_cast<PointerValue*>(push(tcPointer));
    pv->target = target;
    pv->type = t;
  }
  // Returns the slot itself rather than the array it holds, so a test still sees the right
  // elements if the call puts another array there. For no values the loop is skipped and
  // elements() is not touched on a possibly null array.
  ArrayRep*& pushIntArray(const std::vector<std::int32_t>& values) {
    auto& rep = *static_cast<ArrayRep**>(static_cast<void*>(stack.Push(&intArray_)));
    SetArrayLength(rep, &intArray_, static_cast<std::int64_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) Store<std::int32_t>(rep->elements() + i * 4, values[i]);
    return rep;
  }

  // Calls the binding directly, without the executor's error handling, so C++ exceptions reach the
  // test as thrown. The slots are not popped here, which lets a test call twice on the same frame.
  bool call(const HostBinding& b) {
    HostCallContext ctx(exec, proc, vars, stack);
    return b.call(ctx);
  }

  TPSExec exec;
  TPSExternalProcRec proc;
  TPSStack vars;   // the caller's variables (targets of pointer slots)
  TPSStack stack;  // the call's argument slots

 private:
  // The returned pointer stays valid while owned_ grows, because the vector moves the unique_ptrs
  // and not the records they own.
  const TPSTypeRec* make(TPSBaseType b) {
    owned_.push_back(std::make_unique<TPSTypeRec>(b));
    owned_.back()->CalcSize();
    return owned_.back().get();
  }
};

// --- host functions under test -------------------------------------------------

std::string addAll(const std::string& prefix, std::int32_t& count, TStringList* list,
                   std::span<const std::int32_t> values) {
  // Mixes the argument kinds in one signature: a const string, a var integer, an object and a
  // read-only open array. The count is taken after the additions, so it includes items the list
  // had before.
  for (std::int32_t v : values) list->Add(prefix + std::to_string(v));
  count = list->Count();
  return list->CommaText();
}

// Takes a vector, which cannot alias the script's array, so the adapter has to copy the elements
// in and write them back.
void doubleAll(std::vector<std::int32_t>& values) {
  for (auto& v : values) v *= 2;
}

// Takes a mutable span, so the function can work on the script's own elements without a copy.
void negateInPlace(std::span<std::int32_t> values) {
  for (auto& v : values) v = -v;
}

// The text must survive the trip through the executor, which the exception test below checks.
bool failing(const std::string& why) { throw HostError("cannot do it: " + why); }

// Hands a new object to the caller, which has to free it.
TStringList* makeList(const std::string& commaText) {
  auto* list = new TStringList();
  list->SetCommaText(commaText);
  return list;
}

// Slots count back from the top: the result reference is -1, the prefix -2, the count -3, the list
// -4 and the values -5. This order of pushes must mirror the C++ parameters in reverse.
TEST(HostAdapter, ConvertsStringsVarParametersObjectsAndOpenArrays) {
  CallFrame f;
  TStringList list;
  list.Add("first");
  f.pushIntArray({1, 2, 3});  // values (4th parameter, deepest)
  f.pushObject(&list);
  auto* count = static_cast<std::int32_t*>(f.pushRef(tcS32));
  f.pushString("n");
  auto* result = static_cast<AnsiRep**>(f.pushRef(tcString));
  ASSERT_TRUE(f.call(PASRUN_HOST(addAll)));
  // One item was in the list beforehand and three are added.
  EXPECT_EQ(*count, 4);
  EXPECT_EQ(AnsiView(*result), "first,n1,n2,n3");
}

TEST(HostAdapter, OpenArraysWrittenBack) {
  CallFrame f;
  // var open array: the elements are written back.
  ArrayRep*& a = f.pushIntArray({1, 5, -2});
  ASSERT_TRUE(f.call(PASRUN_HOST(doubleAll)));
  // Elements are 4 bytes apart, so offset 4 is the second one, 5 doubled to 10, and offset 8 the
  // third, -2 doubled to -4.
  EXPECT_EQ(Load<std::int32_t>(a->elements() + 4), 10);
  EXPECT_EQ(Load<std::int32_t>(a->elements() + 8), -4);
  // A value open array as a mutable span changes the elements in place.
  ASSERT_TRUE(f.call(PASRUN_HOST(negateInPlace)));
  // The second call starts from the written-back values: 1 became 2 and is now -2.
  EXPECT_EQ(Load<std::int32_t>(a->elements()), -2);
}

TEST(HostAdapter, ObjectResultsAndBadObjectReferences) {
  CallFrame f;
  f.pushString("a,b");
  void* result = f.pushRef(tcClass);
  ASSERT_TRUE(f.call(PASRUN_HOST(makeList)));
  auto* made = static_cast<TObject*>(Load<void*>(result));
  // Checked before the cast below, so a bad result ends the test instead of being dereferenced.
  ASSERT_TRUE(isLiveObject(made));
  EXPECT_EQ(static_cast<TStringList*>(made)->Count(), 2);

  // A freed object passed as an argument is refused, not used.
  CallFrame g;
  g.pushIntArray({});
  // The slot takes the pointer while the object is alive; Free further down leaves it stale, which
  // is the state under test.
  g.pushObject(made);
  g.pushRef(tcS32);
  g.pushString("x");
  g.pushRef(tcString);
  made->Free();
  EXPECT_THROW(g.call(PASRUN_HOST(addAll)), EInvalidObject);

  // An object of the wrong class is a type mismatch.
  CallFrame h;
  TComponent notAList;
  // The rest of the frame is filled in correctly, so the object's class is the one thing that can
  // make the call fail.
  h.pushIntArray({});
  h.pushObject(&notAList);
  h.pushRef(tcS32);
  h.pushString("x");
  h.pushRef(tcString);
  EXPECT_THROW(h.call(PASRUN_HOST(addAll)), EPSTypeMismatch);
}

TEST(HostAdapter, ExceptionsOfHostCodeBecomeRunTimeErrorsWithTheirText) {
  // Through the executor's call path, as a script call reaches it.
  CallFrame f;
  f.proc.entry = &HostFunctionEntry;
  // HostFunctionEntry is the common entry point for host functions; the adapter for this one
  // travels in userWord1.
  f.proc.userWord1 = reinterpret_cast<void*>(PASRUN_HOST(failing).call);
  // The call runs on the executor's own stack.
  TPSStack& s = f.exec.Stack();
  s.Push(f.type(tcString));
  StoreAnsi(*reinterpret_cast<AnsiRep**>(s.Item(-1)->data), "no disk");
  // The Boolean result is held as a tcU8 variable and passed by reference above the string
  // argument.
  void* b = f.vars.Push(f.type(tcU8));
  auto* pv = reinterpret_cast<PointerValue*>(s.Push(f.type(tcPointer)));
  pv->target = b;
  pv->type = f.type(tcU8);
  // The C++ exception must not escape: the call reports false, and the error code and text are
  // kept in the executor.
  EXPECT_FALSE(f.exec.CallHostProc(&f.proc));
  EXPECT_EQ(f.exec.ExceptionCode(), erException);
  EXPECT_EQ(f.exec.ExceptionToString(), "Exception: cannot do it: no disk");
  s.Clear();
}

TEST(HostAdapter, NilPassesAsNullAndUnfitSlotsAreTypeMismatches) {
  CallFrame f;
  f.pushIntArray({});
  f.pushObject(nullptr);
  f.pushRef(tcS32);
  // An integer where addAll would take its string. The frame is read slot by slot through the
  // codecs and not called.
  f.pushInt(5);
  f.pushRef(tcString);
  HostCallContext ctx(f.exec, f.proc, f.vars, f.stack);
  // With five slots pushed, -4 is the nil object and -3 the reference to the tcS32 variable.
  ValueRef v = ctx.Arg(-4);
  EXPECT_EQ(bridge::Codec<TStringList*>::read(v.data, v.type), nullptr);
  ValueRef arr = ctx.Arg(-3);
  // An integer behind a reference does not convert to a string.
  EXPECT_THROW(bridge::Codec<std::string>::read(arr.data, arr.type), EPSTypeMismatch);
}

// Returns one record and fills another through a reference, so both ways of passing a record out
// are covered. The centre comes from r as passed in, before the growth by by.
TRect inflate(const TRect& r, std::int32_t by, TPoint& center) {
  center = TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  return TRect{r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

TEST(HostAdapter, RecordsByValueByReferenceAndAsResult) {
  CallFrame f;
  // Builds a record type of equal fields. The sizes are calculated after the fields are added,
  // since the offsets used below depend on them.
  auto record = [](int fields, const TPSTypeRec* field) {
    auto t = std::make_unique<TPSTypeRec_Record>();
    for (int i = 0; i < fields; ++i) t->fieldTypes.push_back(field);
    t->CalcSize();
    return t;
  };
  auto rectType = record(4, f.type(tcS32));
  auto pointType = record(2, f.type(tcS32));
  void* point = f.vars.Push(pointType.get());
  void* result = f.vars.Push(rectType.get());
  f.pushRefTo(point, pointType.get());  // center (3rd)
  f.pushInt(2);                         // by
  auto* r = f.stack.Push(rectType.get());
  const std::int32_t in[] = {10, 20, 30, 60};
  // The fields are written at the offsets of the record type, not by the layout of the C++ struct,
  // because the adapter has to translate between the two.
  for (int i = 0; i < 4; ++i) Store<std::int32_t>(r + rectType->fieldOffsets[i], in[i]);
  f.pushRefTo(result, rectType.get());
  ASSERT_TRUE(f.call(PASRUN_HOST(inflate)));
  HostCallContext ctx(f.exec, f.proc, f.vars, f.stack);
  ValueRef out = ctx.Arg(-1);
  // 10 - 2, 20 - 2, 30 + 2 and 60 + 2; the centre below is (10 + 30) / 2 = 20 and (20 + 60) / 2 =
  // 40.
  EXPECT_EQ(bridge::Codec<TRect>::read(out.data, out.type), (TRect{8, 18, 32, 62}));
  EXPECT_EQ(bridge::Codec<TPoint>::read(point, pointType.get()), (TPoint{20, 40}));
  // A record of another shape does not fit.
  EXPECT_THROW(bridge::Codec<TPoint>::read(out.data, out.type), EPSTypeMismatch);
  // The record types are locals declared after f and are destroyed before it, so values of these
  // types must leave the stacks while their types still exist.
  f.stack.Clear();
  f.vars.Clear();
}

// --- registration checks ------------------------------------------------------

std::int32_t plusOne(std::int32_t v) { return v + 1; }
// The non-const reference demands var in the declaration, and its 16-bit width demands Word.
void setWord(std::uint16_t& w) { w = 7; }
double half(double d) { return d / 2; }
// The byte parameter is matched with both an enumeration and a Byte in the table below.
void takesList(TStringList* l, std::uint8_t kind) {}

// Runs each declaration through the check alone and through registration, which must agree: an
// empty error means both accept it, otherwise registration throws the very text the check returns.
// The messages are compared in full, so rewording one means changing its row.
TEST(HostRegistration, SignatureMustFitTheDeclaration) {
  struct Case {
    const char* declaration;
    HostBinding binding;
    const char* error;  // empty: fits
  };
  const Case cases[] = {
      {"function plusOne(v: Integer): Integer;", PASRUN_HOST(plusOne), ""},
      {"function plusOne(const v: LongInt): Integer;", PASRUN_HOST(plusOne), ""},
      {"function plusOne(v: Integer): String;", PASRUN_HOST(plusOne),
       "Host function plusOne: the result is STRING in the declaration but int32_t in C++"},
      {"procedure plusOne(v: Integer);", PASRUN_HOST(plusOne),
       "Host function plusOne: declared as a procedure but the C++ function returns a value"},
      {"function plusOne(v, w: Integer): Integer;", PASRUN_HOST(plusOne),
       "Host function plusOne: the declaration has 2 parameters, the C++ function 1"},
      {"function plusOne(var v: Integer): Integer;", PASRUN_HOST(plusOne),
       "Host function plusOne: parameter 1 (v) is var in the declaration but not a non-const reference in C++"},
      {"procedure setWord(var w: Word);", PASRUN_HOST(setWord), ""},
      {"procedure setWord(w: Word);", PASRUN_HOST(setWord),
       "Host function setWord: parameter 1 (w) is a value in the declaration but a non-const reference in C++"},
      {"procedure setWord(var w: Integer);", PASRUN_HOST(setWord),
       "Host function setWord: parameter 1 (w) is INTEGER in the declaration but uint16_t in C++"},
      {"function half(d: Double): Double;", PASRUN_HOST(half), ""},
      {"procedure doubleAll(var v: array of Integer);", PASRUN_HOST(doubleAll), ""},
      {"procedure doubleAll(var v: Integer);", PASRUN_HOST(doubleAll),
       "Host function doubleAll: parameter 1 (v) is an open array in C++ but not in the declaration"},
      {"procedure takesList(L: TStringList; K: TAlignment);", PASRUN_HOST(takesList), ""},
      {"procedure takesList(L: String; K: Byte);", PASRUN_HOST(takesList),
       "Host function takesList: parameter 1 (L) is STRING in the declaration but an object pointer in C++"},
      {"takesList(L: String);", PASRUN_HOST(takesList),
       "Host function declaration \"takesList(L: String);\": declaration must start with 'function' or 'procedure'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    EXPECT_EQ(CheckHostFunction(c.declaration, c.binding), c.error);
    // A new executor per row, as the same function names are registered repeatedly.
    TPSExec exec;
    if (*c.error == '\0') {
      TPSRegisteredProc* r = RegisterHostFunction(exec, c.declaration, c.binding);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->entry, &HostFunctionEntry);
    } else {
      try {
        RegisterHostFunction(exec, c.declaration, c.binding);
        // Reached just when registration did not throw; it records a failure without throwing, so
        // the catch below does not hide it.
        ADD_FAILURE() << "registered";
      } catch (const EHostRegistration& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
    }
  }
}

TEST(HostRegistration, RegistersUnderTheUpperCaseName) {
  TPSExec exec;
  TPSRegisteredProc* r =
      RegisterHostFunction(exec, HostFunction{"function plusOne(v: Integer): Integer;", PASRUN_HOST(plusOne)});
  EXPECT_EQ(r->name, "PLUSONE");
}

TEST(HostRegistration, RegistersUnderTheNameTheDeclarationGives) {
  // An empty name marks a declaration from which no name can be read: one lacks the name, the
  // other the leading keyword. The SETWORD row shows that leading blanks and a comment are
  // skipped.
  const struct {
    const char* declaration;
    const char* name;
  } cases[] = {
      {"function plusOne(v: Integer): Integer;", "PLUSONE"},
      {"  procedure {a comment} setWord(var w: Word);", "SETWORD"},
      {"procedure;", ""},
      {"takesList(L: String);", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declaration);
    EXPECT_EQ(HostDeclarationName(c.declaration), c.name);
    TPSExec exec;
    if (*c.name == '\0') {
      EXPECT_THROW(RegisterDeclaredHostFunction(exec, c.name, c.declaration, PASRUN_HOST(plusOne)), EHostRegistration);
    } else {
      // The binding has to fit the declaration, so it is picked by the first letter of the name. A
      // row for another function needs this choice extended.
      const HostBinding binding = c.name[0] == 'P' ? PASRUN_HOST(plusOne) : PASRUN_HOST(setWord);
      TPSRegisteredProc* r = RegisterDeclaredHostFunction(exec, c.name, c.declaration, binding);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->name, c.name);
      EXPECT_EQ(r->entry, &HostFunctionEntry);
    }
  }
}

}  // namespace
}  // namespace pasrun
