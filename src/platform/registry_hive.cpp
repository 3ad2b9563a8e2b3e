/*
 * Keeps one registry root as a tree of keys in memory and converts it to and from REGEDIT4 text.
 * text() walks the tree depth first through appendKey; parse() reads the lines back, calling
 * createKey for a bracketed path and setValue for a data line. Names are compared with
 * SameTextAscii, while the spelling first stored is kept. Finding, creating and deleting keys by
 * path all go through splitRegistryPath and so obey the same name rules. Parsing is all or
 * nothing: a malformed line gives nullopt, not a partial hive.
 */
#include "platform/registry_hive.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/name_hash.h"

namespace pasrun::platform {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;

// Indexed by the numeric value of RegistryRoot, so the order must follow that enum.
constexpr std::string_view kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS",
                                           "HKEY_CURRENT_CONFIG"};

bool hasControlCharacter(std::string_view text) {
  // Without the cast, a signed char such as 0xC3 in UTF-8 text would be negative and count as a
  // control character.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lines are views into text, which must outlive them. CR, LF and CR LF each end one line, and
// a final line end adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// ---- writing

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // These are the two escapes readQuoted accepts; C:\a is written as "C:\\a".
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void appendBytes(std::string& out, std::string_view tag, const uint8_t* bytes, size_t count) {
  out += tag;
  out += ':';
  // Room for a comma, two digits and the terminating zero.
  char pair[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, i ? ",%02x" : "%02x", bytes[i]);
    out += pair;
  }
}

void appendValue(std::string& out, const RegistryValue& value) {
  // An empty name stands for the key's default value, which the format writes as @.
  if (value.name.empty())
    out += '@';
  else
    appendQuoted(out, value.name);
  out += '=';
  switch (value.kind) {
    case RegistryValue::Kind::kString:
      if (hasControlCharacter(value.text)) {
        // A line break inside quotes would split the line for the reader, so such text is written
        // as bytes with a closing zero: "a" and a line feed become hex(1):61,0a,00.
        std::vector<uint8_t> bytes(value.text.begin(), value.text.end());
        bytes.push_back(0);
        appendBytes(out, "hex(1)", bytes.data(), bytes.size());
      } else {
        appendQuoted(out, value.text);
      }
      break;
    case RegistryValue::Kind::kInteger: {
      char text[16];
      // The cast writes a negative number as its two's complement: -1 becomes dword:ffffffff,
      // which readData turns back into -1.
      std::snprintf(text, sizeof text, "dword:%08x", static_cast<uint32_t>(value.number));
      out += text;
      break;
    }
    case RegistryValue::Kind::kBytes:
      appendBytes(out, value.typeTag, value.bytes.data(), value.bytes.size());
      break;
  }
  out += "\r\n";
}

void appendKey(std::string& out, const RegistryKey& key, const std::string& path, bool isRoot) {
  // The root gets a section only when it has values. Other keys get one even when empty, or they
  // would be lost on the next parse.
  if (!isRoot || !key.values().empty()) {
    out += '[';
    out += path;
    out += "]\r\n";
    for (const RegistryValue& value : key.values()) appendValue(out, value);
    out += "\r\n";
  }
  for (const auto& sub : key.subkeys()) appendKey(out, *sub, path + "\\" + sub->name(), false);
}

// ---- reading

// A quoted text at the start of line, with \\ and \" escapes; the rest of
// the line is left in line.
std::optional<std::string> readQuoted(std::string_view& line) {
  // line is changed only on success; a missing closing quote or an unknown escape leaves it as it
  // was.
  if (line.empty() || line.front() != '"') return std::nullopt;
  std::string text;
  for (size_t i = 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      line.remove_prefix(i + 1);
      return text;
    }
    if (c == '\\') {
      if (++i == line.size() || (line[i] != '\\' && line[i] != '"')) return std::nullopt;
      c = line[i];
    }
    text += c;
  }
  return std::nullopt;
}

// "xx,yy,..." (spaces allowed around the bytes); nullopt when malformed.
std::optional<std::vector<uint8_t>> readByteList(std::string_view list) {
  std::vector<uint8_t> bytes;
  list = trimmed(list);
  // An empty list is valid and means a value of zero bytes.
  if (list.empty()) return bytes;
  size_t at = 0;
  for (;;) {
    while (at < list.size() && isBlank(list[at])) ++at;
    // Each byte needs exactly two digits, so "1,2" is refused, and so is a trailing comma as in
    // "01,".
    if (at + 2 > list.size()) return std::nullopt;
    int high = hexDigit(list[at]), low = hexDigit(list[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    at += 2;
    while (at < list.size() && isBlank(list[at])) ++at;
    if (at == list.size()) return bytes;
    if (list[at] != ',') return std::nullopt;
    ++at;
  }
}

// "hex" or "hex(N)" before the colon of data; nullopt for anything else.
std::optional<std::string> readTypeTag(std::string_view data, size_t colon) {
  std::string tag(data.substr(0, colon));
  // Lower case lets later comparisons such as typeTag == "hex(2)" work however the file spelled
  // the tag.
  std::transform(tag.begin(), tag.end(), tag.begin(), [](char c) { return FastLowerChar(c); });
  if (tag == "hex") return tag;
  // Six characters is the shortest form, "hex(2)"; this also guarantees at least one digit for the
  // substr below, which takes 6 - 5 = 1 character from offset 4.
  if (tag.size() < 6 || tag.compare(0, 4, "hex(") != 0 || tag.back() != ')') return std::nullopt;
  std::string_view number = std::string_view(tag).substr(4, tag.size() - 5);
  if (number.size() > 8 || !std::all_of(number.begin(), number.end(), [](char c) { return hexDigit(c) >= 0; }))
    return std::nullopt;
  return tag;
}

// The data after "name=": a quoted string, dword:XXXXXXXX or a byte list.
std::optional<RegistryValue> readData(std::string_view data) {
  RegistryValue value;
  data = trimmed(data);
  if (!data.empty() && data.front() == '"') {
    std::optional<std::string> text = readQuoted(data);
    // readQuoted has moved data past the closing quote, so only blanks may remain.
    if (!text || !trimmed(data).empty()) return std::nullopt;
    value.text = std::move(*text);
    return value;
  }
  size_t colon = data.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view rest = data.substr(colon + 1);
  if (colon == 5 && SameTextAscii(data.substr(0, 5), "dword")) {
    rest = trimmed(rest);
    // At most 8 digits, so number cannot overflow 32 bits. Shorter forms are accepted: "1f" gives
    // 1 * 16 + 15 = 31.
    if (rest.empty() || rest.size() > 8) return std::nullopt;
    uint32_t number = 0;
    for (char c : rest) {
      int digit = hexDigit(c);
      if (digit < 0) return std::nullopt;
      number = number * 16 + static_cast<uint32_t>(digit);
    }
    value.kind = RegistryValue::Kind::kInteger;
    value.number = static_cast<int32_t>(number);
    return value;
  }
  std::optional<std::string> tag = readTypeTag(data, colon);
  std::optional<std::vector<uint8_t>> bytes = readByteList(rest);
  if (!tag || !bytes) return std::nullopt;
  if (*tag == "hex(1)") {
    // A string in its byte form (as written for one with control characters).
    std::string text(bytes->begin(), bytes->end());
    // Cuts at the first zero, which drops the terminator appendValue added; without a zero the
    // whole text is kept.
    value.text = text.substr(0, text.find('\0'));
    return value;
  }
  // Other types keep their tag and raw bytes, so text() can write them back under the same tag.
  value.kind = RegistryValue::Kind::kBytes;
  value.typeTag = std::move(*tag);
  value.bytes = std::move(*bytes);
  return value;
}

// A backslash separates the parts of a path, so a name holding one could not be found again.
// Lengths count bytes.
bool validKeyName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxKeyName && !hasControlCharacter(name) &&
         name.find('\\') == std::string_view::npos;
}

// Empty is allowed here, since it names the default value.
bool validValueName(std::string_view name) { return name.size() <= kMaxValueName && !hasControlCharacter(name); }

}  // namespace

RegistryRoot registryRootFromNumber(int32_t number) {
  // Numbers outside 0 to 4 fall back to the current user, which keeps the index into kRootNames in
  // range.
  if (number < 0 || number > 4) return RegistryRoot::kCurrentUser;
  return static_cast<RegistryRoot>(number);
}

std::string_view registryRootName(RegistryRoot root) { return kRootNames[static_cast<int>(root)]; }

std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path) {
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t end = path.find('\\');
    std::string_view part = path.substr(0, end);
    if (!validKeyName(part)) return std::nullopt;
    parts.push_back(part);
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
  }
  return parts;
}

// ---- RegistryValue

std::optional<std::string> RegistryValue::asText() const {
  switch (kind) {
    case Kind::kString:
      return text;
    case Kind::kInteger:
      return std::nullopt;
    case Kind::kBytes:
      // Of the byte kinds only hex(2) reads as text, up to its first zero.
      if (typeTag != "hex(2)") return std::nullopt;
      std::string decoded(bytes.begin(), bytes.end());
      return decoded.substr(0, decoded.find('\0'));
  }
  return std::nullopt;
}

std::optional<int32_t> RegistryValue::asInteger() const {
  if (kind == Kind::kInteger) return number;
  // The bytes are little-endian: 01 02 00 00 gives 1 + 2 * 256 = 513.
  if (kind == Kind::kBytes && typeTag == "hex(4)" && bytes.size() == 4)
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return std::nullopt;
}

// ---- RegistryKey

const RegistryValue* RegistryKey::findValue(std::string_view name) const {
  for (const RegistryValue& value : values_)
    if (SameTextAscii(value.name, name)) return &value;
  return nullptr;
}

// A value with a matching name is replaced in place, so its position in the written file stays;
// its old name has to be moved out before the assignment overwrites it.
void RegistryKey::setValue(RegistryValue value) {
  for (RegistryValue& existing : values_) {
    if (SameTextAscii(existing.name, value.name)) {
      value.name = std::move(existing.name);  // the spelling it was created with
      existing = std::move(value);
      return;
    }
  }
  values_.push_back(std::move(value));
}

// Replaces a value of that name whatever its kind was. Only the name is checked; control
// characters in the text are dealt with when it is written.
bool RegistryKey::setString(std::string_view name, std::string_view text) {
  if (!validValueName(name)) return false;
  RegistryValue value;
  value.name = std::string(name);
  value.text = std::string(text);
  setValue(std::move(value));
  return true;
}

bool RegistryKey::setInteger(std::string_view name, int32_t number) {
  if (!validValueName(name)) return false;
  RegistryValue value;
  value.name = std::string(name);
  value.kind = RegistryValue::Kind::kInteger;
  value.number = number;
  setValue(std::move(value));
  return true;
}

bool RegistryKey::deleteValue(std::string_view name) {
  auto found = std::find_if(values_.begin(), values_.end(),
                            [&](const RegistryValue& value) { return SameTextAscii(value.name, name); });
  if (found == values_.end()) return false;
  values_.erase(found);
  return true;
}

RegistryKey* RegistryKey::findSubkey(std::string_view name) const {
  for (const auto& sub : subkeys_)
    if (SameTextAscii(sub->name(), name)) return sub.get();
  return nullptr;
}

RegistryKey& RegistryKey::subkey(std::string_view name) {
  if (RegistryKey* found = findSubkey(name)) return *found;
  // Keys are held by unique_ptr, so pointers to existing keys stay valid when a sibling is added.
  return *subkeys_.emplace_back(std::make_unique<RegistryKey>(std::string(name)));
}

// Destroys the key with everything below it, so pointers into that subtree end here. The check for
// remaining subkeys is made in deleteKey.
bool RegistryKey::removeSubkey(std::string_view name) {
  auto found =
      std::find_if(subkeys_.begin(), subkeys_.end(), [&](const auto& sub) { return SameTextAscii(sub->name(), name); });
  if (found == subkeys_.end()) return false;
  subkeys_.erase(found);
  return true;
}

// ---- RegistryHive

RegistryHive::RegistryHive(RegistryRoot root)
    : root_(root), rootKey_(std::make_unique<RegistryKey>(std::string(registryRootName(root)))) {}

RegistryKey* RegistryHive::findKey(std::string_view path) const {
  std::optional<std::vector<std::string_view>> parts = splitRegistryPath(path);
  if (!parts) return nullptr;
  RegistryKey* key = rootKey_.get();
  for (std::string_view part : *parts)
    if (!(key = key->findSubkey(part))) return nullptr;
  return key;
}

// The whole path is checked before the first key is made, so an invalid one leaves the tree
// unchanged. Existing keys are reused, and an empty path returns the root.
RegistryKey* RegistryHive::createKey(std::string_view path) {
  std::optional<std::vector<std::string_view>> parts = splitRegistryPath(path);
  if (!parts) return nullptr;
  RegistryKey* key = rootKey_.get();
  for (std::string_view part : *parts) key = &key->subkey(part);
  return key;
}

// Refuses the root, a missing key and a key that still has subkeys; the key's values go with it.
bool RegistryHive::deleteKey(std::string_view path) {
  std::optional<std::vector<std::string_view>> parts = splitRegistryPath(path);
  if (!parts || parts->empty()) return false;
  RegistryKey* parent = rootKey_.get();
  for (size_t i = 0; i + 1 < parts->size(); ++i)
    if (!(parent = parent->findSubkey((*parts)[i]))) return false;
  RegistryKey* key = parent->findSubkey(parts->back());
  if (!key || !key->subkeys().empty()) return false;
  return parent->removeSubkey(parts->back());
}

std::string RegistryHive::text() const {
  std::string out(kHeader);
  out += "\r\n\r\n";
  appendKey(out, *rootKey_, std::string(registryRootName(root_)), true);
  return out;
}

std::optional<RegistryHive> RegistryHive::parse(std::string_view text, RegistryRoot root) {
  RegistryHive hive(root);
  // The mark has to go first, or the header comparison would fail.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines = splitLines(text);
  size_t at = 0;
  while (at < lines.size() && trimmed(lines[at]).empty()) ++at;
  // Text with nothing but blank lines gives an empty hive, not an error.
  if (at == lines.size()) return hive;
  if (trimmed(lines[at]) != kHeader) return std::nullopt;

  const std::string_view rootName = registryRootName(root);
  // Stays null until the first section, so a value line before it is refused.
  RegistryKey* current = nullptr;
  for (++at; at < lines.size(); ++at) {
    std::string_view line = trimmed(lines[at]);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') return std::nullopt;
      std::string_view path = line.substr(1, line.size() - 2);
      size_t slash = path.find('\\');
      // Without a backslash slash is npos, and the whole path is compared. Sections of another
      // root are refused.
      if (!SameTextAscii(path.substr(0, slash), rootName)) return std::nullopt;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      // Below the root the path is written plainly: no empty name at either end.
      if (slash != std::string_view::npos && (path.empty() || path.front() == '\\' || path.back() == '\\'))
        return std::nullopt;
      // A section that appears twice reopens the same key, and its later values replace earlier
      // ones of the same name.
      if (!(current = hive.createKey(path))) return std::nullopt;
      continue;
    }
    if (!current) return std::nullopt;
    // A byte list may go on over lines that end in a backslash.
    std::string joined(line);
    // "hex:01,\" followed by "  02" joins to "hex:01,02". A quoted string ends in a quote, so its
    // inner backslashes do not continue the line.
    while (!joined.empty() && joined.back() == '\\' && at + 1 < lines.size()) {
      joined.pop_back();
      joined += trimmed(lines[++at]);
    }
    std::string_view rest = joined;
    RegistryValue value;
    if (rest.front() == '@') {
      rest.remove_prefix(1);
    } else {
      std::optional<std::string> name = readQuoted(rest);
      // An empty quoted name is refused, because the default value is written as @.
      if (!name || name->empty() || !validValueName(*name)) return std::nullopt;
      value.name = std::move(*name);
    }
    rest = trimmed(rest);
    if (rest.empty() || rest.front() != '=') return std::nullopt;
    std::optional<RegistryValue> data = readData(rest.substr(1));
    if (!data) return std::nullopt;
    // readData leaves the name empty, so it is put in before setValue looks for a match.
    data->name = std::move(value.name);
    current->setValue(std::move(*data));
  }
  return hive;
}

}  // namespace pasrun::platform
