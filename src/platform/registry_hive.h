#pragma once
// The keys and values of one registry root held in memory, read from and
// written as the text of a REGEDIT4 export:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Vendor]
//   "Name"="text with \\ and \""
//   "Count"=dword:0000002a
//   @="the key's default value"
//
// Key names and value names compare without regard to ASCII letter case and
// keep the spelling they were created with. String values are written
// quoted; one holding a control character (a line break, say) is written as
// its bytes, hex(1):..., so that every value stays on its line. Values of
// other types (hex:, hex(N):) are kept as they were read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pasrun::platform {

enum class RegistryRoot { kClassesRoot, kLocalMachine, kCurrentUser, kUsers, kCurrentConfig };

// 0 to 4 select the roots in the order above (the HKEY_* constants); any
// other number selects HKEY_CURRENT_USER.
RegistryRoot registryRootFromNumber(int32_t number);
// "HKEY_CURRENT_USER" and so on.
std::string_view registryRootName(RegistryRoot root);

struct RegistryValue {
  enum class Kind { kString, kInteger, kBytes };
  std::string name;  // empty: the key's default value ("@")
  Kind kind = Kind::kString;
  std::string text;            // kString
  int32_t number = 0;          // kInteger
  std::string typeTag;         // kBytes: "hex" or "hex(N)" as read, N in lower case
  std::vector<uint8_t> bytes;  // kBytes

  // The value read as text: strings, and the byte forms of text types
  // (hex(1), hex(2)) up to their first zero byte; nullopt for other types.
  std::optional<std::string> asText() const;
  // The value read as a 32-bit integer: dword values and four bytes of
  // hex(4); nullopt for other types.
  std::optional<int32_t> asInteger() const;
};

class RegistryKey {
 public:
  explicit RegistryKey(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<RegistryValue>& values() const { return values_; }
  const std::vector<std::unique_ptr<RegistryKey>>& subkeys() const { return subkeys_; }

  const RegistryValue* findValue(std::string_view name) const;
  // Both replace a value of that name (of any type) in its place or add one
  // at the end; false for a name the store cannot hold (a control
  // character, more than 16383 bytes).
  bool setString(std::string_view name, std::string_view text);
  bool setInteger(std::string_view name, int32_t number);
  void setValue(RegistryValue value);
  // False when there is no value of that name.
  bool deleteValue(std::string_view name);

  RegistryKey* findSubkey(std::string_view name) const;
  RegistryKey& subkey(std::string_view name);  // created at the end when missing
  bool removeSubkey(std::string_view name);

 private:
  std::string name_;
  std::vector<RegistryValue> values_;
  std::vector<std::unique_ptr<RegistryKey>> subkeys_;
};

class RegistryHive {
 public:
  explicit RegistryHive(RegistryRoot root);

  // The hive of a REGEDIT4 text of this root; nullopt for a text that is not
  // one (another header, a section of another root, a line that is neither
  // a key, a value, a comment nor empty, a malformed value). An empty text
  // is an empty hive.
  static std::optional<RegistryHive> parse(std::string_view text, RegistryRoot root);
  // The REGEDIT4 text: CR LF line ends, every key in tree order with its
  // values, the root only when it holds values.
  std::string text() const;

  RegistryRoot root() const { return root_; }
  RegistryKey& rootKey() { return *rootKey_; }

  // A key path is relative to the root: names separated by backslashes, one
  // leading and any trailing backslashes ignored, empty for the root itself.
  // A path with an empty name inside, a name longer than 255 bytes or with a
  // control character names no key.
  RegistryKey* findKey(std::string_view path) const;
  // Creates the missing keys of the path; null when the path names no key.
  RegistryKey* createKey(std::string_view path);
  // Removes a key that has no subkeys; false for a missing key, a key with
  // subkeys and the root.
  bool deleteKey(std::string_view path);

 private:
  RegistryRoot root_;
  std::unique_ptr<RegistryKey> rootKey_;
};

// The parts of a key path as RegistryHive reads it; nullopt when it names no
// key.
std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path);

}  // namespace pasrun::platform
