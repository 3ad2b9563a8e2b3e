/*
 * Gives Variants their life cycle, conversions, arithmetic and comparison, with vt deciding which
 * member of the union counts. The string and array setters build the new buffer first, then
 * release the old value through VarClear and write the new tag and payload. The operators deal
 * with Null and text pairs first, then bring both operands to a common integer or real form and
 * store the result back through the setters. Text takes part in arithmetic by being parsed as a
 * number. Storage must hold a valid tag, such as zeroed memory, before any of these functions sees
 * it.
 */
#include "runtime/variant.h"

#include <cmath>
#include <memory>

#include "common/text_convert.h"
#include "runtime/errors.h"

namespace pasrun {
namespace {

[[noreturn]] void mismatch() { throw EPSTypeMismatch(); }

// varEmpty is left out although it converts to zero: the conversions and numericKind handle it
// separately, and VarIsNumeric reports false for it.
bool isIntegerVt(std::uint16_t t) {
  switch (t) {
    case varSmallInt:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return true;
    default:
      return false;
  }
}
// Currency counts as a real because arithmetic on it runs in long double. Its payload is still the
// scaled integer, so it must not be read through v.d.
bool isFloatVt(std::uint16_t t) { return t == varSingle || t == varDouble || t == varDate || t == varCurrency; }

// VarSetInt stores the full 64 bits without a range check, and the narrowing to the tagged width
// happens here: a varByte given 300 reads as 44.
std::int64_t intOf(const Variant& v) {
  switch (v.vt) {
    case varSmallInt:
      return static_cast<std::int16_t>(v.i64);
    case varInteger:
      return static_cast<std::int32_t>(v.i64);
    case varBoolean:
      // True is stored as 1 but counts as -1, all bits set, so True and 6 gives 6 where a plain 1
      // would give 0.
      return v.i64 ? -1 : 0;
    case varShortInt:
      return static_cast<std::int8_t>(v.i64);
    case varByte:
      return static_cast<std::uint8_t>(v.i64);
    case varWord:
      return static_cast<std::uint16_t>(v.i64);
    case varLongWord:
      return static_cast<std::uint32_t>(v.i64);
    default:
      return v.i64;
  }
}

// A text as a number: integer when it reads as one, else a float.
bool textToNumber(std::string_view s, bool& isInt, std::int64_t& i, long double& f) {
  // Trying the integer first keeps large 64-bit values exact: "12" gives an integer, "1.5" a
  // float. Callers may read just the output that isInt names, and neither after false.
  if (TryStrToInt64(s, i)) {
    isInt = true;
    return true;
  }
  if (TryStrToFloat(s, f)) {
    isInt = false;
    return true;
  }
  return false;
}

}  // namespace

VarArray::VarArray(const VarArray& other)
    : low(other.low), charge(other.items.size() * sizeof(Variant)), items(other.items.size()) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // VarCopy clears its destination, so the item needs a valid empty tag beforehand. Nested
    // arrays are duplicated recursively through this constructor.
    items[i].vt = varEmpty;
    items[i].u64 = 0;
    VarCopy(items[i], other.items[i]);
  }
}
VarArray::~VarArray() {
  // The vector frees just its storage; strings and nested arrays held by the items have to be
  // released one by one.
  for (auto& v : items) VarClear(v);
}

void VarClear(Variant& v) {
  if (v.vt == varString) {
    auto* r = static_cast<AnsiRep*>(v.p);
    ReleaseStr(r);
  } else if (v.vt == varOleStr) {
    auto* r = static_cast<WideRep*>(v.p);
    ReleaseStr(r);
  } else if (v.vt & varArray) {
    // Matched by the bit, since the full tag of an array is varArray | varVariant.
    delete static_cast<VarArray*>(v.p);
  }
  v.vt = varEmpty;
  v.u64 = 0;
}

void VarCopy(Variant& dst, const Variant& src) {
  if (&dst == &src) return;
  Variant n;
  n.vt = src.vt;
  n.pad1 = 0;
  n.pad2 = 0;
  n.u64 = src.u64;
  if (src.vt == varString)
    RetainStr(static_cast<AnsiRep*>(src.p));
  else if (src.vt == varOleStr)
    RetainStr(static_cast<WideRep*>(src.p));
  else if (src.vt & varArray)
    n.p = new VarArray(*static_cast<const VarArray*>(src.p));
  // Released after the new reference is taken: if src sits inside dst's own array, clearing first
  // would destroy what is being copied. A failing array copy also leaves dst as it was.
  VarClear(dst);
  dst = n;
}

void VarSetInt(Variant& v, std::uint16_t vt, std::int64_t value) {
  VarClear(v);
  v.vt = vt;
  v.i64 = vt == varBoolean ? (value != 0) : value;
}
void VarSetDouble(Variant& v, std::uint16_t vt, double value) {
  VarClear(v);
  v.vt = vt;
  if (vt == varSingle) {
    v.u64 = 0;
    v.f = static_cast<float>(value);
  } else {
    v.d = value;
  }
}
void VarSetCurrency(Variant& v, std::int64_t scaled) {
  VarClear(v);
  v.vt = varCurrency;
  v.i64 = scaled;
}
void VarSetAnsi(Variant& v, std::string_view s) {
  // Made before the clear because s may be a view of v's own buffer.
  AnsiRep* r = NewAnsi(s);
  VarClear(v);
  v.vt = varString;
  v.p = r;
}
void VarSetWide(Variant& v, std::u16string_view s) {
  WideRep* r = NewWide(s);
  VarClear(v);
  v.vt = varOleStr;
  v.p = r;
}
void VarSetNull(Variant& v) {
  VarClear(v);
  v.vt = varNull;
}
VarArray* VarSetArray(Variant& v, std::int32_t low, std::size_t length) {
  // Frees the block if charging or resizing throws, while v keeps its old value. Once released
  // into v, the array belongs to v, and the returned pointer is valid until v is next cleared or
  // set.
  auto owned = std::make_unique<VarArray>();
  VarArray* a = owned.get();
  a->low = low;
  a->charge.hold(length * sizeof(Variant));
  a->items.resize(length);
  for (auto& item : a->items) {
    item.vt = varEmpty;
    item.u64 = 0;
  }
  VarClear(v);
  v.vt = varArray | varVariant;
  v.p = owned.release();
  return a;
}

bool VarIsNumeric(const Variant& v) { return isIntegerVt(v.vt) || isFloatVt(v.vt); }
bool VarIsString(const Variant& v) { return v.vt == varString || v.vt == varOleStr; }

// Reals round with nearbyint, which in the default rounding mode takes halves to the even
// neighbour: 2.5 gives 2, 3.5 gives 4. Null and arrays raise a mismatch.
std::int64_t VarToInt64(const Variant& v) {
  if (isIntegerVt(v.vt)) return intOf(v);
  switch (v.vt) {
    case varEmpty:
      return 0;
    case varSingle:
      return static_cast<std::int64_t>(std::nearbyint(v.f));
    case varDouble:
    case varDate:
      return static_cast<std::int64_t>(std::nearbyint(v.d));
    case varCurrency:
      return static_cast<std::int64_t>(std::nearbyint(v.i64 / 10000.0L));
    case varString:
    case varOleStr: {
      bool isInt;
      std::int64_t i;
      long double f;
      if (!textToNumber(VarToAnsi(v), isInt, i, f)) mismatch();
      return isInt ? i : static_cast<std::int64_t>(std::nearbyint(f));
    }
    default:
      mismatch();
  }
}

long double VarToReal(const Variant& v) {
  if (isIntegerVt(v.vt)) return static_cast<long double>(intOf(v));
  switch (v.vt) {
    case varEmpty:
      return 0;
    case varSingle:
      return v.f;
    case varDouble:
    case varDate:
      return v.d;
    case varCurrency:
      return v.i64 / 10000.0L;
    case varString:
    case varOleStr: {
      bool isInt;
      std::int64_t i;
      long double f;
      if (!textToNumber(VarToAnsi(v), isInt, i, f)) mismatch();
      return isInt ? static_cast<long double>(i) : f;
    }
    default:
      mismatch();
  }
}

std::int64_t VarToCurrency(const Variant& v) {
  if (v.vt == varCurrency) return v.i64;
  // Rounds at the fourth decimal: 1.23456 scales to 12345.6 and is returned as 12346.
  return static_cast<std::int64_t>(std::nearbyint(VarToReal(v) * 10000.0L));
}

bool VarToBool(const Variant& v) {
  if (v.vt == varString || v.vt == varOleStr) {
    const std::string s = VarToAnsi(v);
    // The or with 32 folds ASCII letters to lower case. Text other than the two words has to parse
    // as a number: "2" is true, "0" is false and "yes" raises a mismatch.
    if (s.size() == 4 && (s[0] | 32) == 't' && (s[1] | 32) == 'r' && (s[2] | 32) == 'u' && (s[3] | 32) == 'e')
      return true;
    if (s.size() == 5 && (s[0] | 32) == 'f' && (s[1] | 32) == 'a' && (s[2] | 32) == 'l' && (s[3] | 32) == 's' &&
        (s[4] | 32) == 'e')
      return false;
  }
  return VarToReal(v) != 0;
}

std::string VarToAnsi(const Variant& v) {
  if (isIntegerVt(v.vt)) {
    if (v.vt == varBoolean) return v.i64 ? "True" : "False";
    return IntToStr(intOf(v));
  }
  switch (v.vt) {
    case varEmpty:
      return {};
    case varSingle:
      return FloatToStr(v.f);
    case varDouble:
    case varDate:
      return FloatToStr(v.d);
    case varCurrency:
      return FloatToStr(v.i64 / 10000.0L);
    case varString:
      return std::string(AnsiView(static_cast<AnsiRep*>(v.p)));
    case varOleStr:
      return WideToAnsi(WideView(static_cast<WideRep*>(v.p)));
    default:
      mismatch();  // Null, arrays, interfaces
  }
}

std::u16string VarToWide(const Variant& v) {
  if (v.vt == varOleStr) return std::u16string(WideView(static_cast<WideRep*>(v.p)));
  return AnsiToWide(VarToAnsi(v));
}

// ---- operators -------------------------------------------------------------------

namespace {

enum class Kind { Int, Real, Str, Null };

// Parses text to find its kind, so "3" counts as Int and "3.5" as Real. An operand that is no
// number raises here, before the operator has changed its destination.
Kind numericKind(const Variant& v) {
  if (v.vt == varNull) return Kind::Null;
  if (isIntegerVt(v.vt) || v.vt == varEmpty) return Kind::Int;
  if (isFloatVt(v.vt)) return Kind::Real;
  if (VarIsString(v)) {
    bool isInt;
    std::int64_t i;
    long double f;
    if (!textToNumber(VarToAnsi(v), isInt, i, f)) mismatch();
    return isInt ? Kind::Int : Kind::Real;
  }
  mismatch();
}

std::uint16_t intResultVt(const Variant& a, const Variant& b) {
  return (a.vt == varInt64 || b.vt == varInt64) ? varInt64 : varInteger;
}

void setIntResult(Variant& dst, std::uint16_t vt, std::int64_t r) {
  // Widens the type when the result leaves the 32-bit range: 2147483647 + 1 is stored as varInt64.
  if (vt == varInteger && (r < INT32_MIN || r > INT32_MAX)) vt = varInt64;
  VarSetInt(dst, vt, r);
}

}  // namespace

void VarOperate(Variant& dst, const Variant& src, std::uint8_t op) {
  if (dst.vt == varNull || src.vt == varNull) {
    VarSetNull(dst);
    return;
  }
  // String concatenation: both strings (or a string and an empty variant).
  if (op == 0 && VarIsString(dst) && (VarIsString(src) || src.vt == varEmpty)) {
    // One wide side makes the result wide. The joined temporary is complete before the setter
    // clears dst.
    if (dst.vt == varOleStr || src.vt == varOleStr)
      VarSetWide(dst, VarToWide(dst) + VarToWide(src));
    else
      VarSetAnsi(dst, VarToAnsi(dst) + VarToAnsi(src));
    return;
  }
  if (op == 0 && dst.vt == varEmpty && VarIsString(src)) {
    VarCopy(dst, src);
    return;
  }
  // Two Booleans give a Boolean; with just one, the operation falls through to the bitwise path.
  const bool logical = op >= 7 && op <= 9 && dst.vt == varBoolean && src.vt == varBoolean;
  if (logical) {
    const bool a = dst.i64 != 0, b = src.i64 != 0;
    VarSetInt(dst, varBoolean, op == 7 ? (a && b) : op == 8 ? (a || b) : (a != b));
    return;
  }
  const Kind ka = numericKind(dst), kb = numericKind(src);
  if (op >= 4) {  // mod shl shr and or xor: integer operations
    const std::int64_t a = VarToInt64(dst), b = VarToInt64(src);
    std::int64_t r = 0;
    const std::uint16_t vt = intResultVt(dst, src);
    switch (op) {
      case 4:
        if (b == 0) throw EPSDivByZero();
        // Handled apart because the smallest 64-bit integer divided by -1 overflows; the remainder
        // is 0 for any a.
        r = (b == -1) ? 0 : a % b;
        break;
      case 5:
        // The mask keeps the count in 0..63, as C++ leaves larger shifts undefined: a count of 65
        // shifts by 1.
        r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 63));
        break;
      case 6:
        // The unsigned shift fills with zero bits, so -1 shr 1 gives 9223372036854775807.
        r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) >> (b & 63));
        break;
      case 7:
        r = a & b;
        break;
      case 8:
        r = a | b;
        break;
      case 9:
        r = a ^ b;
        break;
      default:
        mismatch();
    }
    setIntResult(dst, vt, r);
    return;
  }
  // Division is left out so that 7 / 2 reaches the real path and gives 3.5.
  if (ka == Kind::Int && kb == Kind::Int && op != 3) {
    const std::int64_t a = VarToInt64(dst), b = VarToInt64(src);
    const std::uint16_t vt = intResultVt(dst, src);
    std::int64_t r;
    switch (op) {
      case 0:
        // Unsigned arithmetic wraps modulo 2^64, where signed overflow would be undefined.
        r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
        break;
      case 1:
        r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
        break;
      default:
        r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
        break;
    }
    setIntResult(dst, vt, r);
    return;
  }
  const long double a = VarToReal(dst), b = VarToReal(src);
  long double r;
  switch (op) {
    case 0:
      r = a + b;
      break;
    case 1:
      r = a - b;
      break;
    case 2:
      r = a * b;
      break;
    case 3:
      if (b == 0) {
        // 0 / 0 is reported as a math error, any other dividend as a division by zero.
        if (a == 0) throw EPSMathError();
        throw EPSDivByZero();
      }
      r = a / b;
      break;
    default:
      mismatch();
  }
  // A currency on the left keeps its type except in division: 1.5 + 0.25 gives 1.75, stored as
  // 17500. Other results become varDouble.
  if (dst.vt == varCurrency && op != 3)
    VarSetCurrency(dst, static_cast<std::int64_t>(std::nearbyint(r * 10000.0L)));
  else
    VarSetDouble(dst, varDouble, static_cast<double>(r));
}

void VarNegate(Variant& v) {
  if (v.vt == varNull) return;
  if (numericKind(v) == Kind::Int)
    setIntResult(v, v.vt == varInt64 ? varInt64 : varInteger, -VarToInt64(v));
  else if (v.vt == varCurrency)
    v.i64 = -v.i64;
  else
    VarSetDouble(v, varDouble, static_cast<double>(-VarToReal(v)));
}

void VarNot(Variant& v) {
  if (v.vt == varNull) return;
  if (v.vt == varBoolean) {
    v.i64 = !v.i64;
    return;
  }
  // Reals and numeric text are rounded to an integer first, so 2.5 becomes 2 and then -3.
  setIntResult(v, v.vt == varInt64 ? varInt64 : varInteger, ~VarToInt64(v));
}

int VarCompare(const Variant& a, const Variant& b) {
  if (a.vt == varNull || b.vt == varNull) {
    if (a.vt == varNull && b.vt == varNull) return 0;
    return a.vt == varNull ? -1 : 1;
  }
  // Comes after the Null test, so an array can be ordered against Null but against nothing else.
  if ((a.vt & varArray) || (b.vt & varArray)) mismatch();
  const bool sa = VarIsString(a), sb = VarIsString(b);
  // Two texts compare as text, so "10" sorts before "9"; "10" against the number 9 falls through
  // and compares as 10 > 9. Empty against text counts as the empty string.
  if ((sa && sb) || (sa && b.vt == varEmpty) || (sb && a.vt == varEmpty)) {
    if (a.vt == varOleStr || b.vt == varOleStr) {
      const auto x = VarToWide(a), y = VarToWide(b);
      return x < y ? -1 : (x == y ? 0 : 1);
    }
    const auto x = VarToAnsi(a), y = VarToAnsi(b);
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  if (numericKind(a) == Kind::Int && numericKind(b) == Kind::Int) {
    const auto x = VarToInt64(a), y = VarToInt64(b);
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  const long double x = VarToReal(a), y = VarToReal(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

}  // namespace pasrun
