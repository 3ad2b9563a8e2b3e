/*
 * Turns runtime error codes into message texts and implements the status object that carries a
 * code with its details. The text table is indexed directly by code, so its order must match the
 * numbering of the error codes. A status allocates its detail block only for a parameter, an
 * exception object or a position, so success and plain errors cost no allocation. The accessors
 * hide a missing block by returning empty values.
 */
#include "runtime/errors.h"

#include <iterator>
#include <utility>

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

// Replaces the first "%s" only, and does not scan the inserted text again. A text without the
// marker is returned unchanged and the parameter is dropped.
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

RunStatus::RunStatus(int code, std::string param, std::exception_ptr object) : code_(code) {
  if (param.empty() && !object) return;
  detail_ = std::make_unique<Detail>();
  detail_->param = std::move(param);
  detail_->object = std::move(object);
}

// Allocates the detail block even for an empty parameter, since the position has to be stored. The
// placed mark tells a given position from the default.
RunStatus RunStatus::Placed(int code, std::string param, std::int64_t procNo, std::int64_t position) {
  RunStatus status(code);
  status.detail_ = std::make_unique<Detail>();
  status.detail_->param = std::move(param);
  status.detail_->placed = true;
  status.detail_->procNo = procNo;
  status.detail_->position = position;
  return status;
}

const std::string& RunStatus::param() const {
  // A static empty value lets the accessor return a reference that stays valid when there is no
  // detail block.
  static const std::string kNone;
  return detail_ ? detail_->param : kNone;
}

const std::exception_ptr& RunStatus::object() const {
  static const std::exception_ptr kNone;
  return detail_ ? detail_->object : kNone;
}

std::string ErrorText(int code, std::string_view param) {
  // Negative codes and codes past the table are caught before any indexing.
  if (code < 0 || code >= static_cast<int>(std::size(kErrorTexts))) return "Unknown error";
  if (code == erCannotImport) {
    std::size_t n = 0;
    while (n < param.size() && static_cast<unsigned char>(param[n]) >= 32) ++n;
    // Keeps what comes before the first byte below 32: "ABC", a byte 1 and "DEF" give "ABC". The
    // unsigned cast keeps bytes from 128 up from counting as control bytes.
    param = param.substr(0, n);
  }
  // This text has no marker, so the parameter is added in parentheses, and left out entirely when
  // empty.
  if (code == erCouldNotCallProc) {
    std::string out = kErrorTexts[code];
    if (!param.empty()) out.append(" (").append(param).append(")");
    return out;
  }
  return substitute(kErrorTexts[code], param);
}

}  // namespace pasrun
