#pragma once
// Run-time error codes of the executor and their texts (one table, errors.cpp).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pasrun {

enum TIFException : std::uint8_t {
  ErNoError = 0,
  erCannotImport,
  erInvalidType,
  ErInternalError,
  erInvalidHeader,
  erInvalidOpcode,
  erInvalidOpcodeParameter,
  erNoMainProc,
  erOutOfGlobalVarsRange,
  erOutOfProcRange,
  ErOutOfRange,
  erOutOfStackRange,
  ErTypeMismatch,
  erUnexpectedEof,
  erVersionError,
  ErDivideByZero,
  ErMathError,
  erCouldNotCallProc,
  erOutofRecordRange,
  erOutOfMemory,
  erException,
  erNullPointerException,
  erNullVariantError,
  erInterfaceNotSupported,
  erCustomError,
};

// The text of an error code with its parameter ("Cannot Import X", ...);
// codes outside the table give "Unknown error".
std::string ErrorText(int code, std::string_view param);

// The runtime's own exception class: raised by host code that wants to end
// the statement with a custom error (reported as erCustomError with the
// message). ProcNo/Position may be left at -1.
class EPSException : public std::runtime_error {
 public:
  explicit EPSException(const std::string& message, std::int64_t procNo = -1, std::int64_t position = -1)
      : std::runtime_error(message), procNo_(procNo), position_(position) {}
  std::int64_t procNo() const { return procNo_; }
  std::int64_t position() const { return position_; }

 private:
  std::int64_t procNo_;
  std::int64_t position_;
};

// Raised by the typed getters when a value cannot be converted ("Type
// Mismatch"); the value operations report it as erException with its text.
class EPSTypeMismatch : public std::runtime_error {
 public:
  EPSTypeMismatch() : std::runtime_error("Type Mismatch") {}
  explicit EPSTypeMismatch(const std::string& text) : std::runtime_error(text) {}
};

// Integer division by zero inside the value operations (ErDivideByZero).
class EPSDivByZero : public std::runtime_error {
 public:
  EPSDivByZero() : std::runtime_error("Division by zero") {}
};
// Other arithmetic faults (ErMathError).
class EPSMathError : public std::runtime_error {
 public:
  explicit EPSMathError(const std::string& text = "Invalid floating point operation") : std::runtime_error(text) {}
};

}  // namespace pasrun
