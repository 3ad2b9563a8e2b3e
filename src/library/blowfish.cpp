/*
 * Turns text into Base64 ciphertext and back, leaving the work on single blocks to libcrypto. Each
 * direction builds a BlowfishKey from the password and lets it rewrite the string in place; Base64
 * is applied after enciphering and removed before deciphering.
 */
#include "library/blowfish.h"

#include <cstring>

#include "common/host_error.h"
#include "library/base64.h"
#include "library/crypto_library.h"  // libcrypto's Blowfish block function

namespace pasrun::library {
namespace {

constexpr size_t kMaxKeyBytes = 56;

class BlowfishKey {
 public:
  explicit BlowfishKey(const std::string& password) {
    if (password.empty()) throw HostError("Empty passphrase is not allowed in constructor");
    // Bytes past the limit are ignored, so passwords that differ only after byte 56 give the same
    // key.
    size_t length = password.size() < kMaxKeyBytes ? password.size() : kMaxKeyBytes;
    cryptoLibrary().blowfishSetKey(&key_, static_cast<int>(length),
                                   reinterpret_cast<const unsigned char*>(password.data()));
  }
  ~BlowfishKey() { std::memset(&key_, 0, sizeof key_); }

  // Enciphers or deciphers data in place, 8 bytes at a time; a last partial
  // block is processed as if filled with zero bytes and cut back afterwards.
  void process(std::string& data, bool encrypt) const {
    for (size_t at = 0; at < data.size(); at += 8) {
      unsigned char block[8] = {};
      size_t n = data.size() - at < 8 ? data.size() - at : 8;
      std::memcpy(block, data.data() + at, n);
      // The bytes 01 02 03 04 become 0x04030201 on any host. Writing back must use the same order,
      // or existing ciphertext no longer deciphers.
      BF_LONG halves[2] = {readLittleEndian(block), readLittleEndian(block + 4)};
      if (encrypt) {
        cryptoLibrary().blowfishEncrypt(halves, &key_);
      } else {
        cryptoLibrary().blowfishDecrypt(halves, &key_);
      }
      writeLittleEndian(block, halves[0]);
      writeLittleEndian(block + 4, halves[1]);
      std::memcpy(data.data() + at, block, n);
    }
  }

 private:
  static BF_LONG readLittleEndian(const unsigned char* p) {
    return static_cast<BF_LONG>(p[0]) | (static_cast<BF_LONG>(p[1]) << 8) | (static_cast<BF_LONG>(p[2]) << 16) |
           (static_cast<BF_LONG>(p[3]) << 24);
  }
  static void writeLittleEndian(unsigned char* p, BF_LONG v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }

  BF_KEY key_;
};

}  // namespace

std::string bfEncrypt(std::string str, std::string password) {
  // Tested before the key is built, so empty text gives an empty result even with an empty
  // password.
  if (str.empty()) return {};
  BlowfishKey key(password);
  // 5 bytes grow to (5 + 7) / 8 * 8 = 8, while 8 stay 8. Without this, process would cut the last
  // cipher block to the text's length and it could not be deciphered.
  str.resize((str.size() + 7) / 8 * 8, '\0');
  key.process(str, true);
  return base64Encode(str);
}

std::string bfDecrypt(std::string str, std::string password) {
  if (str.empty()) return {};
  BlowfishKey key(password);
  std::string data = base64Decode(str);
  key.process(data, false);
  return data;
}

}  // namespace pasrun::library
