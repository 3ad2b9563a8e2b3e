#include "bridge/host_registration.h"

#include <cctype>

#include "common/name_hash.h"

namespace pasrun {

namespace {

// --- a small reader for declaration texts -----------------------------------

class DeclReader {
 public:
  explicit DeclReader(std::string_view text) : text_(text) {}

  void skipBlanks() {
    for (;;) {
      while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '{') {
        while (pos_ < text_.size() && text_[pos_] != '}') ++pos_;
        if (pos_ < text_.size()) ++pos_;
        continue;
      }
      return;
    }
  }
  std::string identifier() { return std::string(identifierView()); }
  std::string_view identifierView() {
    skipBlanks();
    std::size_t start = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  bool accept(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool atEnd() {
    skipBlanks();
    return pos_ >= text_.size();
  }

 private:
  static bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Known script type names and the C++ kinds that stand for them.
struct BaseTypeName {
  std::string_view name;
  NativeKind kind;
};
// Names stand in upper case because the parser upper-cases type names and kindFits compares them
// exactly. Several names may share a kind, but a name has one kind: INTEGER fits int32_t and
// nothing wider.
constexpr BaseTypeName kBaseTypeNames[] = {
    {"STRING", NativeKind::String},
    {"ANSISTRING", NativeKind::String},
    {"PCHAR", NativeKind::String},
    {"NATIVESTRING", NativeKind::String},
    {"TBTSTRING", NativeKind::String},
    {"WIDESTRING", NativeKind::WideString},
    {"UNICODESTRING", NativeKind::WideString},
    {"CHAR", NativeKind::Char},
    {"ANSICHAR", NativeKind::Char},
    {"WIDECHAR", NativeKind::WideChar},
    {"BOOLEAN", NativeKind::Bool},
    {"BYTE", NativeKind::U8},
    {"SHORTINT", NativeKind::S8},
    {"WORD", NativeKind::U16},
    {"SMALLINT", NativeKind::S16},
    {"INTEGER", NativeKind::S32},
    {"LONGINT", NativeKind::S32},
    {"TCOLOR", NativeKind::S32},
    {"CARDINAL", NativeKind::U32},
    {"LONGWORD", NativeKind::U32},
    {"DWORD", NativeKind::U32},
    {"INT64", NativeKind::S64},
    {"SINGLE", NativeKind::Single},
    {"DOUBLE", NativeKind::Double},
    {"TDATETIME", NativeKind::Double},
    {"EXTENDED", NativeKind::Extended},
    {"REAL", NativeKind::Double},
    {"VARIANT", NativeKind::Variant},
};

const char* kindName(NativeKind k) {
  switch (k) {
    case NativeKind::Bool:
      return "bool";
    case NativeKind::U8:
      return "uint8_t";
    case NativeKind::S8:
      return "int8_t";
    case NativeKind::U16:
      return "uint16_t";
    case NativeKind::S16:
      return "int16_t";
    case NativeKind::U32:
      return "uint32_t";
    case NativeKind::S32:
      return "int32_t";
    case NativeKind::S64:
      return "int64_t";
    case NativeKind::Char:
      return "char";
    case NativeKind::WideChar:
      return "char16_t";
    case NativeKind::Single:
      return "float";
    case NativeKind::Double:
      return "double";
    case NativeKind::Extended:
      return "long double";
    case NativeKind::String:
      return "std::string";
    case NativeKind::WideString:
      return "std::u16string";
    case NativeKind::Object:
      return "an object pointer";
    case NativeKind::Method:
      return "TMethod";
    case NativeKind::Set:
      return "SetBits";
    case NativeKind::Variant:
      return "a variant";
    case NativeKind::Record:
      return "a record";
    case NativeKind::AnyString:
      return "AnyString";
    case NativeKind::Untyped:
      return "UntypedArg";
  }
  return "?";
}

bool isOrdinalKind(NativeKind k) {
  switch (k) {
    case NativeKind::Bool:
    case NativeKind::U8:
    case NativeKind::S8:
    case NativeKind::U16:
    case NativeKind::S16:
    case NativeKind::U32:
    case NativeKind::S32:
    case NativeKind::S64:
    case NativeKind::Char:
    case NativeKind::WideChar:
    // Sets count as ordinals here so that a set type's name, which the table does not list, can
    // stand for SetBits.
    case NativeKind::Set:
      return true;
    default:
      return false;
  }
}

// Empty when `kind` can stand for the script type `typeName`.
std::string kindFits(const std::string& typeName, NativeKind kind) {
  // An untyped view takes an argument of any type; AnyString is either width.
  if (kind == NativeKind::Untyped) return {};
  // A declared ANYSTRING accepts std::string as well as AnyString, but not std::u16string. The
  // reverse does not hold: STRING in the declaration with AnyString in C++ is refused by the table
  // below.
  if (typeName == "ANYSTRING") {
    if (kind == NativeKind::AnyString || kind == NativeKind::String) return {};
    return std::string("is ANYSTRING in the declaration but ") + kindName(kind) + " in C++";
  }
  for (const BaseTypeName& b : kBaseTypeNames)
    if (b.name == typeName) {
      // A listed name is settled here and never reaches the lenient rule for unknown names.
      // INTEGER against int64_t gives "is INTEGER in the declaration but int64_t in C++", and
      // CheckHostSignature puts the parameter or "the result" in front.
      if (b.kind == kind) return {};
      return std::string("is ") + typeName + " in the declaration but " + kindName(kind) + " in C++";
    }
  // A name this check does not know: a class, an enumeration, a set or an
  // alias. Objects and ordinals are the only C++ shapes such names take.
  if (kind == NativeKind::Object || kind == NativeKind::Method || kind == NativeKind::Record || isOrdinalKind(kind))
    return {};
  // Strings, floating-point kinds and variants under an unknown name end here. An alias of such a
  // type therefore has to be added to kBaseTypeNames before a declaration can use it.
  return std::string("is ") + typeName + " in the declaration but " + kindName(kind) + " in C++";
}

}  // namespace

// Reads the text once from left to right. The output is reset first, so a reused struct carries
// nothing over, but after a failure it keeps the parts read so far. "procedure P(a, b: Integer;
// var s: String);" gives three parameters: a and b of type INTEGER by value, and s of type STRING
// with byRef set.
bool ParseHostDeclaration(std::string_view text, ParsedDeclaration& out, std::string& error) {
  out = ParsedDeclaration{};
  DeclReader r(text);
  std::string keyword = FastUpperCase(r.identifier());
  if (keyword == "FUNCTION") {
    out.isFunction = true;
  } else if (keyword != "PROCEDURE") {
    error = "declaration must start with 'function' or 'procedure'";
    return false;
  }
  out.name = r.identifier();
  if (out.name.empty()) {
    error = "name expected";
    return false;
  }
  // The parameter list is optional, and "()" means the same as leaving it out.
  if (r.accept('(')) {
    if (!r.accept(')')) {
      for (;;) {
        std::vector<std::string> names;
        // The first word is either a modifier or already the name, so a second word is read only
        // after a modifier. CONST leaves byRef false, which means a const parameter must not be a
        // non-const reference in C++.
        std::string first = r.identifier();
        std::string upper = FastUpperCase(first);
        bool byRef = false;
        if (upper == "VAR" || upper == "OUT") {
          byRef = true;
          first = r.identifier();
        } else if (upper == "CONST") {
          first = r.identifier();
        }
        if (first.empty()) {
          error = "parameter name expected";
          return false;
        }
        names.push_back(first);
        while (r.accept(',')) {
          std::string n = r.identifier();
          if (n.empty()) {
            error = "parameter name expected";
            return false;
          }
          names.push_back(n);
        }
        // The type name stays empty when no colon follows the names; CheckHostSignature then
        // accepts nothing but UntypedArg.
        std::string typeName;
        bool openArray = false;
        if (r.accept(':')) {
          typeName = FastUpperCase(r.identifier());
          // For an open array the element type is kept and the flag set. "array of const" yields
          // the type name CONST, which parses here and is refused by CheckHostSignature. An array
          // with bounds fails, because '[' is not the word OF.
          if (typeName == "ARRAY") {
            if (FastUpperCase(r.identifier()) != "OF") {
              error = "'of' expected";
              return false;
            }
            openArray = true;
            typeName = FastUpperCase(r.identifier());
          }
          if (typeName.empty()) {
            error = "type name expected";
            return false;
          }
        }
        for (const std::string& n : names)
          out.params.push_back(ParsedDeclaration::Param{n, typeName, byRef, openArray});
        // After a semicolon another parameter must follow, so "(a: Integer;)" fails with
        // "parameter name expected".
        if (r.accept(';')) continue;
        if (r.accept(')')) break;
        error = "';' or ')' expected";
        return false;
      }
    }
  }
  if (out.isFunction) {
    if (!r.accept(':')) {
      error = "result type expected";
      return false;
    }
    out.resultType = FastUpperCase(r.identifier());
    if (out.resultType.empty()) {
      error = "result type expected";
      return false;
    }
  }
  // The closing semicolon is optional, so the result is not tested.
  r.accept(';');
  // Directives such as "stdcall;" may follow; they do not change the check.
  return true;
}

std::string CheckHostSignature(const ParsedDeclaration& decl, const HostSignature& sig) {
  if (decl.isFunction != sig.hasResult)
    return decl.isFunction ? "declared as a function but the C++ function returns nothing"
                           : "declared as a procedure but the C++ function returns a value";
  // The counts must agree before the loop, which indexes decl.params by the C++ count.
  if (decl.params.size() != sig.paramCount)
    return "the declaration has " + std::to_string(decl.params.size()) + " parameters, the C++ function " +
           std::to_string(sig.paramCount);
  for (std::size_t i = 0; i < sig.paramCount; ++i) {
    const auto& d = decl.params[i];
    const HostParamInfo& c = sig.params[i];
    std::string where = "parameter " + std::to_string(i + 1) + " (" + d.name + ")";
    if (d.byRef != c.byRef)
      return where + (d.byRef ? " is var in the declaration but not a non-const reference in C++"
                              : " is a value in the declaration but a non-const reference in C++");
    if (d.openArray != c.openArray)
      return where + (d.openArray ? " is an open array in the declaration but not in C++"
                                  : " is an open array in C++ but not in the declaration");
    // An untyped parameter has no name for kindFits to look up, so it is settled here. The
    // by-reference flags have already been compared, so an untyped var parameter must be by
    // reference in C++ too.
    if (d.typeName.empty()) {
      if (c.kind == NativeKind::Untyped) continue;
      return where + " is untyped in the declaration but " + kindName(c.kind) + " in C++ (UntypedArg takes it)";
    }
    // CONST is the parser's mark for "array of const", not a type. Without this test kindFits
    // would treat it as an unknown name and let object and ordinal kinds through.
    if (d.openArray && d.typeName == "CONST") return where + " is an array of const, which host functions cannot take";
    std::string misfit = kindFits(d.typeName, c.kind);
    if (!misfit.empty()) return where + " " + misfit;
  }
  if (sig.hasResult) {
    // The first test of this function made both sides agree on having a result, so the declared
    // result type is filled in here.
    std::string misfit = kindFits(decl.resultType, sig.result);
    if (!misfit.empty()) return "the result " + misfit;
  }
  return {};
}

TPSRegisteredProc* RegisterHostFunction(TPSExec& exec, std::string_view declaration, const HostBinding& binding) {
  ParsedDeclaration decl;
  std::string error;
  if (!ParseHostDeclaration(declaration, decl, error))
    throw EHostRegistration("Host function declaration \"" + std::string(declaration) + "\": " + error);
  if (!binding.call) throw EHostRegistration("Host function " + decl.name + ": no binding");
  // A binding without a signature is registered with no comparison; just the parse and the
  // presence of a call are checked.
  if (binding.signature) {
    std::string misfit = CheckHostSignature(decl, *binding.signature);
    if (!misfit.empty()) throw EHostRegistration("Host function " + decl.name + ": " + misfit);
  }
  // Both ways of registering use the same entry, HostFunctionEntry, and hand the binding's call
  // over as a plain pointer. It must be cast back to its exact function type before it is called.
  return exec.RegisterHostProc(FastUpperCase(decl.name), &HostFunctionEntry, reinterpret_cast<void*>(binding.call),
                               nullptr);
}

std::string HostDeclarationName(std::string_view declaration) {
  DeclReader r(declaration);
  r.identifierView();  // "function" or "procedure"
  return FastUpperCase(r.identifierView());
}

// Repeats the steps and wording of RegisterHostFunction; a rule changed in one belongs in the
// other, or a table could pass this check and still fail to register.
std::string CheckHostFunction(std::string_view declaration, const HostBinding& binding) {
  ParsedDeclaration decl;
  std::string error;
  if (!ParseHostDeclaration(declaration, decl, error))
    return "Host function declaration \"" + std::string(declaration) + "\": " + error;
  if (!binding.call) return "Host function " + decl.name + ": no binding";
  if (binding.signature) {
    std::string misfit = CheckHostSignature(decl, *binding.signature);
    if (!misfit.empty()) return "Host function " + decl.name + ": " + misfit;
  }
  return {};
}

TPSRegisteredProc* RegisterDeclaredHostFunction(TPSExec& exec, std::string_view upperName, std::string_view declaration,
                                                const HostBinding& binding) {
  // These two tests run in every build, as a missing name or call must not get into the executor
  // even where the signature check is left out.
  if (upperName.empty() || !binding.call)
    throw EHostRegistration("Host function declaration \"" + std::string(declaration) +
                            "\": " + (upperName.empty() ? "name expected" : "no binding"));
#ifndef NDEBUG
  std::string misfit = CheckHostFunction(declaration, binding);
  if (!misfit.empty()) throw EHostRegistration(misfit);
  // The comparison is exact against an upper-cased name: "Trim" passed for a declaration of Trim
  // throws, "TRIM" passes.
  if (HostDeclarationName(declaration) != upperName)
    throw EHostRegistration("Host function declaration \"" + std::string(declaration) + "\" registered as " +
                            std::string(upperName));
#else
  (void)declaration;
#endif
  // The name goes in as given, without the upper-casing RegisterHostFunction does, so the caller
  // must supply it in upper case.
  return exec.RegisterHostProc(upperName, &HostFunctionEntry, reinterpret_cast<void*>(binding.call), nullptr);
}

TPSRegisteredProc* RegisterHostFunction(TPSExec& exec, const HostFunction& function) {
  return RegisterHostFunction(exec, function.declaration, function.binding);
}

}  // namespace pasrun
