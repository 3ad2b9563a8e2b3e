#pragma once
// One description per script class, from which its run-time binding is made:
// the host class record (it gives the class's name and its parent) and a
// table with one row per member and the C++ code the member is bound to.
//
//   // in the file of the class's binding
//   constexpr MemberBinding kStringListMembers[] = {
//       binding::virtualMethod<&TStringList::Sort>("Sort"),
//       binding::property<&TStringList::Sorted, &TStringList::SetSorted>("Sorted"),
//       binding::eventProperty<&TStringList::OnChange, &TStringList::SetOnChange>("OnChange"),
//   };
//   constexpr ClassDescription kStringListClass{&TStringList::classRecord, kStringListMembers};
//
// The classes and native functions of one declaration group (compiler/
// classlib/groups) form the group's GroupBinding; the plug-in that declares
// the group binds it with bindGroup (or its two halves), under the same
// switches. A member without a row is looked up among the class record's
// published properties (TClass::properties) when a script imports it.
//
// Descriptions are plain data made at compile time: texts and pointers to
// functions. A row names a C++ member function (or a free function taking
// the object first) and nothing else of the library implementing the class.
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "bridge/class_importer.h"
#include "bridge/host_adapter.h"
#include "bridge/host_function.h"
#include "objects/object.h"

namespace pasrun {

class TPSExec;

// When a row takes part: always, or only when its group runs with its
// streams switch on (the declaration rows marked the same way).
enum class BindWhen : std::uint8_t { kAlways, kStreams };

// One member of a script class and its binding. `code` is the method or
// constructor, or the read helper of a property; `write` the write helper.
// A virtual constructor without code uses the class record's factory (with
// the owner for components).
struct MemberBinding {
  std::string_view name;
  TPSMemberKind kind = TPSMemberKind::Method;
  HostBinding code{};
  HostBinding write{};
  BindWhen when = BindWhen::kAlways;
};

struct ClassDescription {
  const TClass& (*hostClass)();
  std::span<const MemberBinding> members;
  BindWhen when = BindWhen::kAlways;
};

// The run-time half of one declaration group.
struct GroupBinding {
  std::span<const ClassDescription* const> classes;
  HostFunctionFamily functions;
};

// Adds the class and its rows to the importer (rows marked kStreams only
// when `streams` is set; a class marked so is left out entirely).
void registerClass(TPSRuntimeClassImporter& importer, const ClassDescription& description, bool streams = true);
// Every class of the group, in its order.
void registerGroupClasses(TPSRuntimeClassImporter& importer, const GroupBinding& group, bool streams = true);
// Every native function of the group (RegisterDeclaredHostFunction: in
// builds with assertions a function whose C++ signature does not fit its
// declaration raises EHostRegistration).
void registerGroupFunctions(TPSExec& exec, const GroupBinding& group);
inline void bindGroup(TPSExec& exec, TPSRuntimeClassImporter& importer, const GroupBinding& group,
                      bool streams = true) {
  registerGroupClasses(importer, group, streams);
  registerGroupFunctions(exec, group);
}

// Rows of a member table, one function per member kind.
namespace binding {

template <auto Fn>
constexpr MemberBinding method(std::string_view name) {
  return {name, TPSMemberKind::Method, HostAdapter<Fn>::methodBinding()};
}
// The C++ function dispatches virtually itself, so a virtual method binds as
// a plain one; the kind is what the importer reports.
template <auto Fn>
constexpr MemberBinding virtualMethod(std::string_view name) {
  return {name, TPSMemberKind::VirtualMethod, HostAdapter<Fn>::methodBinding()};
}
// `R fn([const TClass&,] Args...)` returning the new object; the class
// record parameter receives the class the script names.
template <auto Fn>
constexpr MemberBinding constructor(std::string_view name) {
  return {name, TPSMemberKind::Constructor, HostAdapter<Fn>::constructorBinding()};
}
template <auto Fn>
constexpr MemberBinding virtualConstructor(std::string_view name) {
  return {name, TPSMemberKind::VirtualConstructor, HostAdapter<Fn>::constructorBinding()};
}
// The virtual constructor of the class the script names, from its class
// record: (owner) for components, () otherwise.
constexpr MemberBinding classFactory(std::string_view name) { return {name, TPSMemberKind::VirtualConstructor}; }
// Getter `V(Index...)`, setter `void(Index..., V)` or nullptr (read-only).
template <auto Get, auto Set = nullptr>
constexpr MemberBinding property(std::string_view name) {
  HostBinding write{};
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) write = HostAdapter<Set>::methodBinding();
  return {name, TPSMemberKind::PropertyHelper, HostAdapter<Get>::propertyReadBinding(), write};
}
// Get: `TMethod (C::*)() const`, Set: `void (C::*)(const TMethod&)` or nullptr.
template <auto Get, auto Set>
constexpr MemberBinding eventProperty(std::string_view name) {
  HostBinding write{};
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
    write = HostBinding{&bridge::eventWriteEntry<Set>, &bridge::kEventWriteSignature};
  return {name, TPSMemberKind::EventPropertyHelper,
          HostBinding{&bridge::eventReadEntry<Get>, &bridge::kEventReadSignature}, write};
}
// A member whose call is written by hand against HostCallContext.
constexpr MemberBinding handWritten(std::string_view name, TPSMemberKind kind, HostBinding code,
                                    HostBinding write = {}) {
  return {name, kind, code, write};
}
constexpr MemberBinding streams(MemberBinding row) {
  row.when = BindWhen::kStreams;
  return row;
}

}  // namespace binding

}  // namespace pasrun
