#pragma once
// The parts of libcrypto the checksum and cipher functions use. The library
// is opened at run time on first use (the program does not link it, so a
// script that hashes nothing starts without it); this header gives its
// types, and every call goes through the function pointers of CryptoApi.
// The Blowfish block function is deprecated in OpenSSL 3 but is exactly the
// published cipher the cipher format needs.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>

namespace pasrun::library {

struct CryptoApi {
  decltype(&EVP_MD_CTX_new) mdContextNew;
  decltype(&EVP_MD_CTX_free) mdContextFree;
  decltype(&EVP_DigestInit_ex) digestInit;
  decltype(&EVP_DigestUpdate) digestUpdate;
  decltype(&EVP_DigestFinal_ex) digestFinal;
  decltype(&EVP_md5) md5;
  decltype(&EVP_sha1) sha1;
  decltype(&BF_set_key) blowfishSetKey;
  decltype(&BF_encrypt) blowfishEncrypt;
  decltype(&BF_decrypt) blowfishDecrypt;
};

// Opens libcrypto on the first call; HostError with the reason when it
// cannot be opened or lacks a function.
const CryptoApi& cryptoLibrary();

}  // namespace pasrun::library
