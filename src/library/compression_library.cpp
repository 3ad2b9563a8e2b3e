#include "library/compression_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

constexpr const char* kZlibName = "libz.so.1";
constexpr const char* kBzip2Name = "libbz2.so.1.0";

template <class F>
bool bind(const platform::LoadableLibrary& library, const char* name, F& target, std::string& missing) {
  target = reinterpret_cast<F>(library.symbol(name));
  if (!target) missing = name;
  return target != nullptr;
}

bool loadZlib(ZlibApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kZlibName, error);
  if (!library) return false;
  std::string missing;
  const bool complete =
      bind(*library, "crc32", api.crc32, missing) && bind(*library, "deflate", api.deflate, missing) &&
      bind(*library, "deflateEnd", api.deflateEnd, missing) &&
      bind(*library, "deflateInit_", api.deflateInit_, missing) &&
      bind(*library, "deflateInit2_", api.deflateInit2_, missing) && bind(*library, "gzclose", api.gzclose, missing) &&
      bind(*library, "gzerror", api.gzerror, missing) && bind(*library, "gzopen", api.gzopen, missing) &&
      bind(*library, "gzread", api.gzread, missing) && bind(*library, "inflate", api.inflate, missing) &&
      bind(*library, "inflateEnd", api.inflateEnd, missing) &&
      bind(*library, "inflateInit_", api.inflateInit_, missing);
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
  const bool complete = bind(*library, "BZ2_bzDecompress", api.decompress, missing) &&
                        bind(*library, "BZ2_bzDecompressEnd", api.decompressEnd, missing) &&
                        bind(*library, "BZ2_bzDecompressInit", api.decompressInit, missing);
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
