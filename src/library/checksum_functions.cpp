#include "library/checksum_functions.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "common/host_error.h"
#include "library/compression_library.h"
#include "library/crypto_library.h"
#include "library/file_access.h"
#include "library/file_functions.h"

namespace pasrun::library {
namespace {

// Lets unique_ptr release the context on every way out, including the exception thrown when the
// digest can't start.
struct DigestContextFree {
  void operator()(EVP_MD_CTX* c) const { cryptoLibrary().mdContextFree(c); }
};

// The high half of each byte comes first: 0xAF gives "af".
std::string hexDigits(const unsigned char* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// `type` picks the digest from the library (EVP_md5, EVP_sha1).
std::string fileDigest(const std::string& fname, decltype(&EVP_md5) CryptoApi::*type) {
  if (!fileExists(fname)) return {};
  const CryptoApi& crypto = cryptoLibrary();
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(crypto.mdContextNew());
  if (!context || crypto.digestInit(context.get(), (crypto.*type)(), nullptr) != 1)
    throw HostError("Unable to start the digest");
  // An unreadable file gives the digest of no data.
  FileHandle f = openFile(osPath(trimBlanks(fname)), "rb");
  if (f) {
    unsigned char block[1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f.get())) > 0) crypto.digestUpdate(context.get(), block, got);
  }
  // The buffer fits the largest digest libcrypto has; length then tells how many bytes were
  // filled, 16 for MD5 and 20 for SHA-1.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  crypto.digestFinal(context.get(), digest, &length);
  return hexDigits(digest, length);
}

}  // namespace

std::string fileCRC32(const std::string& fname) {
  if (!fileExists(fname)) return {};
  errno = 0;
  FileHandle f = openFile(osPath(fname), "r+b");
  if (!f) throw HostError(ioErrorText(errno ? errno : EACCES));
  uLong crc = zlibLibrary().crc32(0L, Z_NULL, 0);
  unsigned char block[2048];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f.get())) > 0)
    crc = zlibLibrary().crc32(crc, block, static_cast<uInt>(got));
  if (std::ferror(f.get())) throw HostError(ioErrorText(errno ? errno : EIO));
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc));
  return text;
}

std::string fileMD5(const std::string& fname) { return fileDigest(fname, &CryptoApi::md5); }
std::string fileSHA1(const std::string& fname) { return fileDigest(fname, &CryptoApi::sha1); }

}  // namespace pasrun::library
