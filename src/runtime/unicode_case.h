#pragma once
// Simple (one to one) case mapping of UTF-16 code units, independent of the
// C library's locale: ASCII, Latin-1 Supplement, Latin Extended-A/B (the
// paired letters), Latin Extended Additional, Greek, Cyrillic, Armenian and
// the full-width Latin letters. Code units without a mapping stay as they are.
#include <string>

namespace pasrun {

char16_t WideUpperChar(char16_t c);
char16_t WideLowerChar(char16_t c);

// Maps every code unit; surrogates stay.
std::u16string WideUpperCase(std::u16string s);
std::u16string WideLowerCase(std::u16string s);

}  // namespace pasrun
