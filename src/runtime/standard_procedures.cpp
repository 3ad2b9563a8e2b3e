// The standard procedures every executor registers (Length, Copy, Pos, ...).
// Argument slots are counted from the stack top: for a function -1 is the
// result reference and the parameters follow (-2 first); for a procedure the
// first parameter is -1.
#include <cmath>

#include "common/name_hash.h"
#include "common/text_convert.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"
#include "runtime/unicode_case.h"

namespace pasrun {
namespace {

bool isWideArg(const ValueRef& v) {
  return v &&
         (v.type->baseType == tcWideString || v.type->baseType == tcUnicodeString || v.type->baseType == tcWideChar);
}

template <typename S>
S padded(const S& s, std::int64_t n, typename S::value_type fill, bool left) {
  if (n <= static_cast<std::int64_t>(s.size())) return s;
  S pad(static_cast<std::size_t>(n) - s.size(), fill);
  return left ? pad + s : s + pad;
}

template <typename S>
S trimmed(const S& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= ' ') ++b;
  while (e > b && s[e - 1] <= ' ') --e;
  return s.substr(b, e - b);
}

template <typename S>
S copied(const S& s, std::int64_t from, std::int64_t count) {
  if (from < 1) from = 1;
  if (count <= 0 || from > static_cast<std::int64_t>(s.size())) return S();
  return s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

std::u16string wideCase(std::u16string s, bool upper) {
  return upper ? WideUpperCase(std::move(s)) : WideLowerCase(std::move(s));
}

// Full case of 8-bit (UTF-8) text: through the wide form.
std::string ansiCase(const std::string& s, bool upper) { return WideToAnsi(wideCase(AnsiToWide(s), upper)); }

TPSExceptionHandler* newestFrame(TPSExec& e) {
  auto& f = e.ExceptionFrames();
  return f.empty() ? nullptr : &f.back();
}

bool stringChar(HostCallContext& c, bool wide, bool set) {
  // get: -1 result, -2 var S, -3 I.   set: -1 c, -2 I, -3 var s
  const std::int64_t strSlot = set ? -3 : -2;
  const std::int64_t idxSlot = set ? -2 : -3;
  ValueRef s = c.Arg(strSlot);
  if (!s) return false;
  const std::int64_t i = c.GetInt(idxSlot);
  const std::uint8_t b = s.type->baseType;
  if (IsAnsiStringType(b) && !wide) {
    auto& rep = *static_cast<AnsiRep**>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(AnsiView(rep).size()))
      return c.Fail(erCustomError, "Out of string range");
    if (set)
      UniqueAnsi(rep)->chars[i - 1] = static_cast<char>(c.GetUInt(-1));
    else
      c.SetUInt(-1, static_cast<unsigned char>(rep->chars[i - 1]));
    return true;
  }
  if (IsWideStringType(b)) {
    auto& rep = *static_cast<WideRep**>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(WideView(rep).size()))
      return c.Fail(erCustomError, "Out of string range");
    if (set) {
      const std::u16string ch = c.GetWideString(-1);
      UniqueWide(rep)->chars[i - 1] = ch.empty() ? u'\0' : ch[0];
    } else {
      c.SetUInt(-1, rep->chars[i - 1]);
    }
    return true;
  }
  if (IsAnsiStringType(b) && wide) {
    auto& rep = *static_cast<AnsiRep**>(s.data);
    if (i < 1 || i > static_cast<std::int64_t>(AnsiView(rep).size()))
      return c.Fail(erCustomError, "Out of string range");
    if (set)
      UniqueAnsi(rep)->chars[i - 1] = static_cast<char>(c.GetUInt(-1));
    else
      c.SetUInt(-1, static_cast<unsigned char>(rep->chars[i - 1]));
    return true;
  }
  return false;
}

bool dispatch(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  switch (reinterpret_cast<std::uintptr_t>(p->userWord1)) {
    case 0:
      c.SetString(-1, IntToStr(c.GetInt64(-2)));
      return true;
    case 1:
      c.SetInt(-1, StrToInt(c.GetString(-2)));
      return true;
    case 2:
      c.SetInt(-1, StrToIntDef(c.GetString(-2), c.GetInt(-3)));
      return true;
    case 3: {
      if (isWideArg(c.Arg(-2))) {
        const auto sub = c.GetWideString(-2), str = c.GetWideString(-3);
        const auto at = sub.empty() ? std::u16string::npos : str.find(sub);
        c.SetInt(-1, at == std::u16string::npos ? 0 : static_cast<std::int64_t>(at) + 1);
      } else {
        const auto sub = c.GetString(-2), str = c.GetString(-3);
        const auto at = sub.empty() ? std::string::npos : str.find(sub);
        c.SetInt(-1, at == std::string::npos ? 0 : static_cast<std::int64_t>(at) + 1);
      }
      return true;
    }
    case 4:
      if (isWideArg(c.Arg(-2)))
        c.SetWideString(-1, copied(c.GetWideString(-2), c.GetInt(-3), c.GetInt(-4)));
      else
        c.SetString(-1, copied(c.GetString(-2), c.GetInt(-3), c.GetInt(-4)));
      return true;
    case 5: {  // Delete(var s, from, count)
      ValueRef v = c.Arg(-1);
      if (!v) return false;
      const std::int64_t from = c.GetInt(-2), count = c.GetInt(-3);
      auto del = [&](auto str) {
        if (from >= 1 && from <= static_cast<std::int64_t>(str.size()) && count > 0)
          str.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
        return str;
      };
      if (IsAnsiStringType(v.baseType()))
        c.SetString(-1, del(c.GetString(-1)));
      else if (IsWideStringType(v.baseType()))
        c.SetWideString(-1, del(c.GetWideString(-1)));
      else
        return false;
      return true;
    }
    case 6: {  // Insert(s, var s2, pos)
      ValueRef v = c.Arg(-2);
      if (!v) return false;
      std::int64_t pos = c.GetInt(-3);
      auto ins = [&](auto src, auto dst) {
        if (pos < 1) pos = 1;
        if (pos > static_cast<std::int64_t>(dst.size())) pos = static_cast<std::int64_t>(dst.size()) + 1;
        dst.insert(static_cast<std::size_t>(pos - 1), src);
        return dst;
      };
      if (IsAnsiStringType(v.baseType()))
        c.SetString(-2, ins(c.GetString(-1), c.GetString(-2)));
      else if (IsWideStringType(v.baseType()))
        c.SetWideString(-2, ins(c.GetWideString(-1), c.GetWideString(-2)));
      else
        return false;
      return true;
    }
    case 7:
      return stringChar(c, false, false);
    case 8:
      return stringChar(c, false, true);
    case 10:
    case 11: {
      const bool up = reinterpret_cast<std::uintptr_t>(p->userWord1) == 10;
      if (isWideArg(c.Arg(-2)))
        c.SetWideString(-1, wideCase(c.GetWideString(-2), up));
      else
        c.SetString(-1, up ? FastUpperCase(c.GetString(-2)) : FastLowerCase(c.GetString(-2)));
      return true;
    }
    case 12:
      if (isWideArg(c.Arg(-2)))
        c.SetWideString(-1, trimmed(c.GetWideString(-2)));
      else
        c.SetString(-1, trimmed(c.GetString(-2)));
      return true;
    case 15:
      c.SetReal(-1, std::sin(c.GetReal(-2)));
      return true;
    case 16:
      c.SetReal(-1, std::cos(c.GetReal(-2)));
      return true;
    case 17:
      c.SetReal(-1, std::sqrt(c.GetReal(-2)));
      return true;
    case 18:
    case 19: {
      const long double v = c.GetReal(-2);
      const long double r = reinterpret_cast<std::uintptr_t>(p->userWord1) == 18 ? std::nearbyint(v) : std::trunc(v);
      std::int64_t i = 0;
      if (r >= -9223372036854775808.0L && r < 9223372036854775808.0L) i = static_cast<std::int64_t>(r);
      c.SetInt(-1, static_cast<std::int32_t>(static_cast<std::uint32_t>(i)));
      return true;
    }
    case 20:
      c.SetReal(-1, std::trunc(c.GetReal(-2)));
      return true;
    case 21:
      c.SetReal(-1, 3.1415926535897932385L);
      return true;
    case 22:
      c.SetReal(-1, std::fabs(c.GetReal(-2)));
      return true;
    case 23:
      c.SetReal(-1, StrToFloat(c.GetString(-2)));
      return true;
    case 24:
      c.SetString(-1, FloatToStr(c.GetReal(-2)));
      return true;
    case 25:
    case 26:
    case 27: {
      const auto kind = reinterpret_cast<std::uintptr_t>(p->userWord1);
      const std::int64_t n = c.GetInt(-3);
      const bool left = kind != 26;
      if (isWideArg(c.Arg(-2)))
        c.SetWideString(-1, padded(c.GetWideString(-2), n, kind == 27 ? u'0' : u' ', left));
      else
        c.SetString(-1, padded(c.GetString(-2), n, kind == 27 ? '0' : ' ', left));
      return true;
    }
    case 28: {
      const std::int64_t n = c.GetInt(-3);
      c.SetString(-1, std::string(n > 0 ? static_cast<std::size_t>(n) : 0, c.GetChar(-2)));
      return true;
    }
    case 29: {
      ValueRef v = c.Arg(-2);
      if (!v) return false;
      bool r;
      switch (v.baseType()) {
        case tcU8:
        case tcS8:
          r = Load<std::uint8_t>(v.data) != 0;
          break;
        case tcU16:
        case tcS16:
          r = Load<std::uint16_t>(v.data) != 0;
          break;
        case tcU32:
        case tcS32:
          r = Load<std::uint32_t>(v.data) != 0;
          break;
        case tcString:
        case tcPChar:
        case tcArray:
        case tcClass:
        case tcInterface:
        case tcWideString:
        case tcUnicodeString:
          r = Load<void*>(v.data) != nullptr;
          break;
        default:
          return false;
      }
      c.SetBool(-1, r);
      return true;
    }
    case 30: {
      TPSExceptionHandler* f = newestFrame(*e);
      if (!f || f->exceptOffset != -2) return false;
      const int code = f->exceptionCode;
      const std::string param = f->exceptionParam;
      const std::exception_ptr obj = f->exceptionObject;
      e->RaiseRunError(e->CurrentProc() ? e->CurrentProc()->procNo : -1, static_cast<std::int32_t>(f->exceptByteOffset),
                       code, param, obj);
      return false;
    }
    case 31:
      e->ReportError(static_cast<int>(c.GetUInt(-1)), c.GetString(-2));
      return false;
    case 32:
    case 33:
    case 34:
    case 35: {
      const auto kind = reinterpret_cast<std::uintptr_t>(p->userWord1);
      TPSExceptionHandler* f = newestFrame(*e);
      if (kind == 33) {
        c.SetString(-1, f ? f->exceptionParam : e->ExceptionString());
      } else if (kind == 32) {
        c.SetInt(-1, f ? f->exceptionCode : e->ExceptionCode());
      } else if (kind == 34) {
        c.SetUInt(-1, static_cast<std::uint32_t>(f ? (f->proc ? f->proc->procNo : 0xFFFFFFFF) : e->ExceptionProcNo()));
      } else {
        std::int64_t pos = e->ExceptionPos();
        if (f) pos = f->exceptOffset == -2 ? -2 : static_cast<std::int64_t>(f->exceptByteOffset);
        c.SetUInt(-1, static_cast<std::uint32_t>(pos));
      }
      return true;
    }
    case 36:
      c.SetString(-1, ErrorText(static_cast<int>(c.GetUInt(-2)), c.GetString(-3)));
      return true;
    case 37:
      c.SetString(-1, ansiCase(c.GetString(-2), true));
      return true;
    case 38:
      c.SetString(-1, ansiCase(c.GetString(-2), false));
      return true;
    case 39: {
      std::int64_t v;
      const std::string text = c.GetString(-2);
      if (!TryStrToInt64(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
      c.SetInt(-1, v);
      return true;
    }
    case 40:
      c.SetString(-1, IntToStr(c.GetInt64(-2)));
      return true;
    case 41:
      c.SetInt(-1, StrToInt64Def(c.GetString(-2), c.GetInt64(-3)));
      return true;
    case 42: {
      TPSSlot* sl = c.Slot(-2);
      c.SetInt(-1, sl && sl->type ? sl->type->valueSize : 0);
      return true;
    }
    case 43:
      return stringChar(c, true, false);
    case 44:
      return stringChar(c, true, true);
    case 45: {  // StrGet2(S, I): character I of a string value
      ValueRef v = c.Arg(-2);
      if (!v) return false;
      const std::int64_t i = c.GetInt(-3);
      if (IsWideStringType(v.baseType())) {
        const auto w = WideView(Load<WideRep*>(v.data));
        if (i < 1 || i > static_cast<std::int64_t>(w.size())) return c.Fail(erCustomError, "Out of string range");
        c.SetUInt(-1, w[i - 1]);
        return true;
      }
      const std::string str = c.GetString(-2);
      if (i < 1 || i > static_cast<std::int64_t>(str.size())) return c.Fail(erCustomError, "Out of string range");
      c.SetUInt(-1, static_cast<unsigned char>(str[i - 1]));
      return true;
    }
    default:
      return false;
  }
}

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
      return static_cast<const TPSTypeRec_StaticArray*>(v.type)->length;
    case tcChar:
    case tcWideChar:
      return 1;
    case tcVariant: {
      const auto& var = *static_cast<const Variant*>(v.data);
      if (const VarArray* a = VarArrayOf(var)) return static_cast<std::int64_t>(a->items.size());
      if (var.vt == varOleStr) return WideView(static_cast<WideRep*>(var.p)).size();
      return static_cast<std::int64_t>(VarToAnsi(var).size());
    }
    default:
      return -1;
  }
}

bool doLength(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  const std::int64_t n = lengthOf(c.Arg(-2));
  if (n < 0) return c.Fail(ErTypeMismatch);
  c.SetInt(-1, n);
  return true;
}

bool doSetLength(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  ValueRef v = c.Arg(-1);
  if (!v) return false;
  const std::int64_t n = std::max<std::int64_t>(0, c.GetInt(-2));
  switch (v.baseType()) {
    case tcArray:
      SetArrayLength(*static_cast<ArrayRep**>(v.data), v.type, n);
      return true;
    case tcString:
    case tcPChar: {
      auto& rep = *static_cast<AnsiRep**>(v.data);
      std::string str(AnsiView(rep));
      str.resize(static_cast<std::size_t>(n), '\0');
      StoreAnsi(rep, str);
      return true;
    }
    case tcWideString:
    case tcUnicodeString: {
      auto& rep = *static_cast<WideRep**>(v.data);
      std::u16string str(WideView(rep));
      str.resize(static_cast<std::size_t>(n), u'\0');
      StoreWide(rep, str);
      return true;
    }
    default:
      return false;
  }
}

bool lowHigh(HostCallContext& c, bool high) {
  ValueRef v = c.Arg(-2);
  if (!v) return false;
  std::int64_t r;
  switch (v.baseType()) {
    case tcU8:
      r = high ? 255 : 0;
      break;
    case tcS8:
      r = high ? 127 : -128;
      break;
    case tcU16:
      r = high ? 65535 : 0;
      break;
    case tcS16:
      r = high ? 32767 : -32768;
      break;
    case tcU32:
      r = high ? 4294967295LL : 0;
      break;
    case tcS32:
      r = high ? 2147483647LL : -2147483648LL;
      break;
    case tcS64:
      r = high ? INT64_MAX : INT64_MIN;
      break;
    case tcString:
    case tcPChar:
    case tcWideString:
    case tcUnicodeString:
      r = high ? lengthOf(v) : 1;
      break;
    case tcArray:
      r = high ? lengthOf(v) - 1 : 0;
      break;
    case tcStaticArray: {
      const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(v.type);
      r = high ? static_cast<std::int64_t>(sa->startIndex) + sa->length - 1 : sa->startIndex;
      break;
    }
    default:
      return c.Fail(ErTypeMismatch);
  }
  c.SetInt(-1, r);
  return true;
}

bool doLow(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return lowHigh(c, false);
}
bool doHigh(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return lowHigh(c, true);
}

bool incDec(HostCallContext& c, int delta) {
  ValueRef v = c.Arg(-1);
  if (!v) return false;
  switch (v.baseType()) {
    case tcU8:
    case tcS8:
      Store<std::uint8_t>(v.data, static_cast<std::uint8_t>(Load<std::uint8_t>(v.data) + delta));
      return true;
    case tcU16:
    case tcS16:
      Store<std::uint16_t>(v.data, static_cast<std::uint16_t>(Load<std::uint16_t>(v.data) + delta));
      return true;
    case tcU32:
    case tcS32:
      Store<std::uint32_t>(v.data, Load<std::uint32_t>(v.data) + static_cast<std::uint32_t>(delta));
      return true;
    case tcS64:
      Store<std::uint64_t>(v.data,
                           Load<std::uint64_t>(v.data) + static_cast<std::uint64_t>(static_cast<std::int64_t>(delta)));
      return true;
    default:
      return false;
  }
}
bool doInc(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return incDec(c, 1);
}
bool doDec(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return incDec(c, -1);
}

bool includeExclude(HostCallContext& c, bool include) {
  ValueRef set = c.Arg(-1);
  ValueRef el = c.Arg(-2);
  // Elements are bytes: enumeration values, small integers or characters.
  if (!set || !el || set.baseType() != tcSet || (el.baseType() != tcU8 && el.baseType() != tcChar)) return false;
  const std::uint32_t i = Load<std::uint8_t>(el.data);
  // Elements at or beyond the bit size are ignored: the set holds only its bits.
  if (i >= static_cast<const TPSTypeRec_Set*>(set.type)->bitSize) return true;
  auto* bytes = static_cast<std::uint8_t*>(set.data);
  if (include)
    bytes[i >> 3] = static_cast<std::uint8_t>(bytes[i >> 3] | (1u << (i & 7)));
  else
    bytes[i >> 3] = static_cast<std::uint8_t>(bytes[i >> 3] & ~(1u << (i & 7)));
  return true;
}
bool doInclude(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return includeExclude(c, true);
}
bool doExclude(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  return includeExclude(c, false);
}

bool doGetArrayLength(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  ValueRef v = c.Arg(-2);
  if (!v || (v.baseType() != tcArray && v.baseType() != tcStaticArray)) throw EPSTypeMismatch("Invalid array");
  c.SetInt(-1, lengthOf(v));
  return true;
}

bool doSetArrayLength(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  ValueRef v = c.Arg(-1);
  if (!v || v.baseType() != tcArray) throw EPSTypeMismatch("Invalid array");
  SetArrayLength(*static_cast<ArrayRep**>(v.data), v.type, c.GetInt(-2));
  return true;
}

bool doNotificationSet(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  Variant* v = c.GetVariant(-2);
  if (!e->OnSetNotificationVariant() || !v) return false;
  e->OnSetNotificationVariant()(*e, c.GetString(-1), *v);
  return true;
}
bool doNotificationGet(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  Variant* v = c.GetVariant(-1);
  if (!e->OnGetNotificationVariant() || !v) return false;
  e->OnGetNotificationVariant()(*e, c.GetString(-2), *v);
  return true;
}

bool doVariantFn(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  switch (reinterpret_cast<std::uintptr_t>(p->userWord1)) {
    case 0: {  // Unassigned
      Variant* r = c.GetVariant(-1);
      if (!r) return false;
      VarClear(*r);
      return true;
    }
    case 1: {  // Null
      Variant* r = c.GetVariant(-1);
      if (!r) return false;
      VarSetNull(*r);
      return true;
    }
    case 2:
    case 3: {  // VarIsEmpty / VarIsNull
      Variant* v = c.GetVariant(-2);
      if (!v) return false;
      const std::uint16_t want = reinterpret_cast<std::uintptr_t>(p->userWord1) == 2 ? varEmpty : varNull;
      c.SetBool(-1, v->vt == want);
      return true;
    }
    case 4: {  // VarType
      Variant* v = c.GetVariant(-2);
      if (!v) return false;
      c.SetUInt(-1, v->vt);
      return true;
    }
    case 5: {  // VarArrayGet(var S: Variant; I: Integer): Variant
      Variant* r = c.GetVariant(-1);
      Variant* v = c.GetVariant(-2);
      if (!r || !v) return false;
      VarArray* a = VarArrayOf(*v);
      if (!a) return c.Fail(ErTypeMismatch);
      const std::int64_t i = static_cast<std::int64_t>(c.GetInt(-3)) - a->low;
      if (i < 0 || i >= static_cast<std::int64_t>(a->items.size())) return c.Fail(ErOutOfRange);
      VarCopy(*r, a->items[static_cast<std::size_t>(i)]);
      return true;
    }
    case 6: {  // VarArraySet(c: Variant; I: Integer; var s: Variant)
      Variant* val = c.GetVariant(-1);
      Variant* v = c.GetVariant(-3);
      if (!val || !v) return false;
      VarArray* a = VarArrayOf(*v);
      if (!a) return c.Fail(ErTypeMismatch);
      const std::int64_t i = static_cast<std::int64_t>(c.GetInt(-2)) - a->low;
      if (i < 0 || i >= static_cast<std::int64_t>(a->items.size())) return c.Fail(ErOutOfRange);
      VarCopy(a->items[static_cast<std::size_t>(i)], *val);
      return true;
    }
    default:
      return false;
  }
}

struct Dispatched {
  const char* name;
  std::uintptr_t word;
};

// Procedures sharing the dispatching entry point, by user word 1.
constexpr Dispatched kDispatched[] = {
    {"INTTOSTR", 0},
    {"STRTOINT", 1},
    {"STRTOINTDEF", 2},
    {"POS", 3},
    {"COPY", 4},
    {"DELETE", 5},
    {"INSERT", 6},
    {"STRGET", 7},
    {"STRSET", 8},
    {"UPPERCASE", 10},
    {"LOWERCASE", 11},
    {"TRIM", 12},
    {"SIN", 15},
    {"COS", 16},
    {"SQRT", 17},
    {"ROUND", 18},
    {"TRUNC", 19},
    {"INT", 20},
    {"PI", 21},
    {"ABS", 22},
    {"STRTOFLOAT", 23},
    {"FLOATTOSTR", 24},
    {"PADL", 25},
    {"PADR", 26},
    {"PADZ", 27},
    {"REPLICATE", 28},
    {"STRINGOFCHAR", 28},
    {"!ASSIGNED", 29},
    {"RAISELASTEXCEPTION", 30},
    {"RAISEEXCEPTION", 31},
    {"EXCEPTIONTYPE", 32},
    {"EXCEPTIONPARAM", 33},
    {"EXCEPTIONPROC", 34},
    {"EXCEPTIONPOS", 35},
    {"EXCEPTIONTOSTRING", 36},
    {"ANSIUPPERCASE", 37},
    {"ANSILOWERCASE", 38},
    {"STRTOINT64", 39},
    {"INT64TOSTR", 40},
    {"STRTOINT64DEF", 41},
    {"SIZEOF", 42},
    {"WSTRGET", 43},
    {"WSTRSET", 44},
    // The compiler declares StrGet2 (a character of a string value, not a
    // variable) without a runtime counterpart of its own; we provide it.
    {"STRGET2", 45},
};

struct OwnEntry {
  const char* name;
  TPSProcEntry entry;
  std::uintptr_t word;
};

constexpr OwnEntry kOwnEntries[] = {
    {"LENGTH", &doLength, 0},
    {"SETLENGTH", &doSetLength, 0},
    {"LOW", &doLow, 0},
    {"HIGH", &doHigh, 0},
    {"INC", &doInc, 0},
    {"DEC", &doDec, 0},
    {"INCLUDE", &doInclude, 0},
    {"EXCLUDE", &doExclude, 0},
    {"GETARRAYLENGTH", &doGetArrayLength, 0},
    {"SETARRAYLENGTH", &doSetArrayLength, 0},
    {"!NOTIFICATIONVARIANTSET", &doNotificationSet, 0},
    {"!NOTIFICATIONVARIANTGET", &doNotificationGet, 0},
    {"UNASSIGNED", &doVariantFn, 0},
    {"NULL", &doVariantFn, 1},
    {"VARISEMPTY", &doVariantFn, 2},
    {"VARISNULL", &doVariantFn, 3},
    // Declared by the compiler (VarType, and the indexing of a variant) and
    // provided here too, so such scripts load: VarType gives the type code,
    // VarArrayGet/Set read and write an element of a variant array by index
    // (low bound counted), ErOutOfRange outside it, ErTypeMismatch on a
    // variant that holds no array.
    {"VARTYPE", &doVariantFn, 4},
    {"VARARRAYGET", &doVariantFn, 5},
    {"VARARRAYSET", &doVariantFn, 6},
};

}  // namespace

void TPSExec::registerStandardProcs() {
  for (const auto& d : kDispatched) RegisterHostProc(d.name, &dispatch, reinterpret_cast<void*>(d.word));
  for (const auto& o : kOwnEntries) RegisterHostProc(o.name, o.entry, reinterpret_cast<void*>(o.word));
}

}  // namespace pasrun
