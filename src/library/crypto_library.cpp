/*
 * Opens libcrypto at run time and fills one table of function pointers that callers share.
 * cryptoLibrary runs loadCrypto once; loadCrypto opens the library and has bind look up each
 * symbol. The outcome is kept for the whole process, so a failed load is not tried again and later
 * calls throw the same reason.
 */
#include "library/crypto_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

constexpr const char* kCryptoLibraryName = "libcrypto.so.3";

template <class F>
bool bind(const platform::LoadableLibrary& library, const char* name, F& target, std::string& missing) {
  // F comes from the slot, not from the name, so the compiler cannot check that the two belong
  // together.
  target = reinterpret_cast<F>(library.symbol(name));
  if (!target) missing = name;
  return target != nullptr;
}

bool loadCrypto(CryptoApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kCryptoLibraryName, error);
  if (!library) return false;
  std::string missing;
  // The chain stops at the first absent function, so missing names that one.
  const bool complete = bind(*library, "EVP_MD_CTX_new", api.mdContextNew, missing) &&
                        bind(*library, "EVP_MD_CTX_free", api.mdContextFree, missing) &&
                        bind(*library, "EVP_DigestInit_ex", api.digestInit, missing) &&
                        bind(*library, "EVP_DigestUpdate", api.digestUpdate, missing) &&
                        bind(*library, "EVP_DigestFinal_ex", api.digestFinal, missing) &&
                        bind(*library, "EVP_md5", api.md5, missing) && bind(*library, "EVP_sha1", api.sha1, missing) &&
                        bind(*library, "BF_set_key", api.blowfishSetKey, missing) &&
                        bind(*library, "BF_encrypt", api.blowfishEncrypt, missing) &&
                        bind(*library, "BF_decrypt", api.blowfishDecrypt, missing);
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
