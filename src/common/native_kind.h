#pragma once
// Native value kinds: the C++ types that stand for script types when values
// cross between scripts and host code (host function arguments and results,
// event arguments). The host call adapter (runtime/host_adapter.h) converts
// values of the matching script types; the object model adds object
// references and event methods (objects/object.h).
#include <cstdint>
#include <string>
#include <type_traits>

namespace pasrun {

enum class NativeKind : std::uint8_t {
  Bool,  // bool
  U8,
  S8,
  U16,
  S16,
  U32,
  S32,
  S64,         // the fixed-width integers
  Char,        // char (Char)
  WideChar,    // char16_t
  Single,      // float
  Double,      // double (also TDateTime)
  Extended,    // long double
  String,      // std::string (String, AnsiString, PChar)
  WideString,  // std::u16string (WideString, UnicodeString)
  Object,      // TObject* or a pointer to a derived class
  Method,      // TMethod (event handler / procedure pointer)
  Set,         // SetBits (a set of up to 32 elements)
  Variant,     // Variant, seen in place (host adapter views)
  Record,      // a struct described by RecordFields (see below)
  AnyString,   // AnyString: a String or a WideString value, as it came
  Untyped,     // UntypedArg: an untyped parameter, seen in place
};

// A set value of up to 32 elements: bit n stands for the element of ordinal n.
struct SetBits {
  std::uint32_t bits = 0;
  bool contains(unsigned element) const { return element < 32 && (bits >> element) & 1u; }
  friend bool operator==(SetBits, SetBits) = default;
};

// A C++ struct that stands for a script record lists its fields, in the
// record's field order, as member pointers:
//   template <> struct RecordFields<TRect> {
//     static constexpr auto kFields = std::make_tuple(&TRect::Left, &TRect::Top, ...);
//   };
template <class T>
struct RecordFields;

// Maps a C++ type to its native kind; kIsNative is false for types that do
// not convert. Further kinds are added where their types are defined.
template <class T, class = void>
struct NativeKindOf {
  static constexpr bool kIsNative = false;
};
#define PASRUN_NATIVE_KIND(Type, Kind)                    \
  template <>                                             \
  struct NativeKindOf<Type> {                             \
    static constexpr bool kIsNative = true;               \
    static constexpr NativeKind kKind = NativeKind::Kind; \
  };
PASRUN_NATIVE_KIND(bool, Bool)
PASRUN_NATIVE_KIND(std::uint8_t, U8)
PASRUN_NATIVE_KIND(std::int8_t, S8)
PASRUN_NATIVE_KIND(std::uint16_t, U16)
PASRUN_NATIVE_KIND(std::int16_t, S16)
PASRUN_NATIVE_KIND(std::uint32_t, U32)
PASRUN_NATIVE_KIND(std::int32_t, S32)
PASRUN_NATIVE_KIND(std::int64_t, S64)
PASRUN_NATIVE_KIND(char, Char)
PASRUN_NATIVE_KIND(char16_t, WideChar)
PASRUN_NATIVE_KIND(float, Single)
PASRUN_NATIVE_KIND(double, Double)
PASRUN_NATIVE_KIND(long double, Extended)
PASRUN_NATIVE_KIND(std::string, String)
PASRUN_NATIVE_KIND(std::u16string, WideString)
PASRUN_NATIVE_KIND(SetBits, Set)
#undef PASRUN_NATIVE_KIND
template <class T>
struct NativeKindOf<T, std::void_t<decltype(RecordFields<T>::kFields)>> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::Record;
};
template <class T>
struct NativeKindOf<T, std::enable_if_t<std::is_enum_v<T>>> : NativeKindOf<std::underlying_type_t<T>> {};

}  // namespace pasrun
