#pragma once
// Builds PE images with a version resource byte by byte, as a resource
// compiler and a linker lay them out, for the version-information tests and
// the fuzzer's seeds.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text_convert.h"

namespace pasrun::testing {

using Bytes = std::vector<std::uint8_t>;

struct StringTableSpec {
  std::string key;  // such as "040904B0"
  std::vector<std::pair<std::string, std::string>> strings;
};

struct VersionSpec {
  std::optional<std::pair<std::uint32_t, std::uint32_t>> fixedVersion;  // most, least significant
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;    // language, code page
  std::vector<StringTableSpec> tables;
};

inline void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
inline void set16(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void set32(Bytes& out, std::size_t at, std::uint32_t v) {
  set16(out, at, v & 0xFFFF);
  set16(out, at + 2, v >> 16);
}
inline void pad4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}
inline void putText(Bytes& out, const std::string& utf8) {
  for (char16_t c : utf8ToUtf16(utf8)) put16(out, c);
  put16(out, 0);
}

// One node: wLength, wValueLength, wType, key, padding, value, padding,
// children (each starting on a 32-bit boundary).
inline Bytes versionNode(const std::string& key, std::uint16_t type, const Bytes& value, std::uint16_t valueLength,
                         const std::vector<Bytes>& children = {}) {
  Bytes out;
  put16(out, 0);
  put16(out, valueLength);
  put16(out, type);
  putText(out, key);
  pad4(out);
  out.insert(out.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    pad4(out);
    out.insert(out.end(), child.begin(), child.end());
  }
  set16(out, 0, static_cast<std::uint32_t>(out.size()));
  return out;
}

inline Bytes versionBlock(const VersionSpec& layout) {
  Bytes fixed;
  if (layout.fixedVersion) {
    put32(fixed, 0xFEEF04BD);  // signature
    put32(fixed, 0x00010000);  // structure version
    put32(fixed, layout.fixedVersion->first);
    put32(fixed, layout.fixedVersion->second);
    put32(fixed, layout.fixedVersion->first);  // product version
    put32(fixed, layout.fixedVersion->second);
    for (int i = 0; i < 7; ++i) put32(fixed, 0);  // flags mask … file date
  }
  std::vector<Bytes> tables;
  for (const StringTableSpec& table : layout.tables) {
    std::vector<Bytes> strings;
    for (const auto& [name, text] : table.strings) {
      Bytes value;
      putText(value, text);
      strings.push_back(versionNode(name, 1, value, static_cast<std::uint16_t>(value.size() / 2)));
    }
    tables.push_back(versionNode(table.key, 1, {}, 0, strings));
  }
  Bytes translation;
  for (auto [language, codePage] : layout.translations) {
    put16(translation, language);
    put16(translation, codePage);
  }
  std::vector<Bytes> children;
  if (!tables.empty()) children.push_back(versionNode("StringFileInfo", 1, {}, 0, tables));
  if (!layout.translations.empty())
    children.push_back(
        versionNode("VarFileInfo", 1, {}, 0,
                    {versionNode("Translation", 0, translation, static_cast<std::uint16_t>(translation.size()))}));
  return versionNode("VS_VERSION_INFO", 0, fixed, static_cast<std::uint16_t>(fixed.size()), children);
}

struct PeImage {
  Bytes bytes;
  std::size_t resourceStart = 0;  // the resource section's file data
  std::size_t resourceEnd = 0;
};

// A PE image with a code section and a resource section, the resource
// section last. The tree holds an icon entry (number 3) first and, when
// `versionData` is given, the version resource (number 16, name 1, language
// 0x409) with its data at the section's end.
inline PeImage peImage(const std::optional<Bytes>& versionData, bool wide = false) {
  constexpr std::uint32_t kPeOffset = 0x40, kCodeRva = 0x1000, kResourceRva = 0x2000;
  constexpr std::uint32_t kCodeRaw = 0x200, kResourceRaw = 0x400;
  const std::uint32_t optionalSize = wide ? 240 : 224;
  Bytes out(kPeOffset, 0);
  out[0] = 'M';
  out[1] = 'Z';
  set32(out, 0x3C, kPeOffset);
  put32(out, 0x00004550);              // "PE\0\0"
  put16(out, wide ? 0x8664 : 0x014C);  // machine
  put16(out, 2);                       // sections
  put32(out, 0);                       // time stamp
  put32(out, 0);                       // symbol table
  put32(out, 0);                       // symbols
  put16(out, optionalSize);            // optional header size
  put16(out, 0x0102);                  // characteristics
  const std::size_t optional = out.size();
  out.resize(optional + optionalSize, 0);
  set16(out, optional, wide ? 0x20B : 0x10B);
  const std::size_t directories = optional + (wide ? 112 : 96);
  set32(out, optional + (wide ? 108 : 92), 16);
  const std::size_t sectionTable = out.size();
  out.resize(sectionTable + 80, 0);

  Bytes tree;
  auto directory = [&tree](std::uint16_t numbered) {
    for (int i = 0; i < 12; ++i) tree.push_back(0);
    put16(tree, 0);
    put16(tree, numbered);
  };
  const bool hasVersion = versionData.has_value();
  // Root: icon (3) and version (16); names; languages; two data entries.
  directory(hasVersion ? 2 : 1);
  const std::size_t rootEntries = tree.size();
  tree.resize(tree.size() + (hasVersion ? 16 : 8), 0);
  const std::size_t names = tree.size();
  directory(1);
  tree.resize(tree.size() + 8, 0);
  const std::size_t languages = tree.size();
  directory(1);
  tree.resize(tree.size() + 8, 0);
  const std::size_t iconEntry = tree.size();
  tree.resize(tree.size() + 16, 0);
  const std::size_t versionEntry = tree.size();
  tree.resize(tree.size() + 16, 0);
  while (tree.size() % 8 != 0) tree.push_back(0);
  const std::size_t iconData = tree.size();
  for (int i = 0; i < 8; ++i) tree.push_back(0xCC);
  const std::size_t versionStart = tree.size();
  if (hasVersion) tree.insert(tree.end(), versionData->begin(), versionData->end());

  set32(tree, rootEntries, 3);
  set32(tree, rootEntries + 4, static_cast<std::uint32_t>(iconEntry));  // a data entry, not a directory
  if (hasVersion) {
    set32(tree, rootEntries + 8, 16);
    set32(tree, rootEntries + 12, 0x80000000u | static_cast<std::uint32_t>(names));
  }
  set32(tree, names + 16, 1);
  set32(tree, names + 20, 0x80000000u | static_cast<std::uint32_t>(languages));
  set32(tree, languages + 16, 0x409);
  set32(tree, languages + 20, static_cast<std::uint32_t>(versionEntry));
  set32(tree, iconEntry, kResourceRva + static_cast<std::uint32_t>(iconData));
  set32(tree, iconEntry + 4, 8);
  set32(tree, versionEntry, kResourceRva + static_cast<std::uint32_t>(versionStart));
  set32(tree, versionEntry + 4, hasVersion ? static_cast<std::uint32_t>(versionData->size()) : 0);

  set32(out, directories + 16, kResourceRva);
  set32(out, directories + 20, static_cast<std::uint32_t>(tree.size()));
  auto section = [&](std::size_t at, const char* name, std::uint32_t rva, std::uint32_t size, std::uint32_t raw) {
    for (std::size_t i = 0; name[i] != 0; ++i) out[at + i] = static_cast<std::uint8_t>(name[i]);
    set32(out, at + 8, size);
    set32(out, at + 12, rva);
    set32(out, at + 16, size);
    set32(out, at + 20, raw);
  };
  section(sectionTable, ".text", kCodeRva, 0x200, kCodeRaw);
  section(sectionTable + 40, ".rsrc", kResourceRva, static_cast<std::uint32_t>(tree.size()), kResourceRaw);
  out.resize(kResourceRaw, 0);
  out.insert(out.end(), tree.begin(), tree.end());
  return {out, kResourceRaw, out.size()};
}

}  // namespace pasrun::testing
