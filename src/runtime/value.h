#pragma once
// In-memory value layouts of the executor and the basic operations on them
// (initialize, finalize, copy, typed reads and writes).
//
// Every value lives at an address with a type record (types.h). Layout by
// base type (memSize in brackets; SizeOf reports the documented sizes):
//   tcU8 tcS8 tcChar [1]   tcU16 tcS16 tcWideChar [2]   tcU32 tcS32 tcSingle [4]
//   tcDouble tcS64 tcCurrency [8] (currency: int64 = value x 10000)
//   tcExtended [16]: a long double (accessed with memcpy: slots are 8-aligned)
//   tcString tcPChar [8]: AnsiRep* (nullptr = empty)
//   tcWideString tcUnicodeString [8]: WideRep* (nullptr = empty)
//   tcArray [8]: ArrayRep* (nullptr = empty array), shared by reference
//   tcRecord: the fields at TPSTypeRec_Record::fieldOffsets (naturally aligned)
//   tcStaticArray: the elements one after another (element memSize apart)
//   tcSet: bit i of byte i/8 is element i
//   tcPointer [24]: PointerValue   tcProcPtr [24]: ProcPtrValue
//   tcClass tcInterface [8]: the object / interface pointer
//   tcVariant [16]: Variant (variant.h)   tcReturnAddress [24]: ReturnAddress
// Strings are reference-counted with value semantics: a copy shares the
// buffer, a change first makes it unique (strings are never changed in place
// while shared). Dynamic arrays are shared: a change through one reference is
// seen through every other. String and array buffers are charged to the
// memory budget (common/memory_budget.h) while they exist.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/types.h"

namespace pasrun {

// ---- reference-counted strings ------------------------------------------

template <typename Ch>
struct StrRep {
  std::int32_t refs;
  std::uint32_t length;    // characters
  std::uint32_t capacity;  // characters that fit before a reallocation
  Ch chars[1];             // length characters + a zero terminator
};
using AnsiRep = StrRep<char>;
using WideRep = StrRep<char16_t>;

AnsiRep* NewAnsi(std::string_view s);
AnsiRep* NewAnsi(std::size_t length);  // uninitialized characters, terminated
// A rep with room for `capacity` characters (>= length).
AnsiRep* NewAnsiCap(std::size_t length, std::size_t capacity);
WideRep* NewWideCap(std::size_t length, std::size_t capacity);
WideRep* NewWide(std::u16string_view s);
WideRep* NewWide(std::size_t length);

template <typename Ch>
inline void RetainStr(StrRep<Ch>* r) {
  if (r) ++r->refs;
}
// Frees a rep and gives its bytes back to the memory budget.
void FreeStrRep(AnsiRep* r);
void FreeStrRep(WideRep* r);
template <typename Ch>
inline void ReleaseStr(StrRep<Ch>*& r) {
  if (r) {
    if (--r->refs == 0) FreeStrRep(r);
    r = nullptr;
  }
}
// Makes *slot's buffer unshared (copying it when refs > 1).
AnsiRep* UniqueAnsi(AnsiRep*& r);
WideRep* UniqueWide(WideRep*& r);

inline std::string_view AnsiView(const AnsiRep* r) {
  return r ? std::string_view(r->chars, r->length) : std::string_view();
}
inline std::u16string_view WideView(const WideRep* r) {
  return r ? std::u16string_view(r->chars, r->length) : std::u16string_view();
}
// Replaces the string held at p with a new one.
void StoreAnsi(AnsiRep*& slot, std::string_view s);
void StoreWide(WideRep*& slot, std::u16string_view s);
void AssignAnsiRep(AnsiRep*& dst, AnsiRep* src);  // shares src
void AssignWideRep(WideRep*& dst, WideRep* src);

// 8-bit <-> wide conversions. 8-bit strings hold UTF-8: these are the UTF-8
// conversions of common/text_convert.h, which the compiler uses for constants.
std::u16string AnsiToWide(std::string_view s);
std::string WideToAnsi(std::u16string_view s);

// ---- dynamic arrays ---------------------------------------------------------

struct ArrayRep {
  std::int32_t refs;  // negative: a constant block, never freed
  std::int32_t high;  // length - 1
  std::uint8_t* elements() { return reinterpret_cast<std::uint8_t*>(this) + 8; }
  std::int64_t length() const { return static_cast<std::int64_t>(high) + 1; }
};
inline std::int64_t ArrayLength(const ArrayRep* a) { return a ? a->length() : 0; }

// ---- pointers, procedure pointers, return addresses --------------------------

struct PointerValue {
  void* target;
  const TPSTypeRec* type;
  std::uint64_t ownsTarget;  // non-zero: target created by set-pointer-to-a-copy
};

// Makes pv a plain (non-owning) reference to the value at data of type t. A
// pointer value is followed once, so a reference never refers to a reference.
inline void SetReference(PointerValue* pv, void* data, const TPSTypeRec* t) {
  pv->ownsTarget = 0;
  if (t->baseType == tcPointer) {
    const auto* src = static_cast<const PointerValue*>(data);
    pv->target = src->target;
    pv->type = src->type;
  } else {
    pv->target = data;
    pv->type = t;
  }
}

struct ProcPtrValue {
  std::uint32_t procNo;
  std::uint32_t pad;
  void* instance;  // host method pointer parts (procNo 0 with a code pointer)
  void* code;
};

class TPSInternalProcRec;
struct ReturnAddress {
  TPSInternalProcRec* proc;  // nullptr when the host started the call
  std::uint32_t position;    // instruction to continue at (internal index)
  std::int32_t stackBase;
  std::uint64_t pad;
};

// ---- basic value operations ------------------------------------------------

// Zero bytes; variants empty; records and static arrays per member.
void InitValue(void* p, const TPSTypeRec* t);
// Releases what the value holds and leaves it empty (zero).
void FinalizeValue(void* p, const TPSTypeRec* t);
// Copies count consecutive values of type t (strings/arrays/interfaces by
// reference, records per field, pointer values by the owns-target rule).
void CopyValues(void* dst, const void* src, std::size_t count, const TPSTypeRec* t);
// Frees a dynamic array reference of array type t (count down; free at 0).
void ReleaseArray(ArrayRep*& a, const TPSTypeRec* arrayType);
// Resizes the array held at slot to n elements (n < 0 counts as 0).
void SetArrayLength(ArrayRep*& slot, const TPSTypeRec* arrayType, std::int64_t n);

// A fresh heap copy of a value (owned target of set-pointer-to-a-copy).
void* NewValueCopy(const void* src, const TPSTypeRec* t);
void FreeValue(void* p, const TPSTypeRec* t);

// Extended floats: slots are 8-aligned. Where long double is the x87
// format, the 10 bytes of the value are loaded and stored in place (a copy
// through memory of another width would stall the store forwarding);
// elsewhere by memcpy.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
using UnalignedExtended [[gnu::aligned(8), gnu::may_alias]] = long double;
inline long double LoadExt(const void* p) { return *static_cast<const UnalignedExtended*>(p); }
inline void StoreExt(void* p, long double v) { *static_cast<UnalignedExtended*>(p) = v; }
#else
inline long double LoadExt(const void* p) {
  long double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreExt(void* p, long double v) { std::memcpy(p, &v, sizeof v); }
#endif

template <typename T>
inline T Load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <typename T>
inline void Store(void* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// The exact number of an integer, an enumeration (held as an unsigned
// integer) or a character code, without following pointers; false for
// values of other kinds.
inline bool ordinalValue(const void* p, const TPSTypeRec* t, std::int64_t& v) {
  switch (t->baseType) {
    case tcU8:
    case tcChar:
      v = Load<std::uint8_t>(p);
      return true;
    case tcS8:
      v = Load<std::int8_t>(p);
      return true;
    case tcU16:
    case tcWideChar:
      v = Load<std::uint16_t>(p);
      return true;
    case tcS16:
      v = Load<std::int16_t>(p);
      return true;
    case tcU32:
      v = Load<std::uint32_t>(p);
      return true;
    case tcS32:
      v = Load<std::int32_t>(p);
      return true;
    case tcS64:
      v = Load<std::int64_t>(p);
      return true;
    default:
      return false;
  }
}

// ---- typed getters (raise EPSTypeMismatch on a source they do not accept) ----
// Each first follows a tcPointer value to its target.

std::uint32_t GetUInt(const void* p, const TPSTypeRec* t);
std::int32_t GetInt(const void* p, const TPSTypeRec* t);
std::int64_t GetInt64(const void* p, const TPSTypeRec* t);
long double GetReal(const void* p, const TPSTypeRec* t);
std::int64_t GetCurrency(const void* p, const TPSTypeRec* t);  // value x 10000
std::string GetAnsiString(const void* p, const TPSTypeRec* t);
std::u16string GetWideString(const void* p, const TPSTypeRec* t);

// Typed setters: store into a value of type t by the assignment rules
// (raise EPSTypeMismatch for types that cannot take the value).
void SetInt(void* p, const TPSTypeRec* t, std::int64_t v);
void SetUInt(void* p, const TPSTypeRec* t, std::uint64_t v);
void SetReal(void* p, const TPSTypeRec* t, long double v);
void SetAnsiString(void* p, const TPSTypeRec* t, std::string_view v);
void SetWideString(void* p, const TPSTypeRec* t, std::u16string_view v);

// Follows a pointer value: (p, t) becomes its target; false when it has none.
inline bool FollowPointer(const void*& p, const TPSTypeRec*& t) {
  while (t && t->baseType == tcPointer) {
    const auto* pv = static_cast<const PointerValue*>(p);
    if (!pv->target || !pv->type) return false;
    p = pv->target;
    t = pv->type;
  }
  return t != nullptr;
}

inline bool IsIntegerType(std::uint8_t b) {
  return b == tcU8 || b == tcS8 || b == tcU16 || b == tcS16 || b == tcU32 || b == tcS32;
}
inline bool IsFloatType(std::uint8_t b) { return b == tcSingle || b == tcDouble || b == tcExtended; }
inline bool IsAnsiStringType(std::uint8_t b) { return b == tcString || b == tcPChar; }
inline bool IsWideStringType(std::uint8_t b) { return b == tcWideString || b == tcUnicodeString; }

}  // namespace pasrun
