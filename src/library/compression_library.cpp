#include "library/compression_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

constexpr const char* kZlibName = "libz.so.1";
constexpr const char* kBzip2Name = "libbz2.so.1.0";

bool loadZlib(ZlibApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kZlibName, error);
  if (!library) return false;
  std::string missing;
  const bool complete =
      library->bind("crc32", api.crc32, missing) && library->bind("deflate", api.deflate, missing) &&
      library->bind("deflateEnd", api.deflateEnd, missing) &&
      library->bind("deflateInit_", api.deflateInit_, missing) &&
      library->bind("deflateInit2_", api.deflateInit2_, missing) && library->bind("gzclose", api.gzclose, missing) &&
      library->bind("gzerror", api.gzerror, missing) && library->bind("gzopen", api.gzopen, missing) &&
      library->bind("gzread", api.gzread, missing) && library->bind("inflate", api.inflate, missing) &&
      library->bind("inflateEnd", api.inflateEnd, missing) && library->bind("inflateInit_", api.inflateInit_, missing);
  if (!complete) {
    error = std::string(kZlibName) + " has no " + missing;
    return false;
  }
  library->keepLoaded();  // until the process ends
  return true;
}

bool loadBzip2(Bzip2Api& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kBzip2Name, error);
  if (!library) return false;
  std::string missing;
  const bool complete = library->bind("BZ2_bzDecompress", api.decompress, missing) &&
                        library->bind("BZ2_bzDecompressEnd", api.decompressEnd, missing) &&
                        library->bind("BZ2_bzDecompressInit", api.decompressInit, missing);
  if (!complete) {
    error = std::string(kBzip2Name) + " has no " + missing;
    return false;
  }
  library->keepLoaded();
  return true;
}

}  // namespace

const ZlibApi& zlibLibrary() {
  static ZlibApi api{};
  static std::string error;
  static const bool loaded = loadZlib(api, error);
  if (!loaded) throw HostError("Cannot use zlib: " + error);
  return api;
}

const Bzip2Api& bzip2Library() {
  static Bzip2Api api{};
  static std::string error;
  static const bool loaded = loadBzip2(api, error);
  if (!loaded) throw HostError("Cannot use libbz2: " + error);
  return api;
}

}  // namespace pasrun::library
