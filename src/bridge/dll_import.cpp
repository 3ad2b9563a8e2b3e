/*
 * Turns external declarations into callable procedures in two stages. At compile time
 * makeDllProcedure packs the parsed clause and the parameter modes into an import declaration; at
 * run time bindDllProcedure unpacks it into a DllProcedure that callDllProcedure uses for its
 * calls. Open libraries and the last error code are resources of the executor, found again by the
 * address of their release function, so procedures that name the same library share one handle.
 */
#include "bridge/dll_import.h"

#include <cstdint>
#include <string_view>

#include "bridge/dll_external.h"
#include "bridge/native_call.h"
#include "common/name_hash.h"
#include "compiler/compiler.h"
#include "compiler/compiler_internal.h"
#include "compiler/symbol_names.h"
#include "platform/shared_library.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"

namespace pasrun {
namespace {

// ---- compile time -------------------------------------------------------------

std::string importDescriptionOf(const TPSParametersDecl& decl) {
  // First a byte for the result, then one per parameter, 0 for pmIn and 1 for other modes: a
  // procedure with one plain and one var parameter gives 0, 0, 1.
  std::string d;
  d.push_back(decl.result ? 1 : 0);
  for (const TPSParameterDecl& p : decl.params) d.push_back(p.mode == pmIn ? 0 : 1);
  return d;
}

std::unique_ptr<TPSRegProc> makeDllProcedure(TPSPascalCompiler& compiler, const TPSParametersDecl& decl,
                                             const std::string& name, const std::string& text) {
  DllExternal external;
  switch (parseDllExternal(text, external)) {
    case DllExternalError::kNone:
      break;
    case DllExternalError::kInvalidExternal:
      compiler.MakeError(std::string(), ceCustomError, "Invalid External");
      return nullptr;
    case DllExternalError::kInvalidCallingConvention:
      compiler.MakeError(std::string(), ceCustomError, "Invalid Calling Convention");
      return nullptr;
  }
  auto proc = std::make_unique<TPSRegProc>();
  proc->originalName = name;
  proc->name = upperName(name);
  proc->decl = decl;
  proc->exportName = false;
  proc->importDecl = dllImportDeclaration(external, importDescriptionOf(decl));
  return proc;
}

// ---- run time -----------------------------------------------------------------

struct LoadedDll {
  std::uint32_t nameHash;
  std::string name;
  platform::SharedLibraryHandle handle;
};

// Its address is also the key under which findLoaded and loadedDllCount look up these resources,
// so library records must be registered with this function.
void releaseLoadedDll(TPSExec*, void* p) {
  auto* dll = static_cast<LoadedDll*>(p);
  platform::closeSharedLibrary(dll->handle);
  delete dll;
}

struct LastErrorCell {
  int value = 0;
};
void releaseLastError(TPSExec*, void* p) { delete static_cast<LastErrorCell*>(p); }

// The cell is created at the first successful call; from then on the executor owns it and frees it
// through releaseLastError.
LastErrorCell& lastErrorCell(TPSExec& exec) {
  if (auto* cell = static_cast<LastErrorCell*>(exec.FindResource(&releaseLastError))) return *cell;
  auto* cell = new LastErrorCell;
  exec.RegisterResource(&releaseLastError, cell);
  return *cell;
}

// What one bound procedure needs: kept in the external procedure record.
struct DllProcedure {
  DllExternal external;
  std::string importDescription;
  void* code = nullptr;  // none: delay-loaded, or unloaded by UNLOADDLL
  // Set when the library or the symbol was not found; callDllProcedure then refuses further calls
  // without trying to load again.
  bool failed = false;
};

DllProcedure* procedureOf(TPSExternalProcRec* proc) { return static_cast<DllProcedure*>(proc->userWord1); }

void releaseProcedure(TPSExternalProcRec* proc) {
  delete procedureOf(proc);
  proc->userWord1 = nullptr;
}

// Walks the executor's library records from the end until the position turns negative. Names are
// compared exactly, so two spellings of one file count as two libraries.
LoadedDll* findLoaded(TPSExec& exec, std::string_view name) {
  const std::uint32_t h = MakeHash(name);
  std::int64_t position = INT64_MAX;
  while (auto* dll = static_cast<LoadedDll*>(exec.NextResource(&releaseLoadedDll, position))) {
    if (dll->nameHash == h && dll->name == name) return dll;
    if (position < 0) break;
  }
  return nullptr;
}

bool loadProcedure(TPSExec& exec, DllProcedure& p) {
  LoadedDll* dll = findLoaded(exec, p.external.library);
  if (!dll) {
    std::string error;
    platform::SharedLibraryHandle handle =
        platform::openSharedLibrary(p.external.library, p.external.alteredSearchPath, error);
    if (!handle) {
      p.failed = true;
      return false;
    }
    dll = new LoadedDll{MakeHash(p.external.library), p.external.library, handle};
    // Registered before the symbol is looked up, so the handle has an owner even when the function
    // turns out to be missing.
    exec.RegisterResource(&releaseLoadedDll, dll);
  }
  p.code = platform::findSharedLibrarySymbol(dll->handle, p.external.function);
  if (!p.code) {
    p.failed = true;
    return false;
  }
  return true;
}

bool callDllProcedure(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  DllProcedure* p = procedureOf(proc);
  if (!p || p->failed) return false;
  // Covers the first call of a delay-loaded procedure as well as the first call after UNLOADDLL
  // cleared the address.
  if (!p->code && !loadProcedure(*exec, *p)) return false;
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  std::string error;
  int lastError = 0;
  const bool called = callNativeFunction(ctx, p->code, p->importDescription, error, lastError);
  if (!called) return ctx.Fail(erCustomError, "Cannot call " + p->external.function + ": " + error);
  // Stored after a call that took place; a call that could not be made leaves the earlier code in
  // the cell.
  lastErrorCell(*exec).value = lastError;
  return true;
}

bool bindDllProcedure(TPSExec* exec, TPSExternalProcRec* proc, void*) {
  auto p = std::make_unique<DllProcedure>();
  if (!readDllImportDeclaration(proc->decl, p->external, p->importDescription)) return false;
  // Without DELAYLOAD a missing library or function makes the binding itself fail. The unique_ptr
  // still owns the record here, so the early return frees it.
  if (!p->external.delayLoad && !loadProcedure(*exec, *p)) return false;
  proc->entry = &callDllProcedure;
  proc->userWord1 = p.release();
  proc->releaseUserData = &releaseProcedure;
  return true;
}

bool unloadDll(TPSExec* exec, TPSExternalProcRec* self, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *self, *globals, *stack);
  ValueRef arg = ctx.Arg(-1);
  if (!arg) return false;
  const std::string name = GetAnsiString(arg.data, arg.type);
  for (std::size_t i = 0; i < exec->ProcCount(); ++i) {
    auto* proc = dynamic_cast<TPSExternalProcRec*>(exec->ProcAt(i));
    // The entry check proves that userWord1 holds a DllProcedure; other external procedures may
    // keep something else there.
    if (!proc || proc->entry != &callDllProcedure) continue;
    // The addresses are cleared before the library is closed, so that no bound procedure keeps a
    // pointer into unmapped code. A later call loads the library again.
    if (DllProcedure* p = procedureOf(proc); p && p->external.library == name) p->code = nullptr;
  }
  while (LoadedDll* dll = findLoaded(*exec, name)) {
    // Taken off the executor's list first, because releaseLoadedDll deletes the record and the
    // executor must not release it a second time.
    exec->ForgetResource(dll);
    releaseLoadedDll(exec, dll);
  }
  return true;
}

bool dllGetLastError(TPSExec* exec, TPSExternalProcRec* self, TPSStack* globals, TPSStack* stack) {
  HostCallContext ctx(*exec, *self, *globals, *stack);
  ValueRef result = ctx.Arg(-1);
  if (!result) return false;
  SetInt(result.data, result.type, dllLastError(*exec));
  return true;
}

}  // namespace

void installDllDeclarations(TPSPascalCompiler& compiler) { compiler.OnExternalProc = &makeDllProcedure; }

void InstallDllSupport(TPSExec& exec) {
  exec.AddSpecialImport("dll", &bindDllProcedure, nullptr);
  exec.RegisterHostProc("UNLOADDLL", &unloadDll);
  exec.RegisterHostProc("DLLGETLASTERROR", &dllGetLastError);
}

int dllLastError(const TPSExec& exec) {
  auto* cell = static_cast<LastErrorCell*>(exec.FindResource(&releaseLastError));
  // Reading does not create the cell, which keeps the executor const here.
  return cell ? cell->value : 0;
}

std::size_t loadedDllCount(const TPSExec& exec) {
  std::size_t count = 0;
  std::int64_t position = INT64_MAX;
  while (exec.NextResource(&releaseLoadedDll, position)) {
    ++count;
    if (position < 0) break;
  }
  return count;
}

}  // namespace pasrun
