#pragma once
// The colour identifiers scripts and INI files use (clRed, clBtnFace, ...):
// one fixed table of 107 name/value pairs, searched in table order; names are
// matched without regard to ASCII letter case.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pasrun::library {

struct ColorIdentifier {
  const char* name;
  int32_t value;
};

std::span<const ColorIdentifier> colorIdentifiers();

// The first identifier with this value, if any.
std::optional<std::string_view> colorIdentifierOf(int32_t color);
// The value of an identifier (any letter case), if it is one.
std::optional<int32_t> colorOfIdentifier(std::string_view name);

// ColorToStr: the identifier, else "$" and eight upper-case hex digits.
std::string colorToText(int32_t color);
// StrToColor: an identifier, else an integer (signed decimal, "$"/"0x" hex,
// "%" binary, "&" octal). Anything else throws HostError
// "\"<text>\" is an invalid integer".
int32_t textToColor(const std::string& text);

// The integer conversion StrToColor falls back to; nullopt when the text is
// not an integer that fits 32 bits (hexadecimal, binary and octal forms may
// use all 32 bits, so "$FFFFFFFF" is -1).
std::optional<int32_t> parseInteger32(std::string_view text);

}  // namespace pasrun::library
