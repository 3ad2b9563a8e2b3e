/*
 * Carries out assignment, arithmetic, comparison and conversion to variant on raw memory whose
 * layout is given by a type descriptor passed beside each pointer. The work is a switch on the
 * base type of the destination or left operand, with the other operand converted to suit it.
 * Failure leaves by two routes, a returned status or a thrown exception, so callers must be ready
 * for both. ValueToVariant is the shared bridge: assignment, arithmetic and comparison use it when
 * a variant meets another type. Strings are reference-counted blocks, and the append helpers write
 * in place only when a block has a single owner.
 */
#include "runtime/operations.h"

#include <cmath>
#include <cstring>

#include "runtime/errors.h"
#include "runtime/exec.h"
#include "runtime/format/operators.h"
#include "runtime/value.h"

namespace pasrun {

// ---- string appends ------------------------------------------------------------

namespace {
// Appends to the string held in the caller's slot and may replace the pointer in that slot. A null
// slot counts as the empty string.
template <typename Ch>
void appendRep(StrRep<Ch>*& r, std::basic_string_view<Ch> s) {
  // Returning early keeps a null slot null and leaves a shared block shared when there is nothing
  // to add.
  if (s.empty()) return;
  const std::size_t len = r ? r->length : 0;
  const std::size_t need = len + s.size();
  // Writing in place needs a sole reference, since other holders of the block would otherwise see
  // their text change. The terminator goes to chars[need], so a block needs room for one unit
  // beyond its capacity.
  if (r && r->refs == 1 && need <= r->capacity) {
    std::memcpy(r->chars + len, s.data(), s.size() * sizeof(Ch));
    r->length = static_cast<std::uint32_t>(need);
    r->chars[need] = 0;
    return;
  }
  // Grow geometrically: repeated appends to one string stay linear.
  StrRep<Ch>* n;
  // A first allocation is exact, while a replacement gets half as much again. Appending 2
  // characters to a full string of 10 gives need 12 and a capacity of 18, so the next 6 characters
  // fit without another allocation.
  if constexpr (sizeof(Ch) == 1)
    n = NewAnsiCap(need, r ? need + need / 2 : need);
  else
    n = NewWideCap(need, r ? need + need / 2 : need);
  if (len) std::memcpy(n->chars, r->chars, len * sizeof(Ch));
  std::memcpy(n->chars + len, s.data(), s.size() * sizeof(Ch));
  n->chars[need] = 0;
  // The old block is released only after both copies, because s may be a view into it. If it was
  // shared, the other holders keep it with the old text.
  ReleaseStr(r);
  r = n;
}
}  // namespace

void AppendAnsi(AnsiRep*& r, std::string_view s) { appendRep<char>(r, s); }
void AppendWide(WideRep*& r, std::u16string_view s) { appendRep<char16_t>(r, s); }

// ---- value to variant -------------------------------------------------------------

bool ValueToVariant(const void* p, const TPSTypeRec* t, Variant& v) {
  if (!t) {
    VarSetNull(v);
    return true;
  }
  // FollowPointer moves both p and t on to the value pointed at, so the switch sees the target
  // type. A target that is itself a pointer falls to the default case and fails.
  if (t->baseType == tcPointer) {
    if (!FollowPointer(p, t)) return false;
  }
  switch (t->baseType) {
    case tcU8:
      // Boolean shares its base type with Byte, so only the exported name tells them apart.
      // TDATETIME is split from Double in the same way below.
      VarSetInt(v, t->exportName == "BOOLEAN" ? varBoolean : varByte, Load<std::uint8_t>(p));
      return true;
    case tcS8:
      VarSetInt(v, varShortInt, Load<std::int8_t>(p));
      return true;
    case tcU16:
      VarSetInt(v, varWord, Load<std::uint16_t>(p));
      return true;
    case tcS16:
      VarSetInt(v, varSmallInt, Load<std::int16_t>(p));
      return true;
    case tcU32:
      VarSetInt(v, varLongWord, Load<std::uint32_t>(p));
      return true;
    case tcS32:
      VarSetInt(v, varInteger, Load<std::int32_t>(p));
      return true;
    case tcSingle:
      VarSetDouble(v, varSingle, Load<float>(p));
      return true;
    case tcDouble:
      VarSetDouble(v, t->exportName == "TDATETIME" ? varDate : varDouble, Load<double>(p));
      return true;
    case tcExtended:
      // Variants hold no extended float here, so the value is rounded to double and may lose
      // precision.
      VarSetDouble(v, varDouble, static_cast<double>(LoadExt(p)));
      return true;
    case tcString:
    case tcPChar: {
      AnsiRep* r = Load<AnsiRep*>(p);
      // The new reference is taken before v is cleared. If v already holds the last reference to
      // this same string, clearing first would free it while it is still needed.
      RetainStr(r);
      VarClear(v);
      v.vt = varString;
      v.p = r;
      return true;
    }
    case tcChar: {
      const char c = static_cast<char>(Load<std::uint8_t>(p));
      VarSetAnsi(v, std::string_view(&c, 1));
      return true;
    }
    case tcWideString:
    case tcUnicodeString: {
      WideRep* r = Load<WideRep*>(p);
      RetainStr(r);
      VarClear(v);
      v.vt = varOleStr;
      v.p = r;
      return true;
    }
    case tcWideChar: {
      const char16_t c = Load<char16_t>(p);
      VarSetWide(v, std::u16string_view(&c, 1));
      return true;
    }
    case tcS64:
      VarSetInt(v, varInt64, Load<std::int64_t>(p));
      return true;
    case tcCurrency:
      VarSetCurrency(v, Load<std::int64_t>(p));
      return true;
    case tcVariant:
      VarCopy(v, *static_cast<const Variant*>(p));
      return true;
    case tcArray:
    case tcStaticArray: {
      const TPSTypeRec* el = ElementTypeOf(t);
      const std::uint8_t* e;
      std::size_t n;
      // A dynamic array is a pointer to a separate block and may be null, whereas a static array
      // lies directly at p and takes its length from the type.
      if (t->baseType == tcArray) {
        ArrayRep* a = Load<ArrayRep*>(p);
        n = static_cast<std::size_t>(ArrayLength(a));
        e = a ? a->elements() : nullptr;
      } else {
        n = static_cast<const TPSTypeRec_StaticArray*>(t)->length;
        e = static_cast<const std::uint8_t*>(p);
      }
      // The elements are gathered in a temporary so that v stays untouched if one of them cannot
      // be converted. Clearing v any earlier would also destroy the source if it were held by v.
      Variant tmp{};
      VarArray* arr = VarSetArray(tmp, 0, n);
      for (std::size_t i = 0; i < n; ++i, e += el->memSize)
        if (!ValueToVariant(e, el, arr->items[i])) {
          VarClear(tmp);
          return false;
        }
      VarClear(v);
      // Ownership of the array passes to v with this assignment, so tmp must not be cleared
      // afterwards.
      v = tmp;
      return true;
    }
    default:
      return false;
  }
}

// ---- assignment ---------------------------------------------------------------------

namespace {
[[noreturn]] void mismatch() { throw EPSTypeMismatch(); }

// Expects a to be a set type already, as only b is checked. Two different set types match when
// they take the same number of bytes; their element types are not compared.
bool sameSetShape(const TPSTypeRec* a, const TPSTypeRec* b) {
  return a == b || (b->baseType == tcSet &&
                    static_cast<const TPSTypeRec_Set*>(a)->byteSize == static_cast<const TPSTypeRec_Set*>(b)->byteSize);
}
}  // namespace

// Stores s in d, converting to the destination type. Some failures come back as a status and
// others are thrown, for example when a source pointer cannot be followed.
RunStatus AssignValue(void* d, const TPSTypeRec* dt, const void* s, const TPSTypeRec* st) {
  // A pointer source stands for the value it points at, unless the destination is a pointer too,
  // in which case the pointer itself is copied further down.
  if (st->baseType == tcPointer && dt->baseType != tcPointer) {
    if (!FollowPointer(s, st)) mismatch();
  }
  switch (dt->baseType) {
    case tcU8:
    case tcChar:
      // Narrowing keeps the low bits without a range check: assigning 300 to a byte stores 44.
      Store<std::uint8_t>(d, static_cast<std::uint8_t>(GetUInt(s, st)));
      return ErNoError;
    case tcU16:
    case tcWideChar:
      Store<std::uint16_t>(d, static_cast<std::uint16_t>(GetUInt(s, st)));
      return ErNoError;
    case tcS8:
      Store<std::int8_t>(d, static_cast<std::int8_t>(GetInt(s, st)));
      return ErNoError;
    case tcS16:
      Store<std::int16_t>(d, static_cast<std::int16_t>(GetInt(s, st)));
      return ErNoError;
    case tcU32:
      Store<std::uint32_t>(d, GetUInt(s, st));
      return ErNoError;
    case tcS32:
      if (st->baseType == tcClass) {
        Store<std::int32_t>(d, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(Load<void*>(s))));
        return ErNoError;
      }
      Store<std::int32_t>(d, GetInt(s, st));
      return ErNoError;
    case tcSingle:
      Store<float>(d, static_cast<float>(GetReal(s, st)));
      return ErNoError;
    case tcDouble:
      Store<double>(d, static_cast<double>(GetReal(s, st)));
      return ErNoError;
    case tcExtended:
      StoreExt(d, GetReal(s, st));
      return ErNoError;
    case tcS64:
      Store<std::int64_t>(d, GetInt64(s, st));
      return ErNoError;
    case tcCurrency:
      Store<std::int64_t>(d, GetCurrency(s, st));
      return ErNoError;
    case tcString:
    case tcPChar:
      // When both sides are ANSI strings the block itself is handed over, with no text conversion.
      // Other source types are first turned into a new string. The wide case below follows the
      // same pattern.
      if (IsAnsiStringType(st->baseType))
        AssignAnsiRep(*static_cast<AnsiRep**>(d), Load<AnsiRep*>(s));
      else
        StoreAnsi(*static_cast<AnsiRep**>(d), GetAnsiString(s, st));
      return ErNoError;
    case tcWideString:
    case tcUnicodeString:
      if (IsWideStringType(st->baseType))
        AssignWideRep(*static_cast<WideRep**>(d), Load<WideRep*>(s));
      else
        StoreWide(*static_cast<WideRep**>(d), GetWideString(s, st));
      return ErNoError;
    case tcRecord:
      // Records and static arrays must have the very same type descriptor. Two separately declared
      // types with equal fields do not match.
      if (st != dt) return ErTypeMismatch;
      CopyValues(d, s, 1, dt);
      return ErNoError;
    case tcStaticArray:
      if (st != dt) return ErTypeMismatch;
      CopyValues(d, s, 1, dt);
      return ErNoError;
    case tcSet:
      if (st->baseType != tcSet || !sameSetShape(dt, st)) return ErTypeMismatch;
      // memmove allows the source and destination to overlap, as they do when a set is assigned to
      // itself.
      std::memmove(d, s, static_cast<const TPSTypeRec_Set*>(dt)->byteSize);
      return ErNoError;
    case tcArray: {
      const TPSTypeRec* el = ElementTypeOf(dt);
      auto& da = *static_cast<ArrayRep**>(d);
      // Distinct dynamic array types are compatible as long as they share the same element
      // descriptor.
      if (st == dt || (st->baseType == tcArray && ElementTypeOf(st) == el)) {
        CopyValues(d, s, 1, dt);
        return ErNoError;
      }
      if (st->baseType == tcStaticArray && ElementTypeOf(st) == el) {
        const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(st);
        SetArrayLength(da, dt, sa->length);
        // A zero length skips the copy, since da may be null then and has no elements to address.
        if (sa->length) CopyValues(da->elements(), s, sa->length, el);
        return ErNoError;
      }
      // A variant holding an array is unpacked item by item, each item being assigned as a variant
      // to the element type. If an item fails, the array keeps its new length and the items
      // already stored, so the destination is not rolled back.
      if (st->baseType == tcVariant) {
        const VarArray* va = VarArrayOf(*static_cast<const Variant*>(s));
        if (!va) return ErTypeMismatch;
        SetArrayLength(da, dt, static_cast<std::int64_t>(va->items.size()));
        std::uint8_t* e = da ? da->elements() : nullptr;
        for (std::size_t i = 0; i < va->items.size(); ++i, e += el->memSize) {
          RunStatus status = AssignValue(e, el, &va->items[i], st);
          if (!status.ok()) return status;
        }
        return ErNoError;
      }
      return ErTypeMismatch;
    }
    case tcProcPtr: {
      auto* pp = static_cast<ProcPtrValue*>(d);
      if (st->baseType == tcU32) {
        pp->procNo = Load<std::uint32_t>(s);
        return ErNoError;
      }
      if (st->baseType == tcProcPtr) {
        *pp = *static_cast<const ProcPtrValue*>(s);
        return ErNoError;
      }
      mismatch();
    }
    case tcClass:
      if (st->baseType == tcClass)
        Store<void*>(d, Load<void*>(s));
      else if (st->baseType == tcU32)
        Store<void*>(d, reinterpret_cast<void*>(static_cast<std::uintptr_t>(Load<std::uint32_t>(s))));
      else if (st->baseType == tcS32)
        Store<void*>(d, reinterpret_cast<void*>(static_cast<std::intptr_t>(Load<std::int32_t>(s))));
      else
        return ErTypeMismatch;
      return ErNoError;
    case tcInterface:
      if (st->baseType == tcInterface) {
        Store<void*>(d, Load<void*>(s));
        return ErNoError;
      }
      // A class source gets its own status, so a caller can tell a missing class-to-interface
      // conversion from an ordinary type mismatch.
      if (st->baseType == tcClass) return erInterfaceNotSupported;
      if (st->baseType == tcVariant && dt->exportName == "IDISPATCH") {
        // The variant's dispatch interface: none for an empty variant.
        const auto& v = *static_cast<const Variant*>(s);
        // The mask strips the flag bits from the variant's type word, leaving the plain type code
        // to compare.
        const std::uint16_t vt = v.vt & varTypeMask;
        if (vt == varEmpty || vt == varNull) return Store<void*>(d, nullptr), ErNoError;
        if (vt == varDispatch || vt == varUnknown) return Store<void*>(d, v.p), ErNoError;
      }
      return ErTypeMismatch;
    case tcVariant: {
      auto& v = *static_cast<Variant*>(d);
      if (st->baseType == tcVariant) {
        VarCopy(v, *static_cast<const Variant*>(s));
        return ErNoError;
      }
      // Converting into a temporary first leaves the destination variant unchanged on failure, and
      // keeps the source alive if it belongs to the value being replaced.
      Variant tmp{};
      if (!ValueToVariant(s, st, tmp)) return ErTypeMismatch;
      VarClear(v);
      v = tmp;
      return ErNoError;
    }
    case tcPointer: {
      if (st->baseType != tcPointer) return ErTypeMismatch;
      CopyValues(d, s, 1, dt);
      return ErNoError;
    }
    default:
      return ErTypeMismatch;
  }
}

// ---- calculate ------------------------------------------------------------------------

namespace {

// Integer arithmetic for the operator codes apart from the shifts, 5 and 6, which callers handle
// themselves. Codes it does not know set ok to false, and the returned 0 must then be ignored.
template <typename T>
T intOp(std::uint8_t op, T a, T b, bool& ok) {
  using U = std::make_unsigned_t<T>;
  ok = true;
  switch (op) {
    case 0:
      // Going through the unsigned type makes overflow wrap, where signed overflow would be
      // undefined in C++. In 32 bits, 2147483647 + 1 gives -2147483648.
      return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
    case 1:
      return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
    case 2:
      return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
    case 3:
      if (b == 0) throw EPSDivByZero();
      if constexpr (std::is_signed_v<T>) {
        // The smallest signed value divided by -1 does not fit the type and can trap on the
        // processor. Negating in unsigned arithmetic wraps back to that smallest value instead.
        if (b == -1) return static_cast<T>(U{0} - static_cast<U>(a));
      }
      return a / b;
    case 4:
      if (b == 0) throw EPSDivByZero();
      if constexpr (std::is_signed_v<T>) {
        // The remainder by -1 is zero for every value, and returning it directly avoids the same
        // overflow as in the division.
        if (b == -1) return 0;
      }
      return a % b;
    case 7:
      return a & b;
    case 8:
      return a | b;
    case 9:
      return a ^ b;
    default:
      ok = false;
      return 0;
  }
}

// Only the low five bits of the count are used, so a shift by 33 shifts by 1. The right shift is
// logical and fills with zeros.
std::uint32_t shift32(std::uint8_t op, std::uint32_t a, std::uint32_t count) {
  count &= 31;
  return op == 5 ? a << count : a >> count;
}

long double realOp(std::uint8_t op, long double a, long double b, bool& ok) {
  ok = true;
  switch (op) {
    case 0:
      return a + b;
    case 1:
      return a - b;
    case 2:
      return a * b;
    case 3:
      if (b == 0) {
        // Zero or NaN divided by zero has no meaningful result and raises a math error; any other
        // dividend raises division by zero.
        if (a == 0 || std::isnan(a)) throw EPSMathError();
        throw EPSDivByZero();
      }
      return a / b;
    default:
      ok = false;
      return 0;
  }
}

}  // namespace

// Applies an operator in place: d is both the left operand and the destination. The destination
// type decides the arithmetic, and the right operand is converted to it first. An operator the
// type does not support gives ErTypeMismatch.
RunStatus CalculateValue(TPSExec& exec, std::uint8_t op, void* d, const TPSTypeRec* dt, const void* s,
                         const TPSTypeRec* st) {
  bool ok = true;
  switch (dt->baseType) {
    case tcU8:
    case tcU16:
    case tcU32: {
      // Narrow operands are widened to 32 bits, calculated there and cut back on storing. A byte
      // of 250 plus 10 becomes 260 and is stored as 4.
      const std::uint32_t a = dt->baseType == tcU32   ? Load<std::uint32_t>(d)
                              : dt->baseType == tcU16 ? Load<std::uint16_t>(d)
                                                      : Load<std::uint8_t>(d);
      const std::uint32_t b = GetUInt(s, st);
      std::uint32_t r = (op == 5 || op == 6) ? shift32(op, a, b) : intOp<std::uint32_t>(op, a, b, ok);
      if (!ok || op > 9) return ErTypeMismatch;
      if (dt->baseType == tcU8)
        Store<std::uint8_t>(d, static_cast<std::uint8_t>(r));
      else if (dt->baseType == tcU16)
        Store<std::uint16_t>(d, static_cast<std::uint16_t>(r));
      else
        Store<std::uint32_t>(d, r);
      return ErNoError;
    }
    case tcS8:
    case tcS16:
    case tcS32: {
      // Loading sign-extends narrow values, which shows in right shifts. A ShortInt of -8 becomes
      // FFFFFFF8 hex, shifts by 1 to 7FFFFFFC and stores the low byte FC, which is -4. The same
      // shift on a 32-bit -8 gives 2147483644.
      const std::int32_t a = dt->baseType == tcS32   ? Load<std::int32_t>(d)
                             : dt->baseType == tcS16 ? Load<std::int16_t>(d)
                                                     : Load<std::int8_t>(d);
      const std::int32_t b = GetInt(s, st);
      std::int32_t r =
          (op == 5 || op == 6)
              ? static_cast<std::int32_t>(shift32(op, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)))
              : intOp<std::int32_t>(op, a, b, ok);
      if (!ok || op > 9) return ErTypeMismatch;
      if (dt->baseType == tcS8)
        Store<std::int8_t>(d, static_cast<std::int8_t>(r));
      else if (dt->baseType == tcS16)
        Store<std::int16_t>(d, static_cast<std::int16_t>(r));
      else
        Store<std::int32_t>(d, r);
      return ErNoError;
    }
    case tcS64: {
      const std::int64_t a = Load<std::int64_t>(d);
      const std::int64_t b = GetInt64(s, st);
      std::int64_t r;
      if (op == 5 || op == 6) {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        // Unlike the 32-bit shifts, the count is not masked: 64 or more gives 0. A negative count
        // turns into a huge unsigned number and so also gives 0. The test is needed because C++
        // leaves such shifts undefined.
        r = ub >= 64 ? 0 : static_cast<std::int64_t>(op == 5 ? ua << ub : ua >> ub);
      } else {
        r = intOp<std::int64_t>(op, a, b, ok);
      }
      if (!ok || op > 9) return ErTypeMismatch;
      Store<std::int64_t>(d, r);
      return ErNoError;
    }
    case tcSingle:
    case tcDouble:
    case tcExtended:
    case tcCurrency: {
      // Only the four basic operations exist for floats and currency. They are calculated in long
      // double and rounded once, when the result is stored in the destination type.
      if (op > 3) return ErTypeMismatch;
      const long double a = GetReal(d, dt);
      const long double b = GetReal(s, st);
      const long double r = realOp(op, a, b, ok);
      if (!ok) return ErTypeMismatch;
      if (dt->baseType == tcSingle)
        Store<float>(d, static_cast<float>(r));
      else if (dt->baseType == tcDouble)
        Store<double>(d, static_cast<double>(r));
      else if (dt->baseType == tcExtended)
        StoreExt(d, r);
      else
        SetReal(d, dt, r);
      return ErNoError;
    }
    case tcChar:
    case tcWideChar: {
      // Characters allow only adding to and subtracting from their code, and the result wraps at
      // the character's width. An ANSI character of code 0 minus 1 becomes 255.
      if (op > 1) return ErTypeMismatch;
      const std::uint32_t b = GetUInt(s, st);
      if (dt->baseType == tcChar) {
        const std::uint8_t a = Load<std::uint8_t>(d);
        Store<std::uint8_t>(d, static_cast<std::uint8_t>(op == 0 ? a + b : a - b));
      } else {
        const std::uint16_t a = Load<std::uint16_t>(d);
        Store<std::uint16_t>(d, static_cast<std::uint16_t>(op == 0 ? a + b : a - b));
      }
      return ErNoError;
    }
    case tcString:
    case tcPChar: {
      if (op != 0) return ErTypeMismatch;
      auto& r = *static_cast<AnsiRep**>(d);
      const void* sp = s;
      const TPSTypeRec* stt = st;
      if (stt->baseType == tcPointer && !FollowPointer(sp, stt)) mismatch();
      if (IsAnsiStringType(stt->baseType)) {
        AnsiRep* src = Load<AnsiRep*>(sp);
        // With no text in the destination yet, the source block is assigned directly and no
        // characters are copied.
        if (!r)
          AssignAnsiRep(r, src);
        else if (src == r) {
          // Appending a string to itself works from a separate copy, so the text being read cannot
          // be affected by growing or releasing the block it came from. "ab" becomes "abab".
          const std::string copy(AnsiView(src));
          AppendAnsi(r, copy);
        } else {
          AppendAnsi(r, AnsiView(src));
        }
      } else {
        AppendAnsi(r, GetAnsiString(sp, stt));
      }
      return ErNoError;
    }
    case tcWideString:
    case tcUnicodeString: {
      if (op != 0) return ErTypeMismatch;
      auto& r = *static_cast<WideRep**>(d);
      // The right operand is held as its own string, so it stays valid even when it came from the
      // block that the append replaces.
      const std::u16string add = GetWideString(s, st);
      AppendWide(r, add);
      return ErNoError;
    }
    case tcVariant: {
      Variant src{};
      if (!ValueToVariant(s, st, src)) return ErTypeMismatch;
      // The temporary variant may own a string or an array, so it is cleared on the exception path
      // as well before the error travels on.
      try {
        VarOperate(*static_cast<Variant*>(d), src, op);
      } catch (...) {
        VarClear(src);
        throw;
      }
      VarClear(src);
      return ErNoError;
    }
    case tcSet: {
      if (st->baseType != tcSet || !sameSetShape(dt, st)) return ErTypeMismatch;
      const std::uint32_t n = static_cast<const TPSTypeRec_Set*>(dt)->byteSize;
      auto* a = static_cast<std::uint8_t*>(d);
      auto* b = static_cast<const std::uint8_t*>(s);
      // Sets are bit maps, combined byte by byte as union, difference and intersection. With a =
      // 0110 and b = 0011 in binary, the results are 0111, 0100 and 0010.
      switch (op) {
        case 0:
          for (std::uint32_t i = 0; i < n; ++i) a[i] |= b[i];
          break;
        case 1:
          for (std::uint32_t i = 0; i < n; ++i) a[i] &= static_cast<std::uint8_t>(~b[i]);
          break;
        case 2:
          for (std::uint32_t i = 0; i < n; ++i) a[i] &= b[i];
          break;
        default:
          return ErTypeMismatch;
      }
      return ErNoError;
    }
    case tcClass: {
      // Operator 10 is a checked cast: s holds a type number and d an object reference. The
      // reference is left as it is, and the status alone tells whether the cast holds. A nil
      // object fails here, whereas the "is" comparison merely yields false for it.
      if (op != 10 || st->baseType != tcU32) return ErTypeMismatch;
      const std::uint32_t typeNo = Load<std::uint32_t>(s);
      const TPSTypeRec* target = exec.TypeAt(typeNo);
      void* obj = Load<void*>(d);
      if (!target || target->baseType != tcClass || !obj || !exec.GetClassCheck()) return ErTypeMismatch;
      if (!exec.GetClassCheck()(exec, obj, static_cast<const TPSTypeRec_Class*>(target)->className))
        return ErTypeMismatch;
      return ErNoError;
    }
    default:
      return ErTypeMismatch;
  }
}

// ---- compare ---------------------------------------------------------------------------

namespace {

// An order comparison; ok becomes false for any other comparison byte.
template <typename T>
bool cmp(std::uint8_t op, const T& a, const T& b, bool& ok) {
  ok = format::isOrderComparison(op);
  return ok && format::compareOrdered(op, a, b);
}

// = and <>, the only comparisons of values without an order.
bool isEquality(std::uint8_t op) { return op == format::cmpEqual || op == format::cmpNotEqual; }

// Writes a comparison result as 0 or 1 in the width of the destination, or as a Boolean variant.
// Other destination types are refused and d is left unwritten.
int storeBool(void* d, const TPSTypeRec* dt, bool v) {
  switch (dt->baseType) {
    case tcU8:
    case tcS8:
      Store<std::uint8_t>(d, v);
      return ErNoError;
    case tcU16:
    case tcS16:
      Store<std::uint16_t>(d, v);
      return ErNoError;
    case tcU32:
    case tcS32:
      Store<std::uint32_t>(d, v);
      return ErNoError;
    case tcVariant:
      VarSetInt(*static_cast<Variant*>(d), varBoolean, v);
      return ErNoError;
    default:
      return ErTypeMismatch;
  }
}

// Walks records and static arrays down to their simple fields, so padding bytes between fields
// never take part in the comparison.
bool recordsEqual(const void* a, const void* b, const TPSTypeRec* t) {
  if (t->baseType == tcRecord) {
    const auto* r = static_cast<const TPSTypeRec_Record*>(t);
    for (std::size_t i = 0; i < r->fieldTypes.size(); ++i)
      if (!recordsEqual(static_cast<const std::uint8_t*>(a) + r->fieldOffsets[i],
                        static_cast<const std::uint8_t*>(b) + r->fieldOffsets[i], r->fieldTypes[i]))
        return false;
    return true;
  }
  if (t->baseType == tcStaticArray) {
    const auto* s = static_cast<const TPSTypeRec_StaticArray*>(t);
    for (std::uint32_t i = 0; i < s->length; ++i)
      if (!recordsEqual(static_cast<const std::uint8_t*>(a) + i * s->elementType->memSize,
                        static_cast<const std::uint8_t*>(b) + i * s->elementType->memSize, s->elementType))
        return false;
    return true;
  }
  // An extended float has 10 significant bytes and the rest of its slot is padding, which could
  // differ between equal values. The comparison is of stored bits, so 0.0 and -0.0 count as
  // different.
  const std::size_t n = t->baseType == tcExtended ? 10 : t->memSize;
  return std::memcmp(a, b, n) == 0;
}

// An integer left operand against an integer, character, float or currency
// right operand: the values compare as they are, whatever the two kinds
// (every integer fits the 64-bit form exactly, and that form fits the
// extended float exactly). False for other right operands.
bool compareIntegerValues(std::uint8_t op, std::int64_t a, const void* r, const TPSTypeRec* rt, bool& ok,
                          bool& result) {
  // The return value says whether the right operand was a number at all, while ok says whether the
  // operator was valid. A caller must check ok even after true.
  std::int64_t b;
  if (ordinalValue(r, rt, b)) {
    result = cmp<std::int64_t>(op, a, b, ok);
    return true;
  }
  if (IsFloatType(rt->baseType) || rt->baseType == tcCurrency) {
    result = cmp<long double>(op, static_cast<long double>(a), GetReal(r, rt), ok);
    return true;
  }
  return false;
}

// Gives a class or interface reference as a plain address. Other types are read as an unsigned
// number, which lets a reference be compared with a numeric 0 for nil.
void* referenceOf(const void* p, const TPSTypeRec* t) {
  switch (t->baseType) {
    case tcClass:
    case tcInterface:
      return Load<void*>(p);
    default:
      return reinterpret_cast<void*>(static_cast<std::uintptr_t>(GetUInt(p, t)));
  }
}

}  // namespace

// Compares l with r and stores the outcome in d. Membership and class tests are settled first,
// then integers against numbers, and the rest by the type of the left operand.
RunStatus CompareValue(TPSExec& exec, std::uint8_t op, void* d, const TPSTypeRec* dt, const void* l,
                       const TPSTypeRec* lt, const void* r, const TPSTypeRec* rt) {
  if (lt->baseType == tcPointer && !FollowPointer(l, lt)) mismatch();
  if (rt->baseType == tcPointer && !FollowPointer(r, rt)) mismatch();
  bool ok = true;
  bool result = false;
  if (op == format::cmpIn) {
    const std::uint32_t el = GetUInt(l, lt);
    if (rt->baseType == tcSet) {
      // Each element is one bit, found by dividing its number by 8. Element 10 is bit 2 of byte 1.
      // A number beyond the set's size is reported as a range error instead of counting as absent,
      // which also keeps the read inside the set.
      if (el >= static_cast<const TPSTypeRec_Set*>(rt)->bitSize) return erOutofRecordRange;
      result = (static_cast<const std::uint8_t*>(r)[el >> 3] >> (el & 7)) & 1;
    } else if (rt->baseType == tcArray && ElementTypeOf(rt)->baseType == tcVariant) {
      ArrayRep* a = Load<ArrayRep*>(r);
      Variant lv{};
      // The left value is converted once and compared with each array item until one is equal. An
      // empty array gives false.
      if (!ValueToVariant(l, lt, lv)) return ErTypeMismatch;
      for (std::int64_t i = 0; i < ArrayLength(a) && !result; ++i) {
        try {
          // An item whose type cannot be compared with the left value counts as not equal, so the
          // search goes on to the next one.
          result = VarCompare(lv, *reinterpret_cast<const Variant*>(a->elements() + i * sizeof(Variant))) == 0;
        } catch (const EPSTypeMismatch&) {
        }
      }
      VarClear(lv);
    } else {
      return ErTypeMismatch;
    }
    return storeBool(d, dt, result);
  }
  if (op == format::cmpIs) {
    if (lt->baseType != tcClass || rt->baseType != tcU32) return ErTypeMismatch;
    const TPSTypeRec* target = exec.TypeAt(Load<std::uint32_t>(r));
    if (!target || target->baseType != tcClass) return ErTypeMismatch;
    void* obj = Load<void*>(l);
    // A nil object is an instance of no class, and without a registered class check the answer is
    // false too.
    result = obj && exec.GetClassCheck() &&
             exec.GetClassCheck()(exec, obj, static_cast<const TPSTypeRec_Class*>(target)->className);
    return storeBool(d, dt, result);
  }
  // An integer against a number compares the values; a Byte against a
  // string is a character (below).
  const std::uint8_t lb = lt->baseType;
  std::int64_t leftInteger;
  // The order of these tests matters, as the last call already does the comparison and fills
  // result. Using 64 bits keeps signs right: an Integer of -1 is less than a LongWord of 1,
  // whereas read as unsigned 32 bits it would be 4294967295.
  if ((IsIntegerType(lb) || lb == tcS64) && !(lb == tcU8 && IsAnsiStringType(rt->baseType)) &&
      ordinalValue(l, lt, leftInteger) && compareIntegerValues(op, leftInteger, r, rt, ok, result)) {
    if (!ok) return ErTypeMismatch;
    return storeBool(d, dt, result);
  }
  // Integer left operands reach the cases below only with a right operand
  // that is no number (a variant, a string, ...).
  switch (lt->baseType) {
    case tcU8:
      if (IsAnsiStringType(rt->baseType)) {
        // The byte is taken as a character code, so 65 equals the string "A".
        const std::string a(1, static_cast<char>(Load<std::uint8_t>(l)));
        result = cmp<std::string_view>(op, a, AnsiView(Load<AnsiRep*>(r)), ok);
        break;
      }
      result = cmp<std::uint32_t>(op, Load<std::uint8_t>(l), GetUInt(r, rt), ok);
      break;
    case tcU16:
      result = cmp<std::uint32_t>(op, Load<std::uint16_t>(l), GetUInt(r, rt), ok);
      break;
    case tcU32:
      result = cmp<std::uint32_t>(op, Load<std::uint32_t>(l), GetUInt(r, rt), ok);
      break;
    case tcS8:
      result = cmp<std::int32_t>(op, Load<std::int8_t>(l), GetInt(r, rt), ok);
      break;
    case tcS16:
      result = cmp<std::int32_t>(op, Load<std::int16_t>(l), GetInt(r, rt), ok);
      break;
    case tcS32: {
      const std::int32_t a = Load<std::int32_t>(l);
      // Converting the variant to an integer first could lose part of its value, so the integer
      // becomes a variant instead. VarCompare gives an order relative to 0, and the operator is
      // then applied to that number.
      if (rt->baseType == tcVariant) {
        Variant lv{};
        VarSetInt(lv, varInteger, a);
        const int c = VarCompare(lv, *static_cast<const Variant*>(r));
        result = cmp<int>(op, c, 0, ok);
      } else {
        result = cmp<std::int32_t>(op, a, GetInt(r, rt), ok);
      }
      break;
    }
    case tcS64:
      result = cmp<std::int64_t>(op, Load<std::int64_t>(l), GetInt64(r, rt), ok);
      break;
    case tcSingle:
    case tcDouble:
    case tcExtended:
      result = cmp<long double>(op, GetReal(l, lt), GetReal(r, rt), ok);
      break;
    case tcCurrency:
      // Both sides are in currency's 64-bit integer form, so the comparison is exact and involves
      // no float rounding.
      result = cmp<std::int64_t>(op, Load<std::int64_t>(l), GetCurrency(r, rt), ok);
      break;
    case tcChar: {
      // A character compares as a string of length one, so it can be set against longer strings:
      // "a" is less than "ab".
      const std::string a(1, static_cast<char>(Load<std::uint8_t>(l)));
      result = cmp<std::string>(op, a, GetAnsiString(r, rt), ok);
      break;
    }
    case tcWideChar: {
      const std::u16string a(1, Load<char16_t>(l));
      result = cmp<std::u16string>(op, a, GetWideString(r, rt), ok);
      break;
    }
    case tcString:
    case tcPChar:
      if (IsAnsiStringType(rt->baseType))
        result = cmp<std::string_view>(op, AnsiView(Load<AnsiRep*>(l)), AnsiView(Load<AnsiRep*>(r)), ok);
      else
        result = cmp<std::string>(op, std::string(AnsiView(Load<AnsiRep*>(l))), GetAnsiString(r, rt), ok);
      break;
    case tcWideString:
    case tcUnicodeString:
      result = cmp<std::u16string>(op, std::u16string(WideView(Load<WideRep*>(l))), GetWideString(r, rt), ok);
      break;
    case tcVariant: {
      Variant rv{};
      if (!ValueToVariant(r, rt, rv)) return ErTypeMismatch;
      int c;
      // VarCompare may throw, and the converted right operand must be released on that path too.
      try {
        c = VarCompare(*static_cast<const Variant*>(l), rv);
      } catch (...) {
        VarClear(rv);
        throw;
      }
      VarClear(rv);
      result = cmp<int>(op, c, 0, ok);
      break;
    }
    case tcSet: {
      if (rt->baseType != tcSet || !sameSetShape(lt, rt)) return ErTypeMismatch;
      const std::uint32_t n = static_cast<const TPSTypeRec_Set*>(lt)->byteSize;
      const auto* a = static_cast<const std::uint8_t*>(l);
      const auto* b = static_cast<const std::uint8_t*>(r);
      // For sets, the ordering operators mean inclusion. With a = 111 and b = 101 in binary, a & b
      // equals b, so a >= b holds. Strict less and greater have no set meaning and are refused.
      switch (op) {
        case format::cmpGreaterEqual:  // superset
          result = true;
          for (std::uint32_t i = 0; i < n; ++i)
            if ((a[i] & b[i]) != b[i]) result = false;
          break;
        case format::cmpLessEqual:  // subset
          result = true;
          for (std::uint32_t i = 0; i < n; ++i)
            if ((a[i] & b[i]) != a[i]) result = false;
          break;
        case format::cmpNotEqual:
        case format::cmpEqual:
          // The operands are tested for equality once, and comparing that answer with whether the
          // operator is "=" turns it round for "<>". The cases below use the same form.
          result = (std::memcmp(a, b, n) == 0) == (op == format::cmpEqual);
          break;
        default:
          return ErTypeMismatch;
      }
      break;
    }
    case tcRecord:
    case tcStaticArray:
      if (!isEquality(op)) return ErTypeMismatch;
      // Both operands must share one descriptor, because recordsEqual reads the two sides with a
      // single layout.
      if (rt != lt) return ErTypeMismatch;
      result = recordsEqual(l, r, lt) == (op == format::cmpEqual);
      break;
    case tcClass:
    case tcInterface:
      if (!isEquality(op)) return ErTypeMismatch;
      result = (referenceOf(l, lt) == referenceOf(r, rt)) == (op == format::cmpEqual);
      break;
    case tcProcPtr: {
      if (!isEquality(op)) return ErTypeMismatch;
      const auto& a = *static_cast<const ProcPtrValue*>(l);
      bool eq;
      if (rt->baseType == tcProcPtr) {
        const auto& b = *static_cast<const ProcPtrValue*>(r);
        // A nonzero procedure number identifies the target by itself. When both numbers are 0, the
        // instance and the code address decide instead.
        eq = a.procNo == b.procNo && (a.procNo != 0 || (a.instance == b.instance && a.code == b.code));
      } else {
        // Against a number, a value with procNo 0 equals 0 only if its code address is null as
        // well, so a native method pointer does not pass for nil.
        eq = a.procNo == GetUInt(r, rt) && (a.procNo != 0 || a.code == nullptr);
      }
      result = eq == (op == format::cmpEqual);
      break;
    }
    default:
      return ErTypeMismatch;
  }
  // An operator that cmp rejected is caught here, before anything is written to the destination.
  if (!ok) return ErTypeMismatch;
  return storeBool(d, dt, result);
}

}  // namespace pasrun
