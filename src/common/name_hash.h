#pragma once
// Name hash and ASCII case folding. Script names are case-insensitive: every
// name table stores the upper-case name with MakeHash of it and compares
// hashes before names.
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun {

inline constexpr char FastUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline constexpr char FastLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Upper-casing changes only a-z, lower-casing only A-Z; other bytes stay.
std::string FastUpperCase(std::string_view s);
std::string FastLowerCase(std::string_view s);
void FastUpperCaseInPlace(std::string& s);
void FastLowerCaseInPlace(std::string& s);

// True when a and b are equal ignoring the case of A-Z / a-z.
bool SameTextAscii(std::string_view a, std::string_view b);

// h := 0; per byte b: h := rotl(h, 7) + b (unsigned 32-bit). Hash the
// upper-case name; MakeHashUpper folds while hashing.
inline constexpr std::uint32_t MakeHash(std::string_view s) {
  std::uint32_t h = 0;
  for (unsigned char b : s) h = ((h << 7) | (h >> 25)) + b;
  return h;
}
inline constexpr std::uint32_t MakeHashUpper(std::string_view s) {
  std::uint32_t h = 0;
  for (char c : s) h = ((h << 7) | (h >> 25)) + static_cast<unsigned char>(FastUpperChar(c));
  return h;
}

}  // namespace pasrun
