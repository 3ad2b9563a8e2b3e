#pragma once
// Registering host functions (HostFunction: declaration text + adapter
// binding) with an executor, after checking that the C++ signature fits the
// declaration.
//
//   for (const HostFunction& f : kStringFunctions) RegisterHostFunction(exec, f);
//
// The check compares parameter count, var/out against C++ references, open
// arrays, the presence of a result, and the kinds of the types it knows
// (String, Integer, Boolean, Double, ..., see kBaseTypeNames in the .cpp).
// Other type names (classes, enumerations, aliases such as THandle) are
// accepted with any C++ kind of the matching shape: objects for class names
// starting with 'T' when the C++ side is an object, ordinals otherwise.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/host_adapter.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"

namespace pasrun {

// A declaration whose C++ function does not fit; the text names the function
// and the first difference.
class EHostRegistration : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A declaration text split into its parts ("function Name(a, b: T; var c: U): R;").
struct ParsedDeclaration {
  struct Param {
    std::string name;
    std::string typeName;  // upper case; for "array of X": X (or "CONST")
    bool byRef = false;    // var / out
    bool openArray = false;
  };
  std::string name;  // as written
  bool isFunction = false;
  std::string resultType;  // upper case
  std::vector<Param> params;
};

// False on a syntax error (error gets the reason).
bool ParseHostDeclaration(std::string_view text, ParsedDeclaration& out, std::string& error);

// Empty when the signature fits the declaration, else the reason.
std::string CheckHostSignature(const ParsedDeclaration& decl, const HostSignature& sig);

// Registers the function under its upper-case declared name; throws
// EHostRegistration when the declaration does not parse or does not fit.
TPSRegisteredProc* RegisterHostFunction(TPSExec& exec, const HostFunction& function);
// The same with an explicit binding.
TPSRegisteredProc* RegisterHostFunction(TPSExec& exec, std::string_view declaration, const HostBinding& binding);

// The upper-case name of a declaration ("function Name(...)": "NAME"), read
// without checking the rest; empty when there is none.
std::string HostDeclarationName(std::string_view declaration);

// The same check without registering: empty when the declaration parses and
// its C++ function fits, else the reason (the text EHostRegistration carries).
std::string CheckHostFunction(std::string_view declaration, const HostBinding& binding);

// Registers under `upperName`, the name the compiler already read from the
// declaration. The script component registers every host function on every
// start this way; as the declarations and their bindings are fixed tables,
// the signature check runs in builds with assertions (and the tests walk the
// tables with CheckHostFunction) rather than on each start of the optimised
// program.
TPSRegisteredProc* RegisterDeclaredHostFunction(TPSExec& exec, std::string_view upperName, std::string_view declaration,
                                                const HostBinding& binding);

// The registered procedures enter through HostFunctionEntry (runtime/host_function.h).

}  // namespace pasrun
