#pragma once
// An INI file held in memory as sections of lines. Section names and keys
// compare without regard to ASCII letter case; a line "key=value" gives the
// key everything before its first "=", spaces included. Lines are at most 255
// characters. The file is written back only when something changed: each
// non-empty section as its header, its lines and one empty line, with CR LF
// line ends, replacing the old file in one step (replaceFileAtomically). A UTF-8 byte order mark at
// the start of the file is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pasrun::platform {
class FileLock;
}  // namespace pasrun::platform

namespace pasrun::library {

class TBigIniFile {
 public:
  static constexpr size_t kMaxText = 255;

  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };

  // Loads the file if it exists (a missing file is an empty one). Lines
  // before the first section header are dropped, as are empty lines; a
  // section name that appears again continues the first section of that name.
  // Throws HostError when the file exists but cannot be read.
  explicit TBigIniFile(std::string fileName);

  std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key, const std::string& defaultValue) const;
  // Creates the section (at the end) and the key (at the end of its section)
  // as needed; rewrites an existing line in place only when it differs. Each
  // of the three texts ends at its first line break (CR or LF).
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the lines whose key is a decimal number from 1 to last.
  void deleteNumberedKeys(std::string_view section, long long last);
  void eraseSection(std::string_view section);

  const Section* findSection(std::string_view name) const;
  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }

  // The file's text as it would be written.
  std::string text() const;
  // Writes the file when it changed; throws HostError when it cannot.
  // heldLock: the caller's lock on the file, held since it was loaded.
  void updateFile(const platform::FileLock* heldLock = nullptr);

 private:
  Section* findSectionToChange(std::string_view name);
  Section& sectionForWriting(std::string_view name);

  std::string fileName_;
  std::vector<Section> sections_;
  bool modified_ = false;
  bool byteOrderMark_ = false;
};

// Texts handed to the INI class are cut to 255 characters.
std::string cutIniText(std::string_view text);

}  // namespace pasrun::library
