/*
 * Parses an INI file into sections of raw lines, changes those lines in memory and turns them back
 * into text. Lookups go through findSection and lineKey, so reading and writing agree on what
 * counts as the same section or key. Each change sets modified_ only if it really alters
 * something, and updateFile writes nothing while that flag is off. Loading leaves the flag off, so
 * lines dropped or cut on the way in do not cause a rewrite by themselves.
 */
#include "library/ini_file.h"

#include <utility>

#include "common/name_hash.h"
#include "common/text_lines.h"
#include "library/file_access.h"

namespace pasrun::library {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The key a line gives a value to; none for comments and lines without "=".
std::optional<std::string_view> lineKey(std::string_view line) {
  if (!line.empty() && line.front() == ';') return std::nullopt;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return line.substr(0, equals);
}

// A text up to its first line break: what a reader of the file gets back, so
// a written section, key or value never adds lines of its own.
std::string_view firstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// The size test also keeps front and back away from an empty line. "[]" is a header with an empty
// name; "[a] " with a blank at the end is an ordinary line.
bool isHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// "1", "2", ... with no sign and no leading zero, up to last.
bool isNumberUpTo(std::string_view text, long long last) {
  // 18 digits stay below 10^18, so value cannot overflow a long long. The test for '0' refuses
  // both "0" and "01".
  if (text.empty() || text.size() > 18 || text.front() == '0') return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= last;
}

}  // namespace

std::string cutIniText(std::string_view text) { return std::string(text.substr(0, TBigIniFile::kMaxText)); }

TBigIniFile::TBigIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  if (!isFile(fileName_)) return;
  std::string bytes = readFileBytes(fileName_);
  // A UTF-8 byte order mark is kept, not taken for part of the first header
  // (which would drop the whole first section).
  if (bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    byteOrderMark_ = true;
    bytes.erase(0, kByteOrderMark.size());
  }
  Section* current = nullptr;
  for (std::string& line : splitLines(bytes)) {
    if (line.size() > kMaxText) line.resize(kMaxText);
    if (isHeader(line)) {
      std::string name = line.substr(1, line.size() - 2);
      // current points into sections_, which may move its elements when it grows. It is therefore
      // set anew at each header, and no older pointer is used after emplace_back.
      current = findSectionToChange(name);
      if (!current) current = &sections_.emplace_back(Section{std::move(name), {}});
    } else if (current && !line.empty()) {
      current->lines.push_back(std::move(line));
    }
  }
}

const TBigIniFile::Section* TBigIniFile::findSection(std::string_view name) const {
  for (const Section& s : sections_)
    if (SameTextAscii(s.name, name)) return &s;
  return nullptr;
}

TBigIniFile::Section* TBigIniFile::findSectionToChange(std::string_view name) {
  // as_const selects the const lookup; the cast only takes back the const added here.
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// The reference holds only until sections_ next grows or loses an element.
TBigIniFile::Section& TBigIniFile::sectionForWriting(std::string_view name) {
  if (Section* s = findSectionToChange(name)) return *s;
  return sections_.emplace_back(Section{std::string(name), {}});
}

std::optional<std::string> TBigIniFile::readValue(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  if (!s) return std::nullopt;
  for (const std::string& line : s->lines) {
    std::optional<std::string_view> k = lineKey(line);
    // The first matching line wins, and + 1 steps over the "=": "a=b=c" gives "b=c" for "a". A
    // line "a=" gives an empty text, not nullopt, so readString does not use the default for it.
    if (k && SameTextAscii(*k, key)) return line.substr(k->size() + 1);
  }
  return std::nullopt;
}

std::string TBigIniFile::readString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const {
  return readValue(section, key).value_or(defaultValue);
}

void TBigIniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  section = firstLine(section);
  key = firstLine(key);
  // The limit applies to the whole line: a key of 5 characters leaves 255 - 5 - 1 = 249 for the
  // value.
  std::string line = cutIniText(std::string(key) + "=" + std::string(firstLine(value)));
  Section& s = sectionForWriting(section);
  for (std::string& existing : s.lines) {
    std::optional<std::string_view> k = lineKey(existing);
    if (k && SameTextAscii(*k, key)) {
      // Writing the value already there leaves modified_ alone, so the file is not rewritten.
      if (existing != line) {
        existing = std::move(line);
        modified_ = true;
      }
      return;
    }
  }
  s.lines.push_back(std::move(line));
  modified_ = true;
}

void TBigIniFile::deleteNumberedKeys(std::string_view section, long long last) {
  Section* s = findSectionToChange(section);
  if (!s || last < 1) return;
  // With last = 3 the lines "1=", "2=" and "3=" go, while "4=", "01=" and "Count=" stay in their
  // order.
  std::erase_if(s->lines, [&](const std::string& line) {
    std::optional<std::string_view> k = lineKey(line);
    bool numbered = k && isNumberUpTo(*k, last);
    if (numbered) modified_ = true;
    return numbered;
  });
}

void TBigIniFile::eraseSection(std::string_view section) {
  size_t before = sections_.size();
  std::erase_if(sections_, [&](const Section& s) { return SameTextAscii(s.name, section); });
  if (sections_.size() != before) modified_ = true;
}

std::string TBigIniFile::text() const {
  std::string out = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
  for (const Section& s : sections_) {
    // A section without lines gets no header, so it is gone from the file after the next write.
    if (s.lines.empty()) continue;
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const std::string& line : s.lines) {
      out += line;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

void TBigIniFile::updateFile(const platform::FileLock* heldLock) {
  if (!modified_) return;
  replaceFileAtomically(fileName_, text(), heldLock);
  // Cleared only after the write has succeeded; if it throws, the change still counts as unsaved.
  modified_ = false;
}

}  // namespace pasrun::library
