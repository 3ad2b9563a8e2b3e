#pragma once
// The host call adapter: turns a plain C++ function into a HostBinding
// (host_function.h) whose call reads the C++ arguments from the call's
// argument slots, calls the function and stores its result, and whose
// HostSignature describes the C++ parameters so that registration can check
// them against the script declaration.
//
//   std::string strTrim(const std::string& s);
//   PASRUN_HOST(strTrim)                          // the binding
//
// This is the core, free of the object model: the executor's standard
// procedures are written with it. The binding layer (bridge/host_adapter.h)
// adds object references and class members (methods, property helpers,
// constructors) on top.
//
// Parameters (value / const parameters T or const T&, var / out parameters T&):
//   integers, Boolean, characters, floats, strings   read by the assignment
//                             rules (EPSTypeMismatch otherwise); var
//                             parameters are read, passed by reference and
//                             written back
//   AnyString                 a String or a WideString as it came (wide for
//                             WideString, UnicodeString and WideChar
//                             arguments); written back in its own width
//   const AnyStringView&      the same for a value parameter, without a copy
//                             of a string argument
//   UntypedArg                an untyped parameter: the argument in place
//                             (address and type), writes go through it
//   Variant                   const Variant& / Variant&: the argument's
//                             variant in place
//   open arrays               std::span<const E> or const std::vector<E>& (in),
//                             std::span<E> (elements changed in place),
//                             std::vector<E>& (var: elements written back)
//   sets (up to 32 elements)  SetBits
//   enumerations              a C++ enum of the same size (its underlying type)
//   records                   a struct described by RecordFields, by value,
//                             const& or var
// Leading C++ parameters that are no script parameters, in this order:
//   HostCallContext&          the call itself (its executor)
//   ResultRef<Variant>        the function result, written in place instead
//                             of returned
// Results are returned by value. HostResult<T> (a T or a failure) and, for
// procedures, HostStatus end the call with a run-time error code instead of
// an exception. A Variant parameter or ResultRef that is given something
// other than a variant fails the call (the executor reports
// erCouldNotCallProc). A function that throws (HostError, any
// std::exception) ends the script's statement with a run-time exception
// carrying the text; the executor does that conversion.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/native_kind.h"
#include "runtime/errors.h"
#include "runtime/host_call.h"
#include "runtime/host_function.h"
#include "runtime/value.h"
#include "runtime/variant.h"

namespace pasrun {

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

// How a call ends: success (the default), or a failure, with the engine's
// one status type for the error a failure names.
class HostStatus {
 public:
  HostStatus() = default;
  // Fails the call; the executor reports erCouldNotCallProc unless the
  // function reported an error of its own through its HostCallContext.
  static HostStatus failed() {
    HostStatus s;
    s.failed_ = true;
    return s;
  }
  // Fails the call with the run-time error `code` and its parameter text.
  static HostStatus error(int code, std::string param = {}) {
    HostStatus s;
    s.failed_ = true;
    s.error_ = std::make_shared<const RunStatus>(code, std::move(param));
    return s;
  }
  bool ok() const { return !failed_; }
  // Ends a failed call: reports its error, if it has one; false.
  bool finish(HostCallContext& ctx) const {
    if (error_) ctx.Fail(error_->code(), error_->param());
    return false;
  }

 private:
  std::shared_ptr<const RunStatus> error_;  // shared: statuses are copied
  bool failed_ = false;
};

// A function result or the failure that replaces it.
template <class T>
class HostResult {
 public:
  HostResult(T value) : value_(std::move(value)) {}
  HostResult(HostStatus failure) : status_(std::move(failure)) {}
  bool ok() const { return status_.ok(); }
  T& value() { return value_; }
  const T& value() const { return value_; }
  const HostStatus& status() const { return status_; }

 private:
  T value_{};
  HostStatus status_;
};

// A String (8-bit) or WideString value, kept in the width it came in.
class AnyString {
 public:
  AnyString() = default;
  AnyString(std::string s) : narrow_(std::move(s)) {}
  AnyString(std::u16string s) : wideText_(std::move(s)), wide_(true) {}

  bool isWide() const { return wide_; }
  // The text in its own width: narrow() when !isWide(), wide() otherwise.
  const std::string& narrow() const { return narrow_; }
  const std::u16string& wide() const { return wideText_; }
  std::string& narrow() { return narrow_; }
  std::u16string& wide() { return wideText_; }
  // The text in the other width when needed (the conversions of the typed
  // getters, so the result is what reading the slot in that width gives).
  std::string toNarrow() const { return wide_ ? WideToAnsi(wideText_) : narrow_; }
  std::u16string toWide() const { return wide_ ? wideText_ : AnsiToWide(narrow_); }

 private:
  std::string narrow_;
  std::u16string wideText_;
  bool wide_ = false;
};

// A String or WideString value parameter seen without a copy where the
// argument is a string of either width (otherwise converted: characters,
// variants); valid during the call. Take it as `const AnyStringView&`.
class AnyStringView {
 public:
  AnyStringView() = default;
  AnyStringView(const AnyStringView&) = delete;
  AnyStringView& operator=(const AnyStringView&) = delete;

  bool isWide() const { return wide_; }
  // The text in its own width: narrow() when !isWide(), wide() otherwise.
  std::string_view narrow() const { return narrow_; }
  std::u16string_view wide() const { return wideText_; }
  // The text in the other width when needed (as AnyString's).
  std::string toNarrow() const { return wide_ ? WideToAnsi(wideText_) : std::string(narrow_); }
  std::u16string toWide() const { return wide_ ? std::u16string(wideText_) : AnsiToWide(narrow_); }

  // Sees the value at (p, t), a reference already followed.
  void see(const void* p, const TPSTypeRec* t) {
    switch (t->baseType) {
      case tcString:
      case tcPChar:
        narrow_ = AnsiView(Load<AnsiRep*>(p));
        return;
      case tcWideString:
      case tcUnicodeString:
        wide_ = true;
        wideText_ = WideView(Load<WideRep*>(p));
        return;
      case tcWideChar:
        wide_ = true;
        ownedWide_ = GetWideString(p, t);
        wideText_ = ownedWide_;
        return;
      default:
        owned_ = GetAnsiString(p, t);
        narrow_ = owned_;
        return;
    }
  }

 private:
  std::string_view narrow_;
  std::u16string_view wideText_;
  bool wide_ = false;
  std::string owned_;  // the converted text of other types
  std::u16string ownedWide_;
};

// An untyped parameter: the argument's value (a reference followed to its
// target; empty when there is none) and the type of the slot as pushed.
struct UntypedArg : ValueRef {
  const TPSTypeRec* slotType = nullptr;
};

// The function result of a call, seen in place (a leading parameter).
template <class T>
class ResultRef {
 public:
  explicit ResultRef(T& value) : value_(&value) {}
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  T* value_;
};

template <>
struct NativeKindOf<AnyString> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::AnyString;
};
template <>
struct NativeKindOf<AnyStringView> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::AnyString;
};
template <>
struct NativeKindOf<UntypedArg> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::Untyped;
};
template <>
struct NativeKindOf<Variant> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::Variant;
};

namespace adapter {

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
template <>
struct Codec<AnyString> {
  static AnyString read(const void* p, const TPSTypeRec* t) {
    if (FollowPointer(p, t) && (IsWideStringType(t->baseType) || t->baseType == tcWideChar))
      return AnyString(GetWideString(p, t));
    return AnyString(GetAnsiString(p, t));
  }
  static void write(void* p, const TPSTypeRec* t, const AnyString& v) {
    if (v.isWide())
      SetWideString(p, t, v.wide());
    else
      SetAnsiString(p, t, v.narrow());
  }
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

// The argument's value; EPSTypeMismatch when there is none.
inline ValueRef argumentOf(const TPSSlot* slot) {
  if (!slot) throw EPSTypeMismatch();
  const void* p = slot->data;
  const TPSTypeRec* t = slot->type;
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  return {const_cast<void*>(p), t};
}

// --- values seen in place -------------------------------------------------------

// A view codec forms a view of the argument instead of reading a copy; false
// from form() fails the call.
template <class T>
struct ViewCodec {
  static constexpr bool kIs = false;
};
template <>
struct ViewCodec<UntypedArg> {
  static constexpr bool kIs = true;
  using Stored = UntypedArg;
  static bool form(const TPSSlot* slot, Stored& out) {
    if (!slot) return true;
    out.slotType = slot->type;
    const void* p = slot->data;
    const TPSTypeRec* t = slot->type;
    if (FollowPointer(p, t)) out.data = const_cast<void*>(p), out.type = t;
    return true;
  }
  static UntypedArg& get(Stored& s) { return s; }
};
template <>
struct ViewCodec<AnyStringView> {
  static constexpr bool kIs = true;
  using Stored = AnyStringView;
  static bool form(const TPSSlot* slot, Stored& out) {
    const ValueRef v = argumentOf(slot);
    out.see(v.data, v.type);
    return true;
  }
  static const AnyStringView& get(Stored& s) { return s; }
};
template <>
struct ViewCodec<Variant> {
  static constexpr bool kIs = true;
  using Stored = Variant*;
  static bool form(const TPSSlot* slot, Stored& out) {
    if (!slot) return false;
    const void* p = slot->data;
    const TPSTypeRec* t = slot->type;
    if (!FollowPointer(p, t) || t->baseType != tcVariant) return false;
    out = static_cast<Variant*>(const_cast<void*>(p));
    return true;
  }
  static Variant& get(Stored& s) { return *s; }
};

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
// arrays) back into the script's variable; `formed()` is false for a view
// that could not be formed.
template <class A, class = void>
struct ArgHolder {
  using P = Param<A>;
  typename P::Value value;
  void* at;
  const TPSTypeRec* type;
  explicit ArgHolder(const TPSSlot* slot) : ArgHolder(argumentOf(slot)) {}
  explicit ArgHolder(ValueRef v) : value(Codec<typename P::Value>::read(v.data, v.type)), at(v.data), type(v.type) {}
  static constexpr bool formed() { return true; }
  decltype(auto) get() {
    if constexpr (P::kByRef)
      return (value);
    else if constexpr (!std::is_reference_v<A>)
      return std::move(value);  // a parameter by value takes the holder's copy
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
  explicit ArgHolder(const TPSSlot* slot) : ArgHolder(argumentOf(slot)) {}
  explicit ArgHolder(ValueRef v) : view(viewArray(v.data, v.type)) {
    elements.reserve(static_cast<std::size_t>(view.count));
    for (std::int64_t i = 0; i < view.count; ++i)
      elements.push_back(Codec<E>::read(view.first + i * view.elementType->memSize, view.elementType));
  }
  static constexpr bool formed() { return true; }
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

template <class A>
struct ArgHolder<A, std::enable_if_t<ViewCodec<std::remove_cvref_t<A>>::kIs>> {
  using P = Param<A>;
  using V = ViewCodec<typename P::Value>;
  typename V::Stored stored{};
  bool ok;
  explicit ArgHolder(const TPSSlot* slot) : ok(V::form(slot, stored)) {}
  bool formed() const { return ok; }
  decltype(auto) get() {
    if constexpr (P::kByRef)
      return V::get(stored);
    else
      return static_cast<const typename P::Value&>(V::get(stored));
  }
  void writeBack() {}  // writes went to the argument itself
};

// The ResultRef of a call, or nothing for functions that return their value.
template <class T>
struct ResultHolder {
  using V = ViewCodec<T>;
  static_assert(V::kIs, "ResultRef needs a type seen in place (Variant)");
  typename V::Stored stored{};
  bool ok;
  explicit ResultHolder(const TPSSlot* slot) : ok(V::form(slot, stored)) {}
  bool formed() const { return ok; }
  ResultRef<T> get() { return ResultRef<T>(V::get(stored)); }
};
struct NoResultHolder {
  explicit NoResultHolder(const TPSSlot*) {}
  static constexpr bool formed() { return true; }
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

// What a function returns, as the call sees it.
template <class R>
struct Returned {
  using Value = R;
  static constexpr bool kMayFail = false;
};
template <class T>
struct Returned<HostResult<T>> {
  using Value = T;
  static constexpr bool kMayFail = true;
};
template <>
struct Returned<HostStatus> {
  using Value = void;
  static constexpr bool kMayFail = true;
};

template <class T>
struct ResultRefTarget {
  using Type = void;
};
template <class T>
struct ResultRefTarget<ResultRef<T>> {
  using Type = T;
};

// (ctx is a template parameter so that the object layouts' callers may name
// it before HostCallContext is complete.)
// The result slot is a reference; the codecs follow it (EPSTypeMismatch when
// it refers to nothing).
template <class Ctx, class T>
void storeResult(Ctx& ctx, T&& value) {
  TPSSlot* r = ctx.Slot(-1);
  if (!r) throw EPSTypeMismatch();
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_pointer_v<V>)
    Codec<V>::write(r->data, r->type, value);
  else
    Codec<V>::write(r->data, r->type, std::forward<T>(value));
}

// A layout says where a call's arguments are and what the function receives
// before them:
//   kHiddenSlots             slots between the result and the first parameter
//   leadingParams<Traits>()  C++ parameters the layout fills itself
//   State, prepare()         reads those slots (false: the call fails; the
//                            layout has reported why)
//   invoke<Fn, Traits>()     calls the function with the leading values
// A host function: the result at -1 (functions), the parameters below it.
struct PlainLayout {
  static constexpr std::int64_t kHiddenSlots = 0;
  struct State {};
  template <class Traits>
  static constexpr std::size_t leadingParams() {
    return 0;
  }
  static bool prepare(HostCallContext&, std::int64_t, State&) { return true; }
  template <auto Fn, class Traits, class... X>
  static decltype(auto) invoke(State&, X&&... x) {
    static_assert(std::is_void_v<typename Traits::Self>, "member functions bind as class members");
    return Fn(std::forward<X>(x)...);
  }
};

// The K-th type of a std::tuple, void past its end.
template <std::size_t K, class Tuple, class = void>
struct TupleArg {
  using Type = void;
};
template <std::size_t K, class... A>
struct TupleArg<K, std::tuple<A...>, std::enable_if_t<(K < sizeof...(A))>> {
  using Type = std::tuple_element_t<K, std::tuple<A...>>;
};

template <class Args, std::size_t Skip, std::size_t... I>
constexpr std::array<HostParamInfo, sizeof...(I)> paramInfos(std::index_sequence<I...>) {
  return {Param<std::tuple_element_t<Skip + I, Args>>::info()...};
}

// The result kind of a function returning Value (void: none) or writing a
// ResultRef<InPlace> (void: none).
template <class Value, class InPlace>
constexpr NativeKind resultKindOf() {
  if constexpr (!std::is_void_v<Value>) {
    static_assert(NativeKindOf<std::remove_cvref_t<Value>>::kIsNative, "result type has no script type");
    return NativeKindOf<std::remove_cvref_t<Value>>::kKind;
  } else if constexpr (!std::is_void_v<InPlace>) {
    return NativeKindOf<InPlace>::kKind;
  } else {
    return NativeKind::S32;
  }
}

// The binding of function Fn called in layout L.
template <auto Fn, class L>
class Binder {
  using Traits = FnTraits<decltype(Fn)>;
  using Args = typename Traits::Args;
  using R = typename Traits::Result;
  static constexpr std::size_t kArity = std::tuple_size_v<Args>;

  static constexpr std::size_t kLead = L::template leadingParams<Traits>();
  static constexpr bool kTakesContext = std::is_same_v<typename TupleArg<kLead, Args>::Type, HostCallContext&>;
  static constexpr std::size_t kAfterContext = kLead + (kTakesContext ? 1 : 0);
  using InPlace = typename ResultRefTarget<std::remove_cvref_t<typename TupleArg<kAfterContext, Args>::Type>>::Type;
  static constexpr bool kResultInPlace = !std::is_void_v<InPlace>;
  static constexpr std::size_t kSkip = kAfterContext + (kResultInPlace ? 1 : 0);
  static constexpr std::size_t kCount = kArity - kSkip;

  template <std::size_t K>
  using ArgAt = std::tuple_element_t<K, Args>;
  using Value = typename Returned<R>::Value;
  static constexpr bool kReturnsValue = !std::is_void_v<Value>;
  static_assert(!(kReturnsValue && kResultInPlace), "a function with a ResultRef returns no value");
  static constexpr bool kHasResult = kReturnsValue || kResultInPlace;
  static constexpr auto kParams = paramInfos<Args, kSkip>(std::make_index_sequence<kCount>());

  static auto makeResultHolder(HostCallContext& ctx) {
    if constexpr (kResultInPlace)
      return ResultHolder<InPlace>(ctx.Slot(-1));
    else
      return NoResultHolder(nullptr);
  }

  template <class Res, class... X>
  static decltype(auto) invoke(HostCallContext& ctx, typename L::State& state, Res& result, X&&... x) {
    if constexpr (kTakesContext && kResultInPlace)
      return L::template invoke<Fn, Traits>(state, ctx, result.get(), std::forward<X>(x)...);
    else if constexpr (kTakesContext)
      return L::template invoke<Fn, Traits>(state, ctx, std::forward<X>(x)...);
    else if constexpr (kResultInPlace)
      return L::template invoke<Fn, Traits>(state, result.get(), std::forward<X>(x)...);
    else
      return L::template invoke<Fn, Traits>(state, std::forward<X>(x)...);
  }

  template <std::size_t... I>
  static bool callWith(HostCallContext& ctx, std::index_sequence<I...>) {
    // Slot of the first declared parameter.
    constexpr std::int64_t first = -1 - (kHasResult ? 1 : 0) - L::kHiddenSlots;
    typename L::State state{};
    if (!L::prepare(ctx, first + 1, state)) return false;
    auto result = makeResultHolder(ctx);
    std::tuple<ArgHolder<ArgAt<kSkip + I>>...> holders{ctx.Slot(first - static_cast<std::int64_t>(I))...};
    if (!(result.formed() && ... && std::get<I>(holders).formed())) return false;
    auto run = [&]() -> decltype(auto) { return invoke(ctx, state, result, std::get<I>(holders).get()...); };
    if constexpr (Returned<R>::kMayFail) {
      auto outcome = run();
      const HostStatus* status;
      if constexpr (kReturnsValue)
        status = &outcome.status();
      else
        status = &outcome;
      if (!status->ok()) return status->finish(ctx);
      (std::get<I>(holders).writeBack(), ...);
      if constexpr (kReturnsValue) storeResult(ctx, std::move(outcome.value()));
    } else if constexpr (kReturnsValue) {
      R value = run();
      (std::get<I>(holders).writeBack(), ...);
      storeResult(ctx, std::move(value));
    } else {
      run();
      (std::get<I>(holders).writeBack(), ...);
    }
    return true;
  }

  static bool call(HostCallContext& ctx) { return callWith(ctx, std::make_index_sequence<kCount>()); }

 public:
  static constexpr HostSignature kSignature{kParams.data(), kCount, kHasResult, resultKindOf<Value, InPlace>()};
  static constexpr HostBinding binding() { return HostBinding{&call, &kSignature}; }
  // The same call as an executor entry point of its own (no user word, no
  // indirect call through HostFunctionEntry): for the executor's own tables.
  static bool entry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
    HostCallContext ctx(*exec, *proc, *globals, *stack);
    return call(ctx);
  }
};

}  // namespace adapter
}  // namespace pasrun
