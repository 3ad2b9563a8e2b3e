#include "library/zip_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

// The name carries the library's ABI number, which has to fit the zip.h whose types ZipApi uses.
constexpr const char* kZipLibraryName = "libzip.so.4";

bool loadZip(ZipApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kZipLibraryName, error);
  if (!library) return false;
  std::string missing;
  const bool complete =
      library->bind("zip_close", api.close, missing) && library->bind("zip_discard", api.discard, missing) &&
      library->bind("zip_error_fini", api.errorFini, missing) &&
      library->bind("zip_error_init", api.errorInit, missing) &&
      library->bind("zip_error_init_with_code", api.errorInitWithCode, missing) &&
      library->bind("zip_error_strerror", api.errorStrerror, missing) &&
      library->bind("zip_fclose", api.fclose, missing) && library->bind("zip_file_add", api.fileAdd, missing) &&
      library->bind("zip_file_strerror", api.fileStrerror, missing) &&
      library->bind("zip_fopen_index", api.fopenIndex, missing) && library->bind("zip_fread", api.fread, missing) &&
      library->bind("zip_get_name", api.getName, missing) &&
      library->bind("zip_get_num_entries", api.getNumEntries, missing) &&
      library->bind("zip_open", api.open, missing) &&
      library->bind("zip_open_from_source", api.openFromSource, missing) &&
      library->bind("zip_set_file_compression", api.setFileCompression, missing) &&
      library->bind("zip_source_buffer_create", api.sourceBufferCreate, missing) &&
      library->bind("zip_source_close", api.sourceClose, missing) &&
      library->bind("zip_source_error", api.sourceError, missing) &&
      library->bind("zip_source_file", api.sourceFile, missing) &&
      library->bind("zip_source_free", api.sourceFree, missing) &&
      library->bind("zip_source_keep", api.sourceKeep, missing) &&
      library->bind("zip_source_open", api.sourceOpen, missing) &&
      library->bind("zip_source_read", api.sourceRead, missing) &&
      library->bind("zip_source_stat", api.sourceStat, missing) &&
      library->bind("zip_stat_index", api.statIndex, missing) &&
      library->bind("zip_stat_init", api.statInit, missing) && library->bind("zip_strerror", api.strerror, missing);
  if (!complete) {
    error = std::string(kZipLibraryName) + " has no " + missing;
    return false;
  }
  // Kept until the process ends, with the libcrypto it brings.
  library->keepLoaded();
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
