/*
 * Implements the behaviour of the compile-time model: creating type objects, comparing signatures,
 * storing constants, and registering and finding members of classes and interfaces. The owning
 * compiler parses method declarations and resolves type names; the results are kept with an
 * upper-case name and its hash. Look-ups compare the hash first and the name second, walk each
 * list from newest to oldest and then go on to the parent, so callers must pass names already in
 * upper case.
 */
#include "compiler/compiler_types.h"

#include <cmath>

#include "common/text_convert.h"
#include "compiler/compiler.h"

namespace pasrun {

// Other code casts on the strength of baseType, as bitSize does for tcEnum, so a base type with
// its own class must be created here as that class. Any code not listed gives a plain TPSType,
// never null. The object comes back unfilled: name, element type or link target are up to the
// caller.
std::unique_ptr<TPSType> makeTypeForBase(std::uint8_t baseType) {
  switch (baseType) {
    case tcRecord:
      return std::make_unique<TPSRecordType>();
    case tcArray:
      return std::make_unique<TPSArrayType>();
    case tcStaticArray:
      return std::make_unique<TPSStaticArrayType>();
    case tcSet:
      return std::make_unique<TPSSetType>();
    case tcEnum:
      return std::make_unique<TPSEnumType>();
    case tcProcPtr:
      return std::make_unique<TPSProceduralType>();
    case tcClass:
      return std::make_unique<TPSClassType>();
    case tcExtClass:
      return std::make_unique<TPSUndefinedClassType>();
    case tcInterface:
      return std::make_unique<TPSInterfaceType>();
    case tcVariant:
    case tcNotificationVariant:
      return std::make_unique<TPSVariantType>(baseType);
    case tcAlias:
      return std::make_unique<TPSTypeLink>();
    default:
      return std::make_unique<TPSType>(baseType);
  }
}

// An enumeration needs one bit per value from 0 to highValue: a highValue of 9 gives 10 bits,
// which byteSize rounds up to 2 bytes. Any other element type, or none, gets 256 bits, that is 32
// bytes.
std::uint32_t TPSSetType::bitSize() const {
  TPSType* e = resolveAlias(elementType);
  if (e && e->baseType() == tcEnum) return static_cast<TPSEnumType*>(e)->highValue + 1;
  return 256;
}

// Parameter names do not count; the result and each parameter's mode and type do, in order. Types
// match only if they are the same object after one alias level, so two separate types of equal
// structure differ. Two missing results, or two untyped parameters, match.
bool TPSParametersDecl::sameAs(const TPSParametersDecl& o) const {
  if (resolveAlias(result) != resolveAlias(o.result) || params.size() != o.params.size()) return false;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].mode != o.params[i].mode) return false;
    if (resolveAlias(params[i].type) != resolveAlias(o.params[i].type)) return false;
  }
  return true;
}

// ---- constants ------------------------------------------------------------

static std::uint8_t constBase(const TPSConstValue& v) {
  TPSType* t = resolveAlias(v.type);
  return t ? t->baseType() : 0;
}

// The constant's type must be set beforehand, because it selects the member that receives the
// value. A type outside the listed groups, or no type, throws and leaves the value unchanged.
void TPSConstant::SetIntValue(std::int32_t v) {
  switch (constBase(value)) {
    case tcU8:
    case tcS8:
    case tcU16:
    case tcS16:
    case tcU32:
    case tcS32:
    case tcEnum:
    case tcS64:
      value.i = v;
      return;
    case tcSingle:
    case tcDouble:
    case tcExtended:
      value.f = v;
      return;
    case tcCurrency:
      // Currency is an integer scaled by 10000, so 5 is stored as 50000. Widening before the
      // multiplication keeps large 32-bit values from overflowing.
      value.i = static_cast<std::int64_t>(v) * 10000;
      return;
    default:
      throw EPSCompilerException("Constant Value Type Mismatch");
  }
}

void TPSConstant::SetFloatValue(long double v) {
  switch (constBase(value)) {
    case tcSingle:
    case tcDouble:
    case tcExtended:
      value.f = v;
      return;
    case tcCurrency:
      // Rounds to the nearest ten-thousandth instead of cutting off: 1.23456 scales to 12345.6 and
      // is stored as 12346.
      value.i = static_cast<std::int64_t>(std::llround(v * 10000.0L));
      return;
    default:
      throw EPSCompilerException("Constant Value Type Mismatch");
  }
}

void TPSConstant::SetTextValue(const std::string& v) {
  switch (constBase(value)) {
    case tcString:
    case tcPChar:
      value.s = v;
      return;
    case tcChar:
      // Keeps the first byte only, or 0 for empty text. The cast stops bytes above 127 from
      // turning negative where char is signed.
      value.i = v.empty() ? 0 : static_cast<unsigned char>(v[0]);
      return;
    case tcWideString:
    case tcUnicodeString:
      value.w = utf8ToUtf16(v);
      return;
    case tcWideChar: {
      const std::u16string w = utf8ToUtf16(v);
      value.i = w.empty() ? 0 : w[0];
      return;
    }
    default:
      throw EPSCompilerException("Constant Value Type Mismatch");
  }
}

// ---- classes --------------------------------------------------------------

TPSCompileTimeClass::TPSCompileTimeClass(TPSPascalCompiler* owner, std::string_view n, TPSClassType* type)
    : originalName(n), classType(type), compiler(owner) {
  name = upperName(n);
  nameHash = nameHashOf(name);
}

// The item joins the list only after its declaration has parsed; on failure it is freed and the
// class is unchanged. Names are not checked for duplicates: a later declaration hides an earlier
// one, since look-ups start at the newest.
bool TPSCompileTimeClass::DeclareMethod(const std::string& declaration) {
  auto item = std::make_unique<TPSClassItem>();
  bool isCtor = false;
  if (!compiler->parseMethodDecl(declaration, originalName, item->originalName, item->decl, isCtor)) return false;
  item->owner = this;
  item->kind = isCtor ? TPSClassItemKind::Constructor : TPSClassItemKind::Method;
  item->name = upperName(item->originalName);
  item->nameHash = nameHashOf(item->name);
  items.push_back(std::move(item));
  return true;
}

// typeList holds type names separated by spaces: the first is the property's own type, the others
// are its index parameters. "String Integer" declares a String property with one Integer index. A
// blank list adds nothing.
void TPSCompileTimeClass::DeclareProperty(const std::string& propName, const std::string& typeList, int access) {
  auto item = std::make_unique<TPSClassItem>();
  item->owner = this;
  item->kind = TPSClassItemKind::Property;
  item->originalName = propName;
  item->name = upperName(propName);
  item->nameHash = nameHashOf(item->name);
  item->access = access;
  std::size_t i = 0;
  bool first = true;
  while (i < typeList.size()) {
    while (i < typeList.size() && typeList[i] == ' ') ++i;
    if (i >= typeList.size()) break;
    std::size_t j = typeList.find(' ', i);
    if (j == std::string::npos) j = typeList.size();
    TPSType* t = compiler->FindTypeByName(typeList.substr(i, j - i));
    if (!t) return;  // an unknown type drops the property silently
    if (first) {
      item->decl.result = t;
      first = false;
    } else {
      TPSParameterDecl pd;
      pd.type = t;
      pd.mode = pmIn;
      item->decl.params.push_back(pd);
    }
    // j is at a space or at the end of the text; the skip at the top of the loop then passes over
    // any run of spaces.
    i = j;
  }
  if (first) return;
  items.push_back(std::move(item));
}

// Searches this class's own items only, so a property declared in a parent is reported as unknown.
void TPSCompileTimeClass::SetDefaultArrayProperty(const std::string& propName) {
  std::string up = upperName(propName);
  std::uint32_t h = nameHashOf(up);
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    TPSClassItem* it = items[i].get();
    if (it->nameHash != h || it->name != up) continue;
    if (it->kind != TPSClassItemKind::Property) throw EPSCompilerException("Not a property");
    if (it->decl.params.empty()) throw EPSCompilerException("Not an array property");
    // Stored as an index into items, so entries must not be removed or reordered afterwards.
    defaultProperty = i;
    return;
  }
  throw EPSCompilerException("Unknown Property");
}

TPSClassItem* TPSCompileTimeClass::findMember(std::string_view upper) const {
  std::uint32_t h = nameHashOf(upper);
  for (const TPSCompileTimeClass* c = this; c; c = c->parent)
    for (auto it = c->items.rbegin(); it != c->items.rend(); ++it)
      if ((*it)->nameHash == h && (*it)->name == upper) return it->get();
  return nullptr;
}

// The kind is part of the match, so a newer method or property of the same name does not hide a
// constructor here, as it would in findMember.
TPSClassItem* TPSCompileTimeClass::findConstructor(std::string_view upper) const {
  std::uint32_t h = nameHashOf(upper);
  for (const TPSCompileTimeClass* c = this; c; c = c->parent)
    for (auto it = c->items.rbegin(); it != c->items.rend(); ++it)
      if ((*it)->kind == TPSClassItemKind::Constructor && (*it)->nameHash == h && (*it)->name == upper)
        return it->get();
  return nullptr;
}

// The nearest class with a default wins. Its index belongs to that class's own list, hence
// c->items and not items.
TPSClassItem* TPSCompileTimeClass::findDefaultProperty() const {
  for (const TPSCompileTimeClass* c = this; c; c = c->parent)
    if (c->defaultProperty >= 0) return c->items[c->defaultProperty].get();
  return nullptr;
}

// A class is compatible with itself; a null ancestor gives false.
bool TPSCompileTimeClass::isCompatibleWith(const TPSCompileTimeClass* ancestor) const {
  for (const TPSCompileTimeClass* c = this; c; c = c->parent)
    if (c == ancestor) return true;
  return false;
}

// ---- interfaces -------------------------------------------------------------

bool TPSInterface::DeclareMethod(const std::string& declaration, std::uint8_t cc) {
  auto m = std::make_unique<TPSInterfaceMethod>();
  m->owner = this;
  m->callingConvention = cc;
  bool isCtor = false;
  m->valid = compiler->parseMethodDecl(declaration, std::string(), m->originalName, m->decl, isCtor);
  m->name = upperName(m->originalName);
  m->nameHash = nameHashOf(m->name);
  bool ok = m->valid;
  // Dropping a failed entry would shift the slotIndex of the methods declared after it. findMethod
  // passes over such entries by their valid flag.
  methods.push_back(std::move(m));  // the slot is kept even when the text did not parse
  return ok;
}

TPSInterfaceMethod* TPSInterface::findMethod(std::string_view upper) const {
  std::uint32_t h = nameHashOf(upper);
  for (const TPSInterface* i = this; i; i = i->parent)
    for (auto it = i->methods.rbegin(); it != i->methods.rend(); ++it)
      if ((*it)->valid && (*it)->nameHash == h && (*it)->name == upper) return it->get();
  return nullptr;
}

// Counts methods that did not parse as well, because they occupy slots too.
std::uint32_t TPSInterface::inheritedMethodCount() const {
  std::uint32_t n = 0;
  for (const TPSInterface* i = parent; i; i = i->parent) n += static_cast<std::uint32_t>(i->methods.size());
  return n;
}

bool TPSInterface::isCompatibleWith(const TPSInterface* ancestor) const {
  for (const TPSInterface* i = this; i; i = i->parent)
    if (i == ancestor) return true;
  return false;
}

// Slots run on from the inherited ones: with 3 inherited methods, the second own method gets 3 + 1
// = 4. The method is found by address, so it must already be in its owner's list.
std::uint32_t TPSInterfaceMethod::slotIndex() const {
  std::uint32_t n = owner->inheritedMethodCount();
  for (std::size_t i = 0; i < owner->methods.size(); ++i)
    if (owner->methods[i].get() == this) return n + static_cast<std::uint32_t>(i);
  return n;
}

}  // namespace pasrun
