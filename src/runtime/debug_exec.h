#pragma once
// TPSDebugExec: the executor with debug data (procedure and variable names,
// code offset -> source position records) loaded after the script, source
// position lookup for error reports, and stepping.
//
//   exec.LoadCompiledScript(bytes); exec.LoadDebugData(debugBytes);
//   if (!exec.RunMain()) {
//     TPSDebugPosition p;
//     exec.TranslatePosition(exec.ExceptionProcNo(), exec.ExceptionPos(), p);  // row/col of the fault
//   }
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/exec.h"

namespace pasrun {

struct TPSDebugPosition {
  std::string fileName;
  std::uint32_t codeOffset = 0;
  std::uint32_t sourcePosition = 0;
  std::uint32_t row = 0;
  std::uint32_t col = 0;
};

enum TPSDebugMode : std::uint8_t { dmNone = 0, dmStepOver = 1, dmStepInto = 2, dmPaused = 3 };

class TPSCustomDebugExec : public TPSExec {
 public:
  TPSCustomDebugExec();

  // Reads the compiler's debug output; only while a script is loaded.
  // False when nothing is loaded or the data is unreadable.
  bool LoadDebugData(std::string_view data);
  void ClearDebug();
  bool HasDebugData() const { return !procDebug_.empty() || !procNames_.empty(); }

  const std::string& GetProcName(std::uint32_t procNo) const;
  const std::string& GetGlobalVarName(std::uint32_t varNo) const;
  const std::vector<std::string>* GetProcParamNames(std::uint32_t procNo) const;
  const std::vector<std::string>* GetProcLocalNames(std::uint32_t procNo) const;

  // The debug record of a procedure for a code position: the one with the
  // greatest code offset not above it. False when the procedure has none.
  bool TranslatePosition(std::int64_t procNo, std::int64_t position, TPSDebugPosition& out) const;

  // The source position of what runs now (or of where the run stopped):
  // tracked per instruction while stepping or a source-line callback is
  // set, otherwise looked up from the current procedure and position.
  TPSDebugPosition CurrentSourcePosition() const;
  std::string GetCurrentFile() const { return CurrentSourcePosition().fileName; }
  std::uint32_t GetCurrentRow() const { return CurrentSourcePosition().row; }
  std::uint32_t GetCurrentCol() const { return CurrentSourcePosition().col; }
  std::uint32_t GetCurrentPosition() const { return CurrentSourcePosition().sourcePosition; }

  void ClearScript() override;

 protected:
  struct ProcDebug {
    std::vector<std::string> params;
    std::vector<std::string> locals;
    std::vector<TPSDebugPosition> positions;  // sorted by code offset
  };
  const ProcDebug* debugOf(std::uint32_t procNo) const;
  std::vector<std::string> procNames_;
  std::vector<std::string> varNames_;
  std::vector<ProcDebug> procDebug_;  // by procedure number (may be shorter)
};

class TPSDebugExec : public TPSCustomDebugExec {
 public:
  using SourceLineCallback = std::function<void(TPSDebugExec&, const std::string& file, std::uint32_t position,
                                                std::uint32_t row, std::uint32_t col)>;
  using IdleCallback = std::function<void(TPSDebugExec&)>;

  void SetOnSourceLine(SourceLineCallback cb);
  void SetOnIdleCall(IdleCallback cb) { onIdle_ = std::move(cb); }
  void SetDebugEnabled(bool on);
  bool DebugEnabled() const { return debugEnabled_; }
  TPSDebugMode DebugMode() const { return mode_; }

  // Pausing only sets the debug mode; stepping resumes a paused run.
  void PauseRun() override;
  void StopRun() override;
  void StepInto();
  void StepOver();
  void Resume() { mode_ = dmNone; }
  void ClearScript() override;

 protected:
  void RunLine() override;

 private:
  void updateLineHook();
  bool debugEnabled_ = true;
  TPSDebugMode mode_ = dmNone;
  SourceLineCallback onSourceLine_;
  IdleCallback onIdle_;
  TPSInternalProcRec* stepProc_ = nullptr;
  std::int32_t stepBase_ = -1;
  bool tracked_ = false;
  TPSDebugPosition current_;
  friend class TPSCustomDebugExec;
};

}  // namespace pasrun
