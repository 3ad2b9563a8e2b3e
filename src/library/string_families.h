#pragma once
// The host function families of the string, file-name, debug, program and
// list functions, each a table of {declaration text, binding} in the order
// the host registers them.
#include "bridge/host_function.h"

namespace pasrun::library {

HostFunctionFamily systemNameFunctions();     // strReturnSystemDir … strGetTempPath
HostFunctionFamily stringFunctions();         // strTrim … strParse
HostFunctionFamily fileNameFunctions();       // strChangeFileExt … strExtractFileDrive
HostFunctionFamily debugFunctions();          // debugWrite, WriteLn, debugLog, debugSave
HostFunctionFamily programFunctions();        // ShellRun … shellOpen
HostFunctionFamily miscFunctions();           // DateTimeToStr … Backslash
HostFunctionFamily shortFileNameFunctions();  // ChangeFileExt … ExtractFileDrive
HostFunctionFamily listFunctions();           // listDelDuplicates … listReverse

}  // namespace pasrun::library
