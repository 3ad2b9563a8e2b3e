/*
 * Loads libzip at run time and fills a table of function pointers from it. zipLibrary runs loadZip
 * once, keeps the outcome for the rest of the process and either returns the table or throws.
 */
#include "library/zip_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

// The name carries the library's ABI number, which has to fit the zip.h whose types ZipApi uses.
constexpr const char* kZipLibraryName = "libzip.so.4";

// F is deduced from the table's field, so the symbol is cast to that field's type. Nothing checks
// that name and field belong together; a mismatched pair would compile.
template <class F>
bool bind(const platform::LoadableLibrary& library, const char* name, F& target, std::string& missing) {
  target = reinterpret_cast<F>(library.symbol(name));
  if (!target) missing = name;
  return target != nullptr;
}

bool loadZip(ZipApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kZipLibraryName, error);
  if (!library) return false;
  std::string missing;
  // The chain stops at the first symbol not found, so missing names that one and the later fields
  // stay null.
  const bool complete =
      bind(*library, "zip_close", api.close, missing) && bind(*library, "zip_discard", api.discard, missing) &&
      bind(*library, "zip_error_fini", api.errorFini, missing) &&
      bind(*library, "zip_error_init", api.errorInit, missing) &&
      bind(*library, "zip_error_init_with_code", api.errorInitWithCode, missing) &&
      bind(*library, "zip_error_strerror", api.errorStrerror, missing) &&
      bind(*library, "zip_fclose", api.fclose, missing) && bind(*library, "zip_file_add", api.fileAdd, missing) &&
      bind(*library, "zip_file_strerror", api.fileStrerror, missing) &&
      bind(*library, "zip_fopen_index", api.fopenIndex, missing) && bind(*library, "zip_fread", api.fread, missing) &&
      bind(*library, "zip_get_name", api.getName, missing) &&
      bind(*library, "zip_get_num_entries", api.getNumEntries, missing) &&
      bind(*library, "zip_open", api.open, missing) &&
      bind(*library, "zip_open_from_source", api.openFromSource, missing) &&
      bind(*library, "zip_set_file_compression", api.setFileCompression, missing) &&
      bind(*library, "zip_source_buffer_create", api.sourceBufferCreate, missing) &&
      bind(*library, "zip_source_close", api.sourceClose, missing) &&
      bind(*library, "zip_source_error", api.sourceError, missing) &&
      bind(*library, "zip_source_file", api.sourceFile, missing) &&
      bind(*library, "zip_source_free", api.sourceFree, missing) &&
      bind(*library, "zip_source_keep", api.sourceKeep, missing) &&
      bind(*library, "zip_source_open", api.sourceOpen, missing) &&
      bind(*library, "zip_source_read", api.sourceRead, missing) &&
      bind(*library, "zip_source_stat", api.sourceStat, missing) &&
      bind(*library, "zip_stat_index", api.statIndex, missing) &&
      bind(*library, "zip_stat_init", api.statInit, missing) && bind(*library, "zip_strerror", api.strerror, missing);
  if (!complete) {
    error = std::string(kZipLibraryName) + " has no " + missing;
    return false;
  }
  // Kept until the process ends, with the libcrypto it brings.
  library->keepLoaded();
  // The library object is destroyed on return; keepLoaded must come before that, or the pointers
  // in api could outlive the code they point to.
  return true;
}

}  // namespace

const ZipApi& zipLibrary() {
  // The statics are initialized in this order, so api and error exist before loadZip fills them.
  // C++ runs the initialization once even with several threads. A failure is kept as well: later
  // calls throw the same message without trying again.
  static ZipApi api{};
  static std::string error;
  static const bool loaded = loadZip(api, error);
  if (!loaded) throw HostError("Cannot use libzip: " + error);
  return api;
}

}  // namespace pasrun::library
