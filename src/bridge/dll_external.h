#pragma once
// The text of an `external 'function@library [convention [options]]'`
// declaration and the "dll:" import declaration the compiler writes for it.
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun {

// Calling convention codes of the import declaration.
enum DllConvention : std::uint8_t { kDllRegister = 0, kDllPascal = 1, kDllCdecl = 2, kDllStdcall = 3 };

struct DllExternal {
  std::string function;
  std::string library;
  std::uint8_t convention = kDllRegister;
  bool delayLoad = false;
  bool alteredSearchPath = false;
};

enum class DllExternalError : std::uint8_t { kNone, kInvalidExternal, kInvalidCallingConvention };

// Reads the text between the quotes of the external clause.
DllExternalError parseDllExternal(std::string_view text, DllExternal& out);

// "dll:" library #0 function #0, convention, delay-load and altered-search
// flags, then the import description (result byte, one byte per parameter).
std::string dllImportDeclaration(const DllExternal& external, std::string_view importDescription);
// The reverse: false when the bytes are not a complete declaration.
bool readDllImportDeclaration(std::string_view declaration, DllExternal& out, std::string& importDescription);

}  // namespace pasrun
