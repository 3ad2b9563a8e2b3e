#include "runtime/errors.h"

#include <iterator>

namespace pasrun {
namespace {

// Texts by code; "%s" is replaced by the parameter.
constexpr const char* kErrorTexts[] = {
    "No Error",                    // ErNoError
    "Cannot Import %s",            // erCannotImport (parameter cut at a control byte)
    "Invalid Type",                // erInvalidType
    "Internal error",              // ErInternalError
    "Invalid Header",              // erInvalidHeader
    "Invalid Opcode",              // erInvalidOpcode
    "Invalid Opcode Parameter",    // erInvalidOpcodeParameter
    "no Main Proc",                // erNoMainProc
    "Out of Global Vars range",    // erOutOfGlobalVarsRange
    "Out of Proc Range",           // erOutOfProcRange
    "Out Of Range",                // ErOutOfRange
    "Out Of Stack Range",          // erOutOfStackRange
    "Type Mismatch",               // ErTypeMismatch
    "Unexpected End Of File",      // erUnexpectedEof
    "Version error",               // erVersionError
    "divide by Zero",              // ErDivideByZero
    "Math error",                  // ErMathError
    "Could not call proc",         // erCouldNotCallProc (+ " (param)")
    "Out of Record Fields Range",  // erOutofRecordRange
    "Out Of Memory",               // erOutOfMemory
    "Exception: %s",               // erException
    "Null Pointer Exception",      // erNullPointerException
    "Null variant error",          // erNullVariantError
    "Interface not supported",     // erInterfaceNotSupported
    "%s",                          // erCustomError: the parameter itself
};

std::string substitute(std::string_view text, std::string_view param) {
  std::string out;
  const auto at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  out.append(text.substr(0, at));
  out.append(param);
  out.append(text.substr(at + 2));
  return out;
}

}  // namespace

std::string ErrorText(int code, std::string_view param) {
  if (code < 0 || code >= static_cast<int>(std::size(kErrorTexts))) return "Unknown error";
  if (code == erCannotImport) {
    std::size_t n = 0;
    while (n < param.size() && static_cast<unsigned char>(param[n]) >= 32) ++n;
    param = param.substr(0, n);
  }
  if (code == erCouldNotCallProc) {
    std::string out = kErrorTexts[code];
    if (!param.empty()) out.append(" (").append(param).append(")");
    return out;
  }
  return substitute(kErrorTexts[code], param);
}

}  // namespace pasrun
