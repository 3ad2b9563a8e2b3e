#pragma once
// The host call adapter with the object model: the core (runtime/host_adapter.h:
// scalars, strings, sets, records, arrays, plain functions) plus object
// references and the class-member layouts.
//
//   std::string strTrim(const std::string& s);
//   PASRUN_HOST(strTrim)                         // a host function binding
//   HostAdapter<&TStrings::Add>::methodBinding() // a class member (self first)
//   HostAdapter<&make>::constructorBinding()     // R make([const TClass&,] Args...)
//
// Registering: RegisterHostFunction (host_registration.h) for host functions,
// TPSRuntimeClass::Register* (class_importer.h) for class members.
//
// Argument conversions are those of the core (runtime/host_adapter.h has the
// list), and:
//   objects                    pointers to TObject descendants; nil passes
//                              nullptr, a reference that is not a live object
//                              of the parameter's class raises an error
//   records                    TRect, TPoint (objects/records.h) and other
//                              structs described by RecordFields
#include <cstdint>
#include <type_traits>

#include "objects/object.h"
#include "runtime/errors.h"
#include "runtime/host_adapter.h"
#include "runtime/host_call.h"
#include "runtime/host_function.h"
#include "runtime/value.h"

namespace pasrun {

// Reports a bad object reference as a run-time error of the call.
class EInvalidObject : public HostError {
 public:
  EInvalidObject() : HostError("Invalid object reference") {}
};

namespace bridge {

// Object references: slots of class and interface types hold TObject*.
void* readObjectRef(const void* p, const TPSTypeRec* t);        // EPSTypeMismatch
void writeObjectRef(void* p, const TPSTypeRec* t, TObject* o);  // EPSTypeMismatch

}  // namespace bridge

namespace adapter {

template <class C>
struct Codec<C*, std::enable_if_t<std::is_base_of_v<TObject, C>>> {
  static C* read(const void* p, const TPSTypeRec* t) {
    auto* o = static_cast<TObject*>(bridge::readObjectRef(p, t));
    if (!o) return nullptr;
    if (!isLiveObject(o)) throw EInvalidObject();
    if constexpr (std::is_same_v<C, TObject>) {
      return o;
    } else {
      if (!o->InheritsFrom(C::classRecord())) throw EPSTypeMismatch();
      return static_cast<C*>(o);
    }
  }
  static void write(void* p, const TPSTypeRec* t, C* v) { bridge::writeObjectRef(p, t, v); }
};

}  // namespace adapter

namespace bridge {

// The core's conversions and function shapes, under the names host code of
// this layer uses.
using namespace adapter;

// Where the arguments are.
enum class Layout : std::uint8_t {
  Plain,         // result at -1 (functions), parameters below it
  Method,        // result at -1, the object below it, then the parameters
  PropertyRead,  // as Method, but an empty object fails the call
  Constructor,   // result at -1, the class's type number at -2, parameters below
};

// The object of a member call: null after reporting the error.
TObject* selfObject(HostCallContext& ctx, std::int64_t slot, Layout layout);
// The class record passed to a constructor (its type number in the slot).
const TClass* constructorClass(HostCallContext& ctx, std::int64_t slot);

// The object of a member call as the member's class (EPSTypeMismatch when
// it is not an instance of it).
template <class C>
C* castSelf(TObject* o) {
  if constexpr (std::is_same_v<C, TObject>) {
    return o;
  } else {
    static_assert(std::is_base_of_v<TObject, C>, "the object parameter must be a TObject class");
    if (!o->InheritsFrom(C::classRecord())) throw EPSTypeMismatch();
    return static_cast<C*>(o);
  }
}

// A class member: the object below the result. A member function is called
// on it; a free function receives it as its first parameter.
template <Layout L>
struct MemberLayout {
  static constexpr std::int64_t kHiddenSlots = 1;
  struct State {
    TObject* self = nullptr;
  };
  template <class Traits>
  static constexpr std::size_t leadingParams() {
    return std::is_void_v<typename Traits::Self> ? 1 : 0;
  }
  static bool prepare(HostCallContext& ctx, std::int64_t slot, State& s) {
    s.self = selfObject(ctx, slot, L);
    return s.self != nullptr;
  }
  template <auto Fn, class Traits, class... X>
  static decltype(auto) invoke(State& s, X&&... x) {
    if constexpr (!std::is_void_v<typename Traits::Self>) {
      return Traits::template invoke<Fn>(castSelf<typename Traits::Self>(s.self), std::forward<X>(x)...);
    } else {
      using First = std::remove_pointer_t<std::remove_cvref_t<std::tuple_element_t<0, typename Traits::Args>>>;
      return Fn(castSelf<First>(s.self), std::forward<X>(x)...);
    }
  }
};

// A constructor: the class's type number below the result; a function whose
// first parameter is `const TClass&` receives its class record.
struct ConstructorLayout {
  static constexpr std::int64_t kHiddenSlots = 1;
  struct State {
    const TClass* cls = nullptr;
  };
  template <class Traits>
  static constexpr bool takesClass() {
    using Args = typename Traits::Args;
    if constexpr (std::tuple_size_v < Args >> 0)
      return std::is_same_v<std::remove_cvref_t<std::tuple_element_t<0, Args>>, TClass>;
    else
      return false;
  }
  template <class Traits>
  static constexpr std::size_t leadingParams() {
    return takesClass<Traits>() ? 1 : 0;
  }
  static bool prepare(HostCallContext& ctx, std::int64_t slot, State& s) {
    s.cls = constructorClass(ctx, slot);
    return s.cls != nullptr;
  }
  template <auto Fn, class Traits, class... X>
  static decltype(auto) invoke(State& s, X&&... x) {
    static_assert(std::is_void_v<typename Traits::Self>, "member functions bind as methods or property helpers");
    if constexpr (takesClass<Traits>())
      return Fn(*s.cls, std::forward<X>(x)...);
    else
      return Fn(std::forward<X>(x)...);
  }
};

}  // namespace bridge

template <auto Fn>
struct HostAdapter {
  // A host function: parameters from the top (below the result).
  static constexpr HostBinding binding() {
    static_assert(std::is_void_v<typename adapter::FnTraits<decltype(Fn)>::Self>,
                  "member functions bind with methodBinding()");
    return adapter::Binder<Fn, adapter::PlainLayout>::binding();
  }
  // A class member: the object below the result, then the parameters. Also
  // property helpers: a getter V(Index...) and a setter void(Index..., V).
  static constexpr HostBinding methodBinding() {
    return adapter::Binder<Fn, bridge::MemberLayout<bridge::Layout::Method>>::binding();
  }
  static constexpr HostBinding propertyReadBinding() {
    return adapter::Binder<Fn, bridge::MemberLayout<bridge::Layout::PropertyRead>>::binding();
  }
  // A constructor: `R fn(const TClass& cls, Args...)` or `R fn(Args...)`,
  // R a pointer to the new object.
  static constexpr HostBinding constructorBinding() {
    return adapter::Binder<Fn, bridge::ConstructorLayout>::binding();
  }
};

}  // namespace pasrun
