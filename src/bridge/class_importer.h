#pragma once
// The run-time class importer: binds script classes and their members, by
// name, to the host classes of the object model (objects/object.h).
//
//   TPSRuntimeClassImporter importer;
//   registerGroupClasses(importer, classesGroupBinding());  // class_description.h
//   BindClassImporter(exec, importer);   // the "class:" special import
//
// Classes are filled from their descriptions (bridge/class_description.h):
// members are plain C++ functions bound through HostAdapter, a member
// function of the class (or a free function taking the object first). A
// "virtual" member is one whose C++ function dispatches virtually itself, so
// virtual and plain methods bind the same way; the kinds are kept for what
// the importer reports. Constructors take `const TClass&` first when they
// construct the class the script names (virtual constructors default to the
// class record's factory). Property helpers are a getter `V(Index...)` and a
// setter `void(Index..., V)`. A member that is not registered is looked up in
// the host class's published properties (TClass::properties).
//
// The importer must outlive every executor it is bound to while scripts are
// loaded.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/host_adapter.h"
#include "objects/object.h"
#include "runtime/exec.h"

namespace pasrun {

enum class TPSMemberKind : std::uint8_t {
  Method = 0,
  VirtualMethod = 1,
  PropertyHelper = 3,
  Constructor = 4,
  VirtualConstructor = 5,
  EventPropertyHelper = 6,
};

struct TPSRuntimeClassMember {
  std::string name;  // upper case
  std::uint32_t hash = 0;
  TPSMemberKind kind = TPSMemberKind::Method;
  HostBinding code;   // method / constructor, or the read helper
  HostBinding write;  // the write helper of properties
};

class TPSRuntimeClass {
 public:
  explicit TPSRuntimeClass(const TClass& hostClass);

  const TClass& HostClass() const { return *hostClass_; }
  const std::string& Name() const { return name_; }  // upper case
  std::uint32_t Hash() const { return hash_; }

  // Member registration (newest first on look-up).
  void AddMethod(std::string_view name, HostBinding code);
  void AddVirtualMethod(std::string_view name, HostBinding code);
  void AddAbstractVirtualMethod(std::string_view name, HostBinding code);
  void AddConstructor(std::string_view name, HostBinding code);
  // code empty: the constructor of the class the script names, from its
  // class record, with (owner) for components, () otherwise.
  void AddVirtualConstructor(std::string_view name, HostBinding code = {});
  void AddPropertyHelper(std::string_view name, HostBinding read, HostBinding write);
  void AddEventPropertyHelper(std::string_view name, HostBinding read, HostBinding write);

  // The member of this name (upper case), newest first; null when none.
  const TPSRuntimeClassMember* FindMember(std::string_view upperName) const;
  const std::deque<TPSRuntimeClassMember>& Members() const { return members_; }

 private:
  void add(std::string_view name, TPSMemberKind kind, HostBinding code, HostBinding write);
  const TClass* hostClass_;
  std::string name_;
  std::uint32_t hash_;
  std::deque<TPSRuntimeClassMember> members_;  // stable addresses
};

class TPSRuntimeClassImporter {
 public:
  TPSRuntimeClassImporter() = default;
  TPSRuntimeClassImporter(const TPSRuntimeClassImporter&) = delete;
  TPSRuntimeClassImporter& operator=(const TPSRuntimeClassImporter&) = delete;

  // AddHostClass: the entry with the class's name, else a new one.
  TPSRuntimeClass& Add(const TClass& hostClass);
  // LookupClass: by name without case, newest first; null when none.
  TPSRuntimeClass* FindClass(std::string_view name) const;
  void Clear() {
    classes_.clear();
    deferred_.clear();
    pending_.clear();
  }
  // Classes bound at the first use of the importer (any look-up, a class
  // added, the list read), in the order they were added, before anything
  // else: the same as binding them now, for a script that may never use a
  // class.
  void AddDeferredClasses(std::function<void(TPSRuntimeClassImporter&)> bind) { deferred_.push_back(std::move(bind)); }
  // Whether the class is bound already; runs no binder.
  bool HasBoundClass(std::string_view name) const;
  // Classes bound only when needed: the first look-up of a class this
  // importer does not know runs every pending binder, in the order they were
  // added, and then looks again (the GUI classes wait so for their module).
  void AddPendingClasses(std::function<void(TPSRuntimeClassImporter&)> bind) { pending_.push_back(std::move(bind)); }
  bool HasPendingClasses() const { return !pending_.empty(); }
  std::size_t Count() const {
    bindDeferred();
    return classes_.size();
  }
  // The classes in the order they were added.
  const TPSRuntimeClass& ClassAt(std::size_t i) const {
    bindDeferred();
    return *classes_.at(i);
  }

  // The member for a script's import: the class's own list, then its host
  // ancestors' registered lists.
  const TPSRuntimeClassMember* FindMember(const TPSRuntimeClass& cls, std::string_view upperName) const;

 private:
  TPSRuntimeClass* findBound(std::string_view upperName, std::uint32_t hash) const;
  void bindDeferred() const {
    if (!deferred_.empty()) runDeferred();
  }
  void runDeferred() const;
  std::vector<std::unique_ptr<TPSRuntimeClass>> classes_;
  mutable std::vector<std::function<void(TPSRuntimeClassImporter&)>> deferred_;
  mutable std::vector<std::function<void(TPSRuntimeClassImporter&)>> pending_;
};

// Registers the "class" special import handler with `importer` as its tag,
// and the executor's class check for "is"/"as".
void BindClassImporter(TPSExec& exec, TPSRuntimeClassImporter& importer);

// The interface handler ("intf:" imports). Interfaces reaching the host are
// TPSHostInterface objects; the handler calls their method by slot number.
class TPSHostInterface {
 public:
  virtual ~TPSHostInterface() = default;
  // Calls method `slot` with the call's arguments (the interface itself is
  // the slot below the result); false when the call fails.
  virtual bool CallMethod(std::uint32_t slot, HostCallContext& ctx, std::string_view decl) = 0;
};
void BindInterfaceHandler(TPSExec& exec);

// Stores `object` in a global variable slot when the slot is a class
// variable; does nothing otherwise.
void BindVariableToObject(TPSSlot* slot, TObject* object);
inline void BindVariableToObject(TPSExec& exec, std::string_view varName, TObject* object) {
  BindVariableToObject(exec.FindVarSlot(varName), object);
}

// --- events ------------------------------------------------------------------

// An event method that runs script procedure `procNo` of `exec` when fired.
// procNo 0 or 0xFFFFFFFF gives an empty method. The binding record lives
// until the executor's script is cleared; firing the method after that does
// nothing.
TMethod MakeEventMethod(TPSExec& exec, std::uint32_t procNo);
// The procedure number of a method made by MakeEventMethod for this
// executor; 0 for any other method.
std::uint32_t EventMethodProcNo(TPSExec& exec, const TMethod& method);
// How many script procedures fired as events have ended with an error so
// far. The error stays with the procedure's executor; a host operation that
// fires events compares the count before and after and fails itself when it
// grew, so that the handler's error reaches the script at that operation
// (TPSExec::CallHostProc passes it on) instead of being dropped.
std::uint64_t ScriptEventFailures();
// Lets scripts call host event methods read from event properties (a
// procedure-pointer value with procedure number 0 and a code part). Done by
// BindClassImporter.
void BindMethodPointerCaller(TPSExec& exec);

namespace bridge {
bool eventPropertyRead(HostCallContext& ctx, TMethod (*get)(TObject&));
bool eventPropertyWrite(HostCallContext& ctx, void (*set)(TObject&, const TMethod&));
// The event method a procedure-pointer argument (or a procedure number) stands
// for; EPSTypeMismatch for a value of any other type.
TMethod methodFromValue(HostCallContext& ctx, ValueRef v);
template <auto Get>
TMethod callEventGetter(TObject& o) {
  using C = typename FnTraits<decltype(Get)>::Self;
  return (static_cast<C&>(o).*Get)();
}
template <auto Set>
void callEventSetter(TObject& o, const TMethod& m) {
  using C = typename FnTraits<decltype(Set)>::Self;
  (static_cast<C&>(o).*Set)(m);
}
template <auto Get>
bool eventReadEntry(HostCallContext& ctx) {
  return eventPropertyRead(ctx, &callEventGetter<Get>);
}
template <auto Set>
bool eventWriteEntry(HostCallContext& ctx) {
  return eventPropertyWrite(ctx, &callEventSetter<Set>);
}
// Method and property signatures for event properties (checked at binding).
inline constexpr HostSignature kEventReadSignature{nullptr, 0, true, NativeKind::Method};
inline constexpr HostParamInfo kEventWriteParams[] = {{NativeKind::Method, false, false}};
inline constexpr HostSignature kEventWriteSignature{kEventWriteParams, 1, false, NativeKind::S32};
}  // namespace bridge

}  // namespace pasrun
