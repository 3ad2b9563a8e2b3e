#pragma once
// Version information of PE files (Windows programs and libraries), read from
// the image's resource section by our own parser. Every offset and length in
// the file is checked before it is used: a truncated or hostile file gives no
// version information, never a read outside the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pasrun::platform {

struct VersionTranslation {
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;
};

// One string table: its key (language and code page as eight hexadecimal
// digits, as the file writes them) and its entries as UTF-8 text.
struct VersionStringTable {
  std::string key;
  std::vector<std::pair<std::string, std::string>> strings;
};

struct VersionResource {
  // The fixed file version, most significant 32 bits first; zero when the
  // resource has no fixed part.
  std::uint32_t fileVersionMs = 0;
  std::uint32_t fileVersionLs = 0;
  std::vector<VersionTranslation> translations;  // "\VarFileInfo\Translation"
  std::vector<VersionStringTable> stringTables;  // "\StringFileInfo\..."
};

// The version resource of a PE image in memory; nullopt when the bytes are
// not a PE image, carry no version resource, or any structure on the way to
// it or inside it is damaged.
std::optional<VersionResource> readVersionResource(std::span<const std::uint8_t> image);

// The same for a file, of which only the headers and the resource's own
// bytes are read; nullopt also when the file cannot be opened.
std::optional<VersionResource> readVersionResourceFile(const std::string& path);

// The VS_VERSIONINFO block alone (the data of the resource).
std::optional<VersionResource> parseVersionInfoBlock(std::span<const std::uint8_t> block);

// "%d.%d.%d.%d" of the fixed file version; "0.0.0.0" without a resource.
std::string dottedFileVersion(const std::optional<VersionResource>& resource);

// The string `name` of the string table that the first translation pair
// names ("%.4x%.4x": language, then code page); table key and name are
// compared without letter case. Empty without a resource, without a
// translation pair, or without such a string.
std::string versionString(const std::optional<VersionResource>& resource, std::string_view name);

}  // namespace pasrun::platform
