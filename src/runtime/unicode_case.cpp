#include "runtime/unicode_case.h"

#include <cstdint>

namespace pasrun {
namespace {

// Upper-case letters first..last (every `step`-th code unit) whose lower
// case is the letter + delta. The lower-to-upper direction reads the same
// table backwards.
struct CaseRange {
  char16_t first;
  char16_t last;
  std::int32_t delta;
  std::uint8_t step;
};

constexpr CaseRange kRanges[] = {
    {0x0041, 0x005A, 32, 1},                                                      // Basic Latin
    {0x00C0, 0x00D6, 32, 1}, {0x00D8, 0x00DE, 32, 1},                             // Latin-1 Supplement
    {0x0100, 0x012E, 1, 2},  {0x0132, 0x0136, 1, 2},                              // Latin Extended-A
    {0x0139, 0x0147, 1, 2},  {0x014A, 0x0176, 1, 2},  {0x0178, 0x0178, -121, 1},  // Y with diaeresis <-> U+00FF
    {0x0179, 0x017D, 1, 2},  {0x0182, 0x0184, 1, 2},  {0x0187, 0x0187, 1, 1},     // Latin Extended-B
    {0x018B, 0x018B, 1, 1},  {0x0191, 0x0191, 1, 1},  {0x0198, 0x0198, 1, 1},    {0x01A0, 0x01A4, 1, 2},
    {0x01A7, 0x01A7, 1, 1},  {0x01AC, 0x01AC, 1, 1},  {0x01AF, 0x01AF, 1, 1},    {0x01B3, 0x01B5, 1, 2},
    {0x01B8, 0x01B8, 1, 1},  {0x01BC, 0x01BC, 1, 1},  {0x01CD, 0x01DB, 1, 2},    {0x01DE, 0x01EE, 1, 2},
    {0x01F4, 0x01F4, 1, 1},  {0x01F8, 0x021E, 1, 2},  {0x0222, 0x0232, 1, 2},    {0x0246, 0x024E, 1, 2},
    {0x0370, 0x0372, 1, 2},  {0x0376, 0x0376, 1, 1},  // Greek
    {0x0386, 0x0386, 38, 1}, {0x0388, 0x038A, 37, 1}, {0x038C, 0x038C, 64, 1},   {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1}, {0x03A3, 0x03AB, 32, 1}, {0x03D8, 0x03EE, 1, 2},    {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},  // Cyrillic
    {0x0460, 0x0480, 1, 2},  {0x048A, 0x04BE, 1, 2},  {0x04C0, 0x04C0, 15, 1},   {0x04C1, 0x04CD, 1, 2},
    {0x04D0, 0x052E, 1, 2},  {0x0531, 0x0556, 48, 1},  // Armenian
    {0x1E00, 0x1E94, 1, 2},  {0x1EA0, 0x1EFE, 1, 2},   // Latin Extended Additional
    {0x2160, 0x216F, 16, 1},                           // Roman numerals
    {0x24B6, 0x24CF, 26, 1},                           // circled letters
    {0xA640, 0xA66C, 1, 2},  {0xA680, 0xA69A, 1, 2},   // Cyrillic Extended-B
    {0xA722, 0xA72E, 1, 2},  {0xA732, 0xA76E, 1, 2},   // Latin Extended-D
    {0xFF21, 0xFF3A, 32, 1},                           // full-width Latin
};

// Mappings that only go one way.
struct CasePair {
  char16_t from;
  char16_t to;
};
constexpr CasePair kLowerOnly[] = {
    {0x0130, 0x0069},  // capital I with dot above -> i
};
constexpr CasePair kUpperOnly[] = {
    {0x00B5, 0x039C},  // micro sign -> capital mu
    {0x0131, 0x0049},  // dotless i -> I
    {0x017F, 0x0053},  // long s -> S
    {0x03C2, 0x03A3},  // final sigma -> capital sigma
    {0x03D0, 0x0392}, {0x03D1, 0x0398}, {0x03D5, 0x03A6}, {0x03D6, 0x03A0}, {0x03F0, 0x039A}, {0x03F1, 0x03A1},
};

bool inRange(const CaseRange& r, std::int32_t c) { return c >= r.first && c <= r.last && (c - r.first) % r.step == 0; }

}  // namespace

char16_t WideLowerChar(char16_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c;
  for (const auto& r : kRanges)
    if (inRange(r, c)) return static_cast<char16_t>(c + r.delta);
  for (const auto& p : kLowerOnly)
    if (p.from == c) return p.to;
  return c;
}

char16_t WideUpperChar(char16_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
  for (const auto& r : kRanges)
    if (inRange(r, static_cast<std::int32_t>(c) - r.delta)) return static_cast<char16_t>(c - r.delta);
  for (const auto& p : kUpperOnly)
    if (p.from == c) return p.to;
  return c;
}

std::u16string WideUpperCase(std::u16string s) {
  for (auto& c : s) c = WideUpperChar(c);
  return s;
}

std::u16string WideLowerCase(std::u16string s) {
  for (auto& c : s) c = WideLowerChar(c);
  return s;
}

}  // namespace pasrun
