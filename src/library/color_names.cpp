/*
 * Converts between colour numbers and their text form. Both directions first search one constant
 * table linearly and fall back to number notation when it has no match: hexadecimal on output,
 * several bases on input. The fallback forms fit together, so the text made for an unnamed colour
 * parses back to the same 32-bit value. Nothing here is changed at run time.
 */
#include "library/color_names.h"

#include <array>
#include <cstdio>

#include "common/host_error.h"

namespace pasrun::library {
namespace {

// The work is done unsigned because the top bit makes the result negative: index 15 gives
// 0x8000000F, which is -2147483633.
constexpr int32_t systemColor(int32_t index) {
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}

// Plain colours hold red in the lowest byte, so clRed is 0x0000FF and clBlue is 0xFF0000. The size
// must match the list: a missing row would leave an entry with a null name, which the lookups
// can't compare. In the plain palette roles -11 and -13 have no entry, since clBackground and
// clHighlight already name system colours; the three groups below subtract 32, 64 and 96 from the
// role's number, so the background role appears there as -43, -75 and -107.
constexpr std::array<ColorIdentifier, 107> kColorIdentifiers = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    // System colours: 0x80000000 plus the system colour index.
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clMenuBar", systemColor(30)},
    {"clMenuHighlight", systemColor(29)},
    {"clMenuText", systemColor(7)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkspace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clForm", systemColor(31)},
    // Palette roles.
    {"clForeground", -1},
    {"clButton", -2},
    {"clLight", -3},
    {"clMidlight", -4},
    {"clDark", -5},
    {"clMid", -6},
    {"clText", -7},
    {"clBrightText", -8},
    {"clButtonText", -9},
    {"clBase", -10},
    {"clShadow", -12},
    {"clHighlightedText", -14},
    // The same fourteen roles in the normal, disabled and active groups.
    {"clNormalForeground", -33},
    {"clNormalButton", -34},
    {"clNormalLight", -35},
    {"clNormalMidlight", -36},
    {"clNormalDark", -37},
    {"clNormalMid", -38},
    {"clNormalText", -39},
    {"clNormalBrightText", -40},
    {"clNormalButtonText", -41},
    {"clNormalBase", -42},
    {"clNormalBackground", -43},
    {"clNormalShadow", -44},
    {"clNormalHighlight", -45},
    {"clNormalHighlightedText", -46},
    {"clDisabledForeground", -65},
    {"clDisabledButton", -66},
    {"clDisabledLight", -67},
    {"clDisabledMidlight", -68},
    {"clDisabledDark", -69},
    {"clDisabledMid", -70},
    {"clDisabledText", -71},
    {"clDisabledBrightText", -72},
    {"clDisabledButtonText", -73},
    {"clDisabledBase", -74},
    {"clDisabledBackground", -75},
    {"clDisabledShadow", -76},
    {"clDisabledHighlight", -77},
    {"clDisabledHighlightedText", -78},
    {"clActiveForeground", -97},
    {"clActiveButton", -98},
    {"clActiveLight", -99},
    {"clActiveMidlight", -100},
    {"clActiveDark", -101},
    {"clActiveMid", -102},
    {"clActiveText", -103},
    {"clActiveBrightText", -104},
    {"clActiveButtonText", -105},
    {"clActiveBase", -106},
    {"clActiveBackground", -107},
    {"clActiveShadow", -108},
    {"clActiveHighlight", -109},
    {"clActiveHighlightedText", -110},
}};

// Independent of the locale; bytes outside a to z, including those of multi-byte characters, pass
// through unchanged.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Equal lengths are required first, which also keeps the index valid for both views.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

// Letters run on to Z = 35, and anything else gives 99. The caller's test against its base rejects
// both kinds, so "G" = 16 fails in hexadecimal without a separate check.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = asciiUpper(c);
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

// The span refers to static storage and stays valid for the whole run.
std::span<const ColorIdentifier> colorIdentifiers() { return kColorIdentifiers; }

std::optional<std::string_view> colorIdentifierOf(int32_t color) {
  for (const auto& entry : kColorIdentifiers)
    if (entry.value == color) return entry.name;
  return std::nullopt;
}

std::optional<int32_t> colorOfIdentifier(std::string_view name) {
  for (const auto& entry : kColorIdentifiers)
    if (sameIgnoringCase(entry.name, name)) return entry.value;
  return std::nullopt;
}

// An unnamed negative colour shows its two's complement bits: -200 becomes "$FFFFFF38", which
// parseInteger32 wraps back to -200.
std::string colorToText(int32_t color) {
  if (auto name = colorIdentifierOf(color)) return std::string(*name);
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

std::optional<int32_t> parseInteger32(std::string_view text) {
  size_t pos = 0;
  // Leading blanks and tabs are skipped, as the platform's conversion does.
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  // The sign comes before the base mark, so "-$10" is -16, while "$-10" fails at the minus.
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size()) {
    switch (text[pos]) {
      case '$':
        base = 16;
        ++pos;
        break;
      case '%':
        base = 2;
        ++pos;
        break;
      case '&':
        base = 8;
        ++pos;
        break;
      case '0':
        // A zero without an x after it is an ordinary decimal digit and is not consumed here, so
        // "0" and "007" stay valid.
        if (pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
          base = 16;
          pos += 2;
        }
        break;
      default:
        break;
    }
  }
  // Catches empty and blank text as well as a sign or base mark with no digits, such as "-" or
  // "0x".
  if (pos >= text.size()) return std::nullopt;
  // Decimal values must fit the signed range; the other bases may use all
  // 32 bits and wrap into the negative values.
  const uint64_t limit = base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    int digit = digitValue(text[pos]);
    // Blanks are accepted only in front; one after the digits has the value 99 and makes the whole
    // text invalid.
    if (digit >= base) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after every digit, so value is at most 0xFFFFFFFF before the next multiplication and
    // the 64-bit number can't overflow, however long the text is.
    if (value > limit) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  // Negating unsigned is defined for every value: "-2147483648" gives 0x80000000, whose negation
  // is itself, the lowest signed number.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

// Names are compared without trimming, so " clRed" is refused although " 12" is accepted.
int32_t textToColor(const std::string& text) {
  if (auto value = colorOfIdentifier(text)) return *value;
  if (auto value = parseInteger32(text)) return *value;
  throw HostError("\"" + text + "\" is an invalid integer");
}

}  // namespace pasrun::library
