#pragma once
// Functions of shared libraries as script procedures:
//   procedure Sleep(ms: Cardinal); external 'usleep@libc.so.6 cdecl';
// The compiler hook turns the declaration into a host procedure with a "dll:"
// import declaration; at load time the "dll" import handler binds it (or, with
// DELAYLOAD, at its first call). One loaded-library record per library name
// is kept as a resource of the executor, so each library is released once,
// when the script is cleared.
#include <cstddef>
#include <memory>
#include <string>

namespace pasrun {

class TPSExec;
class TPSPascalCompiler;

// Installs the compiler's handler for `external` declarations.
void installDllDeclarations(TPSPascalCompiler& compiler);

// The "dll" special import handler and the executor's procedures UNLOADDLL
// (library name) and DLLGETLASTERROR (the system error code right after the
// latest call; 0 before any). Scripts do not see the two procedures: no
// declaration names them.
void InstallDllSupport(TPSExec& exec);

// The last-error cell of `exec`: 0 before any call into a library.
int dllLastError(const TPSExec& exec);
// How many libraries the loaded script holds open.
std::size_t loadedDllCount(const TPSExec& exec);

}  // namespace pasrun
