#include "bridge/class_importer.h"

#include <cstring>
#include <unordered_set>

#include "common/name_hash.h"
#include "runtime/host_call.h"

namespace pasrun {

// =============================================================== the importer

TPSRuntimeClass::TPSRuntimeClass(const TClass& hostClass)
    : hostClass_(&hostClass), name_(FastUpperCase(hostClass.name)), hash_(MakeHash(name_)) {}

// Names are stored in upper case with the hash of that form, so look-ups must pass upper case too.
// A duplicate name is appended, not refused.
void TPSRuntimeClass::add(std::string_view name, TPSMemberKind kind, HostBinding code, HostBinding write) {
  TPSRuntimeClassMember m;
  m.name = FastUpperCase(name);
  m.hash = MakeHash(m.name);
  m.kind = kind;
  m.code = code;
  m.write = write;
  members_.push_back(std::move(m));
}

void TPSRuntimeClass::AddMethod(std::string_view name, HostBinding code) { add(name, TPSMemberKind::Method, code, {}); }
void TPSRuntimeClass::AddVirtualMethod(std::string_view name, HostBinding code) {
  add(name, TPSMemberKind::VirtualMethod, code, {});
}
// Recorded with the same kind as AddVirtualMethod, so after registration an abstract method can't
// be told from another virtual one.
void TPSRuntimeClass::AddAbstractVirtualMethod(std::string_view name, HostBinding code) {
  add(name, TPSMemberKind::VirtualMethod, code, {});
}
void TPSRuntimeClass::AddConstructor(std::string_view name, HostBinding code) {
  add(name, TPSMemberKind::Constructor, code, {});
}
void TPSRuntimeClass::AddVirtualConstructor(std::string_view name, HostBinding code) {
  add(name, TPSMemberKind::VirtualConstructor, code, {});
}
void TPSRuntimeClass::AddPropertyHelper(std::string_view name, HostBinding read, HostBinding write) {
  add(name, TPSMemberKind::PropertyHelper, read, write);
}
void TPSRuntimeClass::AddEventPropertyHelper(std::string_view name, HostBinding read, HostBinding write) {
  add(name, TPSMemberKind::EventPropertyHelper, read, write);
}

// The hash is compared first and the text settles collisions. A name that is not already in upper
// case finds nothing, because no folding is done here.
const TPSRuntimeClassMember* TPSRuntimeClass::FindMember(std::string_view upperName) const {
  const std::uint32_t h = MakeHash(upperName);
  for (auto it = members_.rbegin(); it != members_.rend(); ++it)
    if (it->hash == h && it->name == upperName) return &*it;
  return nullptr;
}

TPSRuntimeClass& TPSRuntimeClassImporter::Add(const TClass& hostClass) {
  bindDeferred();
  const std::string upper = FastUpperCase(hostClass.name);
  if (TPSRuntimeClass* existing = findBound(upper, MakeHash(upper))) return *existing;
  classes_.push_back(std::make_unique<TPSRuntimeClass>(hostClass));
  return *classes_.back();
}

TPSRuntimeClass* TPSRuntimeClassImporter::findBound(std::string_view upperName, std::uint32_t hash) const {
  for (auto it = classes_.rbegin(); it != classes_.rend(); ++it)
    if ((*it)->Hash() == hash && (*it)->Name() == upperName) return it->get();
  return nullptr;
}

void TPSRuntimeClassImporter::runDeferred() const {
  // Taken off the list first: the binders add classes through Add.
  std::vector<std::function<void(TPSRuntimeClassImporter&)>> binders;
  binders.swap(deferred_);
  auto* self = const_cast<TPSRuntimeClassImporter*>(this);
  for (auto& bind : binders) bind(*self);
}

bool TPSRuntimeClassImporter::HasBoundClass(std::string_view name) const {
  const std::string upper = FastUpperCase(name);
  return findBound(upper, MakeHash(upper)) != nullptr;
}

TPSRuntimeClass* TPSRuntimeClassImporter::FindClass(std::string_view name) const {
  bindDeferred();
  std::string upper = FastUpperCase(name);
  const std::uint32_t h = MakeHash(upper);
  if (TPSRuntimeClass* found = findBound(upper, h)) return found;
  if (pending_.empty()) return nullptr;
  // The binders add classes (and look them up while they do): they run once,
  // taken off the list first.
  std::vector<std::function<void(TPSRuntimeClassImporter&)>> binders;
  binders.swap(pending_);
  auto* self = const_cast<TPSRuntimeClassImporter*>(this);
  for (auto& bind : binders) bind(*self);
  return findBound(upper, h);
}

// A class's own rows hide those of its ancestors, and the nearest ancestor with a row wins. An
// ancestor that was never registered is skipped and the walk goes on to its parent. Looking up
// such an ancestor can run the pending binders.
const TPSRuntimeClassMember* TPSRuntimeClassImporter::FindMember(const TPSRuntimeClass& cls,
                                                                 std::string_view upperName) const {
  if (const TPSRuntimeClassMember* m = cls.FindMember(upperName)) return m;
  for (const TClass* c = cls.HostClass().parent; c; c = c->parent)
    if (TPSRuntimeClass* rc = FindClass(c->name))
      if (const TPSRuntimeClassMember* m = rc->FindMember(upperName)) return m;
  return nullptr;
}

// ================================================================ entry points

namespace {

struct BoundMember {
  HostCallFn call;
  TPSRuntimeClassImporter* importer;
};

// Valid for records in which classImportHandler stored the importer. The release form does not
// store it, so its entry must not call this.
TPSRuntimeClassImporter* importerOf(const HostCallContext& ctx) {
  return static_cast<TPSRuntimeClassImporter*>(ctx.proc.userWord2);
}

// user word 1: the HostCallFn; user word 2: the importer.
bool memberEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  // classImportHandler stored this pointer from a HostCallFn, and it has to be cast back to
  // exactly that type before the call.
  auto fn = reinterpret_cast<HostCallFn>(proc->userWord1);
  if (!fn) return false;
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  return fn(ctx);
}

// The class record named by a script class type.
const TClass* hostClassOfType(const TPSTypeRec* t, const TPSRuntimeClassImporter* importer) {
  // The class is found by the name in the script's type record, so a first use at call time may
  // still run the pending binders.
  if (!t || t->baseType != tcClass || !importer) return nullptr;
  TPSRuntimeClass* rc = importer->FindClass(static_cast<const TPSTypeRec_Class*>(t)->className);
  return rc ? &rc->HostClass() : nullptr;
}

// True for TComponent and its descendants (by class name: this library does
// not link the class library itself).
bool isComponent(const TObject& o) {
  for (const TClass* c = &o.ClassType(); c; c = c->parent)
    if (c->name == "TComponent") return true;
  return false;
}

// A virtual constructor without its own code: the class record's factory,
// with the owner for components.
bool classFactoryEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  // Slot -1 takes the new object, -2 holds the type number of the class the script names, and -3
  // holds the owner if one is declared. A null class means the failure is already recorded in the
  // context.
  const TClass* cls = bridge::constructorClass(ctx, -2);
  if (!cls) return false;
  if (!cls->create) throw HostError("Cannot create an instance of the abstract class " + std::string(cls->name));
  TComponent* owner = nullptr;
  // The declaration was cut at binding to a convention byte, a result byte and one byte per
  // parameter. Three bytes therefore mean one parameter, the owner, and two bytes mean none.
  const std::size_t params = proc->decl.size() >= 2 ? proc->decl.size() - 2 : 0;
  if (params >= 1) {
    ValueRef o = ctx.Arg(-3);
    if (!o) throw EPSTypeMismatch();
    auto* obj = static_cast<TObject*>(bridge::readObjectRef(o.data, o.type));
    // A nil owner passes both tests and is handed on as nil. Liveness comes first because
    // isComponent reads the class record through the object.
    if (obj && !isLiveObject(obj)) throw EInvalidObject();
    if (obj && !isComponent(*obj)) throw EPSTypeMismatch();
    owner = reinterpret_cast<TComponent*>(obj);  // single inheritance: same address
  }
  TObject* made = cls->create(owner);
  ValueRef r = ctx.Arg(-1);
  if (!r) throw EPSTypeMismatch();
  bridge::writeObjectRef(r.data, r.type, made);
  return true;
}

// ---- published properties (user word 1: the PropertyInfo) -------------------

TObject* publishedSelf(HostCallContext& ctx, std::int64_t slot) {
  // Returns null after recording the failure for a missing or nil object, so callers just return
  // false. A reference to an object that no longer lives raises an exception instead.
  ValueRef v = ctx.Arg(slot);
  if (!v || v.type->baseType != tcClass) {
    ctx.Fail(erNullPointerException);
    return nullptr;
  }
  auto* o = static_cast<TObject*>(Load<void*>(v.data));
  if (!o) {
    ctx.Fail(erNullPointerException);
    return nullptr;
  }
  if (!isLiveObject(o)) throw EInvalidObject();
  return o;
}

bool publishedReadEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  auto* info = static_cast<const PropertyInfo*>(proc->userWord1);
  TObject* self = publishedSelf(ctx, -2);
  if (!self) return false;
  ValueRef r = ctx.Arg(-1);
  if (!r) throw EPSTypeMismatch();
  // The kind decides which alternative is taken from the value; std::get throws if a getter
  // delivers another one.
  PropertyValue v = info->get(*self);
  switch (info->kind) {
    case PropertyKind::Ordinal: {
      // Ordinal covers integers, characters and sets, so the type of the script's result slot
      // picks the conversion. A set takes the low 32 bits of the number.
      std::int64_t n = std::get<std::int64_t>(v);
      if (r.type->baseType == tcSet)
        bridge::writeSet(r.data, r.type, SetBits{static_cast<std::uint32_t>(n)});
      else if (r.type->baseType == tcChar)
        bridge::Codec<char>::write(r.data, r.type, static_cast<char>(n));
      else
        SetInt(r.data, r.type, n);
      return true;
    }
    case PropertyKind::Float:
      SetReal(r.data, r.type, std::get<long double>(v));
      return true;
    case PropertyKind::String:
      SetAnsiString(r.data, r.type, std::get<std::string>(v));
      return true;
    case PropertyKind::WideString:
      SetWideString(r.data, r.type, std::get<std::u16string>(v));
      return true;
    case PropertyKind::Object:
      bridge::writeObjectRef(r.data, r.type, std::get<TObject*>(v));
      return true;
    case PropertyKind::Method: {
      const TMethod m = std::get<TMethod>(v);
      // A non-zero number means the event runs a script procedure: for procedure 7 the slot gets
      // number 7 and null pointers. For a host method the number is 0 and the code and data
      // pointers are stored, which methodFromValue turns back into the same method. A slot that is
      // not a procedure pointer can hold just the number, so a host method reads there as 0.
      std::uint32_t procNo = EventMethodProcNo(*exec, m);
      if (r.type->baseType == tcProcPtr) {
        auto* pp = static_cast<ProcPtrValue*>(r.data);
        pp->procNo = procNo;
        pp->instance = procNo ? nullptr : m.Data;
        pp->code = procNo ? nullptr : reinterpret_cast<void*>(m.Code);
      } else {
        SetUInt(r.data, r.type, procNo);
      }
      return true;
    }
  }
  return false;
}

// The reverse of the Method case in publishedReadEntry. A non-zero procedure number takes
// precedence over the code pointer, and a null code pointer drops the instance as well, so an
// unassigned value becomes a fully empty method.
TMethod methodFromValue(TPSExec& exec, const void* p, const TPSTypeRec* t) {
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  if (t->baseType == tcProcPtr) {
    const auto* pp = static_cast<const ProcPtrValue*>(p);
    if (pp->procNo != 0) return MakeEventMethod(exec, pp->procNo);
    return TMethod{reinterpret_cast<EventCode>(pp->code), pp->code ? pp->instance : nullptr};
  }
  if (t->baseType == tcU32) return MakeEventMethod(exec, GetUInt(p, t));
  throw EPSTypeMismatch();
}

bool publishedWriteEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  auto* info = static_cast<const PropertyInfo*>(proc->userWord1);
  // A write has no result, so the object is on top at -1 and the new value below it at -2, while a
  // read has the object at -2.
  TObject* self = publishedSelf(ctx, -1);
  if (!self) return false;
  ValueRef v = ctx.Arg(-2);
  if (!v) throw EPSTypeMismatch();
  PropertyValue value;
  switch (info->kind) {
    case PropertyKind::Ordinal:
      // The script value's type picks the conversion. Characters pass through unsigned char so
      // that codes above 127 stay positive: code 233 is stored as 233, not -23.
      if (v.type->baseType == tcSet)
        value = std::int64_t{bridge::readSet(v.data, v.type).bits};
      else if (v.type->baseType == tcChar || IsAnsiStringType(v.type->baseType))
        value = std::int64_t{static_cast<unsigned char>(bridge::Codec<char>::read(v.data, v.type))};
      else
        value = GetInt64(v.data, v.type);
      break;
    case PropertyKind::Float:
      value = GetReal(v.data, v.type);
      break;
    case PropertyKind::String:
      value = GetAnsiString(v.data, v.type);
      break;
    case PropertyKind::WideString:
      value = GetWideString(v.data, v.type);
      break;
    case PropertyKind::Object: {
      auto* o = static_cast<TObject*>(bridge::readObjectRef(v.data, v.type));
      // Nil is a valid value and clears the property; a reference to an object that is gone is
      // refused before the setter sees it.
      if (o && !isLiveObject(o)) throw EInvalidObject();
      value = o;
      break;
    }
    case PropertyKind::Method:
      value = methodFromValue(*exec, v.data, v.type);
      break;
  }
  // The setter needs no null test, because classImportHandler refuses to bind the write side of a
  // property without one.
  info->set(*self, value);
  return true;
}

// ---- class:+ (cast) and class:- (release) ------------------------------------

bool castEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  ValueRef r = ctx.Arg(-1);
  ValueRef v = ctx.Arg(-2);
  if (!r || !v) return false;
  const std::uint8_t from = v.type->baseType, to = r.type->baseType;
  if (from == tcInterface || (from == tcClass && to == tcInterface)) {
    // No host object carries interfaces.
    return ctx.Fail(erCustomError, from == tcInterface ? "Cannot cast an interface" : "Cannot cast an object");
  }
  if (from != tcClass || to != tcClass) return false;
  auto* o = static_cast<TObject*>(Load<void*>(v.data));
  // Nil casts to any class type and stays nil. It has to be handled before the tests below, which
  // need an object.
  if (!o) {
    Store<void*>(r.data, nullptr);
    return true;
  }
  // The target class comes from the type of the result slot. The order of the tests matters:
  // InheritsFrom reads the object, so it may run only after isLiveObject. A TStringList object can
  // be cast to TStrings, but a plain TStrings object can't be cast to TStringList.
  const TClass* target = hostClassOfType(r.type, importerOf(ctx));
  if (!target || !isLiveObject(o) || !o->InheritsFrom(*target)) return ctx.Fail(erCustomError, "Cannot cast an object");
  Store<void*>(r.data, o);
  return true;
}

bool releaseEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  ValueRef v = ctx.Arg(-1);
  // The pointer in the variable is not read, so releasing a nil reference, or one whose object is
  // already gone, succeeds.
  if (!v || (v.type->baseType != tcClass && v.type->baseType != tcInterface)) return ctx.Fail(erNullPointerException);
  // Object references never own their object: only the reference goes.
  Store<void*>(v.data, nullptr);
  return true;
}

// ---- the class handler -------------------------------------------------------

// The declaration bytes of a method: calling convention, result byte, one
// byte per parameter.
bool methodDeclFits(std::string_view rest, const HostSignature* sig) {
  if (rest.size() < 2) return false;
  if (static_cast<unsigned char>(rest[0]) != 0) return false;  // only the register convention is bound
  if (!sig) return true;
  // Only the presence of a result, the number of parameters and their by-reference flags are
  // compared, not the types. The bytes 0, 1, 0, 1 fit a function with a result and two parameters,
  // the second by reference. A binding without a signature skips this comparison.
  const bool hasResult = rest[1] != 0;
  const std::size_t params = rest.size() - 2;
  if (hasResult != sig->hasResult || params != sig->paramCount) return false;
  for (std::size_t i = 0; i < params; ++i)
    if ((rest[2 + i] != 0) != sig->params[i].byRef) return false;
  return true;
}

// The property forms carry a 32-bit count: index parameters + 1.
bool propertyCount(std::string_view rest, std::uint32_t& count) {
  if (rest.size() < 4) return false;
  // The count sits at an arbitrary position in the text, so it is copied out instead of read
  // through a cast pointer. Refusing 0 keeps the later count - 1 from wrapping around.
  std::memcpy(&count, rest.data(), 4);
  return count >= 1;
}

// Accepts three forms: "class:-" for release, "class:+" for a cast, and "class:Name|Member|"
// followed by raw bytes. False means the import is not bound. An import that can't work, such as a
// write to a read-only property, is thus refused here and not at its first call.
bool classImportHandler(TPSExec* exec, TPSExternalProcRec* proc, void* tag) {
  auto* importer = static_cast<TPSRuntimeClassImporter*>(tag);
  std::string_view decl = proc->decl;
  constexpr std::string_view kPrefix = "class:";
  if (decl.substr(0, kPrefix.size()) != kPrefix) return false;
  decl.remove_prefix(kPrefix.size());
  if (decl.substr(0, 1) == "-") {
    proc->entry = &releaseEntry;
    return true;
  }
  if (decl.substr(0, 1) == "+") {
    proc->entry = &castEntry;
    proc->userWord2 = importer;
    return true;
  }
  const std::size_t bar1 = decl.find('|');
  if (bar1 == std::string_view::npos) return false;
  // Just the first two bars separate fields. What follows is binary, so a byte there that happens
  // to equal a bar does no harm.
  const std::size_t bar2 = decl.find('|', bar1 + 1);
  if (bar2 == std::string_view::npos) return false;
  std::string className(decl.substr(0, bar1));
  std::string member = FastUpperCase(decl.substr(bar1 + 1, bar2 - bar1 - 1));
  std::string_view rest = decl.substr(bar2 + 1);
  TPSRuntimeClass* cls = importer->FindClass(className);
  if (!cls) return false;
  bool writeSide = false;
  // A trailing @ selects the write side of a property. It is removed before the look-up, since
  // both sides share one row.
  if (!member.empty() && member.back() == '@') {
    writeSide = true;
    member.pop_back();
  }
  const TPSRuntimeClassMember* m = importer->FindMember(*cls, member);
  proc->name = member;
  proc->userWord2 = importer;
  // A registered row takes precedence over a published property of the same name. If its binding
  // does not fit the declaration the import fails; there is no second try with the published
  // property.
  if (m) {
    std::uint32_t count = 0;
    switch (m->kind) {
      case TPSMemberKind::Method:
      case TPSMemberKind::VirtualMethod:
      case TPSMemberKind::Constructor:
        if (!m->code.call || !methodDeclFits(rest, m->code.signature)) return false;
        proc->entry = &memberEntry;
        proc->userWord1 = reinterpret_cast<void*>(m->code.call);
        return true;
      case TPSMemberKind::VirtualConstructor:
        if (rest.size() < 2 || rest[0] != 0) return false;
        if (m->code.call) {
          if (!methodDeclFits(rest, m->code.signature)) return false;
          proc->entry = &memberEntry;
          proc->userWord1 = reinterpret_cast<void*>(m->code.call);
        } else {
          if (rest.size() > 3) return false;  // the factory takes at most the owner
          proc->entry = &classFactoryEntry;
          // classFactoryEntry derives its parameter count from the length of decl, so the class
          // and member names must go. The new string is built before the assignment because rest
          // points into the old text; after it, decl and rest must not be used.
          proc->decl = std::string(rest);
        }
        return true;
      case TPSMemberKind::PropertyHelper:
      case TPSMemberKind::EventPropertyHelper: {
        if (!propertyCount(rest, count)) return false;
        const HostBinding& b = writeSide ? m->write : m->code;
        if (!b.call) return false;
        // An indexed property with one index has count 2, so its getter takes 1 parameter and its
        // setter 2, the index and the value. A plain property has count 1, which gives 0 and 1.
        if (b.signature) {
          // read: the getter takes the index parameters; write: indexes + value.
          const std::size_t expected = writeSide ? count : count - 1;
          if (b.signature->paramCount != expected) return false;
        }
        proc->entry = &memberEntry;
        proc->userWord1 = reinterpret_cast<void*>(b.call);
        return true;
      }
    }
    return false;
  }
  const PropertyInfo* info = cls->HostClass().findProperty(member);
  if (!info) return false;
  std::uint32_t count = 0;
  // Published properties take no index parameters, so the count must be exactly 1.
  if (!propertyCount(rest, count) || count != 1) return false;
  if (writeSide && !info->set) return false;
  proc->entry = writeSide ? &publishedWriteEntry : &publishedReadEntry;
  // The cast only makes the pointer fit the user word; both published entries read it back as
  // const.
  proc->userWord1 = const_cast<PropertyInfo*>(info);
  return true;
}

// ---- interfaces ------------------------------------------------------------

bool interfaceEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  // After the prefix come a four-byte method slot, a convention byte and an optional result byte.
  // With a result the interface lies below it at -2, otherwise at -1. CallMethod receives the text
  // from the convention byte on.
  std::string_view rest = std::string_view(proc->decl).substr(6);  // after "intf:."
  std::uint32_t slot;
  std::memcpy(&slot, rest.data(), 4);
  const bool hasResult = rest.size() > 5 && rest[5] != 0;
  ValueRef v = ctx.Arg(hasResult ? -2 : -1);
  if (!v || (v.type->baseType != tcInterface && v.type->baseType != tcClass)) return ctx.Fail(erNullPointerException);
  auto* intf = static_cast<TPSHostInterface*>(Load<void*>(v.data));
  if (!intf) return ctx.Fail(erNullPointerException);
  return intf->CallMethod(slot, ctx, rest.substr(4));
}

bool interfaceImportHandler(TPSExec*, TPSExternalProcRec* proc, void*) {
  std::string_view decl = proc->decl;
  constexpr std::string_view kPrefix = "intf:.";
  // The length test guarantees the slot number and the byte after it, which interfaceEntry relies
  // on when it copies four bytes unchecked. Whether the interface has such a method is left to
  // CallMethod.
  if (decl.substr(0, kPrefix.size()) != kPrefix || decl.size() < kPrefix.size() + 5) return false;
  if (static_cast<unsigned char>(decl[kPrefix.size() + 4]) > 4) return false;
  proc->entry = &interfaceEntry;
  return true;
}

}  // namespace

namespace bridge {

const TClass* constructorClass(HostCallContext& ctx, std::int64_t slot) {
  ValueRef v = ctx.Arg(slot);
  if (!v) {
    ctx.Fail(erNullPointerException);
    return nullptr;
  }
  // The script passes the class as a type number. A type that is null, is no class or names a
  // class unknown to the importer ends in the same failure, and the caller only has to test for
  // null.
  const std::uint32_t typeNo = GetUInt(v.data, v.type);
  const TPSTypeRec* t = ctx.exec.TypeAt(typeNo);
  const TClass* cls = hostClassOfType(t, importerOf(ctx));
  if (!cls) {
    ctx.Fail(erCustomError, "Cannot create an object of a class the host does not know");
    return nullptr;
  }
  return cls;
}

}  // namespace bridge

void BindClassImporter(TPSExec& exec, TPSRuntimeClassImporter& importer) {
  exec.AddSpecialImport("class", &classImportHandler, &importer);
  BindMethodPointerCaller(exec);
  TPSRuntimeClassImporter* imp = &importer;
  exec.SetClassCheck([imp](TPSExec&, void* object, const std::string& className) {
    auto* o = static_cast<TObject*>(object);
    // Nil is an instance of no class, and liveness is tested before InheritsFrom reads the object.
    // A class name the importer can't find also answers false, without an error.
    if (!o || !isLiveObject(o)) return false;
    TPSRuntimeClass* rc = imp->FindClass(className);
    return rc && o->InheritsFrom(rc->HostClass());
  });
}

void BindInterfaceHandler(TPSExec& exec) { exec.SetInterfaceImportHandler(&interfaceImportHandler, nullptr); }

void BindVariableToObject(TPSSlot* slot, TObject* object) {
  // Tolerates a null slot, so the result of a variable look-up can be passed in untested. The old
  // reference is overwritten and its object is not freed.
  if (!slot || !slot->type || slot->type->baseType != tcClass) return;
  Store<void*>(slot->data, object);
}

}  // namespace pasrun
