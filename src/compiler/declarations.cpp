// Procedure headers (the header and declaration parsers) and the type-text
// grammar, shared by registration texts and script declarations.
#include "compiler/compiler_internal.h"

namespace pasrun {

// Once the tokenizer has reported a lexical error it delivers the end of the
// text; whatever the parser then finds missing is a consequence of that one
// error, not a second one.
bool TPSPascalCompiler::err(int kind, const std::string& param) {
  // The constant false result lets a caller report and leave in one return statement; callers that
  // return a pointer add a comma and nullptr.
  if (reportErrors_ && !parserFailed_) MakeError(std::string(), kind, param);
  return false;
}

bool TPSPascalCompiler::errAt(int kind, const std::string& param, std::int64_t pos, std::uint32_t row,
                              std::uint32_t col) {
  // Moves the message to a place saved earlier, for errors noticed after the tokenizer has gone
  // past the token at fault.
  if (reportErrors_ && !parserFailed_) {
    TPSPascalCompilerMessage* m = MakeError(std::string(), kind, param);
    m->SetPosition(static_cast<std::uint32_t>(pos), row, col);
  }
  return false;
}

// ---- headers ----------------------------------------------------------------

TPSType* TPSPascalCompiler::readParamType(bool declarationParser, bool scriptProc) {
  // There are three outcomes: a type, null for an untyped parameter, and the pointer value -1 for
  // a failure that has been reported. Callers must compare with -1 before using the result,
  // because null is a valid answer.
  TPSPascalParser& p = *p_;
  if (declarationParser && tokKind(p) == tkConst) {
    advance(p);
    return nullptr;  // untyped; the caller knows by the absent type
  }
  if (declarationParser && tokKind(p) == tkArray) {
    advance(p);
    if (tokKind(p) != tkOf) {
      err(ceOfExpected);
      return reinterpret_cast<TPSType*>(-1);
    }
    advance(p);
    if (tokKind(p) == tkConst) {
      advance(p);
      // The array-of-const type is created on first use and found by this name afterwards.
      // checkArgument recognises open arrays by the leading exclamation mark, so the name has to
      // keep it.
      TPSType* t = FindTypeByName("!OPENARRAYOFCONST");
      if (!t) {
        auto a = std::make_unique<TPSArrayType>();
        a->elementType = pointerType_;
        t = nameNewType(std::move(a), "!OPENARRAYOFCONST");
        t->exportName = true;
      }
      return t;
    }
    if (tokKind(p) != tkIdentifier) {
      err(ceIdentifierExpected);
      return reinterpret_cast<TPSType*>(-1);
    }
    TPSType* el = FindTypeByName(tokRaw(p));
    if (!el) {
      err(ceUnknownType, tokRaw(p));
      return reinterpret_cast<TPSType*>(-1);
    }
    TPSType* t = openArrayTypeFor(el);
    if (!t) {
      err(ceTypeMismatch);
      return reinterpret_cast<TPSType*>(-1);
    }
    advance(p);
    return t;
  }
  if (tokKind(p) != tkIdentifier) {
    err(ceIdentifierExpected);
    return reinterpret_cast<TPSType*>(-1);
  }
  TPSType* t = FindTypeByName(tokRaw(p));
  if (!t) {
    err(scriptProc ? ceUnknownType : ceUnknownType, tokRaw(p));
    return reinterpret_cast<TPSType*>(-1);
  }
  advance(p);
  return t;
}

bool TPSPascalCompiler::parseParamGroups(bool declarationParser, bool scriptProc, TPSParametersDecl& decl,
                                         const std::string& procName) {
  TPSPascalParser& p = *p_;
  // at "("
  advance(p);
  // Empty parentheses are accepted and leave the declaration without parameters.
  if (tokKind(p) == tkCloseRound) {
    advance(p);
    return true;
  }
  for (;;) {
    // A group without a keyword and a const group both end up as pmIn, so the two cannot be told
    // apart later.
    TPSParameterMode mode = pmIn;
    if (tokKind(p) == tkOut)
      mode = pmOut, advance(p);
    else if (tokKind(p) == tkConst)
      mode = pmIn, advance(p);
    else if (tokKind(p) == tkVar)
      mode = pmInOut, advance(p);
    // The type follows the names, so the start of the group is kept and the type filled in
    // afterwards. In "a, b: Integer; c: Char" the first group starts at index 0 and the second at
    // index 2.
    std::size_t groupStart = decl.params.size();
    std::int64_t gpos = tokPos(p);
    std::uint32_t grow = tokRow(p), gcol = tokCol(p);
    for (;;) {
      if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
      TPSParameterDecl pd;
      pd.originalName = tokRaw(p);
      pd.name = tokText(p);
      pd.mode = mode;
      pd.declPos = gpos, pd.declRow = grow, pd.declCol = gcol;
      // Script procedures refuse a parameter named RESULT, named like the procedure, or repeating
      // an earlier one. Identifier lookup tests RESULT before the parameters, so such a parameter
      // could not be reached. Headers read through parseHeader skip this check.
      if (scriptProc) {
        bool dup = pd.name == "RESULT" || pd.name == upperName(procName);
        for (auto& q : decl.params) dup = dup || q.name == pd.name;
        if (dup) return err(ceDuplicateIdentifier, pd.originalName);
      }
      decl.params.push_back(std::move(pd));
      advance(p);
      if (tokKind(p) != tkComma) break;
      advance(p);
    }
    if (tokKind(p) != tkColon) return err(ceColonExpected);
    advance(p);
    TPSType* t = readParamType(declarationParser, scriptProc);
    // The failure value has to be caught before the type is stored. Null passes on purpose and
    // leaves the whole group untyped.
    if (t == reinterpret_cast<TPSType*>(-1)) return false;
    for (std::size_t i = groupStart; i < decl.params.size(); ++i) decl.params[i].type = t;
    if (tokKind(p) == tkCloseRound) {
      advance(p);
      return true;
    }
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
  }
}

bool TPSPascalCompiler::parseHeader(bool declarationParser, const std::string& className, std::string& originalName,
                                    TPSParametersDecl& decl, bool* isConstructor) {
  // Leaves the tokenizer right behind the header; a closing semicolon is the caller's business. A
  // false result does not imply a message: a wrong first keyword, or a constructor whose class is
  // not found, returns false silently.
  TPSPascalParser& p = *p_;
  bool isFunc = false;
  if (isConstructor) *isConstructor = false;
  if (tokKind(p) == tkFunction) {
    isFunc = true;
  } else if (tokKind(p) == tkConstructor && declarationParser && !className.empty()) {
    // A constructor needs the class name, because its result type is that class and is not written
    // in the text.
    if (isConstructor) *isConstructor = true;
  } else if (tokKind(p) != tkProcedure) {
    return false;
  }
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  originalName = tokRaw(p);
  advance(p);
  if (tokKind(p) == tkOpenRound && !parseParamGroups(declarationParser, false, decl, originalName)) return false;
  if (isConstructor && *isConstructor) {
    decl.result = FindTypeByName(className);
    if (!decl.result) return false;
  } else if (isFunc) {
    if (tokKind(p) != tkColon) return err(ceColonExpected);
    advance(p);
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
    decl.result = FindTypeByName(tokRaw(p));
    if (!decl.result) return err(ceUnknownType, tokRaw(p));
    advance(p);
  }
  return true;
}

bool TPSPascalCompiler::parseMethodDecl(const std::string& text, const std::string& className,
                                        std::string& originalName, TPSParametersDecl& decl, bool& isConstructor) {
  PrivateParser pp(*this, text);
  // Passing true selects the declaration grammar, which admits constructors, open arrays and
  // untyped parameters.
  return parseHeader(true, className, originalName, decl, &isConstructor);
}

TPSType* TPSPascalCompiler::openArrayTypeFor(TPSType* element) {
  // Maps an element type to one shared open-array type, keyed by the resolved base type, so an
  // alias of a type leads to the same array type as the type itself. Base types outside the
  // switch, such as sets and enumerations, give null, which readParamType reports as a type
  // mismatch.
  TPSType* el = resolveAlias(element);
  std::string name, declared;
  switch (el->baseType()) {
    case tcU8:
      name = "!OPENARRAYOFU8", declared = "BYTE";
      break;
    case tcS8:
      name = "!OPENARRAYOFS8", declared = "SHORTINT";
      break;
    case tcU16:
      name = "!OPENARRAYOFU16", declared = "SMALLINT";
      break;
    case tcS16:
      name = "!OPENARRAYOFS16", declared = "WORD";
      break;
    case tcU32:
      name = "!OPENARRAYOFU32", declared = "CARDINAL";
      break;
    case tcS32:
      name = "!OPENARRAYOFS32", declared = "LONGINT";
      break;
    case tcSingle:
      name = "!OPENARRAYOFSINGLE", declared = "SINGLE";
      break;
    case tcDouble:
      name = "!OPENARRAYOFDOUBLE", declared = "DOUBLE";
      break;
    case tcExtended:
      name = "!OPENARRAYOFEXTENDED", declared = "EXTENDED";
      break;
    case tcString:
      name = "!OPENARRAYOFSTRING", declared = "STRING";
      break;
    case tcRecord:
      // Records carry their own name in the key, because two record types are not interchangeable
      // even though they share a base type.
      name = "!OPENARRAYOFRECORD_" + el->name, declared = el->name;
      break;
    case tcPChar:
      name = "!OPENARRAYOFPCHAR", declared = "PCHAR";
      break;
    case tcVariant:
    case tcNotificationVariant:
      name = "!OPENARRAYOFVARIANT", declared = "VARIANT";
      break;
    case tcS64:
      name = "!OPENARRAYOFS64", declared = "INT64";
      break;
    case tcChar:
      name = "!OPENARRAYOFCHAR", declared = "CHAR";
      break;
    case tcWideString:
      name = "!OPENARRAYOFWIDESTRING", declared = "WIDESTRING";
      break;
    case tcWideChar:
      name = "!OPENARRAYOFWIDECHAR", declared = "WIDECHAR";
      break;
    case tcClass:
      // All classes share one array type with TOBJECT elements; which class the parameter named is
      // not kept.
      name = "!OPENARRAYOFTOBJECT", declared = "TOBJECT";
      break;
    case tcUnicodeString:
      name = "!OPENARRAYOFUNICODESTRING", declared = "UNICODESTRING";
      break;
    default:
      return nullptr;
  }
  // Searching by the generated name first is what keeps a second request from creating a second
  // type.
  if (TPSType* t = FindTypeByName(name)) return t;
  // The element type is looked up by a fixed name instead of being taken from the caller, so the
  // shared type does not depend on which alias asked for it first. Null results if that name has
  // not been declared.
  TPSType* elType = FindTypeByName(declared);
  if (!elType) return nullptr;
  auto a = std::make_unique<TPSArrayType>();
  a->elementType = elType;
  TPSType* t = nameNewType(std::move(a), name);
  t->exportName = true;
  return t;
}

// ---- type text --------------------------------------------------------------

TPSType* TPSPascalCompiler::nameNewType(std::unique_ptr<TPSType> t, const std::string& newName) {
  // Passes ownership of the type to the compiler and returns the raw pointer for further use. An
  // empty name leaves the type anonymous.
  if (!newName.empty()) t->setName(newName);
  // With error reporting off the position is stored as -1, while row and column are taken either
  // way.
  t->declPos = reportErrors_ ? tokPos(*p_) : -1;
  t->declRow = tokRow(*p_), t->declCol = tokCol(*p_);
  return addType(std::move(t));
}

TPSType* TPSPascalCompiler::readTypeText(const std::string& newName) {
  TPSPascalParser& p = *p_;
  // Chooses by the current token without consuming it; each reader skips its own keyword. An empty
  // newName asks for an anonymous type, as array elements and record fields do.
  switch (tokKind(p)) {
    case tkProcedure:
    case tkFunction:
      return readProcType(newName);
    case tkSet:
      return readSetType(newName);
    case tkOpenRound:
      return readEnumType(newName);
    case tkArray:
      return readArrayType(newName);
    case tkRecord:
      return readRecordType(newName);
    case tkInterface:
      return readInterfaceType(newName);
    case tkIdentifier: {
      TPSType* t = FindTypeByName(tokRaw(p));
      if (!t) {
        err(ceUnknownType, tokRaw(p));
        return nullptr;
      }
      advance(p);
      // Without a new name the existing type itself is the answer. A named declaration such as "T
      // = Integer" gets a link instead, which resolveAlias follows, so T and Integer still compare
      // as one type.
      if (newName.empty()) return t;
      auto link = std::make_unique<TPSTypeLink>();
      link->linkTo = t;
      return nameNewType(std::move(link), newName);
    }
    default:
      err(ceIdentifierExpected);
      return nullptr;
  }
}

TPSType* TPSPascalCompiler::readProcType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  // Noted before the keyword is skipped, because the result part further down is read for
  // functions alone.
  bool isFunc = tokKind(p) == tkFunction;
  advance(p);
  auto pt = std::make_unique<TPSProceduralType>();
  if (tokKind(p) == tkOpenRound) {
    // Parameter types here are plain type names; an unknown one is an unknown identifier.
    advance(p);
    if (tokKind(p) == tkCloseRound) {
      advance(p);
    } else {
      for (;;) {
        TPSParameterMode mode = pmIn;
        if (tokKind(p) == tkOut)
          mode = pmOut, advance(p);
        else if (tokKind(p) == tkConst)
          mode = pmIn, advance(p);
        else if (tokKind(p) == tkVar)
          mode = pmInOut, advance(p);
        // Same scheme as in parseParamGroups: the names come first, and the type is filled in from
        // this index on.
        std::size_t first = pt->decl.params.size();
        for (;;) {
          if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
          TPSParameterDecl pd;
          pd.originalName = tokRaw(p);
          pd.name = tokText(p);
          pd.mode = mode;
          pt->decl.params.push_back(std::move(pd));
          advance(p);
          if (tokKind(p) != tkComma) break;
          advance(p);
        }
        if (tokKind(p) != tkColon) return err(ceColonExpected), nullptr;
        advance(p);
        TPSType* t = nullptr;
        if (tokKind(p) == tkArray) {
          // With the token on "array" this call yields a type or the failure value, not the
          // untyped null, so testing for -1 is enough.
          t = readParamType(true, false);
          if (t == reinterpret_cast<TPSType*>(-1)) return nullptr;
        } else {
          if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
          t = FindTypeByName(tokRaw(p));
          if (!t) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
          advance(p);
        }
        for (std::size_t i = first; i < pt->decl.params.size(); ++i) pt->decl.params[i].type = t;
        if (tokKind(p) == tkCloseRound) {
          advance(p);
          break;
        }
        if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected), nullptr;
        advance(p);
      }
    }
  }
  if (isFunc) {
    if (tokKind(p) != tkColon) return err(ceColonExpected), nullptr;
    advance(p);
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
    pt->decl.result = FindTypeByName(tokRaw(p));
    if (!pt->decl.result) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
    advance(p);
  }
  return nameNewType(std::move(pt), newName);
}

TPSType* TPSPascalCompiler::readSetType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  advance(p);
  if (tokKind(p) != tkOf) return err(ceOfExpected), nullptr;
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
  TPSType* el = FindTypeByName(tokRaw(p));
  if (!el) return err(ceUnknownIdentifier, tokRaw(p)), nullptr;
  std::uint8_t b = el->baseType();
  // A set holds one bit for each possible element value, so elements are limited to enumerations,
  // characters and bytes. "set of Integer" ends here as a type mismatch.
  if (b != tcEnum && b != tcChar && b != tcU8) return err(ceTypeMismatch), nullptr;
  advance(p);
  auto st = std::make_unique<TPSSetType>();
  st->elementType = el;
  return nameNewType(std::move(st), newName);
}

TPSType* TPSPascalCompiler::readEnumType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  advance(p);
  auto et = std::make_unique<TPSEnumType>();
  TPSEnumType* e = et.get();
  // The type is registered before its members are read, since each constant points back to it.
  // Moving the owner does not move the object, so the raw pointer taken above stays valid.
  nameNewType(std::move(et), newName);
  std::uint32_t value = 0;
  for (;;) {
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
    // A member may not carry the name of a type: identifier lookup tries types before constants
    // and would not reach the member.
    if (FindTypeByName(tokRaw(p))) return err(ceDuplicateIdentifier, tokRaw(p)), nullptr;
    auto c = std::make_unique<TPSConstant>();
    c->originalName = tokRaw(p);
    c->name = tokText(p);
    c->nameHash = nameHashOf(c->name);
    c->declPos = reportErrors_ ? tokPos(p) : -1;
    c->declRow = tokRow(p), c->declCol = tokCol(p);
    c->value.type = e;
    // Members are numbered from 0 in the order written, so in (Red, Green, Blue) the last one gets
    // 2.
    c->value.i = value++;
    addConstant(std::move(c));
    advance(p);
    if (tokKind(p) == tkCloseRound) break;
    if (tokKind(p) != tkComma) return err(ceCloseRoundExpected), nullptr;
    advance(p);
  }
  advance(p);
  // The counter stands one past the last member: three members leave it at 3 and give a highValue
  // of 2. The loop cannot end without reading a member, so the subtraction does not go below zero.
  e->highValue = value - 1;
  return e;
}

bool TPSPascalCompiler::readConstInteger(std::int64_t& out) {
  // Accepts whatever folds to an integer while it is read, so a bound may be written as 2 * 4 + 1.
  // An expression that needs run-time values yields another node kind and is a type mismatch.
  TPSValuePtr v = readExpression();
  if (!v) return false;
  if (v->kind != TPSValue::Data) return err(ceTypeMismatch);
  TPSType* t = resolveAlias(v->type);
  if (!t || !isIntegerBase(t->baseType())) return err(ceTypeMismatch);
  out = v->data.i;
  return true;
}

TPSType* TPSPascalCompiler::readArrayType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  advance(p);
  // A bracket means a static array with bounds; without one the array is dynamic.
  if (tokKind(p) == tkOpenBlock) {
    advance(p);
    std::int64_t lo = 0, hi = 0;
    if (!readConstInteger(lo)) return nullptr;
    if (tokKind(p) != tkTwoDots) return err(ceSyntaxError), nullptr;
    advance(p);
    if (!readConstInteger(hi)) return nullptr;
    if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected), nullptr;
    advance(p);
    if (tokKind(p) != tkOf) return err(ceOfExpected), nullptr;
    advance(p);
    TPSType* el = readTypeText(std::string());
    if (!el) return nullptr;
    // Both bounds count: [1..10] gives 10. [5..4] gives 0 and passes, [5..3] gives -1 and is
    // refused, as is a length of 536870912 or more.
    std::int64_t len = hi - lo + 1;
    if (len < 0 || len >= 536870912) return err(ceTypeMismatch), nullptr;
    auto sa = std::make_unique<TPSStaticArrayType>();
    sa->elementType = el;
    // The low bound is kept so that indexes can be shifted to start at zero: for [5..9],
    // applySuffixes turns the constant index 7 into 2.
    sa->startIndex = lo;
    sa->length = len;
    return nameNewType(std::move(sa), newName);
  }
  if (tokKind(p) != tkOf) return err(ceOfExpected), nullptr;
  advance(p);
  TPSType* el = readTypeText(std::string());
  if (!el) return nullptr;
  // An anonymous array whose element type is already in use takes the first dynamic array type
  // with the same element type instead of adding another. Types whose name starts with an
  // exclamation mark are passed over, because checkArgument treats them as open arrays.
  if (newName.empty() && resolveAlias(el)->used) {
    for (auto& t : types_) {
      if (t->baseType() != tcArray || (!t->name.empty() && t->name[0] == '!')) continue;
      if (resolveAlias(static_cast<TPSArrayType*>(t.get())->elementType) == resolveAlias(el)) return t.get();
    }
  }
  auto at = std::make_unique<TPSArrayType>();
  at->elementType = el;
  return nameNewType(std::move(at), newName);
}

TPSType* TPSPascalCompiler::readRecordType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  advance(p);
  auto rt = std::make_unique<TPSRecordType>();
  for (;;) {
    std::size_t first = rt->fields.size();
    for (;;) {
      if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
      // The names of the current group are already in the list, so "x, x: Integer" is caught as
      // well as a clash with an earlier group.
      if (rt->findField(tokText(p)) >= 0) return err(ceDuplicateIdentifier, tokRaw(p)), nullptr;
      TPSRecordFieldTypeDef f;
      f.originalName = tokRaw(p);
      f.name = tokText(p);
      f.nameHash = nameHashOf(f.name);
      rt->fields.push_back(std::move(f));
      advance(p);
      if (tokKind(p) != tkComma) break;
      advance(p);
    }
    if (tokKind(p) != tkColon) return err(ceColonExpected), nullptr;
    advance(p);
    // A field may hold an unnamed type, so this can recurse into another record or array. The
    // inner type is registered before the outer one, which is added when its end is reached.
    TPSType* ft = readTypeText(std::string());
    if (!ft) return nullptr;
    for (std::size_t i = first; i < rt->fields.size(); ++i) rt->fields[i].type = ft;
    // The semicolon is required after the last group too, since "end" is looked for behind it.
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected), nullptr;
    advance(p);
    if (tokKind(p) == tkEnd) break;
  }
  advance(p);
  return nameNewType(std::move(rt), newName);
}

static int hexDigit(char c) {
  // Anything that is no hexadecimal digit gives -1, which parseGuid tests for.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into the binary GUID layout.
static bool parseGuid(const std::string& s, std::uint8_t out[16]) {
  // Lengths in hexadecimal digits; each pair of digits makes one byte, 16 in all.
  static const int groups[5] = {8, 4, 4, 4, 12};
  // The exact length is tested first: 32 digits, 4 dashes and 2 braces make 38. All later reads at
  // fixed positions rely on it.
  if (s.size() != 38 || s.front() != '{' || s.back() != '}') return false;
  std::uint8_t raw[16];
  std::size_t pos = 1, n = 0;
  for (int g = 0; g < 5; ++g) {
    for (int i = 0; i < groups[g]; i += 2) {
      int a = hexDigit(s[pos]), b = hexDigit(s[pos + 1]);
      if (a < 0 || b < 0) return false;
      raw[n++] = static_cast<std::uint8_t>(a * 16 + b);
      pos += 2;
    }
    // The dash is consumed between groups alone; after the fifth group the first condition is
    // false and the position stays on the closing brace.
    if (g < 4 && s[pos++] != '-') return false;
  }
  // Data1, Data2 and Data3 are little-endian numbers.
  out[0] = raw[3], out[1] = raw[2], out[2] = raw[1], out[3] = raw[0];
  // Each pair is swapped: a second group written as 4455 is stored as 55 44.
  out[4] = raw[5], out[5] = raw[4], out[6] = raw[7], out[7] = raw[6];
  // The last two groups are plain bytes and keep the order in which they are written.
  for (int i = 8; i < 16; ++i) out[i] = raw[i];
  return true;
}

// Gives other source files access to the parser above. On a false result the output array has not
// been touched.
bool parseGuidText(const std::string& s, std::uint8_t out[16]) { return parseGuid(s, out); }

TPSType* TPSPascalCompiler::readInterfaceType(const std::string& newName) {
  TPSPascalParser& p = *p_;
  advance(p);
  TPSInterface* parent = nullptr;
  if (tokKind(p) == tkOpenRound) {
    advance(p);
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected), nullptr;
    TPSType* pt = FindTypeByName(tokRaw(p));
    if (!pt) return err(ceUnknownType, tokRaw(p)), nullptr;
    if (pt->baseType() != tcInterface) return err(ceTypeMismatch), nullptr;
    // Taken from the named type, so an inherited interface has to be declared before this one.
    parent = static_cast<TPSInterfaceType*>(pt)->intf;
    advance(p);
    if (tokKind(p) != tkCloseRound) return err(ceCloseRoundExpected), nullptr;
    advance(p);
  }
  if (tokKind(p) != tkOpenBlock) return err(ceOpenBlockExpected), nullptr;
  advance(p);
  if (tokKind(p) != tkString) return err(ceStringExpected), nullptr;
  std::string raw = tokRaw(p);
  // The raw token still includes its quotes, so the first and last characters are cut off. Too
  // short a token gives an empty text, which then fails as a GUID.
  std::string guidText = raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : std::string();
  std::uint8_t guid[16];
  if (!parseGuid(guidText, guid)) {
    err(ceCustomError, "'" + guidText + "' is not a valid GUID value");
    return nullptr;
  }
  advance(p);
  if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected), nullptr;
  advance(p);
  // Declared before its methods are read, because each method stores it as owner. An anonymous
  // interface gets a placeholder name.
  TPSInterface* intf = DeclareInterface(parent, guidText, newName.empty() ? "!INTF" : newName);
  while (tokKind(p) == tkProcedure || tokKind(p) == tkFunction) {
    auto m = std::make_unique<TPSInterfaceMethod>();
    m->owner = intf;
    // interfaceMember later writes this value as one byte into the method's import text.
    m->callingConvention = 3;
    bool ctor = false;
    // The empty class name rules out constructors, and the loop lets in procedures and functions
    // alone. On failure the message below is added to whatever parseHeader reported.
    if (!parseHeader(true, std::string(), m->originalName, m->decl, &ctor)) {
      err(ceCustomError, "Invalid method");
      return nullptr;
    }
    m->valid = true;
    // Lookup works on upper-case names with a hash, so the name and its hash have to be set
    // together.
    m->name = upperName(m->originalName);
    m->nameHash = nameHashOf(m->name);
    intf->methods.push_back(std::move(m));
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected), nullptr;
    advance(p);
  }
  if (tokKind(p) != tkEnd) return err(ceEndExpected), nullptr;
  advance(p);
  return intf->type;
}

}  // namespace pasrun
