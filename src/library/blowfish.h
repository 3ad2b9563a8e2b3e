#pragma once
// Blowfish encryption of strings under a password: the password's first 56
// bytes are the key; each 8-byte block is enciphered on its own (ECB), its
// halves read as little-endian 32-bit numbers; a last partial block is filled
// with zero bytes. The ciphertext travels as Base64 text.
#include <string>

namespace pasrun::library {

// Both throw HostError "Empty passphrase is not allowed in constructor" for an
// empty password when str is not empty.
std::string bfEncrypt(std::string str, std::string password);
// The zero bytes that padded the last block are not removed.
std::string bfDecrypt(std::string str, std::string password);

}  // namespace pasrun::library
