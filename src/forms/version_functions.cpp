/*
 * Answers the ver* script functions by reading a file's version resource and picking the dotted
 * number or one named string from it. The string functions are generated at compile time from the
 * rows of kVersionStrings: each row index becomes its own function, which is then paired with the
 * row's declaration. Results are not kept between calls.
 */
#include "forms/version_functions.h"

#include <array>
#include <utility>

#include "platform/file_names.h"
#include "platform/version_resource.h"

namespace pasrun {
namespace {

struct VersionStringRow {
  const char* declaration;
  const char* name;  // the entry of the string table
};

// A new row is enough to add a script function. The row order is also the registration order,
// after verGetDottedVersion.
constexpr VersionStringRow kVersionStrings[] = {
    {"function verGetProductVersion(const fname : String) : String;", "ProductVersion"},
    {"function verGetComments(const fname : String) : String;", "Comments"},
    {"function verGetCompanyName(const fname : String) : String;", "CompanyName"},
    {"function verGetFileDescription(const fname : String) : String;", "FileDescription"},
    {"function verGetFileVersion(const fname : String) : String;", "FileVersion"},
    {"function verGetInternalName(const fname : String) : String;", "InternalName"},
    {"function verGetLegalCopyright(const fname : String) : String;", "LegalCopyright"},
    {"function verGetLegalTrademarks(const fname : String) : String;", "LegalTrademarks"},
    {"function verGetOriginalFilename(const fname : String) : String;", "OriginalFilename"},
    {"function verGetPrivateBuild(const fname : String) : String;", "PrivateBuild"},
    {"function verGetProductName(const fname : String) : String;", "ProductName"},
    {"function verGetSpecialBuild(const fname : String) : String;", "SpecialBuild"},
};

// The script passes only a file name, so the row has to be part of the function itself.
// versionStringAt<0> reads "ProductVersion", versionStringAt<1> "Comments".
template <std::size_t kRow>
std::string versionStringAt(const std::string& fname) {
  return versionStringOfFile(fname, kVersionStrings[kRow].name);
}

// Expands once per row index behind the hand-written first entry, so twelve rows give an array of
// thirteen functions.
template <std::size_t... kRows>
auto makeVersionFunctions(std::index_sequence<kRows...>) {
  return std::array{
      HostFunction{"function verGetDottedVersion(Const fname : String) : String;", PASRUN_HOST(verGetDottedVersion)},
      HostFunction{kVersionStrings[kRows].declaration, PASRUN_HOST(versionStringAt<kRows>)}...};
}

// The sequence length comes from the table's size, so the indexes stay within the rows when the
// table changes.
const auto kVersionFunctions = makeVersionFunctions(std::make_index_sequence<std::size(kVersionStrings)>());

}  // namespace

std::string verGetDottedVersion(const std::string& fname) {
  return platform::dottedFileVersion(platform::readVersionResourceFile(platform::nativePath(fname)));
}

std::string versionStringOfFile(const std::string& fname, const char* name) {
  return platform::versionString(platform::readVersionResourceFile(platform::nativePath(fname)), name);
}

HostFunctionFamily versionFunctions() { return kVersionFunctions; }

}  // namespace pasrun
