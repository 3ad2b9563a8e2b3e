// Script procedures as event handlers of host objects, host event methods
// called from scripts, and event properties.
#include <charconv>
#include <cstring>
#include <unordered_set>

#include "bridge/class_importer.h"
#include "runtime/host_call.h"

namespace pasrun {

namespace {

// One record per (executor, procedure number), kept as a resource of the
// executor and released with its script. Records are also kept in a set of
// live records so that firing a method whose record is gone does nothing.
struct EventBinding {
  // The executor that runs the handler; EventMethodProcNo also compares it, so that a method made
  // for one executor is not taken for a procedure of another.
  TPSExec* exec;
  std::uint32_t procNo;
};

// One set for the executors of the whole process. Membership is tested by address alone, so a
// pointer held by a host object can be checked without reading the record behind it.
std::unordered_set<const EventBinding*>& liveBindings() {
  static std::unordered_set<const EventBinding*> live;
  return live;
}

// Script handlers that ended with an error (see ScriptEventFailures).
std::uint64_t gEventFailures = 0;

// Leaves the live set before the memory is freed, so a host object that still holds the method
// finds nothing when it fires. The function's address is also the key by which MakeEventMethod
// finds the records.
void releaseBinding(TPSExec*, void* p) {
  auto* b = static_cast<EventBinding*>(p);
  liveBindings().erase(b);
  delete b;
}

// ---- native values <-> values of script types ----------------------------------

void storeNative(void* p, const TPSTypeRec* t, const EventArg& a) {
  using namespace bridge;
  // The kind tells which C++ type a.value points to, so it must match the host variable exactly.
  // The Codec then converts to whatever the script type t asks for.
  switch (a.kind) {
    case NativeKind::Bool:
      Codec<bool>::write(p, t, *static_cast<bool*>(a.value));
      break;
    case NativeKind::U8:
      Codec<std::uint8_t>::write(p, t, *static_cast<std::uint8_t*>(a.value));
      break;
    case NativeKind::S8:
      Codec<std::int8_t>::write(p, t, *static_cast<std::int8_t*>(a.value));
      break;
    case NativeKind::U16:
      Codec<std::uint16_t>::write(p, t, *static_cast<std::uint16_t*>(a.value));
      break;
    case NativeKind::S16:
      Codec<std::int16_t>::write(p, t, *static_cast<std::int16_t*>(a.value));
      break;
    case NativeKind::U32:
      Codec<std::uint32_t>::write(p, t, *static_cast<std::uint32_t*>(a.value));
      break;
    case NativeKind::S32:
      Codec<std::int32_t>::write(p, t, *static_cast<std::int32_t*>(a.value));
      break;
    case NativeKind::S64:
      Codec<std::int64_t>::write(p, t, *static_cast<std::int64_t*>(a.value));
      break;
    case NativeKind::Char:
      Codec<char>::write(p, t, *static_cast<char*>(a.value));
      break;
    case NativeKind::WideChar:
      Codec<char16_t>::write(p, t, *static_cast<char16_t*>(a.value));
      break;
    case NativeKind::Single:
      Codec<float>::write(p, t, *static_cast<float*>(a.value));
      break;
    case NativeKind::Double:
      Codec<double>::write(p, t, *static_cast<double*>(a.value));
      break;
    case NativeKind::Extended:
      Codec<long double>::write(p, t, *static_cast<long double*>(a.value));
      break;
    case NativeKind::String:
      Codec<std::string>::write(p, t, *static_cast<std::string*>(a.value));
      break;
    case NativeKind::WideString:
      Codec<std::u16string>::write(p, t, *static_cast<std::u16string*>(a.value));
      break;
    case NativeKind::Object:
      writeObjectRef(p, t, *static_cast<TObject**>(a.value));
      break;
    case NativeKind::Set:
      writeSet(p, t, *static_cast<SetBits*>(a.value));
      break;
    case NativeKind::Record: {
      // Records in events are structs of 32-bit integer fields (TRect, TPoint).
      const void* cp = p;
      const TPSTypeRec* rt = t;
      // FollowPointer moves the local copies cp and rt on to the record itself when the slot holds
      // a reference to it.
      if (!FollowPointer(cp, rt) || rt->baseType != tcRecord) throw EPSTypeMismatch();
      auto* r = static_cast<const TPSTypeRec_Record*>(rt);
      auto* base = static_cast<std::uint8_t*>(const_cast<void*>(cp));
      const auto* fields = static_cast<const std::int32_t*>(a.value);
      // The host struct is read as a plain array, one element per script field in declaration
      // order. For a TRect the fields 0 to 3 come from host bytes 0, 4, 8 and 12, while the script
      // side uses its own offsets.
      for (std::size_t i = 0; i < r->fieldTypes.size(); ++i)
        Codec<std::int32_t>::write(base + r->fieldOffsets[i], r->fieldTypes[i], fields[i]);
      break;
    }
    case NativeKind::Method:
    case NativeKind::Variant:
    case NativeKind::AnyString:  // host-function kinds, never event arguments
    case NativeKind::Untyped:
      throw EPSTypeMismatch();
  }
}

void loadNative(const EventArg& a, const void* p, const TPSTypeRec* t) {
  using namespace bridge;
  // The reverse of storeNative: converts the script value at p and assigns it to the host variable
  // behind a.value. It serves results, by-reference parameters on the way back, and arguments on
  // their way to a host method.
  switch (a.kind) {
    case NativeKind::Bool:
      *static_cast<bool*>(a.value) = Codec<bool>::read(p, t);
      break;
    case NativeKind::U8:
      *static_cast<std::uint8_t*>(a.value) = Codec<std::uint8_t>::read(p, t);
      break;
    case NativeKind::S8:
      *static_cast<std::int8_t*>(a.value) = Codec<std::int8_t>::read(p, t);
      break;
    case NativeKind::U16:
      *static_cast<std::uint16_t*>(a.value) = Codec<std::uint16_t>::read(p, t);
      break;
    case NativeKind::S16:
      *static_cast<std::int16_t*>(a.value) = Codec<std::int16_t>::read(p, t);
      break;
    case NativeKind::U32:
      *static_cast<std::uint32_t*>(a.value) = Codec<std::uint32_t>::read(p, t);
      break;
    case NativeKind::S32:
      *static_cast<std::int32_t*>(a.value) = Codec<std::int32_t>::read(p, t);
      break;
    case NativeKind::S64:
      *static_cast<std::int64_t*>(a.value) = Codec<std::int64_t>::read(p, t);
      break;
    case NativeKind::Char:
      *static_cast<char*>(a.value) = Codec<char>::read(p, t);
      break;
    case NativeKind::WideChar:
      *static_cast<char16_t*>(a.value) = Codec<char16_t>::read(p, t);
      break;
    case NativeKind::Single:
      *static_cast<float*>(a.value) = Codec<float>::read(p, t);
      break;
    case NativeKind::Double:
      *static_cast<double*>(a.value) = Codec<double>::read(p, t);
      break;
    case NativeKind::Extended:
      *static_cast<long double*>(a.value) = Codec<long double>::read(p, t);
      break;
    case NativeKind::String:
      *static_cast<std::string*>(a.value) = Codec<std::string>::read(p, t);
      break;
    case NativeKind::WideString:
      *static_cast<std::u16string*>(a.value) = Codec<std::u16string>::read(p, t);
      break;
    case NativeKind::Object: {
      auto* o = static_cast<TObject*>(readObjectRef(p, t));
      *static_cast<TObject**>(a.value) = o;
      break;
    }
    case NativeKind::Set:
      *static_cast<SetBits*>(a.value) = readSet(p, t);
      break;
    case NativeKind::Record: {
      if (!FollowPointer(p, t) || t->baseType != tcRecord) throw EPSTypeMismatch();
      auto* r = static_cast<const TPSTypeRec_Record*>(t);
      const auto* base = static_cast<const std::uint8_t*>(p);
      auto* fields = static_cast<std::int32_t*>(a.value);
      // The host array must have room for as many integers as the script record has fields, since
      // the loop is bounded by the script type.
      for (std::size_t i = 0; i < r->fieldTypes.size(); ++i)
        fields[i] = Codec<std::int32_t>::read(base + r->fieldOffsets[i], r->fieldTypes[i]);
      break;
    }
    case NativeKind::Method:
    case NativeKind::Variant:
    case NativeKind::AnyString:  // host-function kinds, never event arguments
    case NativeKind::Untyped:
      throw EPSTypeMismatch();
  }
}

// The export declaration of a script procedure: "R" then " !T" / " @T" per
// parameter (R = -1 for procedures; '%' also marks by-reference).
struct ExportedSignature {
  // Stays negative for a procedure; a function has the index of its result type here, which
  // runScriptEvent passes to TypeAt.
  std::int64_t resultType = -1;
  struct Param {
    bool byRef;
    std::uint32_t type;
  };
  std::vector<Param> params;
};

// Decodes the text into type numbers: "-1 !5 @7" gives no result, a by-reference parameter of type
// 5 and a by-value one of type 7. A malformed text returns false, possibly with some parameters
// already added, so the output is of use only after true.
bool parseExportDecl(std::string_view d, ExportedSignature& out) {
  auto number = [&](std::size_t& pos, std::int64_t& value) {
    const char* first = d.data() + pos;
    // from_chars accepts a minus sign, needed for the -1 of procedures; parameter types therefore
    // get their own check against negative numbers.
    auto r = std::from_chars(first, d.data() + d.size(), value);
    if (r.ec != std::errc() || r.ptr == first) return false;
    pos = static_cast<std::size_t>(r.ptr - d.data());
    return true;
  };
  std::size_t pos = 0;
  if (!number(pos, out.resultType)) return false;
  while (pos < d.size()) {
    // A blank must be followed by a mode character, so a trailing blank makes the declaration
    // invalid.
    if (d[pos] != ' ' || pos + 1 >= d.size()) return false;
    char mode = d[pos + 1];
    if (mode != '!' && mode != '@' && mode != '%') return false;
    pos += 2;
    std::int64_t t;
    if (!number(pos, t) || t < 0) return false;
    out.params.push_back({mode != '@', static_cast<std::uint32_t>(t)});
  }
  return true;
}

void runScriptEvent(EventBinding* b, std::span<EventArg> args, EventArg* result);

// The code part of every method made by MakeEventMethod. It never throws:
// host code fires events from anywhere (also from GUI callbacks); a fault
// converting the arguments is reported as the executor's error.
void scriptEventEntry(void* data, std::span<EventArg> args, EventArg* result) {
  auto* b = static_cast<EventBinding*>(data);
  // Must come before anything reads b: the host may fire a method whose script has been cleared,
  // and then b points to a deleted record.
  if (!liveBindings().count(b)) return;
  const RunStatus thrown = catchAsStatus([&] {
    runScriptEvent(b, args, result);
    return RunStatus();
  });
  // This branch is for exceptions, such as a type mismatch while converting arguments. A script
  // error that makes RunProcedure return false is counted and recorded inside runScriptEvent, so
  // one event is not counted twice.
  if (!thrown.ok()) {
    ++gEventFailures;
    b->exec->ReportError(thrown);
    if (EventFailure* f = currentEventFailure()) {
      f->failed = true;
      // The exception's own text is preferred; ErrorText supplies a message by code when there is
      // none.
      f->text = thrown.param().empty() ? ErrorText(thrown.code(), thrown.param()) : thrown.param();
    }
  }
}

// Copies the host arguments into temporaries of the script's types, runs the procedure on them and
// copies by-reference parameters and the result back. When the procedure or one of its types
// cannot be found it returns quietly, without running the script or counting a failure.
void runScriptEvent(EventBinding* b, std::span<EventArg> args, EventArg* result) {
  TPSExec& exec = *b->exec;
  TPSProcRec* rec = exec.ProcAt(b->procNo);
  if (!rec || rec->isExternal) return;
  auto* proc = static_cast<TPSInternalProcRec*>(rec);
  ExportedSignature sig;
  if (!parseExportDecl(proc->exportDecl, sig)) return;

  // The values live on a stack of their own, released when this function returns, not on the
  // executor's stack, which may be in use by the script that caused the event.
  TPSStack temps;
  std::vector<const TPSTypeRec*> types;
  for (std::size_t i = 0; i < sig.params.size(); ++i) {
    const TPSTypeRec* t = exec.TypeAt(sig.params[i].type);
    if (!t) return;
    std::uint8_t* p = temps.Push(t);
    if (!p) return;
    types.push_back(t);
    // If the handler declares more parameters than the event passes, the extra ones keep the value
    // Push gave them; surplus event arguments are ignored.
    if (i < args.size()) storeNative(p, t, args[i]);
  }
  const TPSTypeRec* resultType = nullptr;
  if (sig.resultType >= 0) {
    resultType = exec.TypeAt(static_cast<std::size_t>(sig.resultType));
    // The result slot comes after the parameters, so its index is sig.params.size().
    if (!resultType || !temps.Push(resultType)) return;
  }
  // Parameters from the last to the first, then the result reference.
  std::vector<TPSSlot*> order;
  // Slot pointers are collected once the pushes are done, so none is taken while temps still
  // grows. With three parameters and a result the order is slots 2, 1, 0, 3.
  for (std::size_t i = sig.params.size(); i-- > 0;) order.push_back(&temps[i]);
  if (resultType) order.push_back(&temps[sig.params.size()]);

  exec.PushGuardFrame();
  const bool ok = exec.RunProcedure(order, b->procNo);
  // Removed before the outcome is looked at, so the frame pushed above is taken off after a failed
  // run too.
  exec.RemoveGuardFrame();
  if (!ok) {
    ++gEventFailures;
    if (EventFailure* f = currentEventFailure()) {
      f->failed = true;
      f->text = exec.ExceptionString().empty() ? exec.ExceptionToString() : exec.ExceptionString();
    }
    // After a failure nothing is copied back: the host's by-reference arguments and result keep
    // the values they had.
    return;
  }
  // By-value parameters are skipped, so changes the script made to its own copies do not reach the
  // host.
  for (std::size_t i = 0; i < sig.params.size() && i < args.size(); ++i)
    if (sig.params[i].byRef) loadNative(args[i], temps[i].data, types[i]);
  if (result && resultType) loadNative(*result, temps[sig.params.size()].data, resultType);
}

// ---- host methods called through a script procedure pointer -------------------

struct NativeTemp {
  // Holds one argument or result in its host form, with a field for each kind that kindOfType can
  // produce. The kind has to be set before address() is called, because it selects the field.
  NativeKind kind = NativeKind::S32;
  bool b = false;
  std::uint8_t u8 = 0;
  std::int8_t s8 = 0;
  std::uint16_t u16 = 0;
  std::int16_t s16 = 0;
  std::uint32_t u32 = 0;
  std::int32_t s32 = 0;
  std::int64_t s64 = 0;
  char c = 0;
  char16_t wc = 0;
  float f = 0;
  double d = 0;
  long double e = 0;
  std::string s;
  std::u16string w;
  TObject* o = nullptr;
  SetBits set;
  void* address() {
    switch (kind) {
      case NativeKind::Bool:
        return &b;
      case NativeKind::U8:
        return &u8;
      case NativeKind::S8:
        return &s8;
      case NativeKind::U16:
        return &u16;
      case NativeKind::S16:
        return &s16;
      case NativeKind::U32:
        return &u32;
      case NativeKind::S32:
        return &s32;
      case NativeKind::S64:
        return &s64;
      case NativeKind::Char:
        return &c;
      case NativeKind::WideChar:
        return &wc;
      case NativeKind::Single:
        return &f;
      case NativeKind::Double:
        return &d;
      case NativeKind::Extended:
        return &e;
      case NativeKind::String:
        return &s;
      case NativeKind::WideString:
        return &w;
      case NativeKind::Object:
        return &o;
      case NativeKind::Set:
        return &set;
      default:
        // Records, methods, variants and the untyped kinds have no field here; kindOfType does not
        // produce them.
        return nullptr;
    }
  }
};

// Chooses the host form from the script's base type alone. Base types not listed, records among
// them, return false, which makes callHostMethod give up before it calls the host.
bool kindOfType(const TPSTypeRec* t, NativeKind& k) {
  switch (t->baseType) {
    case tcU8:
      k = NativeKind::U8;
      return true;
    case tcS8:
      k = NativeKind::S8;
      return true;
    case tcU16:
      k = NativeKind::U16;
      return true;
    case tcS16:
      k = NativeKind::S16;
      return true;
    case tcU32:
      k = NativeKind::U32;
      return true;
    case tcS32:
      k = NativeKind::S32;
      return true;
    case tcS64:
      k = NativeKind::S64;
      return true;
    case tcChar:
      k = NativeKind::Char;
      return true;
    case tcWideChar:
      k = NativeKind::WideChar;
      return true;
    case tcSingle:
      k = NativeKind::Single;
      return true;
    case tcDouble:
      k = NativeKind::Double;
      return true;
    case tcExtended:
      k = NativeKind::Extended;
      return true;
    case tcString:
    // Both character pointer and string values travel as std::string; the Codec deals with the
    // difference when the value is read or written.
    case tcPChar:
      k = NativeKind::String;
      return true;
    case tcWideString:
    case tcUnicodeString:
      k = NativeKind::WideString;
      return true;
    case tcClass:
      k = NativeKind::Object;
      return true;
    case tcSet:
      k = NativeKind::Set;
      return true;
    default:
      return false;
  }
}

// Calls a host method through the same EventArg interface that events use, with arguments taken
// from the executor's stack. It loads every argument first, then calls, then stores results, so a
// false return means the host method has not run.
bool callHostMethod(TPSExec& exec, const ProcPtrValue& pp, const TPSTypeRec_ProcPtr& type) {
  const TMethod m{reinterpret_cast<EventCode>(pp.code), pp.instance};
  if (!m.Code) return false;
  const std::string& d = type.paramDecl;
  if (d.empty()) return false;
  // Byte 0 of the declaration says whether there is a result, and the remaining bytes are the
  // parameter modes. The bytes 1, 0, 1 mean a function with a by-value and a by-reference
  // parameter, so n is 2.
  const bool hasResult = d[0] != 0;
  const std::size_t n = d.size() - 1;
  TPSStack& stack = exec.Stack();
  // Sized once and not grown later, because args keeps addresses of fields inside these elements.
  std::vector<NativeTemp> temps(n + (hasResult ? 1 : 0));
  std::vector<EventArg> args(n);
  // Remembers the resolved script location of each parameter, with the result in the last element,
  // for the copying back after the call.
  std::vector<std::pair<void*, const TPSTypeRec*>> where(n + 1);
  auto resolve = [&](std::int64_t slot, std::pair<void*, const TPSTypeRec*>& out) {
    TPSSlot* s = stack.Item(slot);
    if (!s) return false;
    const void* p = s->data;
    const TPSTypeRec* t = s->type;
    if (!FollowPointer(p, t)) return false;
    out = {const_cast<void*>(p), t};
    return true;
  };
  // A result takes slot -1 and moves the parameters down by one: with a result, parameters 0 and 1
  // are at -2 and -3, without one at -1 and -2.
  const std::int64_t first = hasResult ? -2 : -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (!resolve(first - static_cast<std::int64_t>(i), where[i])) return false;
    if (!kindOfType(where[i].second, temps[i].kind)) return false;
    args[i] = EventArg{temps[i].kind, temps[i].address()};
    // By-reference parameters are loaded as well, so the host method sees their current value.
    loadNative(args[i], where[i].first, where[i].second);
  }
  EventArg resultArg{};
  if (hasResult) {
    if (!resolve(-1, where[n]) || !kindOfType(where[n].second, temps[n].kind)) return false;
    resultArg = EventArg{temps[n].kind, temps[n].address()};
  }
  m.Code(m.Data, std::span<EventArg>(args), hasResult ? &resultArg : nullptr);
  // A nonzero mode byte marks a parameter that the host may change; the others are left as the
  // script passed them.
  for (std::size_t i = 0; i < n; ++i)
    if (d[1 + i] != 0) storeNative(where[i].first, where[i].second, args[i]);
  if (hasResult) storeNative(where[n].first, where[n].second, resultArg);
  return true;
}

}  // namespace

TMethod MakeEventMethod(TPSExec& exec, std::uint32_t procNo) {
  // Both numbers stand for no procedure here and give an empty method, so no record is made for
  // them.
  if (procNo == 0 || procNo == 0xFFFFFFFF) return {};
  std::int64_t pos = INT64_MAX;
  while (void* p = exec.NextResource(&releaseBinding, pos)) {
    auto* b = static_cast<EventBinding*>(p);
    // Reusing the record gives the same Code and Data for the same procedure, so assigning a
    // handler repeatedly does not pile up resources.
    if (b->procNo == procNo) return TMethod{&scriptEventEntry, b};
    if (pos < 0) break;
  }
  auto* b = new EventBinding{&exec, procNo};
  liveBindings().insert(b);
  exec.RegisterResource(&releaseBinding, b);
  return TMethod{&scriptEventEntry, b};
}

void BindMethodPointerCaller(TPSExec& exec) { exec.SetMethodPointerCaller(&callHostMethod); }

// A running total over the executors of the process; it is not reset here, so a caller interested
// in one event has to compare the values before and after it.
std::uint64_t ScriptEventFailures() { return gEventFailures; }

std::uint32_t EventMethodProcNo(TPSExec& exec, const TMethod& method) {
  // Data may be treated as an EventBinding only after this test, since other methods keep their
  // own object there. The live check then precedes the first read through b.
  if (method.Code != &scriptEventEntry) return 0;
  auto* b = static_cast<const EventBinding*>(method.Data);
  // A stale record and one of another executor both give 0, the same answer as for a host method.
  if (!liveBindings().count(b) || b->exec != &exec) return 0;
  return b->procNo;
}

namespace bridge {

bool eventPropertyRead(HostCallContext& ctx, TMethod (*get)(TObject&)) {
  // Reading has a result in slot -1, so the object is at -2; in eventPropertyWrite there is no
  // result and the object is at -1.
  ValueRef s = ctx.Arg(-2);
  if (!s || s.type->baseType != tcClass) return ctx.Fail(erNullPointerException);
  auto* self = static_cast<TObject*>(Load<void*>(s.data));
  if (!self) return ctx.Fail(erNullPointerException);
  // A non-null reference may belong to an object that has been destroyed, so it is checked before
  // get touches it.
  if (!isLiveObject(self)) throw EInvalidObject();
  ValueRef r = ctx.Arg(-1);
  if (!r || (r.type->baseType != tcProcPtr && r.type->baseType != tcU32)) return ctx.Fail(erNullPointerException);
  const TMethod m = get(*self);
  const std::uint32_t procNo = EventMethodProcNo(ctx.exec, m);
  if (r.type->baseType == tcProcPtr) {
    auto* pp = static_cast<ProcPtrValue*>(r.data);
    pp->procNo = procNo;
    // A script handler is described by its number alone, a host handler by instance and code with
    // number 0. methodFromValue relies on this when the value is assigned back.
    pp->instance = procNo ? nullptr : m.Data;
    pp->code = procNo ? nullptr : reinterpret_cast<void*>(m.Code);
  } else {
    // A plain number cannot describe a host method, so such a handler reads as 0, just like an
    // empty one.
    Store<std::uint32_t>(r.data, procNo);
  }
  return true;
}

bool eventPropertyWrite(HostCallContext& ctx, void (*set)(TObject&, const TMethod&)) {
  ValueRef s = ctx.Arg(-1);
  if (!s || s.type->baseType != tcClass) return ctx.Fail(erNullPointerException);
  auto* self = static_cast<TObject*>(Load<void*>(s.data));
  if (!self) return ctx.Fail(erNullPointerException);
  if (!isLiveObject(self)) throw EInvalidObject();
  ValueRef v = ctx.Arg(-2);
  // The value may be a procedure pointer or a plain procedure number, the two forms
  // methodFromValue accepts.
  if (!v || (v.type->baseType != tcProcPtr && v.type->baseType != tcU32)) return ctx.Fail(erNullPointerException);
  set(*self, methodFromValue(ctx, v));
  return true;
}

TMethod methodFromValue(HostCallContext& ctx, ValueRef v) {
  // Stays empty when the value has neither a procedure number nor code, so assigning nil hands the
  // setter an empty method.
  TMethod m;
  if (v.type->baseType == tcProcPtr) {
    const auto* pp = static_cast<const ProcPtrValue*>(v.data);
    // The procedure number is tested first; code and instance count only when it is 0.
    if (pp->procNo != 0)
      m = MakeEventMethod(ctx.exec, pp->procNo);
    else if (pp->code)
      m = TMethod{reinterpret_cast<EventCode>(pp->code), pp->instance};
  } else if (v.type->baseType == tcU32) {
    // A procedure number held as a plain number.
    m = MakeEventMethod(ctx.exec, Load<std::uint32_t>(v.data));
  } else {
    throw EPSTypeMismatch();
  }
  return m;
}

}  // namespace bridge

}  // namespace pasrun
