/*
 * Implements the storage behind script values: counted string and array blocks, the release and
 * copying of a value of any type, and the conversions used to read and write one. InitValue,
 * CopyValues and FinalizeValue work on raw bytes guided by a type record, recursing into records,
 * arrays and owned pointer targets. A value must be initialized before it is copied into or
 * finalized, because both release what it held. String and array blocks are charged to
 * MemoryBudget when allocated and given back when freed. The typed getters and setters first
 * follow pointers to the target, then switch on its type and raise EPSTypeMismatch for types they
 * do not convert.
 */
#include "runtime/value.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "common/memory_budget.h"
#include "common/text_convert.h"
#include "runtime/errors.h"
#include "runtime/variant.h"

namespace pasrun {

// ---- strings ----------------------------------------------------------------

namespace {

// Counts one character beyond the capacity for the terminator: a wide block of capacity 3 has 8
// bytes of characters after the header. Allocation and freeing both use this formula, which keeps
// the budget balanced.
template <typename Ch>
std::size_t repBytes(std::size_t capacity) {
  return offsetof(StrRep<Ch>, chars) + (capacity + 1) * sizeof(Ch);
}

// Returns a block with one reference, owned by the caller. Only the terminator is written; the
// characters before it are uninitialized and must be filled in. A capacity below the length is
// raised to it, and the limit keeps both numbers within their 32-bit fields.
template <typename Ch>
StrRep<Ch>* newRep(std::size_t length, std::size_t capacity) {
  if (capacity < length) capacity = length;
  if (capacity > 0x7FFFFFF0u) throw std::bad_alloc();
  const std::size_t bytes = repBytes<Ch>(capacity);
  // The budget is charged before the allocation, so a failed malloc has to give the charge back.
  MemoryBudget::charge(bytes);
  auto* r = static_cast<StrRep<Ch>*>(std::malloc(bytes));
  if (!r) {
    MemoryBudget::release(bytes);
    throw std::bad_alloc();
  }
  r->refs = 1;
  r->length = static_cast<std::uint32_t>(length);
  r->capacity = static_cast<std::uint32_t>(capacity);
  r->chars[length] = 0;
  return r;
}
template <typename Ch>
StrRep<Ch>* newRep(std::size_t length) {
  return newRep<Ch>(length, length);
}

}  // namespace

AnsiRep* NewAnsi(std::size_t length) { return newRep<char>(length); }
AnsiRep* NewAnsiCap(std::size_t length, std::size_t capacity) { return newRep<char>(length, capacity); }
WideRep* NewWideCap(std::size_t length, std::size_t capacity) { return newRep<char16_t>(length, capacity); }
WideRep* NewWide(std::size_t length) { return newRep<char16_t>(length); }

// An empty string is represented by a null pointer, not by a block of length 0. The overload
// taking a length does allocate a block even for 0.
AnsiRep* NewAnsi(std::string_view s) {
  if (s.empty()) return nullptr;
  AnsiRep* r = newRep<char>(s.size());
  std::memcpy(r->chars, s.data(), s.size());
  return r;
}
WideRep* NewWide(std::u16string_view s) {
  if (s.empty()) return nullptr;
  WideRep* r = newRep<char16_t>(s.size());
  std::memcpy(r->chars, s.data(), s.size() * sizeof(char16_t));
  return r;
}

// The size is recomputed from the capacity, not the length, so capacity must still be the value
// the block was allocated with. The block must not be null.
void FreeStrRep(AnsiRep* r) {
  MemoryBudget::release(repBytes<char>(r->capacity));
  std::free(r);
}
void FreeStrRep(WideRep* r) {
  MemoryBudget::release(repBytes<char16_t>(r->capacity));
  std::free(r);
}

// Makes the string safe to modify in place: a shared block is replaced by a private copy and loses
// one reference, which cannot reach zero because it had at least two. Spare capacity is not
// carried over, and a shared block of length 0 becomes null.
AnsiRep* UniqueAnsi(AnsiRep*& r) {
  if (r && r->refs > 1) {
    AnsiRep* copy = NewAnsi(AnsiView(r));
    --r->refs;
    r = copy;
  }
  return r;
}
WideRep* UniqueWide(WideRep*& r) {
  if (r && r->refs > 1) {
    WideRep* copy = NewWide(WideView(r));
    --r->refs;
    r = copy;
  }
  return r;
}

// The new block is built before the old one is released, because s may be a view into the slot's
// own string. If the allocation throws, the slot keeps its old value.
void StoreAnsi(AnsiRep*& slot, std::string_view s) {
  AnsiRep* n = NewAnsi(s);
  ReleaseStr(slot);
  slot = n;
}
void StoreWide(WideRep*& slot, std::u16string_view s) {
  WideRep* n = NewWide(s);
  ReleaseStr(slot);
  slot = n;
}
// Shares the block instead of copying the characters; a later change in place must go through
// UniqueAnsi first.
void AssignAnsiRep(AnsiRep*& dst, AnsiRep* src) {
  if (dst == src) return;
  RetainStr(src);
  ReleaseStr(dst);
  dst = src;
}
void AssignWideRep(WideRep*& dst, WideRep* src) {
  if (dst == src) return;
  RetainStr(src);
  ReleaseStr(dst);
  dst = src;
}

// Narrow strings are taken as UTF-8, so the length can change in conversion: U+00E9 is one wide
// unit but two bytes.
std::u16string AnsiToWide(std::string_view s) { return utf8ToUtf16(s); }
std::string WideToAnsi(std::u16string_view s) { return utf16ToUtf8(s); }

// ---- init / finalize / copy -----------------------------------------------------

void InitValue(void* p, const TPSTypeRec* t) {
  // Whatever the bytes held before is overwritten without being released, so this is meant for
  // fresh or already finalized storage.
  std::memset(p, 0, t->memSize);  // every layout's empty value is all zero
}

namespace {

// The bytes of an array block: the header and the elements.
std::size_t arrayBytes(const TPSTypeRec* elementType, std::int64_t length) {
  // Three elements of 8 bytes give 32. The same result must be charged and released for a given
  // length, so resizing and freeing both come through here.
  return 8 + (elementType ? elementType->memSize : 0) * static_cast<std::size_t>(length);
}

}  // namespace

// Drops one reference and clears the caller's pointer in each case. Blocks with a negative count
// are constants: they are neither counted nor freed. The last reference finalizes the elements,
// which for nested arrays leads back here.
void ReleaseArray(ArrayRep*& a, const TPSTypeRec* arrayType) {
  if (!a) return;
  if (a->refs < 0) {  // constant block
    a = nullptr;
    return;
  }
  if (--a->refs == 0) {
    const TPSTypeRec* el = ElementTypeOf(arrayType);
    if (el && el->needsFinalization) {
      std::uint8_t* e = a->elements();
      for (std::int64_t i = 0; i < a->length(); ++i, e += el->memSize) FinalizeValue(e, el);
    }
    // The length is read from the block's header, so the budget has to be adjusted before the
    // block is freed.
    MemoryBudget::release(arrayBytes(el, a->length()));
    std::free(a);
  }
  a = nullptr;
}

// Releases what the value at p refers to, but not the storage at p itself. Types without
// references fall through to the default and keep their bytes.
void FinalizeValue(void* p, const TPSTypeRec* t) {
  switch (t->baseType) {
    case tcString:
    case tcPChar:
      ReleaseStr(*static_cast<AnsiRep**>(p));
      break;
    case tcWideString:
    case tcUnicodeString:
      ReleaseStr(*static_cast<WideRep**>(p));
      break;
    case tcArray:
      ReleaseArray(*static_cast<ArrayRep**>(p), t);
      break;
    case tcVariant:
      VarClear(*static_cast<Variant*>(p));
      break;
    // Interfaces are not counted here: CopyValues duplicates the 8 bytes as they are, so clearing
    // the pointer is enough.
    case tcInterface:
      *static_cast<void**>(p) = nullptr;
      break;
    case tcPointer: {
      auto* pv = static_cast<PointerValue*>(p);
      // Only an owned target is freed; a borrowed one belongs to some other value. Clearing the
      // fields afterwards makes a second finalize harmless.
      if (pv->ownsTarget && pv->target && pv->type) FreeValue(pv->target, pv->type);
      pv->target = nullptr;
      pv->type = nullptr;
      pv->ownsTarget = 0;
      break;
    }
    case tcRecord: {
      // The flag computed by CalcSize spares the walk over the fields when none of them holds a
      // reference.
      if (!t->needsFinalization) break;
      const auto* r = static_cast<const TPSTypeRec_Record*>(t);
      for (std::size_t i = 0; i < r->fieldTypes.size(); ++i)
        if (r->fieldTypes[i]->needsFinalization)
          FinalizeValue(static_cast<std::uint8_t*>(p) + r->fieldOffsets[i], r->fieldTypes[i]);
      break;
    }
    case tcStaticArray: {
      const auto* s = static_cast<const TPSTypeRec_StaticArray*>(t);
      if (!s->elementType->needsFinalization) break;
      auto* e = static_cast<std::uint8_t*>(p);
      for (std::uint32_t i = 0; i < s->length; ++i, e += s->elementType->memSize) FinalizeValue(e, s->elementType);
      break;
    }
    default:
      break;
  }
}

// The block starts zeroed because CopyValues releases the destination's old content, and zero is
// the empty value. At least one byte is requested, so a null result can only mean failure. The
// block itself is not charged to the budget; free it with FreeValue.
void* NewValueCopy(const void* src, const TPSTypeRec* t) {
  void* p = std::calloc(1, t->memSize ? t->memSize : 1);
  if (!p) throw std::bad_alloc();
  CopyValues(p, src, 1, t);
  return p;
}

void FreeValue(void* p, const TPSTypeRec* t) {
  FinalizeValue(p, t);
  std::free(p);
}

// Copies count consecutive values, sharing strings and dynamic arrays by reference count. The
// destination must hold valid values, since their old content is released. Types without
// references are moved as one block, so overlapping ranges are fine for them.
void CopyValues(void* dstv, const void* srcv, std::size_t count, const TPSTypeRec* t) {
  auto* dst = static_cast<std::uint8_t*>(dstv);
  auto* src = static_cast<const std::uint8_t*>(srcv);
  if (!t->needsFinalization) {
    if (dst != src) std::memmove(dst, src, t->memSize * count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i, dst += t->memSize, src += t->memSize) {
    // A value copied onto itself is left alone, so its content is not released while it is still
    // the source.
    if (dst == src) continue;
    switch (t->baseType) {
      case tcString:
      case tcPChar:
        AssignAnsiRep(*reinterpret_cast<AnsiRep**>(dst), *reinterpret_cast<AnsiRep* const*>(src));
        break;
      case tcWideString:
      case tcUnicodeString:
        AssignWideRep(*reinterpret_cast<WideRep**>(dst), *reinterpret_cast<WideRep* const*>(src));
        break;
      case tcArray: {
        ArrayRep* s = *reinterpret_cast<ArrayRep* const*>(src);
        auto& d = *reinterpret_cast<ArrayRep**>(dst);
        if (s == d) break;
        // The reference is added before the old array is released, so s survives even if freeing
        // d's elements drops another reference to it. Constant blocks are shared uncounted.
        if (s && s->refs >= 0) ++s->refs;
        ReleaseArray(d, t);
        d = s;
        break;
      }
      case tcVariant:
        VarCopy(*reinterpret_cast<Variant*>(dst), *reinterpret_cast<const Variant*>(src));
        break;
      case tcInterface:
        std::memcpy(dst, src, 8);
        break;
      case tcPointer: {
        auto* d = reinterpret_cast<PointerValue*>(dst);
        auto* s = reinterpret_cast<const PointerValue*>(src);
        // If either side owns its target, the destination receives its own copy of the source's
        // target; otherwise both point to the same place. A null target leaves the destination
        // owning nothing.
        const bool own = d->ownsTarget || s->ownsTarget;
        PointerValue n{s->target, s->type, 0};
        if (own && s->target && s->type) {
          n.target = NewValueCopy(s->target, s->type);
          n.ownsTarget = 1;
        }
        // The old target is freed only after the copy is made, because the source's target may lie
        // inside it.
        FinalizeValue(d, t);
        *d = n;
        break;
      }
      case tcRecord: {
        const auto* r = static_cast<const TPSTypeRec_Record*>(t);
        // Fields are copied one by one, so plain fields take the block move in the nested call and
        // the padding between fields is not touched.
        for (std::size_t f = 0; f < r->fieldTypes.size(); ++f)
          CopyValues(dst + r->fieldOffsets[f], src + r->fieldOffsets[f], 1, r->fieldTypes[f]);
        break;
      }
      case tcStaticArray: {
        const auto* s = static_cast<const TPSTypeRec_StaticArray*>(t);
        CopyValues(dst, src, s->length, s->elementType);
        break;
      }
      default:
        std::memmove(dst, src, t->memSize);
        break;
    }
  }
}

// Resizes the array in the slot, keeping the first min(old, n) elements and making added ones
// empty. A negative length counts as 0, and length 0 is stored as a null slot. A shared array is
// separated from its other holders, which keep the old length; asking for the current length
// returns early and leaves it shared.
void SetArrayLength(ArrayRep*& slot, const TPSTypeRec* arrayType, std::int64_t n) {
  if (n < 0) n = 0;
  const TPSTypeRec* el = ElementTypeOf(arrayType);
  const std::uint64_t es = el->memSize;
  const std::int64_t old = ArrayLength(slot);
  if (old == n) return;
  // The element limit also keeps high, which is n - 1, within 32 bits.
  if (static_cast<std::uint64_t>(n) > 0x7FFFFFFF || es * static_cast<std::uint64_t>(n) > (1ull << 34))
    throw std::bad_alloc();
  if (n == 0) {
    ReleaseArray(slot, arrayType);
    return;
  }
  const std::size_t bytes = arrayBytes(el, n);
  // A sole owner can resize in place: the elements are moved as raw bytes and no counts change.
  // Going from 2 to 5 elements of 8 bytes takes the block from 24 to 48 bytes, charges the extra
  // 24 and zeroes 24 bytes from element offset 16.
  if (slot && slot->refs == 1) {
    const std::size_t oldBytes = arrayBytes(el, old);
    if (bytes > oldBytes) MemoryBudget::charge(bytes - oldBytes);
    // The elements cut off must be finalized while their bytes still exist, as realloc discards
    // them.
    if (el->needsFinalization)
      for (std::int64_t i = n; i < old; ++i) FinalizeValue(slot->elements() + i * es, el);
    auto* grown = static_cast<ArrayRep*>(std::realloc(slot, bytes));
    if (!grown) {
      // The block is unchanged (elements past n are finalized and zero).
      if (bytes > oldBytes) MemoryBudget::release(bytes - oldBytes);
      throw std::bad_alloc();
    }
    // When shrinking, the budget is given back only once realloc has succeeded, so it matches the
    // block really held.
    if (bytes < oldBytes) MemoryBudget::release(oldBytes - bytes);
    slot = grown;
    // realloc leaves added bytes undefined, and later copies or finalizing would treat them as
    // references, so they must be zeroed.
    if (n > old) std::memset(slot->elements() + old * es, 0, (n - old) * es);
    slot->high = static_cast<std::int32_t>(n - 1);
    return;
  }
  MemoryBudget::charge(bytes);
  // Reached for an empty slot, a shared block or a constant one. Zeroed memory gives CopyValues
  // valid empty elements to overwrite and leaves those past the old length empty.
  auto* fresh = static_cast<ArrayRep*>(std::calloc(1, bytes));
  if (!fresh) {
    MemoryBudget::release(bytes);
    throw std::bad_alloc();
  }
  fresh->refs = 1;
  fresh->high = static_cast<std::int32_t>(n - 1);
  if (slot) CopyValues(fresh->elements(), slot->elements(), static_cast<std::size_t>(std::min(old, n)), el);
  // Drops only this slot's reference; a constant block is simply let go.
  ReleaseArray(slot, arrayType);
  slot = fresh;
}

// ---- typed getters --------------------------------------------------------------

namespace {

[[noreturn]] void mismatch() { throw EPSTypeMismatch(); }

// Moves p and t together to the pointer's target, so the caller's switch sees the target's type.
void follow(const void*& p, const TPSTypeRec*& t) {
  if (!FollowPointer(p, t)) mismatch();
}

const Variant& asVariant(const void* p) { return *static_cast<const Variant*>(p); }

}  // namespace

// Signed types are sign-extended first, so an S8 of -1 gives 0xFFFFFFFF, and an S64 keeps its low
// 32 bits. Real types are rejected, not rounded.
std::uint32_t GetUInt(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcChar:
      return Load<std::uint8_t>(p);
    case tcS8:
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(Load<std::int8_t>(p)));
    case tcU16:
    case tcWideChar:
      return Load<std::uint16_t>(p);
    case tcS16:
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(Load<std::int16_t>(p)));
    case tcU32:
    case tcS32:
      return Load<std::uint32_t>(p);
    case tcS64:
      return static_cast<std::uint32_t>(Load<std::int64_t>(p));
    case tcVariant: {
      const Variant& v = asVariant(p);
      // A variant holding a string is read as a character: "A" gives 65, and a string of another
      // length is a type mismatch.
      if ((v.vt & varTypeMask) == varOleStr || (v.vt & varTypeMask) == varString) {
        if (v.vt == varOleStr) {
          auto w = WideView(static_cast<WideRep*>(v.p));
          if (w.size() != 1) mismatch();
          return w[0];
        }
        auto a = AnsiView(static_cast<AnsiRep*>(v.p));
        if (a.size() != 1) mismatch();
        return static_cast<unsigned char>(a[0]);
      }
      return static_cast<std::uint32_t>(VarToInt64(v));
    }
    default:
      mismatch();
  }
}

// A U32 is read with its bits unchanged, so 0xFFFFFFFF gives -1. Unlike GetUInt, a variant goes
// straight to VarToInt64 with no special case for strings.
std::int32_t GetInt(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcChar:
      return Load<std::uint8_t>(p);
    case tcS8:
      return Load<std::int8_t>(p);
    case tcU16:
    case tcWideChar:
      return Load<std::uint16_t>(p);
    case tcS16:
      return Load<std::int16_t>(p);
    case tcU32:
    case tcS32:
      return Load<std::int32_t>(p);
    case tcS64:
      return static_cast<std::int32_t>(Load<std::int64_t>(p));
    case tcVariant:
      return static_cast<std::int32_t>(VarToInt64(asVariant(p)));
    default:
      mismatch();
  }
}

// U32 and S32 need separate cases because the widening differs: the bits 0xFFFFFFFF give
// 4294967295 for the first and -1 for the second.
std::int64_t GetInt64(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcChar:
      return Load<std::uint8_t>(p);
    case tcS8:
      return Load<std::int8_t>(p);
    case tcU16:
    case tcWideChar:
      return Load<std::uint16_t>(p);
    case tcS16:
      return Load<std::int16_t>(p);
    case tcU32:
      return Load<std::uint32_t>(p);
    case tcS32:
      return Load<std::int32_t>(p);
    case tcS64:
      return Load<std::int64_t>(p);
    case tcVariant:
      return VarToInt64(asVariant(p));
    default:
      mismatch();
  }
}

// Accepts integers as well as reals, but not characters. Currency is stored as an integer count of
// ten-thousandths, so 12345 reads as 1.2345.
long double GetReal(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
      return Load<std::uint8_t>(p);
    case tcS8:
      return Load<std::int8_t>(p);
    case tcU16:
      return Load<std::uint16_t>(p);
    case tcS16:
      return Load<std::int16_t>(p);
    case tcU32:
      return Load<std::uint32_t>(p);
    case tcS32:
      return Load<std::int32_t>(p);
    case tcS64:
      return static_cast<long double>(Load<std::int64_t>(p));
    case tcSingle:
      return Load<float>(p);
    case tcDouble:
      return Load<double>(p);
    case tcExtended:
      return LoadExt(p);
    case tcCurrency:
      return static_cast<long double>(Load<std::int64_t>(p)) / 10000.0L;
    case tcVariant:
      return VarToReal(asVariant(p));
    default:
      mismatch();
  }
}

namespace {
// Scales to ten-thousandths and rounds in the current rounding mode: 1.23456 becomes 12345.6 and
// then 12346.
std::int64_t roundCurrency(long double v) {
  const long double scaled = std::nearbyint(v * 10000.0L);
  // Written as a negated test so that NaN fails it too. NaN and values outside the 64-bit range
  // give the lowest Int64, since casting them would be undefined.
  if (!(scaled >= -9223372036854775808.0L && scaled < 9223372036854775808.0L))
    return static_cast<std::int64_t>(0x8000000000000000ull);
  return static_cast<std::int64_t>(scaled);
}
}  // namespace

// A currency value is returned as stored, already scaled by 10000, and avoids a trip through
// floating point. Other numbers are scaled: an integer 5 gives 50000. Types that GetReal rejects
// raise the mismatch there.
std::int64_t GetCurrency(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcCurrency:
      return Load<std::int64_t>(p);
    case tcVariant:
      return VarToCurrency(asVariant(p));
    case tcS64:
      return roundCurrency(static_cast<long double>(Load<std::int64_t>(p)));
    default:
      return roundCurrency(GetReal(p, t));
  }
}

// Returns an independent copy of the text. A U8 is taken as a character code, not formatted as a
// number: 65 gives "A". One WideChar may yield several bytes.
std::string GetAnsiString(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcChar:
      return std::string(1, static_cast<char>(Load<std::uint8_t>(p)));
    case tcString:
    case tcPChar:
      return std::string(AnsiView(Load<AnsiRep*>(p)));
    case tcWideChar: {
      char16_t c = Load<char16_t>(p);
      return WideToAnsi(std::u16string_view(&c, 1));
    }
    case tcWideString:
    case tcUnicodeString:
      return WideToAnsi(WideView(Load<WideRep*>(p)));
    case tcVariant:
      return VarToAnsi(asVariant(p));
    default:
      mismatch();
  }
}

// Here a U16 is accepted as a character code, which GetAnsiString does not do.
std::u16string GetWideString(const void* p, const TPSTypeRec* t) {
  follow(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcChar: {
      const char c = static_cast<char>(Load<std::uint8_t>(p));
      return AnsiToWide(std::string_view(&c, 1));
    }
    case tcU16:
    case tcWideChar:
      return std::u16string(1, Load<char16_t>(p));
    case tcString:
    case tcPChar:
      return AnsiToWide(AnsiView(Load<AnsiRep*>(p)));
    case tcWideString:
    case tcUnicodeString:
      return std::u16string(WideView(Load<WideRep*>(p)));
    case tcVariant:
      return VarToWide(asVariant(p));
    default:
      mismatch();
  }
}

// ---- typed setters --------------------------------------------------------------

namespace {
// Updates the caller's t and returns the matching address; the two must be used together. The
// const_cast is sound because p came in as writable.
void* followMut(void* p, const TPSTypeRec*& t) {
  const void* cp = p;
  follow(cp, t);
  return const_cast<void*>(cp);
}
}  // namespace

// Integer targets keep only the low bits, without a range check: 300 stored in a U8 becomes 44.
// That is why signed and unsigned types of one width share a case.
void SetInt(void* p, const TPSTypeRec* t, std::int64_t v) {
  p = followMut(p, t);
  switch (t->baseType) {
    case tcU8:
    case tcS8:
    case tcChar:
      Store<std::uint8_t>(p, static_cast<std::uint8_t>(v));
      break;
    case tcU16:
    case tcS16:
    case tcWideChar:
      Store<std::uint16_t>(p, static_cast<std::uint16_t>(v));
      break;
    case tcU32:
    case tcS32:
      Store<std::uint32_t>(p, static_cast<std::uint32_t>(v));
      break;
    case tcS64:
      Store<std::int64_t>(p, v);
      break;
    case tcSingle:
      Store<float>(p, static_cast<float>(v));
      break;
    case tcDouble:
      Store<double>(p, static_cast<double>(v));
      break;
    case tcExtended:
      StoreExt(p, static_cast<long double>(v));
      break;
    case tcCurrency:
      Store<std::int64_t>(p, roundCurrency(static_cast<long double>(v)));
      break;
    case tcVariant:
      VarSetInt(*static_cast<Variant*>(p), varInt64, v);
      break;
    default:
      mismatch();
  }
}

// Differs from SetInt only for variants, where a value up to 0xFFFFFFFF is stored as varLongWord
// and a larger one as varInt64. The rest is passed on with the pointer already followed.
void SetUInt(void* p, const TPSTypeRec* t, std::uint64_t v) {
  const TPSTypeRec* tt = t;
  void* q = followMut(p, tt);
  if (tt->baseType == tcVariant) {
    if (v <= 0xFFFFFFFFu)
      VarSetInt(*static_cast<Variant*>(q), varLongWord, static_cast<std::int64_t>(v));
    else
      VarSetInt(*static_cast<Variant*>(q), varInt64, static_cast<std::int64_t>(v));
    return;
  }
  SetInt(q, tt, static_cast<std::int64_t>(v));
}

// Integer targets are a mismatch, so rounding is left to the caller. A variant holds the value as
// a double, which can lose long double precision.
void SetReal(void* p, const TPSTypeRec* t, long double v) {
  p = followMut(p, t);
  switch (t->baseType) {
    case tcSingle:
      Store<float>(p, static_cast<float>(v));
      break;
    case tcDouble:
      Store<double>(p, static_cast<double>(v));
      break;
    case tcExtended:
      StoreExt(p, v);
      break;
    case tcCurrency:
      Store<std::int64_t>(p, roundCurrency(v));
      break;
    case tcVariant:
      VarSetDouble(*static_cast<Variant*>(p), varDouble, static_cast<double>(v));
      break;
    default:
      mismatch();
  }
}

void SetAnsiString(void* p, const TPSTypeRec* t, std::string_view v) {
  p = followMut(p, t);
  switch (t->baseType) {
    case tcString:
    case tcPChar:
      StoreAnsi(*static_cast<AnsiRep**>(p), v);
      break;
    case tcWideString:
    case tcUnicodeString:
      // The converted temporary lives until the end of the statement, long enough for StoreWide to
      // copy from it.
      StoreWide(*static_cast<WideRep**>(p), AnsiToWide(v));
      break;
    case tcChar:
    case tcU8:
      // A character target takes exactly one byte; an empty string stores 0 and a longer one
      // raises the mismatch before anything is written.
      Store<std::uint8_t>(p,
                          v.size() == 1 ? static_cast<std::uint8_t>(v[0]) : (v.empty() ? 0 : throw EPSTypeMismatch()));
      break;
    case tcVariant:
      VarSetAnsi(*static_cast<Variant*>(p), v);
      break;
    default:
      mismatch();
  }
}

void SetWideString(void* p, const TPSTypeRec* t, std::u16string_view v) {
  p = followMut(p, t);
  switch (t->baseType) {
    case tcWideString:
    case tcUnicodeString:
      StoreWide(*static_cast<WideRep**>(p), v);
      break;
    case tcString:
    case tcPChar:
      StoreAnsi(*static_cast<AnsiRep**>(p), WideToAnsi(v));
      break;
    case tcWideChar:
    case tcU16:
      // The length is counted in UTF-16 units, so a character that needs a surrogate pair does not
      // fit in one WideChar and is rejected.
      if (v.size() > 1) mismatch();
      Store<std::uint16_t>(p, v.empty() ? 0 : v[0]);
      break;
    case tcVariant:
      VarSetWide(*static_cast<Variant*>(p), v);
      break;
    default:
      mismatch();
  }
}

}  // namespace pasrun
