/*
 * Splits the text of an external clause into function, library, convention and options, and packs
 * them into the byte string that is unpacked again at load time. parseDllExternal reads what the
 * script wrote, dllImportDeclaration serialises it and readDllImportDeclaration takes it apart.
 * The last two must agree on the layout: prefix, two zero-terminated names, three single-byte
 * fields, then the import description.
 */
#include "bridge/dll_external.h"

#include <array>

#include "common/name_hash.h"

namespace pasrun {
namespace {

constexpr std::string_view kPrefix = "dll:";

struct ConventionWord {
  std::string_view word;
  std::uint8_t code;
};
constexpr std::array<ConventionWord, 4> kConventionWords{{
    {"STDCALL", kDllStdcall},
    {"CDECL", kDllCdecl},
    {"REGISTER", kDllRegister},
    {"PASCAL", kDllPascal},
}};

// Options after the convention word: single blanks between words, any
// other word (an empty one included) is invalid.
bool readOptions(std::string_view options, DllExternal& out) {
  while (true) {
    // For the last word find gives npos and substr then takes the whole remainder, so that word is
    // still checked before the loop ends.
    const std::size_t blank = options.find(' ');
    const std::string word = FastUpperCase(options.substr(0, blank));
    if (word == "DELAYLOAD")
      out.delayLoad = true;
    else if (word == "LOADWITHALTEREDSEARCHPATH")
      out.alteredSearchPath = true;
    else
      return false;
    if (blank == std::string_view::npos) return true;
    options.remove_prefix(blank + 1);
  }
}

}  // namespace

DllExternalError parseDllExternal(std::string_view text, DllExternal& out) {
  out = DllExternal{};
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos) return DllExternalError::kInvalidExternal;
  out.function = std::string(text.substr(0, at));
  std::string_view rest = text.substr(at + 1);

  // Without a blank there is no convention word, and the convention stays kDllRegister from the
  // reset above.
  if (rest.find(' ') == std::string_view::npos) {
    if (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
    out.library = std::string(rest);
    return DllExternalError::kNone;
  }

  std::string_view tail;
  if (rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      out.library = std::string(rest.substr(1));
    } else {
      out.library = std::string(rest.substr(1, close - 1));
      tail = rest.substr(close + 1);
      if (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
    }
  } else {
    const std::size_t blank = rest.find(' ');
    out.library = std::string(rest.substr(0, blank));
    tail = rest.substr(blank + 1);
  }

  const std::size_t blank = tail.find(' ');
  const std::string word = FastUpperCase(tail.substr(0, blank));
  // Options are read before the convention word is looked up, so a clause with both wrong reports
  // kInvalidExternal.
  if (blank != std::string_view::npos && !readOptions(tail.substr(blank + 1), out))
    return DllExternalError::kInvalidExternal;
  for (const ConventionWord& c : kConventionWords)
    if (word == c.word) {
      out.convention = c.code;
      return DllExternalError::kNone;
    }
  return DllExternalError::kInvalidCallingConvention;
}

std::string dllImportDeclaration(const DllExternal& external, std::string_view importDescription) {
  std::string d(kPrefix);
  d += external.library;
  d.push_back('\0');
  d += external.function;
  d.push_back('\0');
  d.push_back(static_cast<char>(external.convention));
  d.push_back(external.delayLoad ? 1 : 0);
  d.push_back(external.alteredSearchPath ? 1 : 0);
  d += importDescription;
  return d;
}

bool readDllImportDeclaration(std::string_view declaration, DllExternal& out, std::string& importDescription) {
  if (declaration.substr(0, kPrefix.size()) != kPrefix) return false;
  declaration.remove_prefix(kPrefix.size());
  const std::size_t libraryEnd = declaration.find('\0');
  if (libraryEnd == std::string_view::npos) return false;
  const std::size_t functionEnd = declaration.find('\0', libraryEnd + 1);
  if (functionEnd == std::string_view::npos || declaration.size() < functionEnd + 1 + 3) return false;
  out.library = std::string(declaration.substr(0, libraryEnd));
  out.function = std::string(declaration.substr(libraryEnd + 1, functionEnd - libraryEnd - 1));
  const std::string_view flags = declaration.substr(functionEnd + 1);
  out.convention = static_cast<std::uint8_t>(flags[0]);
  out.delayLoad = flags[1] != 0;
  out.alteredSearchPath = flags[2] != 0;
  importDescription = std::string(flags.substr(3));
  // A description holds at least its result byte, so an empty one means the declaration was cut
  // short.
  return !importDescription.empty();
}

}  // namespace pasrun
