#pragma once
// Host functions on plain strings: case and trimming, words, numbers as
// text, URLs. Texts are bytes; only the ASCII letters change case and a byte
// above 127 is never a letter or a delimiter.
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun::library {

// Character classes.
bool isWordDelimiter(char c);  // the 18 word delimiters
bool isBlank(char c);          // codes 0 to 32
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);

std::string strTrim(const std::string& str);
std::string strTrimLeft(const std::string& str);
std::string strTrimRight(const std::string& str);
std::string strLowerCase(const std::string& str);
std::string strUpperCase(const std::string& str);
std::string strChangeCase(const std::string& str);
std::string strTitleCase(const std::string& str);
std::string strInitialCase(const std::string& str);
std::string strSentenceCase(const std::string& str);
int32_t strCountWords(const std::string& str);
std::string strCommaThousand(int32_t value);
std::string strStripChar(const std::string& str, char ch);
std::string strReverse(const std::string& str);
std::string strSubString(const std::string& source, int32_t startPos, int32_t endPos);
// Every occurrence of oldPattern (ASCII case ignored) replaced by newPattern;
// an empty oldPattern matches nothing.
std::string strReplaceAll(const std::string& s, const std::string& oldPattern, const std::string& newPattern);

void strParseURL(const std::string& url, std::string& proto, std::string& user, std::string& pass, std::string& host,
                 std::string& port, std::string& path);
std::string strUrlEncode(const std::string& decoded, bool pluses);
std::string strUrlDecode(const std::string& encoded);

}  // namespace pasrun::library
