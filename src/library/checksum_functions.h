#pragma once
// Checksums of files as hexadecimal text: CRC-32 (8 upper-case digits),
// MD5 (32 lower-case digits) and SHA-1 (40 lower-case digits).
#include <string>

namespace pasrun::library {

// Empty when the file does not exist. The file is opened for reading and
// writing; one that cannot be opened so raises the input-output error.
std::string fileCRC32(const std::string& fname);
// Empty when the file does not exist; an unreadable file gives the digest of
// empty input.
std::string fileMD5(const std::string& fname);
std::string fileSHA1(const std::string& fname);

}  // namespace pasrun::library
