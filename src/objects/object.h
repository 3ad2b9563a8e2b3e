#pragma once
// The object model every script-visible class builds on.
//
//  - TObject: root of all classes a script can hold. Each class has one
//    class record (TClass): class name, parent record, published property
//    table and a factory ("constructor"). Classes declare it with
//    PASRUN_CLASS_RECORD (see below).
//  - Object registry: every live TObject is known to it. The host call bridge
//    checks a reference with isLiveObject() before calling a member, so a
//    script that uses an object after Free gets a run-time error instead of a
//    crash.
//  - TMethod: an event property's value, a (Code, Data) pair. Host code fires
//    events with fireEvent(method, args...); the arguments travel as EventArg
//    (kind + address), so a script procedure bound by the bridge can read them
//    and write var parameters back.
//  - Published properties: PropertyInfo rows of the class record, read and
//    written through PropertyValue.
//
// Objects are destroyed with Free() (which runs BeforeDestruction first), by
// their owner, or by the host; a script reference never owns its object.
//
// Everything the runtime's bridge needs from this header (registry look-up,
// class records, property rows, events) is inline or reached through virtual
// calls, so the runtime library does not link against this module.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "common/host_error.h"
#include "common/memory_budget.h"
#include "common/native_kind.h"

namespace pasrun {

class TObject;
class TComponent;

// ---------------------------------------------------------------------------
// Native value kinds (common/native_kind.h); object references are Object.
template <class T>
struct NativeKindOf<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::Object;
};

// ---------------------------------------------------------------------------
// Events.

// One argument of an event call: its kind and the address of the C++ value.
// For var parameters the handler writes the new value back through `value`.
struct EventArg {
  NativeKind kind;
  void* value;
};

// The code part of an event method: called with the data part, the arguments
// and, for function events, the result to fill.
using EventCode = void (*)(void* data, std::span<EventArg> args, EventArg* result);

// An event property's value: a method pair (code, data). Empty when Code is
// null.
struct TMethod {
  EventCode Code = nullptr;
  void* Data = nullptr;
  bool assigned() const { return Code != nullptr; }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};
template <>
struct NativeKindOf<TMethod> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::Method;
};

// Fires an event: does nothing when the method is empty. Arguments passed as
// lvalues are passed by address, so a handler's writes to var parameters
// reach the caller's variables. Records passed to script handlers must be
// structs of 32-bit integer fields (TRect, TPoint). A script handler never
// throws into the caller: its errors stay with its executor.
template <class... Args>
void fireEvent(const TMethod& method, Args&... args) {
  if (!method.Code) return;
  static_assert((NativeKindOf<std::remove_cv_t<Args>>::kIsNative && ...), "event argument type has no native kind");
  EventArg list[sizeof...(Args) + 1] = {
      EventArg{NativeKindOf<std::remove_cv_t<Args>>::kKind, const_cast<void*>(static_cast<const void*>(&args))}...};
  method.Code(method.Data, std::span<EventArg>(list, sizeof...(Args)), nullptr);
}

// Fires a function event; returns `fallback` when the method is empty.
template <class R, class... Args>
R fireEventResult(const TMethod& method, R fallback, Args&... args) {
  if (!method.Code) return fallback;
  EventArg list[sizeof...(Args) + 1] = {
      EventArg{NativeKindOf<std::remove_cv_t<Args>>::kKind, const_cast<void*>(static_cast<const void*>(&args))}...};
  R result = fallback;
  EventArg resultArg{NativeKindOf<R>::kKind, &result};
  method.Code(method.Data, std::span<EventArg>(list, sizeof...(Args)), &resultArg);
  return result;
}

// Host code that must not go on when a script handler of its event fails
// (a data set whose BeforePost raises does not post) fires with
// fireEventChecked: the handler's error comes back as a HostError with its
// text. The binding layer reports a failed handler into the innermost
// EventFailure that such a call set up.
struct EventFailure {
  bool failed = false;
  std::string text;
};
inline EventFailure*& currentEventFailure() {
  static EventFailure* sink = nullptr;
  return sink;
}

template <class... Args>
void fireEventChecked(const TMethod& method, Args&... args) {
  if (!method.Code) return;
  EventFailure failure;
  EventFailure* outer = currentEventFailure();
  currentEventFailure() = &failure;
  try {
    fireEvent(method, args...);
  } catch (...) {
    currentEventFailure() = outer;
    throw;
  }
  currentEventFailure() = outer;
  if (failure.failed) throw HostError(failure.text);
}

// ---------------------------------------------------------------------------
// Published properties.

// Ordinal covers integers, characters, Booleans, enumerations and sets (as
// their bits).
enum class PropertyKind : std::uint8_t { Ordinal, Float, String, WideString, Object, Method };

using PropertyValue = std::variant<std::int64_t, long double, std::string, std::u16string, TObject*, TMethod>;

struct PropertyInfo {
  std::string_view name;  // as scripts spell it; compared without case
  PropertyKind kind;
  std::string_view typeName;  // script type name ("Integer", "TNotifyEvent", ...)
  PropertyValue (*get)(TObject&) = nullptr;
  void (*set)(TObject&, const PropertyValue&) = nullptr;  // null: read-only
};

// ---------------------------------------------------------------------------
// Class records.

struct TClass {
  std::string_view name;           // "TStringList"
  const TClass* parent = nullptr;  // null for TObject
  std::span<const PropertyInfo> properties;
  // The class's constructor: a new instance (owned by `owner` when the class
  // is a component and owner is not null). Null for abstract classes.
  TObject* (*create)(TComponent* owner) = nullptr;

  bool inheritsFrom(const TClass& other) const {
    for (const TClass* c = this; c; c = c->parent)
      if (c == &other) return true;
    return false;
  }
  // The published property of this class or an ancestor, by name without
  // case; null when there is none.
  const PropertyInfo* findProperty(std::string_view propertyName) const;
};

namespace detail {
inline bool sameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

inline const PropertyInfo* TClass::findProperty(std::string_view propertyName) const {
  for (const TClass* c = this; c; c = c->parent)
    for (const PropertyInfo& p : c->properties)
      if (detail::sameTextAscii(p.name, propertyName)) return &p;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The registry of live objects. Each object is registered with a serial
// number that grows with every object made, so the registry also knows the
// order of creation.
class ObjectRegistry {
 public:
  static bool isLive(const void* object) { return object && objects().count(static_cast<const TObject*>(object)) != 0; }
  static std::size_t liveCount() { return objects().size(); }
  // The serial number of a live object, 0 when it is not live (an address
  // that now holds another object has that object's number).
  static std::uint64_t serialOf(const void* object) {
    const auto it = objects().find(static_cast<const TObject*>(object));
    return it == objects().end() ? 0 : it->second;
  }

  // The serial number of the newest object made so far: objects made after
  // this call have larger ones.
  static std::uint64_t mark() { return lastSerial(); }
  // Frees every live object made after `mark`, newest first. An object that
  // one freed before it (its owner, a list owning its objects) is skipped,
  // so nothing is freed twice; objects made while freeing are freed too.
  // Errors of a destructor are swallowed. Returns how many were freed here.
  static std::size_t freeMadeAfter(std::uint64_t mark);

 private:
  friend class TObject;
  static std::unordered_map<const TObject*, std::uint64_t>& objects() {
    static std::unordered_map<const TObject*, std::uint64_t> live;
    return live;
  }
  static std::uint64_t& lastSerial() {
    static std::uint64_t serial = 0;
    return serial;
  }
};

inline bool isLiveObject(const void* object) { return ObjectRegistry::isLive(object); }

// ---------------------------------------------------------------------------
class TObject {
 public:
  TObject() { ObjectRegistry::objects().emplace(this, ++ObjectRegistry::lastSerial()); }
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() { ObjectRegistry::objects().erase(this); }

  // Objects made with new are charged to the memory budget while they
  // exist (the virtual destructor hands the most derived class's size back).
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;

  static const TClass& classRecord();
  virtual const TClass& ClassType() const { return classRecord(); }
  std::string_view ClassName() const { return ClassType().name; }
  bool InheritsFrom(const TClass& cls) const { return ClassType().inheritsFrom(cls); }

  // Runs BeforeDestruction, then destroys the object. Does nothing on a
  // pointer that is not a live object (already freed).
  void Free() {
    if (!isLiveObject(this)) return;
    beforeDestruction();
    delete this;
  }
  // Called by Free before the destructor chain, while the whole object still
  // exists (components free what they own here).
  virtual void beforeDestruction() {}
};

// Frees a possibly null object.
inline void freeAndNil(TObject*& object) {
  TObject* o = object;
  object = nullptr;
  if (o) o->Free();
}

// The object cast to T when it is a live instance of T's class or a
// descendant; null otherwise.
template <class T>
T* objectAs(TObject* object) {
  if (!object || !isLiveObject(object)) return nullptr;
  if (!object->InheritsFrom(T::classRecord())) return nullptr;
  return static_cast<T*>(object);
}

// Declares a class's record: put it in the public part of the class body.
//   static const TClass& classRecord();
//   const TClass& ClassType() const override;
#define PASRUN_CLASS_RECORD                     \
  static const ::pasrun::TClass& classRecord(); \
  const ::pasrun::TClass& ClassType() const override { return classRecord(); }

// ---------------------------------------------------------------------------
// Property rows from getter and setter member functions.
namespace detail {

template <class V>
constexpr PropertyKind propertyKindOf() {
  using T = std::remove_cvref_t<V>;
  if constexpr (std::is_same_v<T, std::string>)
    return PropertyKind::String;
  else if constexpr (std::is_same_v<T, std::u16string>)
    return PropertyKind::WideString;
  else if constexpr (std::is_floating_point_v<T>)
    return PropertyKind::Float;
  else if constexpr (std::is_same_v<T, TMethod>)
    return PropertyKind::Method;
  else if constexpr (std::is_pointer_v<T>)
    return PropertyKind::Object;
  else
    return PropertyKind::Ordinal;  // integers, bool, char, enums, SetBits
}

template <class V>
PropertyValue toPropertyValue(const V& v) {
  using T = std::remove_cvref_t<V>;
  constexpr PropertyKind kKind = propertyKindOf<T>();
  if constexpr (kKind == PropertyKind::String || kKind == PropertyKind::WideString || kKind == PropertyKind::Method)
    return v;
  else if constexpr (kKind == PropertyKind::Float)
    return static_cast<long double>(v);
  else if constexpr (kKind == PropertyKind::Object)
    return static_cast<TObject*>(v);
  else if constexpr (std::is_same_v<T, SetBits>)
    return static_cast<std::int64_t>(v.bits);
  else
    return static_cast<std::int64_t>(v);
}

template <class T>
T fromPropertyValue(const PropertyValue& pv) {
  constexpr PropertyKind kKind = propertyKindOf<T>();
  if constexpr (kKind == PropertyKind::String || kKind == PropertyKind::WideString || kKind == PropertyKind::Method) {
    if (auto* p = std::get_if<T>(&pv)) return *p;
    throw HostError("Invalid property value");
  } else if constexpr (kKind == PropertyKind::Object) {
    if (auto* p = std::get_if<TObject*>(&pv)) {
      using C = std::remove_pointer_t<T>;
      if (!*p) return nullptr;
      if (!isLiveObject(*p) || !(*p)->InheritsFrom(C::classRecord())) throw HostError("Invalid property value");
      return static_cast<T>(*p);
    }
    throw HostError("Invalid property value");
  } else if constexpr (kKind == PropertyKind::Float) {
    if (auto* p = std::get_if<long double>(&pv)) return static_cast<T>(*p);
    if (auto* p = std::get_if<std::int64_t>(&pv)) return static_cast<T>(*p);
    throw HostError("Invalid property value");
  } else {
    if (auto* p = std::get_if<std::int64_t>(&pv)) {
      if constexpr (std::is_same_v<T, SetBits>)
        return SetBits{static_cast<std::uint32_t>(*p)};
      else
        return static_cast<T>(*p);
    }
    throw HostError("Invalid property value");
  }
}

template <class>
struct MemberTraits;
template <class C, class R>
struct MemberTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R, class A>
struct MemberTraits<R (C::*)(A)> {
  using Class = C;
  using Value = std::remove_cvref_t<A>;
};

}  // namespace detail

// A published property row: `Getter` is `V (C::*)() const`, `Setter` is
// `void (C::*)(V)` or `void (C::*)(const V&)`, or nullptr for read-only.
template <auto Getter, auto Setter = nullptr>
constexpr PropertyInfo publishedProperty(std::string_view name, std::string_view typeName) {
  using G = detail::MemberTraits<decltype(Getter)>;
  using C = typename G::Class;
  using V = typename G::Value;
  PropertyInfo info{
      name, detail::propertyKindOf<V>(), typeName,
      [](TObject& self) -> PropertyValue { return detail::toPropertyValue((static_cast<C&>(self).*Getter)()); },
      nullptr};
  if constexpr (!std::is_same_v<decltype(Setter), std::nullptr_t>) {
    info.set = [](TObject& self, const PropertyValue& v) {
      using S = detail::MemberTraits<decltype(Setter)>;
      (static_cast<typename S::Class&>(self).*Setter)(detail::fromPropertyValue<typename S::Value>(v));
    };
  }
  return info;
}

// ---------------------------------------------------------------------------
// Errors of the class library: host errors with the class library's texts.
class EListError : public HostError {
 public:
  using HostError::HostError;
};
class EStringListError : public EListError {
 public:
  using EListError::EListError;
};
class EConvertError : public HostError {
 public:
  using HostError::HostError;
};
class EComponentError : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace pasrun
