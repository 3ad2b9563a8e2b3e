#pragma once
// Compile-time model of the script compiler: types, parameter lists, constants,
// variables, registered procedures, classes and interfaces.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/symbol_names.h"
#include "runtime/format/format.h"

namespace pasrun {

class TPSPascalCompiler;
class TPSCompileTimeClass;
class TPSInterface;

// Misuse of the registration interface.
class EPSCompilerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint8_t tcAlias = 255;  // link to another type, compile time only

// Attributes are parsed nowhere in this system; the list only keeps its place.
struct TPSAttributes {
  bool empty() const { return true; }
};

class TPSType {
 public:
  TPSType(std::uint8_t baseType) : baseType_(baseType) {}
  virtual ~TPSType() = default;

  std::uint32_t nameHash = 0;
  std::string name;          // upper case; empty for anonymous types
  std::string originalName;  // as written
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
  bool used = false;
  bool exportName = false;
  int finalTypeNo = -1;
  TPSAttributes attributes;

  std::uint8_t baseType() const { return baseType_; }
  void setName(std::string_view asWritten) {
    originalName = std::string(asWritten);
    name = upperName(asWritten);
    nameHash = nameHashOf(name);
  }

 private:
  std::uint8_t baseType_;
};

struct TPSRecordFieldTypeDef {
  std::string originalName, name;
  std::uint32_t nameHash = 0;
  TPSType* type = nullptr;
};

class TPSRecordType : public TPSType {
 public:
  TPSRecordType() : TPSType(tcRecord) {}
  std::vector<TPSRecordFieldTypeDef> fields;
  int findField(std::string_view upper) const {
    std::uint32_t h = nameHashOf(upper);
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].nameHash == h && fields[i].name == upper) return static_cast<int>(i);
    return -1;
  }
};

class TPSArrayType : public TPSType {
 public:
  TPSArrayType() : TPSType(tcArray) {}
  TPSType* elementType = nullptr;
};

class TPSStaticArrayType : public TPSType {
 public:
  TPSStaticArrayType() : TPSType(tcStaticArray) {}
  TPSType* elementType = nullptr;
  std::int64_t startIndex = 0;
  std::int64_t length = 0;
};

class TPSSetType : public TPSType {
 public:
  TPSSetType() : TPSType(tcSet) {}
  TPSType* elementType = nullptr;
  std::uint32_t bitSize() const;
  std::uint32_t byteSize() const { return (bitSize() + 7) / 8; }
};

class TPSEnumType : public TPSType {
 public:
  TPSEnumType() : TPSType(tcEnum) {}
  std::uint32_t highValue = 0;
};

// Parameter modes.
enum TPSParameterMode : std::uint8_t { pmIn = 0, pmOut = 1, pmInOut = 2 };

struct TPSParameterDecl {
  std::string originalName, name;
  TPSParameterMode mode = pmIn;
  TPSType* type = nullptr;  // none: untyped
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
};

struct TPSParametersDecl {
  TPSType* result = nullptr;
  std::vector<TPSParameterDecl> params;
  bool sameAs(const TPSParametersDecl& o) const;
};

class TPSProceduralType : public TPSType {
 public:
  TPSProceduralType() : TPSType(tcProcPtr) {}
  TPSParametersDecl decl;
};

class TPSClassType : public TPSType {
 public:
  TPSClassType() : TPSType(tcClass) {}
  TPSCompileTimeClass* cls = nullptr;
};

class TPSUndefinedClassType : public TPSType {
 public:
  TPSUndefinedClassType() : TPSType(tcExtClass) {}
  std::string externalClassName;
};

class TPSInterfaceType : public TPSType {
 public:
  TPSInterfaceType() : TPSType(tcInterface) {}
  TPSInterface* intf = nullptr;
};

class TPSVariantType : public TPSType {
 public:
  explicit TPSVariantType(std::uint8_t bt) : TPSType(bt) {}
};

class TPSTypeLink : public TPSType {
 public:
  TPSTypeLink() : TPSType(tcAlias) {}
  TPSType* linkTo = nullptr;
};

// Creates the class of the type table for a base type code.
std::unique_ptr<TPSType> makeTypeForBase(std::uint8_t baseType);

// Follows one alias level.
inline TPSType* resolveAlias(TPSType* t) {
  if (t && t->baseType() == tcAlias) return static_cast<TPSTypeLink*>(t)->linkTo;
  return t;
}

// A typed constant value; which member holds the value follows the base type.
struct TPSConstValue {
  TPSType* type = nullptr;
  std::int64_t i = 0;   // integers, enumerations, characters, currency (scaled), proc numbers
  long double f = 0;    // floats
  std::string s;        // 8-bit strings, PChar
  std::u16string w;     // wide/unicode strings
  std::string setBits;  // set bytes
};

class TPSConstant {
 public:
  std::string originalName, name;
  std::uint32_t nameHash = 0;
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
  TPSConstValue value;

  void SetIntValue(std::int32_t v);
  void SetFloatValue(long double v);
  void SetTextValue(const std::string& v);
};

class TPSVar {
 public:
  std::uint32_t nameHash = 0;
  std::string originalName, name;
  TPSType* type = nullptr;
  bool used = false;
  // Named by the script's code (host variables are `used` from the start).
  bool referenced = false;
  std::string exportName;
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
};

class TPSRegProc {
 public:
  std::uint32_t nameHash = 0;
  std::string name;          // upper case
  std::string originalName;  // as written
  TPSParametersDecl decl;
  bool exportName = true;
  std::string importDecl;  // result byte, then one byte per parameter
};

// Member kinds of a compile-time class.
enum class TPSClassItemKind : std::uint8_t { Method, Constructor, Property };

class TPSClassItem {
 public:
  TPSCompileTimeClass* owner = nullptr;
  TPSClassItemKind kind = TPSClassItemKind::Method;
  std::string originalName, name;
  std::uint32_t nameHash = 0;
  TPSParametersDecl decl;
  // methods and constructors
  int procNo = -1;
  // properties: 0 read and write, 1 read only, 2 write only
  int access = 0;
  int readProcNo = -1, writeProcNo = -1;
};

enum TPSPropertyAccess : int { iptRW = 0, iptR = 1, iptW = 2 };

class TPSCompileTimeClass {
 public:
  TPSCompileTimeClass(TPSPascalCompiler* owner, std::string_view name, TPSClassType* type);

  TPSCompileTimeClass* parent = nullptr;
  std::string name;  // upper case
  std::string originalName;
  std::uint32_t nameHash = 0;
  std::vector<std::unique_ptr<TPSClassItem>> items;
  int defaultProperty = -1;
  TPSClassType* classType = nullptr;
  TPSPascalCompiler* compiler = nullptr;
  bool isAbstract = false;
  int castProcNo = -1, releaseProcNo = -1;

  // Registration interface.
  bool DeclareMethod(const std::string& declaration);
  void DeclareProperty(const std::string& name, const std::string& typeList, int access);
  void SetDefaultArrayProperty(const std::string& name);

  // Member look-up: own members newest first, then up the parents.
  TPSClassItem* findMember(std::string_view upper) const;
  TPSClassItem* findConstructor(std::string_view upper) const;
  TPSClassItem* findDefaultProperty() const;
  bool isCompatibleWith(const TPSCompileTimeClass* ancestor) const;
};

class TPSInterfaceMethod {
 public:
  std::string name, originalName;
  std::uint32_t nameHash = 0;
  std::uint8_t callingConvention = 0;
  TPSParametersDecl decl;
  int procNo = -1;
  TPSInterface* owner = nullptr;
  bool valid = false;  // false when its declaration did not parse
  std::uint32_t slotIndex() const;
};

class TPSInterface {
 public:
  TPSPascalCompiler* compiler = nullptr;
  TPSInterfaceType* type = nullptr;
  TPSInterface* parent = nullptr;
  std::uint8_t guid[16] = {};
  std::vector<std::unique_ptr<TPSInterfaceMethod>> methods;
  std::string name;
  std::uint32_t nameHash = 0;
  int castProcNo = -1, releaseProcNo = -1;

  bool DeclareMethod(const std::string& declaration, std::uint8_t callingConvention);
  TPSInterfaceMethod* findMethod(std::string_view upper) const;
  std::uint32_t inheritedMethodCount() const;
  bool isCompatibleWith(const TPSInterface* ancestor) const;
};

// Base type families used by the operator rules.
inline bool isIntegerBase(std::uint8_t b) {
  return b == tcU8 || b == tcS8 || b == tcU16 || b == tcS16 || b == tcU32 || b == tcS32 || b == tcS64;
}
inline bool isRealBase(std::uint8_t b) { return b == tcSingle || b == tcDouble || b == tcExtended || b == tcCurrency; }
inline bool isNumberBase(std::uint8_t b) { return isIntegerBase(b) || isRealBase(b); }
inline bool isStringBase(std::uint8_t b) {
  return b == tcString || b == tcPChar || b == tcWideString || b == tcUnicodeString;
}
inline bool isTextBase(std::uint8_t b) { return isStringBase(b) || b == tcChar || b == tcWideChar; }
inline bool isVariantBase(std::uint8_t b) { return b == tcVariant || b == tcNotificationVariant; }
inline bool isOrdinalBase(std::uint8_t b) { return isIntegerBase(b) || b == tcChar || b == tcWideChar || b == tcEnum; }

}  // namespace pasrun
