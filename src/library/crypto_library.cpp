#include "library/crypto_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

constexpr const char* kCryptoLibraryName = "libcrypto.so.3";

bool loadCrypto(CryptoApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kCryptoLibraryName, error);
  if (!library) return false;
  std::string missing;
  const bool complete = library->bind("EVP_MD_CTX_new", api.mdContextNew, missing) &&
                        library->bind("EVP_MD_CTX_free", api.mdContextFree, missing) &&
                        library->bind("EVP_DigestInit_ex", api.digestInit, missing) &&
                        library->bind("EVP_DigestUpdate", api.digestUpdate, missing) &&
                        library->bind("EVP_DigestFinal_ex", api.digestFinal, missing) &&
                        library->bind("EVP_md5", api.md5, missing) && library->bind("EVP_sha1", api.sha1, missing) &&
                        library->bind("BF_set_key", api.blowfishSetKey, missing) &&
                        library->bind("BF_encrypt", api.blowfishEncrypt, missing) &&
                        library->bind("BF_decrypt", api.blowfishDecrypt, missing);
  if (!complete) {
    error = std::string(kCryptoLibraryName) + " has no " + missing;
    return false;
  }
  // Kept until the process ends: libcrypto registers handlers of its own.
  library->keepLoaded();
  return true;
}

}  // namespace

const CryptoApi& cryptoLibrary() {
  static CryptoApi api{};
  static std::string error;
  // Must follow api and error, because its initialiser writes to both.
  static const bool loaded = loadCrypto(api, error);
  if (!loaded) throw HostError("Cannot use libcrypto: " + error);
  return api;
}

}  // namespace pasrun::library
