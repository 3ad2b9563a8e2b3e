#pragma once
// Run-time errors: the codes and their texts (one table, errors.cpp), the
// status that engine operations return, the runtime's exception classes and
// the one conversion of a C++ exception into a status.
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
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

// The outcome of an engine operation: ErNoError, or an error as the script
// sees it, its code and parameter text. A status made from a C++ exception
// also keeps the exception object, and one from an EPSException the
// procedure and position it names; any other error is placed at the running
// instruction when it is reported (TPSExec::ReportError). Success carries
// nothing but the code, so returning it costs hardly more than an int.
class RunStatus {
 public:
  RunStatus() = default;
  // A code alone, so that `return ErTypeMismatch;` makes a status.
  RunStatus(int code) : code_(code) {}  // NOLINT(google-explicit-constructor)
  RunStatus(bool) = delete;             // a Boolean is no status
  RunStatus(int code, std::string param, std::exception_ptr object = nullptr);
  // An error at a place the raiser names instead of the running instruction.
  static RunStatus Placed(int code, std::string param, std::int64_t procNo, std::int64_t position);

  bool ok() const { return code_ == ErNoError; }
  int code() const { return code_; }
  const std::string& param() const;
  const std::exception_ptr& object() const;
  bool placed() const { return detail_ && detail_->placed; }
  std::int64_t procNo() const { return detail_ ? detail_->procNo : -1; }
  std::int64_t position() const { return detail_ ? detail_->position : -1; }

 private:
  struct Detail {
    std::string param;
    std::exception_ptr object;
    bool placed = false;
    std::int64_t procNo = -1;
    std::int64_t position = -1;
  };
  int code_ = ErNoError;
  std::unique_ptr<Detail> detail_;  // only when there is more than the code
};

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

// Runs `body` (which returns a RunStatus) and turns a C++ exception that
// escapes it into the status the script sees. This is the one conversion,
// for the value operations and for every call into host code alike:
//   EPSException          erCustomError with its message, at the place it names
//   EPSDivByZero          ErDivideByZero with its message
//   EPSMathError          ErMathError with its message
//   std::bad_alloc        erOutOfMemory
//   other std::exception  erException with its message (EPSTypeMismatch,
//                         HostError, EConvertError ...)
//   anything else         erException without a parameter
// The status keeps the exception object, except in the first and fourth rows.
template <typename Body>
RunStatus catchAsStatus(Body&& body) {
  try {
    return body();
  } catch (const EPSException& x) {
    return RunStatus::Placed(erCustomError, x.what(), x.procNo(), x.position());
  } catch (const EPSDivByZero& x) {
    return RunStatus(ErDivideByZero, x.what(), std::current_exception());
  } catch (const EPSMathError& x) {
    return RunStatus(ErMathError, x.what(), std::current_exception());
  } catch (const std::bad_alloc&) {
    return RunStatus(erOutOfMemory);
  } catch (const std::exception& x) {
    return RunStatus(erException, x.what(), std::current_exception());
  } catch (...) {
    return RunStatus(erException, {}, std::current_exception());
  }
}

}  // namespace pasrun
