#pragma once
// The host call bridge's one adapter: turns a plain C++ function (or member
// function) into a HostBinding whose call reads the C++ arguments from the
// call's argument slots, calls the function and stores its result, and whose
// HostSignature describes the C++ parameters so registration can check them
// against the script declaration (see host_registration.h).
//
//   std::string strTrim(const std::string& s);
//   PASRUN_HOST(strTrim)                         // a host function binding
//   HostAdapter<&TStrings::Add>::methodBinding() // a class member (self first)
//   HostAdapter<&make>::constructorBinding()     // R make([const TClass&,] Args...)
//
// Registering: RegisterHostFunction (host_registration.h) for host functions,
// TPSRuntimeClass::Register* (class_importer.h) for class members.
//
// Argument conversions (host_function.h has the type table):
//   value / const parameters   T or const T&: read from the slot by the
//                              assignment rules (EPSTypeMismatch otherwise)
//   var / out parameters       T&: read, passed by reference, written back
//   objects                    pointers to TObject descendants; nil passes
//                              nullptr, a reference that is not a live object
//                              of the parameter's class raises an error
//   open arrays                std::span<const E> or const std::vector<E>& (in),
//                              std::span<E> (elements changed in place),
//                              std::vector<E>& (var: elements written back)
//   sets (up to 32 elements)   SetBits
//   enumerations               a C++ enum of the same size (its underlying type)
//   records                    a struct described by RecordFields (TRect, TPoint
//                              in objects/records.h), by value, const& or var
// A function that throws (HostError, any std::exception) ends the script's
// statement with a run-time exception carrying the text; the executor does
// that conversion.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bridge/host_function.h"
#include "objects/object.h"
#include "runtime/errors.h"
#include "runtime/value.h"

namespace pasrun {

struct HostCallContext;

// One C++ parameter as the declaration check sees it.
struct HostParamInfo {
  NativeKind kind;     // for open arrays: the element kind
  bool byRef = false;  // var / out
  bool openArray = false;
};

struct HostSignature {
  const HostParamInfo* params = nullptr;
  std::size_t paramCount = 0;
  bool hasResult = false;
  NativeKind result = NativeKind::S32;
};

// Reports a bad object reference as a run-time error of the call.
class EInvalidObject : public HostError {
 public:
  EInvalidObject() : HostError("Invalid object reference") {}
};

namespace bridge {

// --- value conversion between a value (address + type) and a C++ value ------

template <class T, class = void>
struct Codec;

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                 !std::is_same_v<T, char16_t>>> {
  static T read(const void* p, const TPSTypeRec* t) {
    if constexpr (sizeof(T) == 8)
      return static_cast<T>(GetInt64(p, t));
    else if constexpr (std::is_signed_v<T>)
      return static_cast<T>(GetInt(p, t));
    else
      return static_cast<T>(GetUInt(p, t));
  }
  static void write(void* p, const TPSTypeRec* t, T v) {
    if constexpr (std::is_signed_v<T>)
      SetInt(p, t, static_cast<std::int64_t>(v));
    else
      SetUInt(p, t, static_cast<std::uint64_t>(v));
  }
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static T read(const void* p, const TPSTypeRec* t) { return static_cast<T>(Codec<U>::read(p, t)); }
  static void write(void* p, const TPSTypeRec* t, T v) { Codec<U>::write(p, t, static_cast<U>(v)); }
};
template <>
struct Codec<bool> {
  static bool read(const void* p, const TPSTypeRec* t) { return GetUInt(p, t) != 0; }
  static void write(void* p, const TPSTypeRec* t, bool v) { SetUInt(p, t, v ? 1 : 0); }
};
template <>
struct Codec<char> {
  static char read(const void* p, const TPSTypeRec* t) {
    FollowPointer(p, t);
    if (t && IsAnsiStringType(t->baseType)) {
      std::string s = GetAnsiString(p, t);
      return s.empty() ? '\0' : s[0];
    }
    return static_cast<char>(GetUInt(p, t));
  }
  static void write(void* p, const TPSTypeRec* t, char v) {
    const void* cp = p;
    FollowPointer(cp, t);
    if (t && IsAnsiStringType(t->baseType)) {
      SetAnsiString(const_cast<void*>(cp), t, std::string_view(&v, 1));
      return;
    }
    SetUInt(const_cast<void*>(cp), t, static_cast<unsigned char>(v));
  }
};
template <>
struct Codec<char16_t> {
  static char16_t read(const void* p, const TPSTypeRec* t) { return static_cast<char16_t>(GetUInt(p, t)); }
  static void write(void* p, const TPSTypeRec* t, char16_t v) { SetUInt(p, t, v); }
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static T read(const void* p, const TPSTypeRec* t) { return static_cast<T>(GetReal(p, t)); }
  static void write(void* p, const TPSTypeRec* t, T v) { SetReal(p, t, static_cast<long double>(v)); }
};
template <>
struct Codec<std::string> {
  static std::string read(const void* p, const TPSTypeRec* t) { return GetAnsiString(p, t); }
  static void write(void* p, const TPSTypeRec* t, const std::string& v) { SetAnsiString(p, t, v); }
};
template <>
struct Codec<std::u16string> {
  static std::u16string read(const void* p, const TPSTypeRec* t) { return GetWideString(p, t); }
  static void write(void* p, const TPSTypeRec* t, const std::u16string& v) { SetWideString(p, t, v); }
};

// Object references: slots of class and interface types hold TObject*.
void* readObjectRef(const void* p, const TPSTypeRec* t);        // EPSTypeMismatch
void writeObjectRef(void* p, const TPSTypeRec* t, TObject* o);  // EPSTypeMismatch
template <class C>
struct Codec<C*, std::enable_if_t<std::is_base_of_v<TObject, C>>> {
  static C* read(const void* p, const TPSTypeRec* t) {
    auto* o = static_cast<TObject*>(readObjectRef(p, t));
    if (!o) return nullptr;
    if (!isLiveObject(o)) throw EInvalidObject();
    if constexpr (std::is_same_v<C, TObject>) {
      return o;
    } else {
      if (!o->InheritsFrom(C::classRecord())) throw EPSTypeMismatch();
      return static_cast<C*>(o);
    }
  }
  static void write(void* p, const TPSTypeRec* t, C* v) { writeObjectRef(p, t, v); }
};

SetBits readSet(const void* p, const TPSTypeRec* t);
void writeSet(void* p, const TPSTypeRec* t, SetBits v);
template <>
struct Codec<SetBits> {
  static SetBits read(const void* p, const TPSTypeRec* t) { return readSet(p, t); }
  static void write(void* p, const TPSTypeRec* t, SetBits v) { writeSet(p, t, v); }
};

// Records: the fields of a record value of as many fields as the struct has.
// EPSTypeMismatch for other types.
const TPSTypeRec_Record* recordType(const void*& p, const TPSTypeRec* t, std::size_t fieldCount);
template <class T>
struct Codec<T, std::void_t<decltype(RecordFields<T>::kFields)>> {
  static constexpr auto& kFields = RecordFields<T>::kFields;
  static constexpr std::size_t kCount = std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<T>::kFields)>>;
  static T read(const void* p, const TPSTypeRec* t) {
    const TPSTypeRec_Record* rt = recordType(p, t, kCount);
    T out{};
    readFields(out, static_cast<const std::uint8_t*>(p), rt, std::make_index_sequence<kCount>());
    return out;
  }
  static void write(void* p, const TPSTypeRec* t, const T& v) {
    const void* cp = p;
    const TPSTypeRec_Record* rt = recordType(cp, t, kCount);
    writeFields(v, static_cast<std::uint8_t*>(const_cast<void*>(cp)), rt, std::make_index_sequence<kCount>());
  }

 private:
  template <std::size_t... I>
  static void readFields(T& out, const std::uint8_t* base, const TPSTypeRec_Record* rt, std::index_sequence<I...>) {
    ((out.*std::get<I>(kFields) = Codec<std::remove_cvref_t<decltype(out.*std::get<I>(kFields))>>::read(
          base + rt->fieldOffsets[I], rt->fieldTypes[I])),
     ...);
  }
  template <std::size_t... I>
  static void writeFields(const T& v, std::uint8_t* base, const TPSTypeRec_Record* rt, std::index_sequence<I...>) {
    (Codec<std::remove_cvref_t<decltype(v.*std::get<I>(kFields))>>::write(base + rt->fieldOffsets[I], rt->fieldTypes[I],
                                                                          v.*std::get<I>(kFields)),
     ...);
  }
};

// The elements of a dynamic or static array value: (first element, element
// type, count). EPSTypeMismatch for other types.
struct ArrayView {
  std::uint8_t* first = nullptr;
  const TPSTypeRec* elementType = nullptr;
  std::int64_t count = 0;
};
ArrayView viewArray(const void* p, const TPSTypeRec* t);

// --- parameter classification ---------------------------------------------

template <class T>
struct OpenArrayOf {
  static constexpr bool kIs = false;
};
template <class E>
struct OpenArrayOf<std::vector<E>> {
  static constexpr bool kIs = true;
  using Element = E;
  static constexpr bool kInPlace = false;
};
template <class E>
struct OpenArrayOf<std::span<const E>> {
  static constexpr bool kIs = true;
  using Element = E;
  static constexpr bool kInPlace = false;
};
template <class E>
struct OpenArrayOf<std::span<E>> {
  static constexpr bool kIs = true;
  using Element = E;
  static constexpr bool kInPlace = !std::is_const_v<E>;
};

template <class A>
struct Param {
  using Value = std::remove_cvref_t<A>;
  static constexpr bool kByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
  using Array = OpenArrayOf<Value>;
  static constexpr bool kOpenArray = Array::kIs;
  static constexpr HostParamInfo info() {
    if constexpr (kOpenArray) {
      using E = std::remove_cv_t<typename Array::Element>;
      static_assert(NativeKindOf<E>::kIsNative, "open array element type has no script type");
      return HostParamInfo{NativeKindOf<E>::kKind, kByRef, true};
    } else {
      static_assert(NativeKindOf<Value>::kIsNative, "parameter type has no script type");
      return HostParamInfo{NativeKindOf<Value>::kKind, kByRef, false};
    }
  }
};

// Holds one argument between reading and the call; `get()` is what the C++
// function receives, `writeBack()` stores var parameters (and in-place open
// arrays) back into the script's variable.
template <class A, class = void>
struct ArgHolder {
  using P = Param<A>;
  typename P::Value value;
  void* at;
  const TPSTypeRec* type;
  ArgHolder(void* p, const TPSTypeRec* t) : value(Codec<typename P::Value>::read(p, t)), at(p), type(t) {}
  decltype(auto) get() {
    if constexpr (P::kByRef)
      return (value);
    else
      return static_cast<const typename P::Value&>(value);
  }
  void writeBack() {
    if constexpr (P::kByRef) Codec<typename P::Value>::write(at, type, value);
  }
};

template <class A>
struct ArgHolder<A, std::enable_if_t<Param<A>::kOpenArray>> {
  using P = Param<A>;
  using E = std::remove_cv_t<typename P::Array::Element>;
  std::vector<E> elements;
  ArrayView view;
  ArgHolder(void* p, const TPSTypeRec* t) : view(viewArray(p, t)) {
    elements.reserve(static_cast<std::size_t>(view.count));
    for (std::int64_t i = 0; i < view.count; ++i)
      elements.push_back(Codec<E>::read(view.first + i * view.elementType->memSize, view.elementType));
  }
  decltype(auto) get() {
    if constexpr (std::is_same_v<typename P::Value, std::vector<E>>) {
      if constexpr (P::kByRef)
        return (elements);
      else
        return static_cast<const std::vector<E>&>(elements);
    } else {
      return typename P::Value(elements.data(), elements.size());
    }
  }
  void writeBack() {
    if constexpr (P::kByRef || P::Array::kInPlace) {
      std::int64_t n = std::min<std::int64_t>(view.count, static_cast<std::int64_t>(elements.size()));
      for (std::int64_t i = 0; i < n; ++i)
        Codec<E>::write(view.first + i * view.elementType->memSize, view.elementType,
                        elements[static_cast<std::size_t>(i)]);
    }
  }
};

// --- function shapes ---------------------------------------------------------

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Result = R;
  using Self = void;
  using Args = std::tuple<A...>;
  template <auto Fn, class... X>
  static R invoke(void*, X&&... x) {
    return Fn(std::forward<X>(x)...);
  }
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Result = R;
  using Self = C;
  using Args = std::tuple<A...>;
  template <auto Fn, class... X>
  static R invoke(C* self, X&&... x) {
    return (self->*Fn)(std::forward<X>(x)...);
  }
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Result = R;
  using Self = C;
  using Args = std::tuple<A...>;
  template <auto Fn, class... X>
  static R invoke(C* self, X&&... x) {
    return (self->*Fn)(std::forward<X>(x)...);
  }
};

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

// (ctx is a template parameter: this header is also reached from inside
// host_call.h, before HostCallContext is complete.)
template <class Ctx, class T>
void storeResult(Ctx& ctx, T&& value) {
  auto r = ctx.Arg(-1);
  if (!r) throw EPSTypeMismatch();
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_pointer_v<V>)
    Codec<V>::write(r.data, r.type, value);
  else
    Codec<V>::write(r.data, r.type, std::forward<T>(value));
}

}  // namespace bridge

template <auto Fn>
struct HostAdapter {
  using Traits = bridge::FnTraits<decltype(Fn)>;
  using R = typename Traits::Result;
  using Args = typename Traits::Args;
  using Self = typename Traits::Self;
  static constexpr bool kHasResult = !std::is_void_v<R>;
  static constexpr std::size_t kArity = std::tuple_size_v<Args>;

 private:
  // A free function used as a member takes the object (or, for a
  // constructor, the class record) as its first C++ parameter.
  template <bridge::Layout L>
  static constexpr std::size_t leadingParams() {
    if constexpr (!std::is_void_v<Self>)
      return 0;
    else if constexpr (L == bridge::Layout::Plain)
      return 0;
    else if constexpr (L == bridge::Layout::Constructor) {
      if constexpr (kArity > 0) {
        if constexpr (std::is_same_v<std::remove_cvref_t<std::tuple_element_t<0, Args>>, TClass>)
          return 1;
        else
          return 0;
      } else {
        return 0;
      }
    } else
      return 1;
  }

  template <std::size_t Skip, std::size_t... I>
  static constexpr std::array<HostParamInfo, sizeof...(I)> paramInfos(std::index_sequence<I...>) {
    return {bridge::Param<std::tuple_element_t<Skip + I, Args>>::info()...};
  }

  template <bridge::Layout L>
  struct Shape {
    static constexpr std::size_t kSkip = leadingParams<L>();
    static constexpr std::size_t kCount = kArity - kSkip;
    static constexpr auto kParams = paramInfos<kSkip>(std::make_index_sequence<kCount>());
    static constexpr NativeKind resultKind() {
      if constexpr (kHasResult) {
        static_assert(NativeKindOf<std::remove_cvref_t<R>>::kIsNative, "result type has no script type");
        return NativeKindOf<std::remove_cvref_t<R>>::kKind;
      } else {
        return NativeKind::S32;
      }
    }
    static constexpr HostSignature kSignature{kParams.data(), kCount, kHasResult, resultKind()};
  };

  template <bridge::Layout L, class Ctx, std::size_t... I>
  static bool callWith(Ctx& ctx, std::index_sequence<I...>) {
    using S = Shape<L>;
    constexpr bool hasSelfSlot = L != bridge::Layout::Plain;
    // Slot of the first declared parameter.
    constexpr std::int64_t first = -1 - (kHasResult ? 1 : 0) - (hasSelfSlot ? 1 : 0);
    TObject* self = nullptr;
    const TClass* cls = nullptr;
    if constexpr (L == bridge::Layout::Method || L == bridge::Layout::PropertyRead) {
      self = bridge::selfObject(ctx, first + 1, L);
      if (!self) return false;
    } else if constexpr (L == bridge::Layout::Constructor) {
      cls = bridge::constructorClass(ctx, first + 1);
      if (!cls) return false;
    }
    auto slotOf = [&](std::int64_t k) -> std::pair<void*, const TPSTypeRec*> {
      auto v = ctx.Arg(first - k);
      if (!v) throw EPSTypeMismatch();
      return {v.data, v.type};
    };
    (void)slotOf;  // unused by functions without parameters
    std::tuple<bridge::ArgHolder<std::tuple_element_t<S::kSkip + I, Args>>...> holders{
        std::make_from_tuple<bridge::ArgHolder<std::tuple_element_t<S::kSkip + I, Args>>>(
            slotOf(static_cast<std::int64_t>(I)))...};
    auto run = [&]() -> decltype(auto) {
      if constexpr (!std::is_void_v<Self>) {
        static_assert(L == bridge::Layout::Method || L == bridge::Layout::PropertyRead,
                      "member functions bind as methods or property helpers");
        return Traits::template invoke<Fn>(bridge::castSelf<Self>(self), std::get<I>(holders).get()...);
      } else if constexpr (S::kSkip == 1 && L == bridge::Layout::Constructor) {
        return Fn(*cls, std::get<I>(holders).get()...);
      } else if constexpr (S::kSkip == 1) {
        using First = std::remove_pointer_t<std::remove_cvref_t<std::tuple_element_t<0, Args>>>;
        return Fn(bridge::castSelf<First>(self), std::get<I>(holders).get()...);
      } else {
        return Fn(std::get<I>(holders).get()...);
      }
    };
    if constexpr (kHasResult) {
      R result = run();
      (std::get<I>(holders).writeBack(), ...);
      bridge::storeResult(ctx, std::move(result));
    } else {
      run();
      (std::get<I>(holders).writeBack(), ...);
    }
    return true;
  }

  template <bridge::Layout L>
  static bool call(HostCallContext& ctx) {
    return callWith<L>(ctx, std::make_index_sequence<Shape<L>::kCount>());
  }

 public:
  // A host function: parameters from the top (below the result).
  static constexpr HostBinding binding() {
    static_assert(std::is_void_v<Self>, "member functions bind with methodBinding()");
    return HostBinding{&call<bridge::Layout::Plain>, &Shape<bridge::Layout::Plain>::kSignature};
  }
  // A class member: the object below the result, then the parameters. Also
  // property helpers: a getter V(Index...) and a setter void(Index..., V).
  static constexpr HostBinding methodBinding() {
    return HostBinding{&call<bridge::Layout::Method>, &Shape<bridge::Layout::Method>::kSignature};
  }
  static constexpr HostBinding propertyReadBinding() {
    return HostBinding{&call<bridge::Layout::PropertyRead>, &Shape<bridge::Layout::PropertyRead>::kSignature};
  }
  // A constructor: `R fn(const TClass& cls, Args...)` or `R fn(Args...)`,
  // R a pointer to the new object.
  static constexpr HostBinding constructorBinding() {
    return HostBinding{&call<bridge::Layout::Constructor>, &Shape<bridge::Layout::Constructor>::kSignature};
  }
};

}  // namespace pasrun

// The call context the adapters are instantiated with (included last, see
// storeResult).
#include "runtime/host_call.h"
