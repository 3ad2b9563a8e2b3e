/*
 * Folds ASCII letters byte by byte through the header's constexpr helpers, so a result keeps its
 * input's length, and UTF-8 bytes above 127 pass through unchanged whatever the locale is.
 */
#include "common/name_hash.h"

namespace pasrun {

void FastUpperCaseInPlace(std::string& s) {
  for (char& c : s) c = FastUpperChar(c);
}

void FastLowerCaseInPlace(std::string& s) {
  for (char& c : s) c = FastLowerChar(c);
}

std::string FastUpperCase(std::string_view s) {
  std::string r(s);
  FastUpperCaseInPlace(r);
  return r;
}

std::string FastLowerCase(std::string_view s) {
  std::string r(s);
  FastLowerCaseInPlace(r);
  return r;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FastUpperChar(a[i]) != FastUpperChar(b[i])) return false;
  return true;
}

}  // namespace pasrun
