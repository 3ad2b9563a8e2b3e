// The standard procedures every executor registers (Length, Copy, Pos, ...),
// written as plain C++ functions bound through the host call adapter. Their
// declarations are the rows of format/standard_procedures.h; kBindings below
// has one binding per row, in the same order.
#include "runtime/standard_procedures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/name_hash.h"
#include "common/text_convert.h"
#include "runtime/exec.h"
#include "runtime/format/standard_procedures.h"
#include "runtime/host_call.h"
#include "runtime/unicode_case.h"

namespace pasrun {
namespace {

// The shared answer to a bad string index. It is a returned status, not an exception, so callers
// must pass it on.
HostStatus outOfStringRange() { return HostStatus::error(erCustomError, "Out of string range"); }

// --- text --------------------------------------------------------------------

// Text helpers over either width (Ch is char or char16_t).
template <typename Ch>
std::basic_string<Ch> padded(std::basic_string_view<Ch> s, std::int64_t n, Ch fill, bool left) {
  std::basic_string<Ch> out(s);
  // Padding never shortens: text already n long comes back unchanged. This test also keeps a zero
  // or negative n away from the unsigned subtraction below. Padding "42" to 5 with '0' on the left
  // inserts 3 units at 0 and gives "00042".
  if (n <= static_cast<std::int64_t>(s.size())) return out;
  out.insert(left ? 0 : out.size(), static_cast<std::size_t>(n) - s.size(), fill);
  return out;
}

// Cuts units that compare at or below the space from both ends, so tabs and line ends go too. The
// second loop stops at b, which makes a text of nothing but blanks come out empty.
template <typename Ch>
std::basic_string<Ch> trimmed(std::basic_string_view<Ch> s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= ' ') ++b;
  while (e > b && s[e - 1] <= ' ') --e;
  return std::basic_string<Ch>(s.substr(b, e - b));
}

// Positions count from 1. A start below 1 is moved to 1 without shortening count, so copying 2
// from -3 of "hello" gives "he". A count past the end is cut by substr: 10 from 4 gives "lo".
template <typename Ch>
std::basic_string<Ch> copied(std::basic_string_view<Ch> s, std::int64_t from, std::int64_t count) {
  if (from < 1) from = 1;
  if (count <= 0 || from > static_cast<std::int64_t>(s.size())) return {};
  return std::basic_string<Ch>(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count)));
}

// Unlike copied, a start below 1 is not moved to 1: the text stays as it is. A count past the end
// is cut by erase, so removing 10 from position 4 of "hello" leaves "hel".
template <typename S>
void eraseFrom(S& s, std::int64_t from, std::int64_t count) {
  if (from >= 1 && from <= static_cast<std::int64_t>(s.size()) && count > 0)
    s.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

// An out-of-range position is clamped, not refused: below 1 inserts at the front, past the end
// appends. For "abc" and position 9, pos becomes 4 and the insertion index 3.
template <typename Ch>
void insertAt(std::basic_string_view<Ch> src, std::basic_string<Ch>& dst, std::int64_t pos) {
  if (pos < 1) pos = 1;
  if (pos > static_cast<std::int64_t>(dst.size())) pos = static_cast<std::int64_t>(dst.size()) + 1;
  dst.insert(static_cast<std::size_t>(pos - 1), src);
}

// Returns a position from 1, with 0 for not found: "lo" in "hello" is found at index 3 and gives
// 4. An empty sub is handled apart because find would report it at index 0, which would come out
// as 1.
template <typename Ch>
std::int32_t positionOf(std::basic_string_view<Ch> sub, std::basic_string_view<Ch> str) {
  const auto at = sub.empty() ? str.npos : str.find(sub);
  return at == str.npos ? 0 : static_cast<std::int32_t>(at + 1);
}

// Takes the string by value so that its buffer can be moved through the conversion.
std::u16string wideCase(std::u16string s, bool upper) {
  return upper ? WideUpperCase(std::move(s)) : WideLowerCase(std::move(s));
}

// Full case of 8-bit (UTF-8) text: through the wide form.
std::string ansiCase(const std::string& s, bool upper) { return WideToAnsi(wideCase(AnsiToWide(s), upper)); }

// Bound as both INTTOSTR and INT64TOSTR, since the 64-bit parameter holds either width.
std::string intToStr(std::int64_t i) { return IntToStr(i); }
std::int32_t strToInt(const std::string& s) { return StrToInt(s); }
std::int32_t strToIntDef(const std::string& s, std::int32_t def) { return StrToIntDef(s, def); }
// Text that does not convert raises EConvertError with the text quoted in the message;
// strToInt64Def is the variant that takes a fallback value instead.
std::int64_t strToInt64(const std::string& s) {
  std::int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}
std::int64_t strToInt64Def(const std::string& s, std::int64_t def) { return StrToInt64Def(s, def); }

// The result keeps the width of s. Start and count are in units of that width, so in 8-bit text
// they count bytes, not characters.
AnyString copyText(const AnyStringView& s, std::int32_t from, std::int32_t count) {
  return s.isWide() ? AnyString(copied(s.wide(), from, count)) : AnyString(copied(s.narrow(), from, count));
}
// The width of SubStr decides how the two compare.
std::int32_t findText(const AnyStringView& sub, const AnyStringView& str) {
  // When the widths differ, Str is converted to SubStr's width, and the position returned counts
  // units of the converted text. The converted temporary lives until the end of the full
  // expression, so the view into it stays valid during the search.
  if (sub.isWide())
    return str.isWide() ? positionOf(sub.wide(), str.wide())
                        : positionOf(sub.wide(), std::u16string_view(str.toWide()));
  return str.isWide() ? positionOf(sub.narrow(), std::string_view(str.toNarrow()))
                      : positionOf(sub.narrow(), str.narrow());
}
// Edits the variable in place and keeps its width. A start outside the text or a count of zero or
// less changes nothing.
void deleteText(AnyString& s, std::int32_t from, std::int32_t count) {
  if (s.isWide())
    eraseFrom(s.wide(), from, count);
  else
    eraseFrom(s.narrow(), from, count);
}
// The width of the variable decides.
void insertText(const AnyStringView& src, AnyString& dst, std::int32_t pos) {
  // Only src is ever converted, so the variable never changes width and pos counts units of the
  // variable's own text.
  if (dst.isWide() && src.isWide())
    insertAt(src.wide(), dst.wide(), pos);
  else if (dst.isWide())
    insertAt(std::u16string_view(src.toWide()), dst.wide(), pos);
  else if (src.isWide())
    insertAt(std::string_view(src.toNarrow()), dst.narrow(), pos);
  else
    insertAt(src.narrow(), dst.narrow(), pos);
}
// Wide text goes through the Unicode case functions, while 8-bit text uses FastUpperCase directly.
// ANSIUPPERCASE is the one that sends 8-bit text through the wide form.
AnyString upperCaseText(const AnyStringView& s) {
  return s.isWide() ? AnyString(wideCase(std::u16string(s.wide()), true)) : AnyString(FastUpperCase(s.narrow()));
}
AnyString lowerCaseText(const AnyStringView& s) {
  return s.isWide() ? AnyString(wideCase(std::u16string(s.wide()), false)) : AnyString(FastLowerCase(s.narrow()));
}
AnyString trimText(const AnyStringView& s) {
  return s.isWide() ? AnyString(trimmed(s.wide())) : AnyString(trimmed(s.narrow()));
}
std::string ansiUpperCase(const std::string& s) { return ansiCase(s, true); }
std::string ansiLowerCase(const std::string& s) { return ansiCase(s, false); }

// The fill is widened by a plain cast. That is correct for the space and '0' passed by the three
// wrappers below, which have the same code in both widths.
AnyString padTo(const AnyStringView& s, std::int32_t n, char fill, bool left) {
  return s.isWide() ? AnyString(padded(s.wide(), n, static_cast<char16_t>(fill), left))
                    : AnyString(padded(s.narrow(), n, fill, left));
}
AnyString padLeft(const AnyStringView& s, std::int32_t n) { return padTo(s, n, ' ', true); }
AnyString padRight(const AnyStringView& s, std::int32_t n) { return padTo(s, n, ' ', false); }
// The zeros go in front of the whole text, sign included: "-5" padded to 4 becomes "00-5".
AnyString padZeros(const AnyStringView& s, std::int32_t n) { return padTo(s, n, '0', true); }
// A negative n gives an empty string; without the test, the cast to size_t would turn it into a
// huge length.
std::string replicate(char c, std::int32_t n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, c); }

// --- characters of string variables (s[i]) -------------------------------------

// Character i (from 1) of the string s as its code unit.
HostResult<char16_t> codeUnitAt(const ValueRef& s, std::int64_t i) {
  if (!s) return HostStatus::failed();
  if (IsAnsiStringType(s.baseType())) {
    const AnsiRep* rep = Load<AnsiRep*>(s.data);
    // The range test must come before rep->chars is read. For an empty string no index passes it,
    // so the representation is not touched.
    if (i < 1 || i > static_cast<std::int64_t>(AnsiView(rep).size())) return outOfStringRange();
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; where char is signed, a
    // direct conversion would give 0xFFE9.
    return static_cast<unsigned char>(rep->chars[i - 1]);
  }
  if (IsWideStringType(s.baseType())) {
    const WideRep* rep = Load<WideRep*>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(WideView(rep).size())) return outOfStringRange();
    return rep->chars[i - 1];
  }
  return HostStatus::failed();
}

// Passes a failure on unchanged. A good unit keeps its low 8 bits only, so 0x20AC comes out as the
// byte 0xAC.
HostResult<char> narrowed(const HostResult<char16_t>& unit) {
  if (!unit.ok()) return unit.status();
  return static_cast<char>(unit.value());
}

HostResult<char> strGet(UntypedArg& s, std::int32_t i) { return narrowed(codeUnitAt(s, i)); }
// On an 8-bit string this gives the byte's value widened to 16 bits, with no text conversion.
HostResult<char16_t> wideStrGet(UntypedArg& s, std::int32_t i) { return codeUnitAt(s, i); }

// A character of a string value (StrGet2).
HostResult<char> strGetOfValue(const UntypedArg& s, std::int32_t i) {
  if (!s) return HostStatus::failed();
  // A wide string is indexed by its own units and the unit then narrowed. Converting the whole
  // text to 8 bits first could shift the positions, as one wide unit may take several bytes.
  if (IsWideStringType(s.baseType())) return narrowed(codeUnitAt(s, i));
  // Other types are read through the typed getter, which makes a copy of the text and raises
  // EPSTypeMismatch for a type it cannot read.
  const std::string str = GetAnsiString(s.data, s.type);
  if (i < 1 || i > static_cast<std::int64_t>(str.size())) return outOfStringRange();
  return str[i - 1];
}

// s[i] := c, for StrSet and WStrSet: an 8-bit string takes c's code as a
// byte, a wide string the first character of c's text.
HostStatus strSet(const UntypedArg& c, std::int32_t i, UntypedArg& s) {
  if (!s) return HostStatus::failed();
  if (IsAnsiStringType(s.baseType())) {
    // A reference to the variable's own pointer, so that a new representation made by UniqueAnsi
    // ends up in the variable.
    auto& rep = *static_cast<AnsiRep**>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(AnsiView(rep).size())) return outOfStringRange();
    // The right side of an assignment is evaluated first, so a c that GetUInt refuses raises
    // before the string is touched. UniqueAnsi then keeps the write from showing in other strings
    // that share the text.
    UniqueAnsi(rep)->chars[i - 1] = static_cast<char>(GetUInt(c.data, c.type));
    return {};
  }
  if (IsWideStringType(s.baseType())) {
    auto& rep = *static_cast<WideRep**>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(WideView(rep).size())) return outOfStringRange();
    const std::u16string ch = GetWideString(c.data, c.type);
    // An empty text stores a zero unit. Of a longer text just the first unit is used, so a
    // character made of a surrogate pair is not stored whole.
    UniqueWide(rep)->chars[i - 1] = ch.empty() ? u'\0' : ch[0];
    return {};
  }
  return HostStatus::failed();
}

// --- numbers -------------------------------------------------------------------

long double sine(long double e) { return std::sin(e); }
long double cosine(long double e) { return std::cos(e); }
long double squareRoot(long double e) { return std::sqrt(e); }
// Cuts toward zero, so -2.7 gives -2 where floor would give -3. The result stays a real and is not
// bound to an integer range, unlike truncToInt.
long double intPart(long double e) { return std::trunc(e); }
// The L suffix matters: without it the literal would first be rounded to double.
long double piValue() { return 3.1415926535897932385L; }
long double absolute(long double e) { return std::fabs(e); }
long double strToFloat(const std::string& s) { return StrToFloat(s); }
std::string floatToStr(long double e) { return FloatToStr(e); }

// The low 32 bits of the whole number r (0 outside the 64-bit range).
std::int32_t low32(long double r) {
  std::int64_t i = 0;
  // Converting a real outside the target range is undefined in C++, hence the test. The upper
  // bound is exclusive because 2^63 itself does not fit, and NaN fails both comparisons and gives
  // 0. Larger whole numbers wrap: 3000000000 becomes -1294967296.
  if (r >= -9223372036854775808.0L && r < 9223372036854775808.0L) i = static_cast<std::int64_t>(r);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
}
// nearbyint follows the current rounding mode. In the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t roundToInt(long double e) { return low32(std::nearbyint(e)); }
std::int32_t truncToInt(long double e) { return low32(std::trunc(e)); }

// --- untyped parameters ----------------------------------------------------------

// Assigned(x): a non-nil reference or a non-zero ordinal.
HostResult<bool> assigned(const UntypedArg& v) {
  if (!v) return HostStatus::failed();
  switch (v.baseType()) {
    case tcU8:
    case tcS8:
      // Signed and unsigned types share a case because a test against zero does not depend on the
      // sign.
      return Load<std::uint8_t>(v.data) != 0;
    case tcU16:
    case tcS16:
      return Load<std::uint16_t>(v.data) != 0;
    case tcU32:
    case tcS32:
      return Load<std::uint32_t>(v.data) != 0;
    case tcString:
    case tcPChar:
    case tcArray:
    case tcClass:
    case tcInterface:
    case tcWideString:
    case tcUnicodeString:
      // These types keep a single pointer in the slot, so one load answers for all of them without
      // looking at what it points to.
      return Load<void*>(v.data) != nullptr;
    default:
      return HostStatus::failed();
  }
}

// The length of a string, array, character or variant; -1 for other types.
std::int64_t lengthOf(const ValueRef& v) {
  switch (v.baseType()) {
    case tcString:
    case tcPChar:
      return AnsiView(Load<AnsiRep*>(v.data)).size();
    case tcWideString:
    case tcUnicodeString:
      return WideView(Load<WideRep*>(v.data)).size();
    case tcArray:
      return ArrayLength(Load<ArrayRep*>(v.data));
    case tcStaticArray:
      // A static array's length is part of its type, so the data is not read.
      return static_cast<const TPSTypeRec_StaticArray*>(v.type)->length;
    case tcChar:
    case tcWideChar:
      return 1;
    case tcVariant: {
      const auto& var = *static_cast<const Variant*>(v.data);
      // Order matters here: an array answers with its element count and a wide string with its own
      // units. Other variants are measured by their text, so one holding the integer 123 has
      // length 3.
      if (const VarArray* a = VarArrayOf(var)) return static_cast<std::int64_t>(a->items.size());
      if (var.vt == varOleStr) return WideView(static_cast<WideRep*>(var.p)).size();
      return static_cast<std::int64_t>(VarToAnsi(var).size());
    }
    default:
      return -1;
  }
}

HostResult<std::int32_t> length(const UntypedArg& v) {
  const std::int64_t n = lengthOf(v);
  // The -1 of lengthOf means an unsuitable type. Zero is a valid length and must not be caught
  // here.
  if (n < 0) return HostStatus::error(ErTypeMismatch);
  return static_cast<std::int32_t>(n);
}

HostStatus setLength(UntypedArg& v, std::int32_t newLength) {
  if (!v) return HostStatus::failed();
  // A negative length counts as 0, so it empties the value instead of failing.
  const std::int64_t n = std::max<std::int64_t>(0, newLength);
  switch (v.baseType()) {
    case tcArray:
      SetArrayLength(*static_cast<ArrayRep**>(v.data), v.type, n);
      return {};
    case tcString:
    case tcPChar: {
      auto& rep = *static_cast<AnsiRep**>(v.data);
      // The resizing is done on a copy and stored back through rep, the variable's own pointer.
      // Growth fills with zero units, and a smaller length cuts the end off.
      std::string str(AnsiView(rep));
      str.resize(static_cast<std::size_t>(n), '\0');
      StoreAnsi(rep, str);
      return {};
    }
    case tcWideString:
    case tcUnicodeString: {
      auto& rep = *static_cast<WideRep**>(v.data);
      std::u16string str(WideView(rep));
      str.resize(static_cast<std::size_t>(n), u'\0');
      StoreWide(rep, str);
      return {};
    }
    default:
      return HostStatus::failed();
  }
}

HostResult<std::int64_t> lowOrHigh(const UntypedArg& v, bool high) {
  if (!v) return HostStatus::failed();
  switch (v.baseType()) {
    case tcU8:
      // For integers the bounds come from the type alone; the variable's current value plays no
      // part.
      return high ? 255 : 0;
    case tcS8:
      return high ? 127 : -128;
    case tcU16:
      return high ? 65535 : 0;
    case tcS16:
      return high ? 32767 : -32768;
    case tcU32:
      return high ? 4294967295LL : 0;
    case tcS32:
      return high ? 2147483647LL : -2147483648LL;
    case tcS64:
      return high ? INT64_MAX : INT64_MIN;
    case tcString:
    case tcPChar:
    case tcWideString:
    case tcUnicodeString:
      // Strings count from 1, so the high bound is the length itself. An empty string gives 1 and
      // 0, and a loop from low to high does not run.
      return high ? lengthOf(v) : 1;
    case tcArray:
      // Dynamic arrays count from 0, so an empty one has the high bound -1.
      return high ? lengthOf(v) - 1 : 0;
    case tcStaticArray: {
      const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(v.type);
      // The start is widened to 64 bits before the sum. A start of 5 with length 3 gives 5 + 3 - 1
      // = 7.
      return high ? static_cast<std::int64_t>(sa->startIndex) + sa->length - 1 : sa->startIndex;
    }
    default:
      return HostStatus::error(ErTypeMismatch);
  }
}
HostResult<std::int64_t> low(const UntypedArg& v) { return lowOrHigh(v, false); }
HostResult<std::int64_t> high(const UntypedArg& v) { return lowOrHigh(v, true); }

// Integers wrap around in their own width.
HostStatus incremented(UntypedArg& v, int delta) {
  if (!v) return HostStatus::failed();
  switch (v.baseType()) {
    case tcU8:
    case tcS8:
      // Signed values are handled as unsigned ones of the same width, where wrapping is well
      // defined. An unsigned 255 plus 1 is cut to 0, and a signed 127 plus 1 is stored as 0x80,
      // which reads back as -128.
      Store<std::uint8_t>(v.data, static_cast<std::uint8_t>(Load<std::uint8_t>(v.data) + delta));
      return {};
    case tcU16:
    case tcS16:
      Store<std::uint16_t>(v.data, static_cast<std::uint16_t>(Load<std::uint16_t>(v.data) + delta));
      return {};
    case tcU32:
    case tcS32:
      // A delta of -1 becomes 4294967295, and adding that modulo 2^32 takes one away.
      Store<std::uint32_t>(v.data, Load<std::uint32_t>(v.data) + static_cast<std::uint32_t>(delta));
      return {};
    case tcS64:
      Store<std::uint64_t>(v.data,
                           Load<std::uint64_t>(v.data) + static_cast<std::uint64_t>(static_cast<std::int64_t>(delta)));
      return {};
    default:
      return HostStatus::failed();
  }
}
HostStatus inc(UntypedArg& v) { return incremented(v, 1); }
HostStatus dec(UntypedArg& v) { return incremented(v, -1); }

HostStatus includeOrExclude(UntypedArg& set, const UntypedArg& element, bool include) {
  std::int64_t i;
  // The order of the tests matters: ordinalValue runs last, after both arguments are known to be
  // present, and fills i for the code below.
  if (!set || !element || set.baseType() != tcSet || !ordinalValue(element.data, element.type, i))
    return HostStatus::failed();
  // Elements outside the set's range are ignored: the set holds only its bits.
  if (i < 0 || i >= static_cast<const TPSTypeRec_Set*>(set.type)->bitSize) return {};
  // Eight elements share a byte, lowest bit first: element 10 is in byte 1 (10 >> 3) under the
  // mask 4 (1 << 2). Including an element twice or excluding an absent one changes nothing.
  auto* bytes = static_cast<std::uint8_t*>(set.data);
  if (include)
    bytes[i >> 3] = static_cast<std::uint8_t>(bytes[i >> 3] | (1u << (i & 7)));
  else
    bytes[i >> 3] = static_cast<std::uint8_t>(bytes[i >> 3] & ~(1u << (i & 7)));
  return {};
}
HostStatus include(UntypedArg& set, const UntypedArg& element) { return includeOrExclude(set, element, true); }
HostStatus exclude(UntypedArg& set, const UntypedArg& element) { return includeOrExclude(set, element, false); }

// Returns a plain number, so a wrong type is raised as an exception here, whereas LENGTH returns a
// status. Static arrays are accepted too, since their length can be read though not set.
std::int32_t getArrayLength(const UntypedArg& v) {
  if (!v || (v.baseType() != tcArray && v.baseType() != tcStaticArray)) throw EPSTypeMismatch("Invalid array");
  return static_cast<std::int32_t>(lengthOf(v));
}
void setArrayLength(UntypedArg& v, std::int32_t count) {
  // A static array is refused: its length belongs to the type, and its slot holds no ArrayRep
  // pointer to resize.
  if (!v || v.baseType() != tcArray) throw EPSTypeMismatch("Invalid array");
  SetArrayLength(*static_cast<ArrayRep**>(v.data), v.type, count);
}

// The documented size of the argument's type, as pushed.
std::int32_t sizeOf(const UntypedArg& v) { return v.slotType ? static_cast<std::int32_t>(v.slotType->valueSize) : 0; }

// --- variants --------------------------------------------------------------------

void unassigned(ResultRef<Variant> r) { VarClear(*r); }
void null(ResultRef<Variant> r) { VarSetNull(*r); }
// Empty and Null are distinct states: a variant set by NULL is not empty, and one cleared by
// UNASSIGNED is not Null.
bool varIsEmpty(const Variant& v) { return v.vt == varEmpty; }
bool varIsNull(const Variant& v) { return v.vt == varNull; }
std::uint16_t varType(const Variant& v) { return v.vt; }

// The element of a variant array at index i (its low bound counted).
HostResult<Variant*> varArrayElement(const Variant& v, std::int32_t i) {
  VarArray* a = VarArrayOf(v);
  if (!a) return HostStatus::error(ErTypeMismatch);
  // The subtraction is done in 64 bits so that extreme indexes cannot overflow. With a low bound
  // of 1, index 3 is item 2, and index 0 gives -1 and is out of range.
  const std::int64_t at = static_cast<std::int64_t>(i) - a->low;
  if (at < 0 || at >= static_cast<std::int64_t>(a->items.size())) return HostStatus::error(ErOutOfRange);
  // Points into the array's own storage, so it must be used before the array can be resized or
  // released.
  return &a->items[static_cast<std::size_t>(at)];
}
HostStatus varArrayGet(ResultRef<Variant> r, Variant& s, std::int32_t i) {
  HostResult<Variant*> element = varArrayElement(s, i);
  if (!element.ok()) return element.status();
  // The element is copied, so the array keeps its own value.
  VarCopy(*r, *element.value());
  return {};
}
HostStatus varArraySet(const Variant& value, std::int32_t i, Variant& s) {
  HostResult<Variant*> element = varArrayElement(s, i);
  if (!element.ok()) return element.status();
  // Writes through the pointer straight into the array that s holds; s itself is not replaced.
  VarCopy(*element.value(), value);
  return {};
}

// Host variables of the notification kind: read and written by the host.
HostStatus notificationSet(HostCallContext& c, const std::string& name, const Variant& v) {
  // Without a host handler the call fails, so a script notices that the variable is not served.
  if (!c.exec.OnSetNotificationVariant()) return HostStatus::failed();
  c.exec.OnSetNotificationVariant()(c.exec, name, v);
  return {};
}
HostStatus notificationGet(HostCallContext& c, ResultRef<Variant> r, const std::string& name) {
  if (!c.exec.OnGetNotificationVariant()) return HostStatus::failed();
  // The handler fills the result variant directly.
  c.exec.OnGetNotificationVariant()(c.exec, name, *r);
  return {};
}

// --- exceptions --------------------------------------------------------------------

TPSExceptionHandler* newestFrame(TPSExec& e) {
  // The pointer leads into the executor's frame list, so it must not be kept across a change to
  // that list.
  auto& f = e.ExceptionFrames();
  return f.empty() ? nullptr : &f.back();
}

// Raises the exception being handled again (only inside an except block).
HostStatus raiseLastException(HostCallContext& c) {
  TPSExec& e = c.exec;
  TPSExceptionHandler* f = newestFrame(e);
  // An exceptOffset of -2 marks a frame whose except block is running. In another state there is
  // nothing to raise again, and the call fails.
  if (!f || f->exceptOffset != -2) return HostStatus::failed();
  // Code, text and object are copied out first, so the new raise does not depend on the frame f
  // points to staying in place.
  const int code = f->exceptionCode;
  const std::string param = f->exceptionParam;
  const std::exception_ptr obj = f->exceptionObject;
  // The byte offset is the one saved in the frame, so the error keeps its first position. The
  // procedure is the one running now, or -1 if there is none.
  e.RaiseRunError(e.CurrentProc() ? e.CurrentProc()->procNo : -1, static_cast<std::int32_t>(f->exceptByteOffset), code,
                  param, obj);
  // The error has already been handed to the executor; this status just keeps the call from
  // counting as a success.
  return HostStatus::failed();
}
HostStatus raiseException(std::uint32_t code, const std::string& param) {
  // The script's exception travels as an ordinary error status, the same way as a fault in a host
  // procedure.
  return HostStatus::error(static_cast<int>(code), param);
}
// The exception being handled, or else the executor's last error.
std::int32_t exceptionType(HostCallContext& c) {
  // What decides is whether a frame is open, not its exceptOffset. exceptionParam and
  // exceptionProc choose by the same test, so the values describe the same source.
  TPSExceptionHandler* f = newestFrame(c.exec);
  return f ? f->exceptionCode : c.exec.ExceptionCode();
}
std::string exceptionParam(HostCallContext& c) {
  TPSExceptionHandler* f = newestFrame(c.exec);
  return f ? f->exceptionParam : c.exec.ExceptionString();
}
std::uint32_t exceptionProc(HostCallContext& c) {
  TPSExceptionHandler* f = newestFrame(c.exec);
  // The result is unsigned, so a frame without a procedure reports 0xFFFFFFFF.
  return static_cast<std::uint32_t>(f ? (f->proc ? f->proc->procNo : 0xFFFFFFFF) : c.exec.ExceptionProcNo());
}
std::uint32_t exceptionPos(HostCallContext& c) {
  TPSExceptionHandler* f = newestFrame(c.exec);
  std::int64_t pos = c.exec.ExceptionPos();
  // While an except block runs, the position is reported as -2, which the unsigned result shows as
  // 4294967294. Other open frames give their saved byte offset.
  if (f) pos = f->exceptOffset == -2 ? -2 : static_cast<std::int64_t>(f->exceptByteOffset);
  return static_cast<std::uint32_t>(pos);
}
std::string exceptionToString(std::uint32_t code, const std::string& param) {
  return ErrorText(static_cast<int>(code), param);
}

// Fn is a template argument, so the signature and the entry are derived from the function's own
// type at compile time. Changing a bound function's parameters therefore changes its binding too.
template <auto Fn>
constexpr StandardBinding bind(std::string_view name) {
  using B = adapter::Binder<Fn, adapter::PlainLayout>;
  return StandardBinding{name, &B::kSignature, &B::entry};
}

// One binding per row of format::kStandardProcedures, in its order.
constexpr StandardBinding kBindings[] = {
    bind<&assigned>("!ASSIGNED"),
    bind<&notificationSet>("!NOTIFICATIONVARIANTSET"),
    bind<&notificationGet>("!NOTIFICATIONVARIANTGET"),
    bind<&intToStr>("INTTOSTR"),
    bind<&strToInt>("STRTOINT"),
    bind<&strToIntDef>("STRTOINTDEF"),
    bind<&copyText>("COPY"),
    bind<&findText>("POS"),
    bind<&deleteText>("DELETE"),
    bind<&insertText>("INSERT"),
    bind<&getArrayLength>("GETARRAYLENGTH"),
    bind<&setArrayLength>("SETARRAYLENGTH"),
    bind<&strGet>("STRGET"),
    bind<&strGetOfValue>("STRGET2"),
    bind<&strSet>("STRSET"),
    bind<&wideStrGet>("WSTRGET"),
    bind<&strSet>("WSTRSET"),
    bind<&varArrayGet>("VARARRAYGET"),
    bind<&varArraySet>("VARARRAYSET"),
    bind<&ansiUpperCase>("ANSIUPPERCASE"),
    bind<&ansiLowerCase>("ANSILOWERCASE"),
    bind<&upperCaseText>("UPPERCASE"),
    bind<&lowerCaseText>("LOWERCASE"),
    bind<&trimText>("TRIM"),
    bind<&length>("LENGTH"),
    bind<&setLength>("SETLENGTH"),
    bind<&low>("LOW"),
    bind<&high>("HIGH"),
    bind<&dec>("DEC"),
    bind<&inc>("INC"),
    bind<&include>("INCLUDE"),
    bind<&exclude>("EXCLUDE"),
    bind<&sine>("SIN"),
    bind<&cosine>("COS"),
    bind<&squareRoot>("SQRT"),
    bind<&roundToInt>("ROUND"),
    bind<&truncToInt>("TRUNC"),
    bind<&intPart>("INT"),
    bind<&piValue>("PI"),
    bind<&absolute>("ABS"),
    bind<&strToFloat>("STRTOFLOAT"),
    bind<&floatToStr>("FLOATTOSTR"),
    bind<&padLeft>("PADL"),
    bind<&padRight>("PADR"),
    bind<&padZeros>("PADZ"),
    bind<&replicate>("REPLICATE"),
    bind<&replicate>("STRINGOFCHAR"),
    bind<&unassigned>("UNASSIGNED"),
    bind<&varIsEmpty>("VARISEMPTY"),
    bind<&null>("NULL"),
    bind<&varIsNull>("VARISNULL"),
    bind<&varType>("VARTYPE"),
    bind<&raiseLastException>("RAISELASTEXCEPTION"),
    bind<&raiseException>("RAISEEXCEPTION"),
    bind<&exceptionType>("EXCEPTIONTYPE"),
    bind<&exceptionParam>("EXCEPTIONPARAM"),
    bind<&exceptionProc>("EXCEPTIONPROC"),
    bind<&exceptionPos>("EXCEPTIONPOS"),
    bind<&exceptionToString>("EXCEPTIONTOSTRING"),
    bind<&strToInt64>("STRTOINT64"),
    bind<&intToStr>("INT64TOSTR"),
    bind<&strToInt64Def>("STRTOINT64DEF"),
    bind<&sizeOf>("SIZEOF"),
};

// Compares the sizes first, so the loop cannot run past the shorter table. Only names and their
// order are checked, not parameters, so a function whose signature differs from its row passes
// this test.
constexpr bool bindingsFollowDeclarations() {
  if (std::size(kBindings) != std::size(format::kStandardProcedures)) return false;
  for (std::size_t i = 0; i < std::size(kBindings); ++i)
    if (kBindings[i].name != format::kStandardProcedures[i].name) return false;
  return true;
}
// A row added, removed or moved in one table alone stops the build.
static_assert(bindingsFollowDeclarations(), "kBindings must follow format::kStandardProcedures row by row");

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for the whole run.
std::span<const StandardBinding> StandardProcedureBindings() { return kBindings; }

// The match is exact and names are stored in upper case, so "Length" is not found while "LENGTH"
// is. An unknown name gives nullptr, and so does IDISPATCHINVOKE, which has no row in the table.
TPSProcEntry StandardProcedureEntry(std::string_view name) {
  for (const StandardBinding& b : kBindings)
    if (b.name == name) return b.entry;
  return nullptr;
}

namespace {

// Late-bound calls on variants (the compiler calls IDISPATCHINVOKE for them).
// There is no automation server on this platform: an empty interface is the
// documented error, any other a plain statement that the call cannot be made.
bool dispatchInvoke(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  ValueRef self = ctx.Arg(-2);
  // A missing argument counts as empty. The type test comes before the load, because only an
  // interface value is read as a pointer here.
  const bool empty = !self || (self.type->baseType == tcInterface && Load<void*>(self.data) == nullptr);
  if (empty) return ctx.Fail(erCustomError, "Variant is null, cannot invoke");
  return ctx.Fail(erCustomError, "Late-bound automation calls are not available on this platform");
}

}  // namespace

void TPSExec::registerStandardProcs() {
  for (const StandardBinding& b : kBindings) RegisterHostProc(b.name, b.entry);
  // Registered by hand because it is written directly as an entry function and has no declaration
  // row; a row in kBindings alone would fail the static_assert above.
  RegisterHostProc("IDISPATCHINVOKE", &dispatchInvoke);
}

}  // namespace pasrun
