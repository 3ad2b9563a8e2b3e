#pragma once
// The messages of a run or check in the form editors and terminals link to:
//   FILE:ROW:COL: error: TEXT      (warning: / note: for hints)
// FILE is the file the preprocessor mapped the message to, or the main script
// as given on the command line.
#include <string>
#include <vector>

#include "host/runtime_module.h"

namespace pasrun {

enum class DiagnosticsStyle { kNative, kGcc };

std::string formatGccDiagnostics(const std::vector<TfrmRuntime::Diagnostic>& diagnostics,
                                 const std::string& mainFileName);
// A failure outside the compiler (preprocessor, include file, missing
// script): its text, with the row and column when it ends in " at ROW:COL".
std::string formatGccFailure(const std::string& text, const std::string& mainFileName);

}  // namespace pasrun
