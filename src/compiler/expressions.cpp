// Expression grammar: reading values into the value tree, identifier
// resolution, suffixes, calls, operator type rules and constant folding.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/text_convert.h"
#include "compiler/compiler_internal.h"
#include "runtime/format/operators.h"

namespace pasrun {

namespace {

TPSValuePtr newValue(TPSValue::Kind k, const TPSPascalParser& p) {
  // Stamps the node with the place of the current token, so it must be called before advancing.
  // Several readers create a node just to remember a place and copy it later with placeAt.
  auto v = std::make_unique<TPSValue>(k);
  v->pos = tokPos(p), v->row = tokRow(p), v->col = tokCol(p);
  return v;
}

void placeAt(TPSValue& v, const TPSValue& from) { v.pos = from.pos, v.row = from.row, v.col = from.col; }

std::uint8_t baseOf(TPSType* t) {
  // Follows aliases and turns a missing type, as nil has, into 0, so the base tests below need no
  // null check of their own.
  t = resolveAlias(t);
  return t ? t->baseType() : 0;
}

// Wraps an integer into the width and signedness of a base type.
std::int64_t wrapToBase(std::int64_t v, std::uint8_t b) {
  // 300 becomes 44 as an unsigned byte, and 200 becomes -56 as a signed one. Bases that are not
  // listed, enumerations and 64-bit integers among them, pass unchanged.
  switch (b) {
    case tcU8:
    case tcChar:
      return static_cast<std::uint8_t>(v);
    case tcS8:
      return static_cast<std::int8_t>(v);
    case tcU16:
    case tcWideChar:
      return static_cast<std::uint16_t>(v);
    case tcS16:
      return static_cast<std::int16_t>(v);
    case tcU32:
      return static_cast<std::uint32_t>(v);
    case tcS32:
      return static_cast<std::int32_t>(v);
    default:
      return v;
  }
}

std::u16string toWide(const TPSConstValue& v) {
  // Where the text lives depends on the type: wide strings in w, single characters as a code in i,
  // 8-bit strings in s.
  std::uint8_t b = baseOf(v.type);
  if (b == tcWideString || b == tcUnicodeString) return v.w;
  if (b == tcWideChar) return std::u16string(1, static_cast<char16_t>(v.i));
  // Converted as the runtime converts 8-bit strings, so folding gives what
  // the same operation would give at run time.
  return utf8ToUtf16(b == tcChar ? std::string(1, static_cast<char>(v.i)) : v.s);
}

std::string toNarrow(const TPSConstValue& v) {
  // Called for 8-bit constants alone. A character constant keeps its code in i and leaves s empty,
  // hence the separate case.
  std::uint8_t b = baseOf(v.type);
  if (b == tcChar) return std::string(1, static_cast<char>(v.i));
  return v.s;
}

}  // namespace

// ---- small constructors ------------------------------------------------------

TPSValuePtr TPSPascalCompiler::constValue(TPSType* t) {
  // The type is stored on the node and again in its data, because toWide and toNarrow see the data
  // alone and decide by the type in it.
  auto v = newValue(TPSValue::Data, *p_);
  v->type = t;
  v->data.type = t;
  return v;
}

TPSValuePtr TPSPascalCompiler::intConst(std::int64_t i, TPSType* t) {
  // Without a requested type the value picks one: 2147483647 is a longIntType_ constant,
  // 2147483648 a longWordType_ one, and 4294967296 or anything below -2147483648 an int64Type_
  // one. A requested type is taken as given, without a range check.
  if (!t) {
    if (i >= INT32_MIN && i <= INT32_MAX)
      t = longIntType_;
    else if (i > 0 && i <= 0xFFFFFFFFLL)
      t = longWordType_;
    else
      t = int64Type_;
  }
  auto v = constValue(t);
  v->data.i = i;
  return v;
}

TPSValuePtr TPSPascalCompiler::boolConst(bool b) {
  auto v = constValue(booleanType_);
  v->data.i = b ? 1 : 0;
  return v;
}

TPSValuePtr TPSPascalCompiler::stringConst(const std::string& s) {
  auto v = constValue(stringType_);
  v->data.s = s;
  return v;
}

// Compares the type itself and not its base: Boolean is one enumeration among others, so a test
// for tcEnum would let the rest through.
bool TPSPascalCompiler::isBooleanType(TPSType* t) const { return resolveAlias(t) == booleanType_; }

// Records, static arrays, sets, enumerations, classes and interfaces match by identity alone,
// after aliases are resolved. Dynamic arrays match by their element type, procedural types by
// their signature, and the remaining kinds, such as numbers and strings, by base type.
bool TPSPascalCompiler::sameTypes(TPSType* a, TPSType* b) const {
  a = resolveAlias(a), b = resolveAlias(b);
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->baseType() != b->baseType()) return false;
  switch (a->baseType()) {
    case tcRecord:
    case tcStaticArray:
    case tcSet:
    case tcEnum:
    case tcClass:
    case tcInterface:
      return false;
    case tcArray:
      return resolveAlias(static_cast<TPSArrayType*>(a)->elementType) ==
             resolveAlias(static_cast<TPSArrayType*>(b)->elementType);
    case tcProcPtr:
      return static_cast<TPSProceduralType*>(a)->decl.sameAs(static_cast<TPSProceduralType*>(b)->decl);
    default:
      return true;
  }
}

// Assignment compatibility of a value with a destination type.
bool TPSPascalCompiler::isAssignable(TPSType* dest, TPSValue* src) {
  // Takes the value and not just its type, because nil, @Name and a bracket constructor get their
  // meaning from the destination. They are decided first, before the source type, which they may
  // lack, is needed.
  TPSType* d = resolveAlias(dest);
  TPSType* s = resolveAlias(src->type);
  if (!d) return false;
  std::uint8_t db = d->baseType();
  if (src->kind == TPSValue::Nil)
    return db == tcClass || db == tcInterface || db == tcPChar || db == tcString || db == tcProcPtr ||
           db == tcExtClass || isVariantBase(db);
  if (src->kind == TPSValue::ProcPtr) return db == tcProcPtr || db == tcU32 || isVariantBase(db);
  // Accepted by kind of destination; the elements in the brackets are not examined here.
  if (src->kind == TPSValue::Array) return db == tcArray || db == tcSet || isVariantBase(db) || db == tcStaticArray;
  if (!s) return false;
  std::uint8_t sb = s->baseType();
  // Identity comes before the rules below, which therefore deal with differing types. For records,
  // static arrays, sets and enumerations it is the way to match for a source with an ordinary
  // type, apart from an enumeration taking a variant.
  if (d == s) return true;
  // Variants exchange values with simple types in both directions, but not with records, static
  // arrays, sets or classes. A procedural value cannot go into a variant by type, though @Name was
  // let through above.
  if (isVariantBase(db))
    return sb != tcRecord && sb != tcStaticArray && sb != tcSet && sb != tcProcPtr && sb != tcType && sb != tcClass;
  if (isVariantBase(sb)) return db != tcRecord && db != tcStaticArray && db != tcSet && db != tcType && db != tcClass;
  // Integers accept one another whatever their widths, with no range test. Reals accept any
  // number, while a real is not accepted by an integer.
  if (isIntegerBase(db)) return isIntegerBase(sb);
  if (isRealBase(db)) return isNumberBase(sb);
  if (db == tcChar) return sb == tcChar;
  if (db == tcWideChar) return sb == tcChar || sb == tcWideChar;
  if (db == tcString || db == tcPChar)
    return sb == tcString || sb == tcPChar || sb == tcChar || sb == tcWideString || sb == tcUnicodeString ||
           sb == tcWideChar;
  if (db == tcWideString || db == tcUnicodeString) return isTextBase(sb);
  if (db == tcEnum) return false;  // only the same enumeration (d == s above)
  if (db == tcClass) {
    if (sb != tcClass) return false;
    return static_cast<TPSClassType*>(s)->cls->isCompatibleWith(static_cast<TPSClassType*>(d)->cls);
  }
  if (db == tcInterface) {
    if (sb == tcInterface)
      return static_cast<TPSInterfaceType*>(s)->intf->isCompatibleWith(static_cast<TPSInterfaceType*>(d)->intf);
    // A class is let through by kind; whether it implements the interface is not examined here.
    return sb == tcClass;
  }
  if (db == tcProcPtr) return sb == tcProcPtr && sameTypes(d, s);
  if (db == tcArray) return sameTypes(d, s);
  if (db == tcPointer) return sb == tcPointer;
  return false;
}

// ---- grammar ----------------------------------------------------------------

namespace {

// Lies outside TPSBinOperator. Zero could not serve as the "none" value, because it is otAdd.
constexpr std::uint8_t kNoOperator = 0xFF;

// The three tables below set the precedence: a token binds as tightly as the level whose table
// knows it. Relational operators are the loosest level, then the adding ones, then the multiplying
// ones.
std::uint8_t relationalOperator(TPSTokenKind t) {
  switch (t) {
    case tkEqual:
      return otEqual;
    case tkNotEqual:
      return otNotEqual;
    case tkLess:
      return otLess;
    case tkLessEqual:
      return otLessEqual;
    case tkGreater:
      return otGreater;
    case tkGreaterEqual:
      return otGreaterEqual;
    case tkIn:
      return otIn;
    case tkIs:
      return otIs;
    default:
      return kNoOperator;
  }
}

// The word operators or and xor share this level with plus and minus, so "a or b + c" is read from
// left to right as (a or b) + c.
std::uint8_t addingOperator(TPSTokenKind t) {
  switch (t) {
    case tkPlus:
      return otAdd;
    case tkMinus:
      return otSub;
    case tkOr:
      return otOr;
    case tkXor:
      return otXor;
    default:
      return kNoOperator;
  }
}

// The word operators and, shl, shr and as stand beside multiplication, so they bind tighter than
// plus and than a comparison.
std::uint8_t multiplyingOperator(TPSTokenKind t) {
  switch (t) {
    case tkMultiply:
      return otMul;
    case tkDivide:
      return otDivide;
    case tkDiv:
      return otIntDiv;
    case tkMod:
      return otMod;
    case tkAnd:
      return otAnd;
    case tkShl:
      return otShl;
    case tkShr:
      return otShr;
    case tkAs:
      return otAs;
    default:
      return kNoOperator;
  }
}

}  // namespace

// Reads one precedence level: operands of the next tighter level, joined from left to right while
// operatorOf knows the current token. 10 - 3 - 2 therefore becomes (10 - 3) - 2. A caller that has
// already consumed the first operand hands it in as first, as readNegatedTerm does.
TPSValuePtr TPSPascalCompiler::readOperatorLevel(TPSValuePtr (TPSPascalCompiler::*operand)(),
                                                 std::uint8_t (*operatorOf)(TPSTokenKind), TPSValuePtr first) {
  TPSValuePtr l = first ? std::move(first) : (this->*operand)();
  while (l) {
    const std::uint8_t op = operatorOf(tokKind(*p_));
    if (op == kNoOperator) return l;
    // The operator's own place, taken before advancing, so that makeBinOp can point an error at
    // it.
    std::int64_t pos = tokPos(*p_);
    std::uint32_t row = tokRow(*p_), col = tokCol(*p_);
    advance(*p_);
    TPSValuePtr r = (this->*operand)();
    if (!r) return nullptr;
    // After an error makeBinOp gives null, which ends the loop and is passed up as the failure.
    l = makeBinOp(op, std::move(l), std::move(r), pos, row, col);
  }
  return l;
}

TPSValuePtr TPSPascalCompiler::readExpression() {
  // Comparisons are joined here from operands that may hold and, so "a > 0 and b > 0" is read as
  // (a > (0 and b)) > 0. Scripts need parentheses around each comparison.
  return readOperatorLevel(&TPSPascalCompiler::readSimpleExpression, &relationalOperator);
}

TPSValuePtr TPSPascalCompiler::readSimpleExpression() {
  return readOperatorLevel(&TPSPascalCompiler::readTerm, &addingOperator);
}

TPSValuePtr TPSPascalCompiler::readTerm() {
  return readOperatorLevel(&TPSPascalCompiler::readFactor, &multiplyingOperator);
}

// Returns false if the digits do not fit. Signs and the narrower limits for decimal literals are
// left to the callers, which is why the value is unsigned.
bool TPSPascalCompiler::integerLiteralValue(std::uint64_t& v) {
  const std::string& t = tokText(*p_);
  v = 0;
  if (tokKind(*p_) == tkHexInt) {
    // hexadecimal literals take all 64 bits: $FFFFFFFFFFFFFFFF is -1
    for (std::size_t i = 1; i < t.size(); ++i) {
      char c = t[i];
      // Clearing bit 0x20 maps the letters a to f onto A to F, so both cases give 10 to 15.
      int d = (c >= '0' && c <= '9') ? c - '0' : (c & ~0x20) - 'A' + 10;
      // Another digit fits only while the top four bits are clear. Sixteen F digits pass and a
      // seventeenth digit is refused, while leading zeros cost nothing.
      if (v >> 60) return false;
      v = v * 16 + d;
    }
    return true;
  }
  for (char c : t) {
    // The bound leaves room for whatever digit comes next, so the multiplication cannot wrap. It
    // also refuses the last few values below 2^64, which makes no difference, as the callers limit
    // decimal literals to 2^63 or less.
    if (v > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

TPSValuePtr TPSPascalCompiler::readNegatedTerm() {
  TPSPascalParser& p = *p_;
  // Just a place holder for the minus sign; the finished node is moved there, since the literal or
  // term sits further right.
  auto at = newValue(TPSValue::Nil, p);
  advance(p);
  TPSValuePtr v;
  if (tokKind(p) == tkInteger || tokKind(p) == tkHexInt) {
    // A minus whose whole operand is one integer literal belongs to the
    // literal: -2147483648 is an Integer, -3000000000 an Int64. Followed by a
    // multiplying operator the minus applies to the whole term as always:
    // -1 shr 1 is -(1 shr 1).
    constexpr std::uint64_t kInt64Magnitude = static_cast<std::uint64_t>(INT64_MAX) + 1;
    auto literal = newValue(TPSValue::Data, p);
    const bool decimal = tokKind(p) == tkInteger;
    std::uint64_t magnitude;
    // 2^63 has to pass this test, because -9223372036854775808 is a valid Int64. Whether the minus
    // belongs to the literal is known one token later, so the other case is refused below.
    if (!integerLiteralValue(magnitude) || (decimal && magnitude > kInt64Magnitude))
      return err(ceInternalError, "Number out of range"), nullptr;
    advance(p);
    if (multiplyingOperator(tokKind(p)) == kNoOperator) {
      // The subtraction is done unsigned, because negating 2^63 as a signed number would overflow.
      // It wraps to the smallest Int64, which is the wanted value.
      v = intConst(static_cast<std::int64_t>(std::uint64_t{0} - magnitude));
      placeAt(*v, *at);
      return v;
    }
    // A multiplying operator follows, so the literal is a positive operand and 2^63 no longer
    // fits. The tokenizer has moved on by now, so the error is placed at the literal by its saved
    // position.
    if (decimal && magnitude == kInt64Magnitude)
      return errAt(ceInternalError, "Number out of range", literal->pos, literal->row, literal->col), nullptr;
    auto first = intConst(static_cast<std::int64_t>(magnitude));
    placeAt(*first, *literal);
    // The literal is already consumed and goes in as the first operand, so the minus is applied to
    // the finished term: -7 div 2 is -(7 div 2), which folds to -3.
    v = readOperatorLevel(&TPSPascalCompiler::readFactor, &multiplyingOperator, std::move(first));
  } else {
    v = readTerm();
  }
  if (!v) return nullptr;
  v = makeUnOp(uoMinus, std::move(v), nullptr);
  if (v) placeAt(*v, *at);
  return v;
}

TPSValuePtr TPSPascalCompiler::readConstantLiteral() {
  TPSPascalParser& p = *p_;
  // Keeps the place of the first token. The result node is created after the tokens have been
  // consumed and would otherwise point behind the literal.
  auto start = newValue(TPSValue::Data, p);
  switch (tokKind(p)) {
    case tkInteger:
    case tkHexInt: {
      std::uint64_t v;
      // Both literal kinds share this case, so the kind is asked again: a decimal number may reach
      // the largest Int64, while a hexadecimal one may use all bits and turn negative in the cast
      // below.
      if (!integerLiteralValue(v) || (tokKind(p) == tkInteger && v > static_cast<std::uint64_t>(INT64_MAX)))
        return err(ceInternalError, "Number out of range"), nullptr;
      advance(p);
      auto r = intConst(static_cast<std::int64_t>(v));
      placeAt(*r, *start);
      return r;
    }
    case tkReal: {
      long double f = std::strtold(tokText(p).c_str(), nullptr);
      advance(p);
      auto r = constValue(extendedType_);
      r->data.f = f;
      placeAt(*r, *start);
      return r;
    }
    default:
      break;
  }
  // strings and character codes, adjacent ones joined
  std::u32string text;
  bool lastWasString = false;
  // Gathers a sequence such as 'a'#13#10'b' into one list, one entry per byte of quoted text or
  // per character code. The top bit of an entry tells the two apart, which matters if the literal
  // turns out to be wide.
  while (tokKind(p) == tkString || tokKind(p) == tkChar) {
    const std::string& raw = tokText(p);
    if (tokKind(p) == tkString) {
      // Two quoted parts need a character code between them; directly after one another they are a
      // syntax error.
      if (lastWasString) return err(ceSyntaxError), nullptr;
      // The bounds leave out the enclosing quotes. A doubled quote inside is pushed once and its
      // second half skipped, so 'it''s' gives four characters.
      for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        text.push_back(static_cast<unsigned char>(raw[i]));
        if (raw[i] == '\'') ++i;  // doubled quote
      }
      lastWasString = true;
    } else {
      std::uint32_t code = 0;
      if (raw.size() > 1 && raw[1] == '$') {
        for (std::size_t i = 2; i < raw.size(); ++i) {
          char c = raw[i];
          code = code * 16 + ((c >= '0' && c <= '9') ? c - '0' : (c & ~0x20) - 'A' + 10);
          // Limited after each digit, so a long run of digits cannot overflow the 32-bit value and
          // the top bit stays free for the mark set below.
          if (code > 0x10FFFF) code = 0x10FFFF;
        }
      } else {
        for (std::size_t i = 1; i < raw.size(); ++i) {
          code = code * 10 + (raw[i] - '0');
          if (code > 0x10FFFF) code = 0x10FFFF;
        }
      }
      text.push_back(0x80000000u | code);  // marks a character code
      lastWasString = false;
    }
    advance(p);
  }
  // One character code of 256 or more makes the whole literal wide. Quoted entries are single
  // bytes and cannot do so, even as part of a multi-byte character: #233 stays narrow, #8364 does
  // not.
  bool wide = false;
  for (char32_t c : text)
    if ((c & 0x7FFFFFFF) >= 256) wide = true;
  TPSValuePtr r;
  if (wide) {
    // The quoted parts are UTF-8 text, decoded as the runtime decodes it;
    // the character codes are UTF-16 code units.
    std::u16string w;
    // Quoted bytes are collected up to the next code and decoded together, because a character in
    // UTF-8 may span several of them.
    std::string quoted;
    for (char32_t c : text) {
      if (!(c & 0x80000000u)) {
        quoted.push_back(static_cast<char>(c));
        continue;
      }
      w += utf8ToUtf16(quoted);
      quoted.clear();
      w.push_back(static_cast<char16_t>(c & 0xFFFF));
    }
    // The text behind the last code has not been flushed by the loop yet.
    w += utf8ToUtf16(quoted);
    // One UTF-16 unit makes a character constant, more make a string. This counts units after
    // decoding, not bytes in the source.
    if (w.size() == 1) {
      r = constValue(wideCharType_);
      r->data.i = w[0];
    } else {
      r = constValue(unicodeStringType_);
      r->data.w = std::move(w);
    }
  } else {
    std::string s;
    for (char32_t c : text) s.push_back(static_cast<char>(c & 0xFF));
    // A single byte becomes a character constant. Everything else is a string, including the empty
    // literal, whose size is 0.
    if (s.size() == 1) {
      r = constValue(charType_);
      r->data.i = static_cast<unsigned char>(s[0]);
    } else {
      r = constValue(stringType_);
      r->data.s = std::move(s);
    }
  }
  placeAt(*r, *start);
  return r;
}

TPSValuePtr TPSPascalCompiler::readFactor() {
  TPSPascalParser& p = *p_;
  // The recursion of the expression grammar comes back through this function, whether by
  // parentheses, brackets, not or a minus, so this one guard bounds it as a whole.
  NestingGuard nest(nesting_);
  if (nest.tooDeep()) return err(ceInternalError, "nesting too deep"), nullptr;
  TPSValuePtr v;
  switch (tokKind(p)) {
    case tkOpenRound: {
      advance(p);
      v = readExpression();
      if (!v) return nullptr;
      if (tokKind(p) != tkCloseRound) return err(ceCloseRoundExpected), nullptr;
      advance(p);
      // Suffixes after the closing parenthesis belong to the whole expression, so (a + b)[1]
      // indexes the joined string.
      return applySuffixes(std::move(v), false);
    }
    case tkOpenBlock: {
      // The elements stay an untyped list. What it becomes depends on its surroundings: makeBinOp
      // turns it into a set next to a set, and checkArgument accepts it for arrays, sets and
      // variants.
      v = newValue(TPSValue::Array, p);
      advance(p);
      if (tokKind(p) != tkCloseBlock) {
        for (;;) {
          TPSParameter el;
          el.value = readExpression();
          if (!el.value) return nullptr;
          v->params.push_back(std::move(el));
          if (tokKind(p) == tkCloseBlock) break;
          if (tokKind(p) != tkComma) return err(ceCloseBlockExpected), nullptr;
          advance(p);
        }
      }
      advance(p);
      return v;
    }
    // The plus leaves no node behind. Like the minus it covers a whole term and not just the next
    // factor.
    case tkPlus: {
      advance(p);
      return readTerm();
    }
    case tkMinus:
      return readNegatedTerm();
    case tkNot: {
      auto at = newValue(TPSValue::Nil, p);
      advance(p);
      // Takes one factor, so "not a and b" is (not a) and b.
      v = readFactor();
      if (!v) return nullptr;
      v = makeUnOp(uoNot, std::move(v), nullptr);
      if (v) placeAt(*v, *at);
      return v;
    }
    case tkInteger:
    case tkHexInt:
    case tkReal:
    case tkString:
    case tkChar:
      return readConstantLiteral();
    case tkAddressOf: {
      auto at = newValue(TPSValue::ProcPtr, p);
      advance(p);
      if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
      int no = findUsedProcUpper(tokText(p), nameHashOf(tokText(p)));
      // The range test has to come first, as the number is used as an index next. Only procedures
      // with a body in the script qualify; for an external one the name is reported as unknown.
      if (no < 0 || !procs_[no]->isInternal()) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
      at->procNo = no;
      at->data.i = no;
      advance(p);
      return at;
    }
    case tkNil: {
      v = newValue(TPSValue::Nil, p);
      advance(p);
      return v;
    }
    case tkChr:
    case tkOrd: {
      bool isChr = tokKind(p) == tkChr;
      auto at = newValue(TPSValue::Nil, p);
      advance(p);
      if (tokKind(p) != tkOpenRound) return err(ceOpenRoundExpected), nullptr;
      advance(p);
      v = readExpression();
      if (!v) return nullptr;
      if (tokKind(p) != tkCloseRound) return err(ceCloseRoundExpected), nullptr;
      std::uint8_t b = baseOf(v->type);
      // chr takes integers alone, while ord also takes characters and enumerations.
      if (isChr ? !isIntegerBase(b) : !(isIntegerBase(b) || b == tcChar || b == tcWideChar || b == tcEnum))
        return err(ceTypeMismatch), nullptr;
      advance(p);
      // Both functions are plain casts, so constants fold away: chr(65) becomes the character A
      // and ord('A') the number 65 with longWordType_.
      v = makeUnOp(uoCast, std::move(v), isChr ? charType_ : longWordType_);
      if (v) placeAt(*v, *at);
      return v;
    }
    case tkIdentifier: {
      v = readIdentifierValue(false);
      if (!v) return nullptr;
      return applySuffixes(std::move(v), false);
    }
    default:
      return err(ceSyntaxError), nullptr;
  }
}

// ---- identifiers ----------------------------------------------------------------

TPSValuePtr TPSPascalCompiler::readIdentifierValue(bool onlyVariable) {
  TPSPascalParser& p = *p_;
  // Copies are taken because the tokenizer moves on while the spelling is still needed for lookups
  // and for error messages.
  const std::string upper = tokText(p);
  const std::string raw = tokRaw(p);
  std::uint32_t h = nameHashOf(upper);
  auto at = newValue(TPSValue::Var, p);

  // These three names are tested ahead of all scopes, so a script's own variable called Succ
  // cannot be read in an expression. They are no variables, hence the test of onlyVariable.
  if (!onlyVariable && (upper == "SUCC" || upper == "PRED" || upper == "ASSIGNED")) {
    advance(p);
    if (tokKind(p) != tkOpenRound) return err(ceOpenRoundExpected), nullptr;
    advance(p);
    TPSValuePtr e = readExpression();
    if (!e) return nullptr;
    if (tokKind(p) != tkCloseRound) return err(ceCloseRoundExpected), nullptr;
    advance(p);
    std::uint8_t b = baseOf(e->type);
    if (upper == "ASSIGNED") {
      if (!(b == tcClass || b == tcInterface || b == tcPChar || b == tcString || b == tcExtClass))
        return err(ceTypeMismatch), nullptr;
      // The call is put together by hand instead of through makeCall, so that the parameter's
      // expected type is the argument's own type, whichever of the accepted kinds it has.
      int no = findProcUpper("!ASSIGNED", nameHashOf("!ASSIGNED"));
      auto call = std::make_unique<TPSValue>(TPSValue::ProcNo);
      placeAt(*call, *at);
      call->procNo = no;
      call->type = booleanType_;
      call->hasResult = true;
      TPSParameter prm;
      prm.expected = resolveAlias(e->type);
      prm.mode = pmIn;
      prm.value = std::move(e);
      call->params.push_back(std::move(prm));
      return call;
    }
    if (!isOrdinalBase(b)) return err(ceTypeMismatch), nullptr;
    TPSType* t = resolveAlias(e->type);
    std::uint8_t op = upper == "SUCC" ? otAdd : otSub;
    // The one gets the operand's type, so the result keeps that type and its width: the successor
    // of a constant Byte 255 folds to 0.
    if (isIntegerBase(b)) return makeBinOp(op, std::move(e), intConst(1, t), at->pos, at->row, at->col);
    // enumerations and characters step as numbers and keep their type
    TPSValuePtr n = makeUnOp(uoCast, std::move(e), longIntType_);
    if (!n) return nullptr;
    n = makeBinOp(op, std::move(n), intConst(1), at->pos, at->row, at->col);
    if (!n) return nullptr;
    // The way back from the number: for succ('a') the steps fold to 97, then 98, then the
    // character b.
    return makeUnOp(uoCast, std::move(n), t);
  }

  // (1) members of the active with values
  if (!onlyVariable) {
    if (TPSValuePtr w = withMember(upper, h, onlyVariable)) return w;
    // withMember gives null both when no active with has the member and when reading it failed.
    // Without this test a reported failure would go on to look for the name elsewhere.
    if (failed_) return nullptr;
  }
  // (2) parameters, (3) locals
  if (proc_) {
    if (upper == "RESULT") {
      // RESULT exists in functions only; in a procedure it is an unknown name.
      if (!proc_->decl.result) return err(ceUnknownIdentifier, raw), nullptr;
      proc_->resultUsed = true;
      at->varNo = format::kStackBaseVar - 1;
      at->type = proc_->decl.result;
      advance(p);
      return at;
    }
    // Operand numbers below kStackBaseVar count downward: the result, if there is one, takes the
    // first and the parameters follow. The first parameter is therefore at kStackBaseVar - 2 in a
    // function and at kStackBaseVar - 1 in a procedure.
    std::uint32_t first = proc_->decl.result ? 1 : 0;
    for (std::size_t i = 0; i < proc_->decl.params.size(); ++i) {
      if (proc_->decl.params[i].name == upper) {
        at->varNo = format::kStackBaseVar - 1 - (first + static_cast<std::uint32_t>(i));
        at->type = proc_->decl.params[i].type;
        // An untyped parameter has no type to give the node, so using it by name is refused.
        if (!at->type) return err(ceTypeMismatch), nullptr;
        advance(p);
        return at;
      }
    }
    for (std::size_t i = 0; i < proc_->locals.size(); ++i) {
      TPSProcVar& lv = proc_->locals[i];
      // Comparing the hash first saves most string comparisons; the name still decides, since
      // different names can share a hash.
      if (lv.nameHash == h && lv.name == upper) {
        lv.used = true;
        // Locals count upward, the first one at kStackBaseVar + 1. Together with the downward
        // numbering of parameters this keeps the two groups apart.
        at->varNo = format::kStackBaseVar + 1 + static_cast<std::uint32_t>(i);
        at->type = lv.type;
        advance(p);
        return at;
      }
    }
  } else if (upper == "RESULT") {
    return err(ceUnknownIdentifier, raw), nullptr;
  }
  // (4) globals
  int gi = findVariableUpper(upper, h);
  if (gi >= 0) {
    TPSVar* gv = vars_[gi].get();
    gv->used = true;
    gv->referenced = true;
    at->varNo = static_cast<std::uint32_t>(gi);
    at->globalIndex = gi;
    at->type = gv->type;
    advance(p);
    // Reading such a variable becomes a call that hands its name to the host. With an assignment
    // sign next the plain variable node is returned instead, so that the statement can deal with
    // the write.
    if (baseOf(gv->type) == tcNotificationVariant && tokKind(p) != tkAssignment) {
      // read through the host
      int no = findProcUpper("!NOTIFICATIONVARIANTGET", nameHashOf("!NOTIFICATIONVARIANTGET"));
      auto call = std::make_unique<TPSValue>(TPSValue::ProcNo);
      placeAt(*call, *at);
      call->procNo = no;
      call->type = variantType_;
      call->hasResult = true;
      TPSParameter prm;
      prm.expected = stringType_;
      prm.value = stringConst(gv->name);
      call->params.push_back(std::move(prm));
      return call;
    }
    return at;
  }
  // (5) types
  if (TPSType* t = findTypeUpper(upper, h)) {
    if (onlyVariable) return err(ceVariableExpected), nullptr;
    advance(p);
    TPSValuePtr r = typeValueOrCast(t, onlyVariable);
    if (r) placeAt(*r, *at);
    return r;
  }
  // (6) procedures
  int no = findProcUpper(upper, h);
  if (no >= 0) {
    if (onlyVariable) return err(ceVariableExpected), nullptr;
    advance(p);
    TPSProcedure* pr = procs_[no].get();
    const TPSParametersDecl& decl = pr->isInternal() ? static_cast<TPSInternalProcedure*>(pr)->decl
                                                     : static_cast<TPSExternalProcedure*>(pr)->regProc->decl;
    std::vector<TPSValuePtr> args;
    // Parentheses are optional. A bare name is a call without arguments, and makeCallWith reports
    // the count if the signature wants some.
    if (tokKind(p) == tkOpenRound && !readArgumentList(args, false)) return nullptr;
    return makeCall(no, decl, std::move(args), at->pos, at->row, at->col);
  }
  // (7) constants
  if (TPSConstant* c = findConstantUpper(upper, h)) {
    if (onlyVariable) return err(ceVariableExpected), nullptr;
    advance(p);
    auto v = constValue(c->value.type);
    placeAt(*v, *at);
    // The whole value is copied into the node, so folding can work on it without touching the
    // declared constant.
    v->data = c->value;
    return v;
  }
  return err(ceUnknownIdentifier, raw), nullptr;
}

TPSValuePtr TPSPascalCompiler::withMember(const std::string& upper, std::uint32_t h, bool onlyVariable) {
  // Searches from the innermost with outward, so the nearest one wins. An entry without the member
  // is skipped, which gives the outer ones and then the ordinary scopes their turn.
  for (auto it = withStack_.rbegin(); it != withStack_.rend(); ++it) {
    TPSType* t = resolveAlias(it->type);
    if (t->baseType() == tcRecord) {
      auto* rt = static_cast<TPSRecordType*>(t);
      int f = rt->findField(upper);
      if (f < 0) continue;
      auto base = newValue(TPSValue::Var, *p_);
      // The member is read from the variable recorded for the with, so the expression after the
      // keyword is not read again for each member.
      base->varNo = it->varNo;
      base->type = t;
      advance(*p_);
      return fieldOf(std::move(base), rt, f);
    }
    if (t->baseType() == tcClass && !onlyVariable) {
      TPSCompileTimeClass* cls = static_cast<TPSClassType*>(t)->cls;
      if (!cls->findMember(upper)) continue;
      auto base = newValue(TPSValue::Var, *p_);
      base->varNo = it->varNo;
      base->type = t;
      // The token is still on the member name here. classMember copes with that, because it skips
      // a period only if there is one.
      return classMember(std::move(base), cls, onlyVariable);
    }
  }
  (void)h;
  return nullptr;
}

TPSValuePtr TPSPascalCompiler::fieldOf(TPSValuePtr v, TPSRecordType* rec, int field) {
  // Appends a step to the node instead of wrapping it: a.b.c stays one variable node with two
  // sub-items, and the node's type is that of the last step.
  TPSSubItem s;
  s.number = static_cast<std::uint32_t>(field);
  s.type = rec->fields[field].type;
  v->subs.push_back(std::move(s));
  v->type = rec->fields[field].type;
  markTypeUsed(v->type);
  return v;
}

TPSValuePtr TPSPascalCompiler::typeValueOrCast(TPSType* t, bool onlyVariable) {
  TPSPascalParser& p = *p_;
  // A type name can stand for three things: with a parenthesis it is a cast, with a period a
  // constructor call, and alone a type value, as is and as expect on their right.
  if (tokKind(p) == tkOpenRound) {
    advance(p);
    TPSValuePtr e = readExpression();
    if (!e) return nullptr;
    if (tokKind(p) != tkCloseRound) return err(ceCloseRoundExpected), nullptr;
    advance(p);
    TPSValuePtr c = makeCast(t, std::move(e));
    if (!c) return nullptr;
    return applySuffixes(std::move(c), onlyVariable);
  }
  if (tokKind(p) == tkPeriod) {
    if (t->baseType() != tcClass) return err(ceClassTypeExpected), nullptr;
    return classConstructor(t);
  }
  auto v = newValue(TPSValue::TypeValue, p);
  v->typeRef = t;
  // The nameless type of all type values is created on first demand and then shared.
  if (!typeValueType_) {
    typeValueType_ = DeclareBaseType(std::string(), tcType);
    markTypeUsed(typeValueType_);
  }
  v->type = typeValueType_;
  return v;
}

TPSValuePtr TPSPascalCompiler::makeCast(TPSType* to, TPSValuePtr v) {
  TPSType* t = resolveAlias(to);
  TPSType* s = resolveAlias(v->type);
  std::uint8_t tb = t->baseType(), sb = s ? s->baseType() : 0;
  // Once aliases are resolved, a cast to the value's own type adds nothing, and the node goes back
  // unchanged.
  if (s == t) {
    return v;
  }
  if (tb == tcClass && sb == tcClass) {
    // class cast through the cast helper: Org, TypeNo -> target
    TPSCompileTimeClass* cls = static_cast<TPSClassType*>(t)->cls;
    markTypeUsed(t);
    TPSParametersDecl d;
    d.result = t;
    TPSParameterDecl org, no;
    org.name = "ORG", org.originalName = "Org", org.type = s;
    no.name = "TYPENO", no.originalName = "TypeNo", no.type = u32Type();
    d.params = {org, no};
    // The helper procedure is made once per target class and its number kept; a negative number
    // means it does not exist yet. The parameter list above is still built for each cast, because
    // Org takes the type of the value at hand.
    if (cls->castProcNo < 0) {
      std::string imp = "class:+";
      imp.push_back(1), imp.push_back(0), imp.push_back(0);
      cls->castProcNo = helperProc(imp, d);
    }
    std::vector<TPSValuePtr> args;
    TPSValue* at = v.get();
    std::int64_t pos = at->pos;
    std::uint32_t row = at->row, col = at->col;
    args.push_back(std::move(v));
    args.push_back(intConst(t->finalTypeNo, u32Type()));
    return makeCall(cls->castProcNo, d, std::move(args), pos, row, col);
  }
  if (tb == tcInterface && (sb == tcInterface || sb == tcClass)) {
    TPSInterface* intf = static_cast<TPSInterfaceType*>(t)->intf;
    markTypeUsed(t);
    TPSParametersDecl d;
    d.result = t;
    TPSParameterDecl org, no;
    org.name = "ORG", org.originalName = "Org", org.type = s;
    no.name = "TYPENO", no.originalName = "TypeNo", no.type = u32Type();
    d.params = {org, no};
    // Same scheme as for classes, with the number kept on the interface. A class is accepted as
    // the source as well, and the import text is the same.
    if (intf->castProcNo < 0) {
      std::string imp = "class:+";
      imp.push_back(1), imp.push_back(0), imp.push_back(0);
      intf->castProcNo = helperProc(imp, d);
    }
    std::vector<TPSValuePtr> args;
    // The position has to be read before the value is moved into the arguments, which leaves v
    // null.
    std::int64_t pos = v->pos;
    std::uint32_t row = v->row, col = v->col;
    args.push_back(std::move(v));
    args.push_back(intConst(t->finalTypeNo, u32Type()));
    return makeCall(intf->castProcNo, d, std::move(args), pos, row, col);
  }
  // What remains becomes a cast node if the target's group admits the source. Ordinals, reals and
  // strings also take variants, a class takes an integer, and a target outside these groups needs
  // the same type.
  bool ok = false;
  if (isOrdinalBase(tb) || tb == tcEnum)
    ok = isOrdinalBase(sb) || isVariantBase(sb);
  else if (isRealBase(tb))
    ok = isNumberBase(sb) || isVariantBase(sb);
  else if (isStringBase(tb))
    ok = isTextBase(sb) || isVariantBase(sb);
  else if (isVariantBase(tb))
    ok = isAssignable(t, v.get());
  else if (tb == tcClass)
    ok = isIntegerBase(sb);
  else
    ok = sameTypes(t, s);
  if (!ok) return err(ceTypeMismatch), nullptr;
  return makeUnOp(uoCast, std::move(v), t);
}

TPSValuePtr TPSPascalCompiler::classConstructor(TPSType* classType) {
  TPSPascalParser& p = *p_;
  advance(p);  // "."
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
  TPSCompileTimeClass* cls = static_cast<TPSClassType*>(classType)->cls;
  // Looks for constructors alone, so a method or property of that name behind a type name is
  // reported as unknown.
  TPSClassItem* ctor = cls->findConstructor(tokText(p));
  if (!ctor) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
  auto at = newValue(TPSValue::Nil, p);
  advance(p);
  // Creating an object of an abstract class draws a warning and does not stop the compile.
  if (cls->isAbstract) MakeWarning(std::string(), cwAbstractClass, std::string());
  markTypeUsed(classType);
  // The call passes the number of the class as a hidden first argument ahead of the written ones,
  // and this list describes that. The constructor's own declaration stays without it and is what
  // the import text encodes.
  TPSParametersDecl d;
  d.result = classType;
  TPSParameterDecl hidden;
  hidden.name = "TYPENO", hidden.type = u32Type();
  d.params.push_back(hidden);
  for (auto& prm : ctor->decl.params) d.params.push_back(prm);
  // The import text names the class that owns the constructor, while the class to create arrives
  // as an argument. Descendants that inherit the constructor can therefore share one helper.
  if (ctor->procNo < 0) {
    std::string imp = "class:" + ctor->owner->name + "|" + ctor->name + "|";
    imp.push_back(0);
    imp += makeImportDecl(ctor->decl);
    TPSParametersDecl hd = ctor->decl;
    ctor->procNo = helperProc(imp, hd);
  }
  std::vector<TPSValuePtr> args;
  // Has to be in the list before the written arguments are read, because readArgumentList appends.
  args.push_back(intConst(classType->finalTypeNo, u32Type()));
  if (tokKind(p) == tkOpenRound && !readArgumentList(args, false)) return nullptr;
  TPSValuePtr call = makeCall(ctor->procNo, d, std::move(args), at->pos, at->row, at->col);
  if (!call) return nullptr;
  return applySuffixes(std::move(call), false);
}

// An external procedure with an empty name, identified by its import text.
int TPSPascalCompiler::helperProc(const std::string& importDecl, const TPSParametersDecl& decl) {
  // Each call adds another registration. Callers therefore store the returned number in
  // castProcNo, procNo or readProcNo and come here only while that is negative.
  auto rp = std::make_unique<TPSRegProc>();
  rp->decl = decl;
  rp->importDecl = importDecl;
  rp->exportName = false;
  TPSRegProc* r = addRegProc(std::move(rp));
  return addUsedProcedureFor(r);
}

// ---- suffixes -----------------------------------------------------------------

// Fields and elements of a call's result are read from a temporary copy.
TPSValuePtr TPSPascalCompiler::replaceOf(TPSValuePtr call) {
  // The call becomes the callee, and the steps that follow are added to the new node's sub-items.
  // Place, type and depth are copied first, because the last assignment moves the call away.
  auto r = std::make_unique<TPSValue>(TPSValue::Replace);
  placeAt(*r, *call);
  r->type = call->type;
  r->depth = call->depth + 1;
  r->callee = std::move(call);
  return r;
}

TPSValuePtr TPSPascalCompiler::applySuffixes(TPSValuePtr v, bool onlyVariable) {
  TPSPascalParser& p = *p_;
  // Takes one suffix per turn and looks at the new type each time, so a chain such as a.b[1].c can
  // be of any length. A helper that fails returns null, which ends the loop and is passed up.
  while (v) {
    std::uint8_t b = baseOf(v->type);
    if (tokKind(p) == tkOpenBlock) {
      // Indexing a string or a variant becomes a call of a helper function, while arrays further
      // down become sub-items of the variable.
      if (isStringBase(b) || isVariantBase(b)) {
        v = stringIndex(std::move(v), onlyVariable);
        continue;
      }
      if (b == tcArray || b == tcStaticArray) {
        // A call's result has no variable to step into, so it is wrapped first. After that, what
        // is neither a variable nor a wrapped result cannot be indexed as an array.
        if (v->isCall()) v = replaceOf(std::move(v));
        if (v->kind != TPSValue::Var && v->kind != TPSValue::Replace) return err(ceVariableExpected), nullptr;
        advance(p);
        TPSValuePtr idx = readExpression();
        if (!idx) return nullptr;
        if (!isIntegerBase(baseOf(idx->type))) return err(ceTypeMismatch), nullptr;
        if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected), nullptr;
        advance(p);
        TPSType* t = resolveAlias(v->type);
        TPSType* el;
        std::int64_t start = 0;
        if (b == tcArray) {
          el = static_cast<TPSArrayType*>(t)->elementType;
        } else {
          el = static_cast<TPSStaticArrayType*>(t)->elementType;
          start = static_cast<TPSStaticArrayType*>(t)->startIndex;
        }
        TPSSubItem s;
        s.type = el;
        if (idx->kind == TPSValue::Data) {
          // A constant index is shifted here: with a lower bound of 5, index 7 is stored as 2. A
          // computed index keeps the bound in startIndex, to be subtracted when the value is
          // known.
          s.number = static_cast<std::uint32_t>(idx->data.i - start);
        } else {
          s.computed = true;
          s.startIndex = start;
          s.value = std::move(idx);
        }
        v->subs.push_back(std::move(s));
        v->type = el;
        markTypeUsed(el);
        continue;
      }
      if (b == tcClass) {
        TPSCompileTimeClass* cls = static_cast<TPSClassType*>(resolveAlias(v->type))->cls;
        v = classMember(std::move(v), cls, onlyVariable);
        continue;
      }
      return err(ceSemicolonExpected), nullptr;
    }
    if (tokKind(p) == tkPeriod) {
      if (b == tcRecord) {
        advance(p);
        if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
        auto* rt = static_cast<TPSRecordType*>(resolveAlias(v->type));
        int f = rt->findField(tokText(p));
        if (f < 0) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
        // Looking up the field came first, so an unknown name is reported as such before the kind
        // of the value matters.
        if (v->isCall()) v = replaceOf(std::move(v));
        if (v->kind != TPSValue::Var && v->kind != TPSValue::Replace) return err(ceVariableExpected), nullptr;
        advance(p);
        v = fieldOf(std::move(v), rt, f);
        continue;
      }
      if (b == tcClass) {
        TPSCompileTimeClass* cls = static_cast<TPSClassType*>(resolveAlias(v->type))->cls;
        v = classMember(std::move(v), cls, onlyVariable);
        continue;
      }
      if (b == tcInterface) {
        v = interfaceMember(std::move(v), static_cast<TPSInterfaceType*>(resolveAlias(v->type))->intf);
        continue;
      }
      if (b == tcExtClass) return err(ceClassTypeExpected), nullptr;
      if (isVariantBase(b)) {
        v = variantMember(std::move(v));
        continue;
      }
      // A period after another type is no error here; it stays unread for the caller.
      return v;
    }
    // A procedural value is called only when arguments or a dereference sign follow. The bare name
    // stays a value, so it can be assigned or passed on. A pointer that is itself the result of a
    // call is not called in the same expression.
    if ((tokKind(p) == tkOpenRound || tokKind(p) == tkDereference) && b == tcProcPtr && !v->isCall()) {
      auto* pt = static_cast<TPSProceduralType*>(resolveAlias(v->type));
      std::vector<TPSValuePtr> args;
      if (tokKind(p) == tkDereference) advance(p);
      if (tokKind(p) == tkOpenRound && !readArgumentList(args, false)) return nullptr;
      auto call = std::make_unique<TPSValue>(TPSValue::ProcVal);
      placeAt(*call, *v);
      // The pointer value moves into callee, so its place has to be copied beforehand and its type
      // read earlier still.
      call->callee = std::move(v);
      v = makeCallWith(std::move(call), pt->decl, std::move(args), 0);
      continue;
    }
    return v;
  }
  return v;
}

TPSValuePtr TPSPascalCompiler::stringIndex(TPSValuePtr base, bool /*onlyVariable*/) {
  TPSPascalParser& p = *p_;
  // Turns s[i] into a call of a read function chosen by the kind of text. The call is marked
  // IndexedRead, so that an assignment to the element can recognise it and rewrite it.
  advance(p);  // "["
  TPSValuePtr idx = readExpression();
  if (!idx) return nullptr;
  if (!isIntegerBase(baseOf(idx->type))) return err(ceTypeMismatch), nullptr;
  if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected), nullptr;
  advance(p);
  std::uint8_t b = baseOf(base->type);
  const char* name;
  TPSType* result;
  if (isVariantBase(b))
    name = "VARARRAYGET", result = variantType_;
  else if (b == tcString || b == tcPChar)
    name = base->kind == TPSValue::Var ? "STRGET" : "STRGET2", result = charType_;
  else
    name = "WSTRGET", result = wideCharType_;
  // Indexing a value that is no variable works for 8-bit strings alone, through STRGET2, which
  // takes the string by value. The other functions get their first argument by reference and need
  // a variable.
  if (b != tcString && b != tcPChar && base->kind != TPSValue::Var) return err(ceVariableExpected), nullptr;
  int no = findProcUpper(name, nameHashOf(name));
  auto call = std::make_unique<TPSValue>(TPSValue::ProcNo);
  placeAt(*call, *base);
  call->procNo = no;
  call->type = result;
  call->hasResult = true;
  call->special = TPSValue::IndexedRead;
  TPSParameter s;
  // By reference for a variable and by value otherwise; this has to agree with the choice of
  // function above.
  s.mode = base->kind == TPSValue::Var ? pmInOut : pmIn;
  s.expected = resolveAlias(base->type);
  s.value = std::move(base);
  TPSParameter i;
  i.expected = longIntType_;
  i.value = std::move(idx);
  call->params.push_back(std::move(s));
  call->params.push_back(std::move(i));
  return call;
}

TPSValuePtr TPSPascalCompiler::classMember(TPSValuePtr obj, TPSCompileTimeClass* cls, bool /*onlyVariable*/) {
  TPSPascalParser& p = *p_;
  TPSClassItem* item;
  // Serves three situations: a period before the member, a bracket right after an object, and a
  // with member whose name is the current token. The bracket selects the default property and is
  // left unread, because the index list below starts with it.
  bool viaDefault = tokKind(p) == tkOpenBlock;
  std::int64_t pos = tokPos(p);
  std::uint32_t row = tokRow(p), col = tokCol(p);
  if (viaDefault) {
    item = cls->findDefaultProperty();
    if (!item) return err(ceSemicolonExpected), nullptr;
  } else {
    if (tokKind(p) == tkPeriod) advance(p);
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
    item = cls->findMember(tokText(p));
    if (!item) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
    pos = tokPos(p), row = tokRow(p), col = tokCol(p);
    advance(p);
  }
  TPSType* selfType = resolveAlias(obj->type);
  if (item->kind == TPSClassItemKind::Property) {
    std::vector<TPSValuePtr> idx;
    // A property declared with indexes needs them at once, in brackets. For a read their types are
    // checked by makeCall; for a write they are just collected.
    if (!item->decl.params.empty()) {
      if (tokKind(p) != tkOpenBlock) return err(ceOpenBlockExpected), nullptr;
      if (!readArgumentList(idx, true)) return nullptr;
    }
    // The next token decides between reading and writing, which is why the indexes had to be read
    // first.
    if (tokKind(p) == tkAssignment) {
      // a write: kept as a property reference for the assignment
      auto ref = std::make_unique<TPSValue>(TPSValue::Nil);
      ref->pos = pos, ref->row = row, ref->col = col;
      ref->kind = TPSValue::ProcNo;
      ref->special = TPSValue::PropertyWrite;
      ref->property = item;
      ref->type = item->decl.result;
      // The object always comes first in the parameters and the indexes follow, so an assignment
      // can tell them apart by position.
      TPSParameter self;
      self.value = std::move(obj);
      self.expected = selfType;
      ref->params.push_back(std::move(self));
      for (auto& a : idx) {
        TPSParameter x;
        x.value = std::move(a);
        ref->params.push_back(std::move(x));
      }
      return ref;
    }
    // Tested after the write case, since a write-only property is allowed on the left of an
    // assignment.
    if (item->access == iptW) return err(ceWriteOnlyProperty), nullptr;
    // Reading works like calling a method: the object goes in as SELF, the indexes follow, and the
    // property's type is the result.
    TPSParametersDecl d;
    d.result = item->decl.result;
    TPSParameterDecl self;
    self.name = "SELF", self.type = selfType;
    d.params.push_back(self);
    for (auto& prm : item->decl.params) d.params.push_back(prm);
    if (item->readProcNo < 0) {
      std::string imp = "class:" + item->owner->name + "|" + item->name + "|";
      // The number of indexes plus one, written as four bytes with the lowest first: a property
      // with one index gives 2, 0, 0, 0. The fixed width keeps the import text independent of the
      // machine's byte order.
      std::uint32_t n = static_cast<std::uint32_t>(item->decl.params.size() + 1);
      for (int i = 0; i < 4; ++i) imp.push_back(static_cast<char>(n >> (8 * i)));
      item->readProcNo = helperProc(imp, d);
    }
    std::vector<TPSValuePtr> args;
    args.push_back(std::move(obj));
    for (auto& a : idx) args.push_back(std::move(a));
    return makeCall(item->readProcNo, d, std::move(args), pos, row, col);
  }
  // method or constructor called on an object
  TPSParametersDecl d;
  d.result = item->decl.result;
  TPSParameterDecl self;
  self.name = "SELF", self.type = selfType;
  d.params.push_back(self);
  for (auto& prm : item->decl.params) d.params.push_back(prm);
  // The import text encodes the declaration as written, without the object. The list with SELF in
  // front is what the arguments are checked against, since the object is passed as the first of
  // them.
  if (item->procNo < 0) {
    std::string imp = "class:" + item->owner->name + "|" + item->name + "|";
    imp.push_back(0);
    imp += makeImportDecl(item->decl);
    item->procNo = helperProc(imp, d);
  }
  std::vector<TPSValuePtr> args;
  args.push_back(std::move(obj));
  if (tokKind(p) == tkOpenRound && !readArgumentList(args, false)) return nullptr;
  return makeCall(item->procNo, d, std::move(args), pos, row, col);
}

TPSValuePtr TPSPascalCompiler::interfaceMember(TPSValuePtr obj, TPSInterface* intf) {
  TPSPascalParser& p = *p_;
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
  // The lookup uses the upper-case token, while the error message below shows the name as it was
  // typed.
  TPSInterfaceMethod* m = intf->findMethod(tokText(p));
  if (!m) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
  std::int64_t pos = tokPos(p);
  std::uint32_t row = tokRow(p), col = tokCol(p);
  advance(p);
  TPSParametersDecl d;
  d.result = m->decl.result;
  TPSParameterDecl self;
  self.name = "SELF", self.type = resolveAlias(obj->type);
  d.params.push_back(self);
  for (auto& prm : m->decl.params) d.params.push_back(prm);
  // An interface method is identified by its slot and not by its name: the text holds four slot
  // bytes, lowest first, then one byte for the calling convention. Slot 3 gives 3, 0, 0, 0. The
  // procedure is created on the first use of the method.
  if (m->procNo < 0) {
    std::string imp = "intf:.";
    std::uint32_t slot = m->slotIndex();
    for (int i = 0; i < 4; ++i) imp.push_back(static_cast<char>(slot >> (8 * i)));
    imp.push_back(static_cast<char>(m->callingConvention));
    imp += makeImportDecl(m->decl);
    m->procNo = helperProc(imp, d);
  }
  std::vector<TPSValuePtr> args;
  args.push_back(std::move(obj));
  if (tokKind(p) == tkOpenRound && !readArgumentList(args, false)) return nullptr;
  return makeCall(m->procNo, d, std::move(args), pos, row, col);
}

TPSValuePtr TPSPascalCompiler::variantMember(TPSValuePtr obj) {
  TPSPascalParser& p = *p_;
  advance(p);  // "."
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
  // A member of a variant is unknown at compile time, so its name travels as text, in the spelling
  // of the script. Everything behind the period ends up in one IDISPATCHINVOKE call.
  std::string member = tokRaw(p);
  std::int64_t pos = tokPos(p);
  std::uint32_t row = tokRow(p), col = tokCol(p);
  advance(p);
  auto arr = newValue(TPSValue::Array, p);
  if (tokKind(p) == tkOpenRound || tokKind(p) == tkOpenBlock) {
    std::vector<TPSValuePtr> args;
    // Whether a bracket or a parenthesis opened the list is evaluated before the call, which then
    // skips that token and looks for the matching one.
    if (!readArgumentList(args, tokKind(p) == tkOpenBlock)) return nullptr;
    for (auto& a : args) {
      TPSParameter prm;
      prm.value = std::move(a);
      arr->params.push_back(std::move(prm));
    }
  }
  bool isSet = false;
  if (tokKind(p) == tkAssignment) {
    isSet = true;
    // Unlike a class property, a write is finished right here. The new value becomes the last
    // array element and isSet says that it is there: v.Cells[1, 2] := 5 passes the array 1, 2, 5.
    advance(p);
    TPSParameter prm;
    prm.value = readExpression();
    if (!prm.value) return nullptr;
    arr->params.push_back(std::move(prm));
  }
  int no = findProcUpper("IDISPATCHINVOKE", nameHashOf("IDISPATCHINVOKE"));
  // The function is an ordinary declaration and may be absent; the member is then reported as
  // unknown.
  if (no < 0) return err(ceUnknownIdentifier, member), nullptr;
  const TPSParametersDecl& decl = static_cast<TPSExternalProcedure*>(procs_[no].get())->regProc->decl;
  std::vector<TPSValuePtr> args;
  // the variant is handed over as IDispatch
  TPSValuePtr self = makeUnOp(uoCast, std::move(obj), idispatchType_);
  if (!self) return nullptr;
  args.push_back(std::move(self));
  args.push_back(boolConst(isSet));
  args.push_back(stringConst(member));
  args.push_back(std::move(arr));
  return makeCall(no, decl, std::move(args), pos, row, col);
}

// ---- calls ----------------------------------------------------------------------

bool TPSPascalCompiler::readArgumentList(std::vector<TPSValuePtr>& args, bool bracket) {
  // Starts on the opening token and ends behind the closing one. Values are appended, so an object
  // or type number the caller has put into the list stays in front.
  TPSPascalParser& p = *p_;
  TPSTokenKind close = bracket ? tkCloseBlock : tkCloseRound;
  advance(p);
  if (tokKind(p) == close) {
    advance(p);
    return true;
  }
  for (;;) {
    TPSValuePtr a = readExpression();
    if (!a) return false;
    args.push_back(std::move(a));
    if (tokKind(p) == close) break;
    // A missing comma is reported for a parenthesis, but a missing closing bracket for a bracket.
    if (tokKind(p) != tkComma) return err(bracket ? ceCloseBlockExpected : ceCommaExpected);
    advance(p);
  }
  advance(p);
  return true;
}

TPSValuePtr TPSPascalCompiler::makeCall(int procNo, const TPSParametersDecl& decl, std::vector<TPSValuePtr> args,
                                        std::int64_t pos, std::uint32_t row, std::uint32_t col) {
  // A negative number means that an earlier lookup by name found nothing, so there is no procedure
  // to call.
  if (procNo < 0) return err(ceInternalError, "no procedure"), nullptr;
  auto call = std::make_unique<TPSValue>(TPSValue::ProcNo);
  call->pos = pos, call->row = row, call->col = col;
  call->procNo = procNo;
  return makeCallWith(std::move(call), decl, std::move(args), 0);
}

bool TPSPascalCompiler::checkArgument(TPSParameter& arg, const TPSParameterDecl& pd) {
  // Checks one argument against its parameter and records how it is passed: the mode, and in
  // expected the type it must have. Conversions are decided here, not carried out.
  TPSValue* v = arg.value.get();
  if (v->isCall() && !v->hasResult) return err(ceNoResult);
  TPSType* pt = resolveAlias(pd.type);
  arg.mode = pd.mode;
  if (pd.mode != pmIn) {
    // An argument passed by reference must be a variable, possibly with fields or indexes.
    // Constants, calls and wrapped results are refused, at the argument's own position.
    if (v->kind != TPSValue::Var) return errAt(ceVariableExpected, {}, v->pos, v->row, v->col);
  }
  std::uint8_t vb = baseOf(v->type);
  if (!pt) {  // untyped: takes the argument's type
    if (v->kind == TPSValue::Array) {
      // A bracket list has no type to lend, so it travels as an array of variants. nil and type
      // names cannot be passed untyped at all.
      arg.expected = variantArrayType_;
    } else {
      if (v->kind == TPSValue::Nil || v->kind == TPSValue::TypeValue || !v->type) return err(ceTypeMismatch);
      arg.expected = resolveAlias(v->type);
    }
    return true;
  }
  // AnyString takes any text and keeps its type, except that a single character counts as a string
  // of its width. By reference the type may not change, so the test below refuses a Char variable
  // there.
  if (pt == anyStringType_) {
    if (!isTextBase(vb)) return err(ceTypeMismatch);
    if (vb == tcChar)
      arg.expected = stringType_;
    else if (vb == tcWideChar)
      arg.expected = unicodeStringType_;
    else
      arg.expected = resolveAlias(v->type);
    if (pd.mode != pmIn && arg.expected != resolveAlias(v->type)) return err(ceTypeMismatch);
    return true;
  }
  arg.expected = pt;
  // The exclamation mark starts the names that readParamType and openArrayTypeFor give their
  // types, which tells an open array from an ordinary dynamic one.
  if (pt->baseType() == tcArray && !pt->name.empty() && pt->name[0] == '!') arg.openArray = true;
  if (pd.mode == pmIn) {
    // Accepted as a whole for arrays, sets and variants; the elements are not compared with the
    // element type here.
    if (v->kind == TPSValue::Array) {
      if (pt->baseType() != tcArray && pt->baseType() != tcSet && !isVariantBase(pt->baseType()))
        return err(ceTypeMismatch);
      return true;
    }
    if (!isAssignable(pt, v)) return err(ceTypeMismatch);
    return true;
  }
  // var / out: exactly the type, dynamic arrays with the same element type excepted
  if (!(resolveAlias(v->type) == pt || (pt->baseType() == tcArray && sameTypes(pt, v->type)) ||
        (pt->baseType() != tcRecord && pt->baseType() != tcEnum && pt->baseType() != tcClass &&
         pt->baseType() != tcArray && pt->baseType() != tcStaticArray && pt->baseType() != tcSet &&
         pt->baseType() != tcProcPtr && pt->baseType() != tcInterface && baseOf(v->type) == pt->baseType()) ||
        (pt->baseType() == tcClass && baseOf(v->type) == tcClass &&
         static_cast<TPSClassType*>(resolveAlias(v->type))
             ->cls->isCompatibleWith(static_cast<TPSClassType*>(pt)->cls))))
    return err(ceTypeMismatch);
  if (arg.openArray) arg.expected = pt;
  return true;
}

TPSValuePtr TPSPascalCompiler::makeCallWith(TPSValuePtr call, const TPSParametersDecl& decl,
                                            std::vector<TPSValuePtr> args, int /*hidden*/) {
  // The counts must agree exactly. Hidden arguments such as the object or the type number are in
  // both lists by now and count as well.
  if (args.size() != decl.params.size()) return err(ceInvalidNumberOfParameters), nullptr;
  TPSType* lastAny = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    TPSParameter prm;
    prm.value = std::move(args[i]);
    if (!checkArgument(prm, decl.params[i])) return nullptr;
    // Remembers the type the latest AnyString argument settled on. The second test keeps an
    // untyped parameter, whose type is null, from matching while anyStringType_ is itself unset.
    if (resolveAlias(decl.params[i].type) == anyStringType_ && anyStringType_) lastAny = prm.expected;
    markTypeUsed(prm.expected);
    call->params.push_back(std::move(prm));
  }
  call->hasResult = decl.result != nullptr;
  call->type = decl.result;
  // A function declared to return AnyString returns the type of its last AnyString argument: given
  // a UnicodeString, the call has that type too.
  if (decl.result && resolveAlias(decl.result) == anyStringType_ && lastAny) call->type = lastAny;
  if (call->type) markTypeUsed(call->type);
  return call;
}

// ---- operators ------------------------------------------------------------------

TPSValuePtr TPSPascalCompiler::makeUnOp(std::uint8_t op, TPSValuePtr v, TPSType* castTo) {
  // castTo matters for uoCast alone; not and minus keep the operand's type. A procedure without a
  // result is refused first, since it has no value to work on.
  if (v->isCall() && !v->hasResult) return err(ceNoResult), nullptr;
  std::uint8_t b = baseOf(v->type);
  TPSType* rt = resolveAlias(v->type);
  if (op == uoNot) {
    if (!(isIntegerBase(b) || isBooleanType(v->type) || b == tcEnum || isVariantBase(b)))
      return err(ceTypeMismatch), nullptr;
  } else if (op == uoMinus) {
    if (!(isNumberBase(b) || isVariantBase(b))) return err(ceTypeMismatch), nullptr;
  } else {
    rt = resolveAlias(castTo);
  }
  if (v->kind == TPSValue::Data) {
    // The folded value is built in a scratch node. If folding declines without an error, the
    // operation is emitted as a node instead; failed_ separates that from a reported error.
    TPSValue out(TPSValue::Data);
    if (foldUnOp(out, op, *v, rt)) {
      auto r = std::make_unique<TPSValue>(std::move(out));
      placeAt(*r, *v);
      return r;
    }
    if (failed_) return nullptr;
  }
  auto n = std::make_unique<TPSValue>(TPSValue::UnOp);
  placeAt(*n, *v);
  n->depth = v->depth + 1;
  n->op = op;
  n->type = rt;
  markTypeUsed(rt);
  // Moved last, because the lines above still read place and depth from the operand.
  n->left = std::move(v);
  return n;
}

bool TPSPascalCompiler::foldUnOp(TPSValue& out, std::uint8_t op, const TPSValue& v, TPSType* to) {
  std::uint8_t b = baseOf(v.type);
  // A cast takes the target type, the other operators keep the operand's. The type inside the data
  // has to follow, as later folding reads it there.
  out.type = op == uoCast ? to : v.type;
  out.data = v.data;
  out.data.type = out.type;
  if (op == uoNot || op == uoMinus) {
    // The operation the code would run, on the 64-bit form of the constant.
    const std::uint8_t code = unaryOpcodeOf(op, isBooleanType(v.type));
    const auto integer =
        static_cast<std::int64_t>(format::applyIntegerUnary(code, static_cast<std::uint64_t>(v.data.i)));
    // Integers are computed in 64 bits and cut back to their width, so not of a Byte 5 gives 250.
    // A Currency constant is a scaled integer and is negated in i, other reals in f. What fits no
    // case, such as not of another enumeration, is left to run time.
    if (code == format::opBooleanNot)
      out.data.i = integer;
    else if (isIntegerBase(b))
      out.data.i = wrapToBase(integer, b);
    else if (b == tcCurrency && code == format::opNegate)
      out.data.i = integer;
    else if (isRealBase(b) && code == format::opNegate)
      out.data.f = -v.data.f;
    else
      return false;
    return true;
  }
  // casts of integer and character constants
  std::uint8_t tb = baseOf(to);
  // Casts among ordinals copy the number and cut it to the target's width: 300 cast to a Byte is
  // 44.
  if ((isIntegerBase(b) || b == tcChar || b == tcWideChar || b == tcEnum) &&
      (isIntegerBase(tb) || tb == tcChar || tb == tcWideChar || tb == tcEnum)) {
    out.data.i = wrapToBase(v.data.i, tb);
    return true;
  }
  // Currency is left out, because its constants live in i as scaled integers and not in f.
  if (isIntegerBase(b) && isRealBase(tb) && tb != tcCurrency) {
    out.data.f = static_cast<long double>(v.data.i);
    return true;
  }
  if ((b == tcChar || b == tcString) && tb == tcString) {
    out.data.s = toNarrow(v.data);
    return true;
  }
  // Other casts, such as those between reals or to wide text, are not folded. That is no error;
  // makeUnOp then builds a cast node.
  return false;
}

void TPSPascalCompiler::booleanWarnings(std::uint8_t op, TPSValue* l, TPSValue* r) {
  if (op != otAnd && op != otOr) return;
  // Limited to real Booleans, because and and or on integers are bit operations, for which these
  // hints would be wrong.
  if (!isBooleanType(l->type) || !isBooleanType(r->type)) return;
  // The constant's value decides between two hints: "x and True" has a needless part, while "x and
  // False" has a fixed result. For or the roles of True and False are swapped.
  auto warn = [&](TPSValue* c, bool left) {
    bool val = c->data.i != 0;
    TPSPascalCompilerMessage* m;
    if (op == otAnd) {
      if (val)
        m = MakeWarning(std::string(), cwIsNotNeeded, left ? "\"True and\"" : "\"and True\"");
      else
        m = MakeWarning(std::string(), cwCalculationAlwaysEvaluatesTo, "False");
    } else {
      if (!val)
        m = MakeWarning(std::string(), cwIsNotNeeded, left ? "\"False or\"" : "\"or False\"");
      else
        m = MakeWarning(std::string(), cwCalculationAlwaysEvaluatesTo, "True");
    }
    // Points at the constant operand, since the tokenizer is already behind the whole expression.
    m->SetPosition(static_cast<std::uint32_t>(c->pos), c->row, c->col);
  };
  // Speaks up when exactly one side is constant. With two constants the expression is simply
  // folded.
  if (l->kind == TPSValue::Data && r->kind != TPSValue::Data)
    warn(l, true);
  else if (r->kind == TPSValue::Data && l->kind != TPSValue::Data)
    warn(r, false);
}

TPSType* TPSPascalCompiler::binOpResultType(std::uint8_t op, TPSValue* lv, TPSValue* rv) {
  // Gives the type of the result, or null when the operands do not suit the operator, which
  // makeBinOp reports as a type mismatch. Comparisons, in and is give Boolean, as gives the type
  // named on its right, and arithmetic takes its type from the operands.
  TPSType* L = resolveAlias(lv->type);
  TPSType* R = resolveAlias(rv->type);
  bool lnil = lv->kind == TPSValue::Nil, rnil = rv->kind == TPSValue::Nil;
  // nil carries no type, so it is settled before the types are used. It can be tested with = and
  // <> alone, against kinds of values that can be nil.
  if (lnil || rnil) {
    if (op != otEqual && op != otNotEqual) return nullptr;
    TPSType* o = lnil ? R : L;
    if (lnil && rnil) return booleanType_;
    std::uint8_t ob = o ? o->baseType() : 0;
    if (ob == tcPChar || ob == tcString || ob == tcClass || ob == tcInterface || ob == tcProcPtr || ob == tcExtClass)
      return booleanType_;
    return nullptr;
  }
  if (op == otIs) {
    // is and as need a type name on the right, and an object or interface on the left.
    if (rv->kind != TPSValue::TypeValue) return nullptr;
    std::uint8_t lb0 = L ? L->baseType() : 0;
    if (lb0 != tcClass && lb0 != tcInterface) return nullptr;
    return booleanType_;
  }
  if (op == otAs) {
    if (rv->kind != TPSValue::TypeValue) return nullptr;
    std::uint8_t lb0 = L ? L->baseType() : 0;
    if (lb0 != tcClass && lb0 != tcInterface) return nullptr;
    return rv->typeRef;
  }
  if (!L || !R) return nullptr;
  std::uint8_t lb = L->baseType(), rb = R->baseType();
  bool lvar = isVariantBase(lb), rvar = isVariantBase(rb);
  bool lset = lb == tcSet, rset = rb == tcSet;
  bool sameSet = lset && rset && L == R;
  bool setWithVarArray = lset && R == resolveAlias(variantArrayType_);
  // With mixed numbers the real operand sets the type, and with two reals the left one does:
  // Integer + Double is a Double, Single + Extended a Single.
  auto numberResult = [&]() -> TPSType* { return isRealBase(lb) ? L : R; };
  switch (op) {
    case otAdd:
      if (lvar && (rvar || isTextBase(rb) || isNumberBase(rb))) return L;
      if (rvar && (isTextBase(lb) || isNumberBase(lb))) return R;
      // Two integers take the left type, whatever the right one is. Folding then cuts to that
      // width, so Byte(200) + 100 gives 44.
      if (isIntegerBase(lb) && isIntegerBase(rb)) return L;
      if (sameSet || setWithVarArray) return L;
      if (isNumberBase(lb) && isNumberBase(rb)) return numberResult();
      {
        auto narrow = [](std::uint8_t b) { return b == tcString || b == tcChar || b == tcPChar; };
        // Two 8-bit texts join to an 8-bit string; one wide operand is enough to make the result a
        // Unicode string.
        if (narrow(lb) && narrow(rb)) return stringType_;
        if (isTextBase(lb) && isTextBase(rb)) return unicodeStringType_;
      }
      return nullptr;
    case otSub:
    case otMul:
    case otDivide:
    case otIntDiv:
      if (lvar && (rvar || isNumberBase(rb))) return L;
      if (rvar && isNumberBase(lb)) return R;
      // Sets know difference and intersection, but neither form of division.
      if ((op == otSub || op == otMul) && (sameSet || setWithVarArray)) return L;
      // The slash is treated like div here: two integers keep an integer type, so 7 / 2 folds to
      // 3.
      if (isIntegerBase(lb) && isIntegerBase(rb)) return L;
      if (isNumberBase(lb) && isNumberBase(rb)) return numberResult();
      return nullptr;
    case otMod:
    case otShl:
    case otShr:
      if (lvar && (rvar || isIntegerBase(rb))) return L;
      if (rvar && isIntegerBase(lb)) return R;
      if (isIntegerBase(lb) && isIntegerBase(rb)) return L;
      return nullptr;
    case otAnd:
    case otOr:
    case otXor:
      if (lvar && (rvar || isIntegerBase(rb) || isBooleanType(R))) return L;
      if (rvar && (isIntegerBase(lb) || isBooleanType(L))) return R;
      if (isIntegerBase(lb) && isIntegerBase(rb)) return L;
      // Of the enumerations only Boolean and the three named Boolean types take bit operators, and
      // both sides must have the same type.
      if (lb == tcEnum && L == R &&
          (isBooleanType(L) || L->name == "LONGBOOL" || L->name == "WORDBOOL" || L->name == "BYTEBOOL"))
        return L;
      return nullptr;
    case otLess:
    case otLessEqual:
    case otGreater:
    case otGreaterEqual:
    case otEqual:
    case otNotEqual: {
      bool ok = (lvar && (rvar || isTextBase(rb) || isNumberBase(rb))) ||
                (rvar && (isTextBase(lb) || isNumberBase(lb))) || (isNumberBase(lb) && isNumberBase(rb)) ||
                (isTextBase(lb) && isTextBase(rb));
      // Sets of one type can be tested for equality and, with <= and >=, for inclusion; < and >
      // are not offered.
      if (sameSet && (op == otLessEqual || op == otGreaterEqual || op == otEqual || op == otNotEqual)) ok = true;
      if (op == otEqual || op == otNotEqual) {
        // Equality is more generous than ordering: two values of the same type qualify, and so do
        // two classes or two interfaces whose types differ.
        if (L == R) ok = true;
        if (lb == tcClass && rb == tcClass) ok = true;
        if (lb == tcInterface && rb == tcInterface) ok = true;
      }
      return ok ? booleanType_ : nullptr;
    }
    case otIn: {
      if (setWithVarArray || (rset && lb == tcU8)) return booleanType_;
      if (!rset) return nullptr;
      TPSType* el = resolveAlias(static_cast<TPSSetType*>(R)->elementType);
      // The tested value must have the element type itself, or share its base type if that is no
      // enumeration. Two different enumerations therefore do not mix.
      if (el == L || (el && isOrdinalBase(el->baseType()) && el->baseType() == lb && lb != tcEnum)) return booleanType_;
      // an integer tested against a set of bytes, as in "i in [1, 5]"
      if (el && el->baseType() == tcU8 && isIntegerBase(lb)) return booleanType_;
      return nullptr;
    }
    default:
      return nullptr;
  }
}

bool TPSPascalCompiler::convertConstTo(TPSValue& v, TPSType* to) {
  // only the constant-set conversion of a bracket constructor is needed here
  TPSType* t = resolveAlias(to);
  // Rewrites the list in place into a constant set. On a false return the node has not been
  // changed, as the fields are replaced after the last element has passed.
  if (v.kind != TPSValue::Array || t->baseType() != tcSet) return false;
  auto* st = static_cast<TPSSetType*>(t);
  std::string bits(st->byteSize(), '\0');
  std::uint32_t nbits = st->bitSize();
  for (auto& e : v.params) {
    TPSValue* x = e.value.get();
    // The kind is tested first, because the number means something in a constant alone. The bit
    // count then applies the element type's own limit, which may lie well below 255, so the write
    // below stays inside the string.
    if (x->kind != TPSValue::Data || !isOrdinalBase(baseOf(x->type)) || x->data.i < 0 || x->data.i > 255 ||
        static_cast<std::uint32_t>(x->data.i) >= nbits)
      return err(ceTypeMismatch);
    TPSType* el = resolveAlias(st->elementType);
    std::uint8_t xb = baseOf(x->type);
    // An enumeration set takes members of its own enumeration alone, and a character set takes
    // 8-bit characters; without these tests a plain number in range would pass.
    if (el->baseType() == tcEnum && resolveAlias(x->type) != el) return err(ceTypeMismatch);
    if (el->baseType() == tcChar && xb != tcChar) return err(ceTypeMismatch);
    // Value n is bit n mod 8 of byte n div 8: 10 sets bit 2 of byte 1. A repeated element sets the
    // same bit again and does no harm.
    bits[x->data.i / 8] = static_cast<char>(bits[x->data.i / 8] | (1 << (x->data.i % 8)));
  }
  v.kind = TPSValue::Data;
  v.params.clear();
  v.type = t;
  v.data = TPSConstValue();
  v.data.type = t;
  v.data.setBits = std::move(bits);
  markTypeUsed(t);
  return true;
}

TPSValuePtr TPSPascalCompiler::makeBinOp(std::uint8_t op, TPSValuePtr l, TPSValuePtr r, std::int64_t pos,
                                         std::uint32_t row, std::uint32_t col) {
  // Null operands come from a reader that has already reported its error. After this the order is
  // fixed: bracket lists get their type, the result type is found, constants are folded, and what
  // is left becomes a node.
  if (!l || !r) return nullptr;
  if ((l->isCall() && !l->hasResult) || (r->isCall() && !r->hasResult)) return err(ceNoResult), nullptr;
  // a bracket constructor next to a set is a constant set of that type
  if (r->kind == TPSValue::Array && baseOf(l->type) == tcSet && op != otIn) {
    if (!convertConstTo(*r, l->type)) return nullptr;
  } else if (l->kind == TPSValue::Array && baseOf(r->type) == tcSet) {
    if (!convertConstTo(*l, r->type)) return nullptr;
  } else if (op == otIn && r->kind == TPSValue::Array) {
    // In "x in [1, 5]" nothing names a set type, so one is made from the left operand.
    // Enumerations, characters and bytes serve as elements themselves; other integers use Byte,
    // which limits the listed values to 0 to 255.
    TPSType* lt = resolveAlias(l->type);
    std::uint8_t lb = baseOf(lt);
    TPSType* el = (lb == tcEnum || lb == tcChar || lb == tcU8) ? lt : nullptr;
    if (!el && isIntegerBase(lb)) el = FindTypeByName("BYTE");
    if (!el) return errAt(ceTypeMismatch, {}, pos, row, col), nullptr;
    auto st = std::make_unique<TPSSetType>();
    st->elementType = el;
    TPSType* setType = addType(std::move(st));
    if (!convertConstTo(*r, setType)) return nullptr;
  }
  booleanWarnings(op, l.get(), r.get());
  TPSType* rt = binOpResultType(op, l.get(), r.get());
  // The type rule is applied before folding, so a pair of constants that does not fit is an error
  // just like a pair of variables.
  if (!rt) return err(ceTypeMismatch), nullptr;
  if (l->kind == TPSValue::Data && r->kind == TPSValue::Data && op != otIs && op != otAs) {
    TPSValue out(TPSValue::Data);
    out.type = rt;
    if (foldBinOp(out, op, *l, *r)) {
      auto res = std::make_unique<TPSValue>(std::move(out));
      placeAt(*res, *l);
      return res;
    }
    // A false result from folding can mean "leave it to run time" or a reported error such as a
    // division by zero. Only the first may go on to build a node.
    if (failed_) return nullptr;
  }
  auto n = std::make_unique<TPSValue>(TPSValue::BinOp);
  placeAt(*n, *l);
  // A chain grows to the left, one level per operator: a + b + c has depth 3. The limit bounds
  // recursion over the tree, including its own destruction.
  n->depth = std::max(l->depth, r->depth) + 1;
  if (n->depth > kMaxExpressionDepth) return err(ceInternalError, "expression too long"), nullptr;
  n->op = op;
  n->type = rt;
  markTypeUsed(rt);
  // The operand types have to be marked before the operands are moved into the node.
  markTypeUsed(l->type);
  markTypeUsed(r->type);
  n->left = std::move(l);
  n->right = std::move(r);
  return n;
}

bool TPSPascalCompiler::foldBinOp(TPSValue& out, std::uint8_t op, const TPSValue& l, const TPSValue& r) {
  // Tries integers, Booleans, numbers, texts and sets in that order, and the first group that fits
  // both operands decides. False without an error means the operation is left to run time.
  std::uint8_t lb = baseOf(l.type), rb = baseOf(r.type), ob = baseOf(out.type);
  out.data = TPSConstValue();
  out.data.type = out.type;
  bool cmp = op >= otGreaterEqual && op <= otNotEqual;
  auto setResult = [&](bool b) {
    out.data.i = b ? 1 : 0;
    return true;
  };
  auto asFloat = [](const TPSValue& v, std::uint8_t b) -> long double {
    // Currency constants hold the amount times 10000 in i, so 12.5 is stored as 125000 and divided
    // here.
    if (b == tcCurrency) return v.data.i / 10000.0L;
    return isRealBase(b) ? v.data.f : static_cast<long double>(v.data.i);
  };
  // integers (and enumerations, characters for comparisons)
  bool lint = isIntegerBase(lb) || (cmp && (lb == tcEnum || lb == tcChar || lb == tcWideChar));
  bool rint = isIntegerBase(rb) || (cmp && (rb == tcEnum || rb == tcChar || rb == tcWideChar));
  // The last condition keeps an 8-bit character from being compared by its code with something
  // that is not one. A Char against a WideChar goes on to the text case, where both are converted
  // first.
  if (lint && rint && !(cmp && (lb == tcChar) != (rb == tcChar))) {
    std::int64_t a = l.data.i, b = r.data.i;
    if (cmp) return setResult(format::compareOrdered(compareByteOf(op), a, b));
    std::int64_t v;
    switch (op) {
      case otAdd:
        // Computed unsigned, because signed overflow is undefined in C++. The wrapped result is
        // cut to the result type below: 2147483647 + 1 gives -2147483648 in 32 bits.
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
        break;
      case otSub:
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
        break;
      case otMul:
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
        break;
      case otDivide:
      case otIntDiv:
      case otMod:
        // Both tests must come before the division: dividing by zero and the smallest Int64 by -1
        // are undefined in C++, for the remainder too.
        if (b == 0) return err(ceDivideByZero);
        if (a == INT64_MIN && b == -1) return err(ceMathError);
        v = op == otMod ? a % b : a / b;
        break;
      case otShl:
        // The mask keeps the count within 0 to 63, as a larger shift is undefined in C++. A count
        // of 64 therefore shifts by 0.
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 63));
        break;
      case otShr: {
        // Types below 64 bits are shifted as an unsigned 32-bit pattern, so the sign is not drawn
        // in: (-1) shr 1 gives 2147483647.
        std::uint64_t ua = static_cast<std::uint64_t>(wrapToBase(a, lb));
        if (lb != tcS64) ua &= 0xFFFFFFFFull;
        v = static_cast<std::int64_t>(ua >> (b & 63));
        break;
      }
      case otAnd:
        v = a & b;
        break;
      case otOr:
        v = a | b;
        break;
      case otXor:
        v = a ^ b;
        break;
      default:
        return false;
    }
    // A result type that is no integer cannot take the value from i, so such a pair is not folded.
    if (isIntegerBase(ob)) {
      out.data.i = wrapToBase(v, ob);
      return true;
    }
    return false;
  }
  // Booleans
  if (isBooleanType(l.type) && isBooleanType(r.type)) {
    // Any nonzero number counts as True, so the operators below work on clean truth values.
    bool a = l.data.i != 0, b = r.data.i != 0;
    if (cmp) return setResult(format::compareOrdered(compareByteOf(op), a, b));
    switch (op) {
      case otAnd:
        return setResult(a && b);
      case otOr:
        return setResult(a || b);
      case otXor:
        return setResult(a != b);
      default:
        return false;
    }
  }
  // floats
  if (isNumberBase(lb) && isNumberBase(rb)) {
    // At least one side is a real here, since two integers were settled above. Both are widened to
    // long double, so an Integer and a Double can be combined directly.
    long double a = asFloat(l, lb), b = asFloat(r, rb);
    if (cmp) return setResult(format::compareOrdered(compareByteOf(op), a, b));
    long double v;
    switch (op) {
      case otAdd:
        v = a + b;
        break;
      case otSub:
        v = a - b;
        break;
      case otMul:
        v = a * b;
        break;
      case otDivide:
        if (b == 0) return err(ceDivideByZero);
        v = a / b;
        break;
      default:
        return err(ceTypeMismatch);
    }
    // A result beyond the range of long double is reported now instead of being stored as
    // infinity.
    if (!std::isfinite(v)) return err(ceMathError);
    // Scaled back for storage and rounded to four decimals: 0.1234567 is kept as 1235.
    if (ob == tcCurrency)
      out.data.i = static_cast<std::int64_t>(std::llround(v * 10000.0L));
    else
      out.data.f = v;
    return true;
  }
  // texts
  if (isTextBase(lb) && isTextBase(rb)) {
    // One operand outside the 8-bit kinds makes the whole operation wide, so both sides are
    // converted before they are compared or joined.
    bool wide = ob == tcUnicodeString || !(lb == tcString || lb == tcChar || lb == tcPChar) ||
                !(rb == tcString || rb == tcChar || rb == tcPChar);
    if (wide) {
      std::u16string a = toWide(l.data), b = toWide(r.data);
      if (cmp) return setResult(format::compareOrdered(compareByteOf(op), a, b));
      switch (op) {
        case otAdd:
          constantCharge_.add((a.size() + b.size()) * sizeof(char16_t));  // folded constants can double per line
          out.data.w = a + b;
          return true;
        default:
          return false;
      }
    }
    std::string a = toNarrow(l.data), b = toNarrow(r.data);
    if (cmp) return setResult(format::compareOrdered(compareByteOf(op), a, b));
    switch (op) {
      case otAdd:
        // Charged before the strings are joined, so the size is accounted for before the memory is
        // taken.
        constantCharge_.add(a.size() + b.size());
        out.data.s = a + b;
        return true;
      default:
        return false;
    }
  }
  // sets
  if (lb == tcSet && rb == tcSet) {
    const std::string& a = l.data.setBits;
    const std::string& b = r.data.setBits;
    // Bit strings of different length cannot be combined byte by byte, so such a pair is not
    // folded.
    if (a.size() != b.size()) return false;
    std::string v = a;
    // Plus is the union, minus removes the right set's elements, and times is the intersection:
    // [1, 2] * [2, 3] combines the bytes 6 and 12 to 4, which is [2]. Comparisons of sets end in
    // the default case and are left to run time.
    for (std::size_t i = 0; i < v.size(); ++i) {
      switch (op) {
        case otAdd:
          v[i] = static_cast<char>(a[i] | b[i]);
          break;
        case otSub:
          v[i] = static_cast<char>(a[i] & ~b[i]);
          break;
        case otMul:
          v[i] = static_cast<char>(a[i] & b[i]);
          break;
        default:
          return false;
      }
    }
    out.data.setBits = std::move(v);
    return true;
  }
  return false;
}

}  // namespace pasrun
