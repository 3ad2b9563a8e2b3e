#pragma once
// Base64 with the standard alphabet: strict on output, lenient on input.
#include <string>

namespace pasrun::library {

// Standard alphabet, "=" padding, one line.
std::string base64Encode(const std::string& s);
// Characters outside the alphabet are skipped; "=" ends the data.
std::string base64Decode(const std::string& s);

}  // namespace pasrun::library
