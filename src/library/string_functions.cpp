/*
 * Implements the script functions on byte strings: trimming, case, words, number grouping,
 * replacement and URLs. The two character classes and the ASCII case helpers at the top carry most
 * of the rest; joinWords and trimmed take the varying part as a function argument. Nothing is
 * shared between calls, and results are returned as new strings or, in strParseURL, through
 * reference parameters.
 */
#include "library/string_functions.h"

#include <algorithm>

namespace pasrun::library {

// Hyphen, slash and underscore are not in the list, so "well-known" is one word while "a.b" is
// two.
bool isWordDelimiter(char c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

// The cast matters where char is signed: a byte above 127 would be negative there and pass as
// blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

namespace {

char upperOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lowerOf(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Both loops stop where begin meets end, so a text made up of strippable characters gives an empty
// result.
template <typename Pred>
std::string trimmed(const std::string& s, Pred strip, bool left, bool right) {
  size_t begin = 0, end = s.size();
  if (left)
    while (begin < end && strip(s[begin])) ++begin;
  if (right)
    while (end > begin && strip(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Rebuilds the text from its words, each passed through shape, joined by one
// space.
template <typename Shape>
std::string joinWords(const std::string& text, Shape shape) {
  // Runs of delimiters vanish, at the ends too: " one,  two." becomes "one two". A word handed to
  // shape has at least one character, so shape may use word[0].
  std::string result;
  size_t pos = 0;
  const size_t n = text.size();
  while (true) {
    while (pos < n && isWordDelimiter(text[pos])) ++pos;
    if (pos >= n) break;
    size_t end = pos;
    while (end < n && !isWordDelimiter(text[end])) ++end;
    if (!result.empty()) result += ' ';
    std::string word = text.substr(pos, end - pos);
    shape(word);
    result += word;
    pos = end;
  }
  return result;
}

// Accepts capital A to F only; strUrlDecode upper-cases its digits first.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isSchemeChar(char c) {
  return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// The prefix must be given in lower case, since only text is lowered.
bool startsWithLower(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && asciiLower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperOf(c);
  return out;
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerOf(c);
  return out;
}

// strTrim strips blanks only, but the one-sided versions strip word delimiters: " (a) " gives
// "(a)" here and "a) " from strTrimLeft.
std::string strTrim(const std::string& str) { return trimmed(str, isBlank, true, true); }
std::string strTrimLeft(const std::string& str) { return trimmed(str, isWordDelimiter, true, false); }
std::string strTrimRight(const std::string& str) { return trimmed(str, isWordDelimiter, false, true); }
std::string strLowerCase(const std::string& str) { return asciiLower(str); }
std::string strUpperCase(const std::string& str) { return asciiUpper(str); }

std::string strChangeCase(const std::string& str) {
  std::string out = str;
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? upperOf(c) : lowerOf(c);
  return out;
}

// Lowers the rest of each word, unlike strInitialCase: "hELLO" becomes "Hello" here and "HELLO"
// there.
std::string strTitleCase(const std::string& str) {
  return joinWords(str, [](std::string& word) {
    word = asciiLower(word);
    word[0] = upperOf(word[0]);
  });
}

std::string strInitialCase(const std::string& str) {
  return joinWords(str, [](std::string& word) { word[0] = upperOf(word[0]); });
}

std::string strSentenceCase(const std::string& str) {
  if (str.empty()) return str;
  std::string out = asciiLower(str);
  // Only the first byte can become a capital; a leading blank leaves the whole text in lower case.
  out[0] = upperOf(str[0]);
  return out;
}

int32_t strCountWords(const std::string& str) {
  int32_t count = 0;
  bool inWord = false;
  for (char c : str) {
    bool delimiter = isWordDelimiter(c);
    if (!delimiter && !inWord) ++count;
    inWord = !delimiter;
  }
  return count;
}

std::string strCommaThousand(int32_t value) {
  // In 64 bits the lowest value, -2147483648, can be negated without overflow.
  int64_t wide = value;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  std::string grouped;
  // The first group has one to three digits: 1234567 has seven, so lead is 1 and the result is
  // "1,234,567"; six digits give a lead of 3.
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  grouped = digits.substr(0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) grouped += ',' + digits.substr(i, 3);
  return (wide < 0 ? "-" : "") + grouped;
}

std::string strStripChar(const std::string& str, char ch) {
  std::string out;
  out.reserve(str.size());
  for (char c : str)
    if (c != ch) out += c;
  return out;
}

std::string strReverse(const std::string& str) { return std::string(str.rbegin(), str.rend()); }

std::string strSubString(const std::string& source, int32_t startPos, int32_t endPos) {
  // Positions are clipped to the text.
  int64_t first = std::max<int64_t>(startPos, 1);
  // Positions count from 1 and include both ends: 2 to 4 of "hello" is "ell". The piece is trimmed
  // before it is returned.
  int64_t last = std::min<int64_t>(endPos, static_cast<int64_t>(source.size()));
  if (last < first) return {};
  return strTrim(source.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

std::string strReplaceAll(const std::string& s, const std::string& oldPattern, const std::string& newPattern) {
  if (oldPattern.empty()) return s;
  // ASCII upper-casing keeps byte positions of the copies aligned with s.
  const std::string upperText = asciiUpper(s);
  const std::string upperPattern = asciiUpper(oldPattern);
  std::string result;
  size_t from = 0;
  while (true) {
    size_t found = upperText.find(upperPattern, from);
    if (found == std::string::npos) break;
    result.append(s, from, found - from);
    result += newPattern;
    // The search goes on behind the match in the source, so inserted text is never searched again
    // and a newPattern containing oldPattern cannot loop.
    from = found + oldPattern.size();
  }
  result.append(s, from, std::string::npos);
  return result;
}

void strParseURL(const std::string& url, std::string& proto, std::string& user, std::string& pass, std::string& host,
                 std::string& port, std::string& path) {
  // The outputs are emptied before url is read, so url must not be the same string as one of them.
  proto.clear(), user.clear(), pass.clear(), host.clear(), port.clear(), path.clear();
  if (url.empty()) return;

  size_t scheme = url.find("://");
  if (scheme != std::string::npos && !std::all_of(url.begin(), url.begin() + scheme, isSchemeChar)) {
    scheme = std::string::npos;
    proto = "http";
  }

  // Skips up to two slashes at pos.
  auto afterSlashes = [&](size_t pos) {
    for (int i = 0; i < 2 && pos < url.size() && url[pos] == '/'; ++i) ++pos;
    return pos;
  };

  size_t restStart = 0;
  if (scheme != std::string::npos) {
    proto = url.substr(0, scheme);
    restStart = scheme + 3;
  } else if (url[0] == '/') {
    proto = "http";
    // "/dir/x" is a path alone, whereas "//host/x" goes on to the host.
    if (url.size() > 1 && url[1] != '/') {
      path = url;
      return;
    }
    restStart = afterSlashes(0);
  } else if (startsWithLower(url, "http:")) {
    proto = "http";
    if (url.size() > 6 && url[6] != '/') {
      path = url.substr(5);
      return;
    }
    restStart = afterSlashes(5);
  } else if (startsWithLower(url, "mailto:")) {
    proto = "mailto";
    restStart = url.find(':') + 1;
  }
  const std::string rest = url.substr(restStart);

  const size_t slash = rest.find('/');
  if (slash != std::string::npos) path = rest.substr(slash);
  const std::string authority = rest.substr(0, slash);

  const size_t colon = authority.rfind(':');
  const size_t at = authority.rfind('@');
  std::string userPart;
  bool hasUser = false;
  if (colon == std::string::npos && at == std::string::npos) {
    host = authority;
  } else if (at == std::string::npos || (colon != std::string::npos && at < colon)) {
    port = authority.substr(colon + 1);
    size_t hostStart = at == std::string::npos ? 0 : at + 1;
    host = authority.substr(hostStart, colon - hostStart);
    if (at != std::string::npos) {
      userPart = authority.substr(0, at);
      hasUser = true;
    }
  } else {
    // The last colon, if there is one, lies before the "@" and belongs to the user part, so
    // "user:pw@host" has no port.
    host = authority.substr(at + 1);
    userPart = authority.substr(0, at);
    hasUser = true;
  }
  if (!hasUser) return;
  const size_t split = userPart.find(':');
  if (split == std::string::npos) {
    user = userPart;
  } else {
    user = userPart.substr(0, split);
    pass = userPart.substr(split + 1);
  }
}

std::string strUrlEncode(const std::string& decoded, bool pluses) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(decoded.size() * 3);
  for (char c : decoded) {
    if (c == ' ') {
      out += pluses ? "+" : "%20";
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += c;
    } else {
      // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 127 too.
      unsigned char byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string strUrlDecode(const std::string& encoded) {
  std::string out;
  out.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c == '+') {
      out += ' ';
    } else if (c != '%') {
      out += c;
    } else if (i + 2 >= encoded.size()) {
      // A "%" without two characters after it ends the text with a zero byte.
      out += '\0';
      break;
    } else {
      std::string digits = asciiUpper(encoded.substr(i + 1, 2));
      // An H in second place is dropped and leaves one digit: "%9H" gives code 9. Any other
      // non-hex character makes the result a zero byte. All three characters are consumed either
      // way.
      if (digits[1] == 'H') digits.pop_back();
      int value = 0;
      for (char d : digits) {
        int v = hexDigit(d);
        if (v < 0) {
          value = 0;
          break;
        }
        value = value * 16 + v;
      }
      out += static_cast<char>(value);
      i += 2;
    }
  }
  return out;
}

}  // namespace pasrun::library
