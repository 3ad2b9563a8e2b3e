/*
 * Finds the version resource of a PE image and turns it into strings, translation pairs and a file
 * version. Control runs one way: PeLayout reads the headers, ResourceTree walks the resource
 * directories and copies the block out, and VersionBlock splits that block into nested nodes whose
 * contents land in a VersionResource. Memory and files share this path through ImageReader, whose
 * read refuses a range outside the image. The tree and the layout work with addresses that must be
 * mapped to file offsets, while the block uses offsets from its own start. A failed step gives
 * nullopt, which the callers pass on.
 */
#include "platform/version_resource.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/name_hash.h"
#include "common/text_convert.h"
#include "platform/executable_image.h"

namespace pasrun::platform {
namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;  // RT_VERSION
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kNodeHeaderSize = 6;  // wLength, wValueLength, wType
// A version block's length is a 16-bit field: no resource needs more bytes.
constexpr std::uint32_t kMaxBlockSize = 0xFFFF;

// Borrows the bytes, which must outlive the reader.
class MemoryImage : public ImageReader {
 public:
  explicit MemoryImage(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool read(std::uint64_t offset, void* out, std::size_t length) const override {
    // Comparing length with what remains avoids the sum offset + length, which could wrap. With
    // 100 bytes, offset 98 and length 4, 4 > 2 refuses the read.
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    if (length != 0) std::memcpy(out, bytes_.data() + offset, length);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Reads through a borrowed stream, so each read moves the stream's position even though the method
// is const. The size is given once and bounds each read.
class FileImage : public ImageReader {
 public:
  FileImage(std::ifstream& file, std::uint64_t size) : file_(file), size_(size) {}
  bool read(std::uint64_t offset, void* out, std::size_t length) const override {
    if (offset > size_ || length > size_ - offset) return false;
    // An earlier short read leaves the fail bit set, and seekg would then do nothing.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
    return static_cast<std::size_t>(file_.gcount()) == length;
  }

 private:
  std::ifstream& file_;
  std::uint64_t size_;
};

// The width may be at most 4, the size of raw. Bytes are taken from the last to the first, so 4D
// 5A gives 0x5A4D whatever the byte order of the machine.
std::optional<std::uint32_t> readLittleEndian(const ImageReader& image, std::uint64_t offset, std::size_t width) {
  std::uint8_t raw[4] = {};
  if (!image.read(offset, raw, width)) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | raw[i];
  return value;
}

std::optional<std::uint32_t> u16At(const ImageReader& image, std::uint64_t offset) {
  return readLittleEndian(image, offset, 2);
}
std::optional<std::uint32_t> u32At(const ImageReader& image, std::uint64_t offset) {
  return readLittleEndian(image, offset, 4);
}

// The part of a section header needed to map an address: where the section is loaded, and where
// its bytes lie in the file and how many there are.
struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;
};

// What the headers say about where things are: the sections and the
// resource directory's address.
class PeLayout {
 public:
  static std::optional<PeLayout> read(const ImageReader& image);

  std::uint32_t resourceRva() const { return resourceRva_; }

  // The file offset of the `length` bytes at address `rva`, when all of them
  // lie in the file data of one section.
  std::optional<std::uint64_t> fileOffset(std::uint64_t rva, std::uint64_t length) const {
    // Most look-ups fall in the section of the one before.
    if (auto offset = offsetIn(sections_[lastHit_], rva, length)) return offset;
    // The full search also covers the first look-up, when lastHit_ is still 0. Where sections
    // overlap, the section hit last wins, then the lowest index.
    for (std::size_t i = 0; i < sections_.size(); ++i)
      if (auto offset = offsetIn(sections_[i], rva, length)) {
        lastHit_ = i;
        return offset;
      }
    return std::nullopt;
  }

 private:
  // With virtualAddress 0x1000, rawSize 0x200 and rawPointer 0x400, rva 0x1010 and length 4 give
  // 0x410. An address beyond rawSize has no bytes in the file and is refused, as is a range that
  // runs over the section's end.
  static std::optional<std::uint64_t> offsetIn(const Section& section, std::uint64_t rva, std::uint64_t length) {
    if (rva < section.virtualAddress) return std::nullopt;
    const std::uint64_t inSection = rva - section.virtualAddress;
    if (inSection > section.rawSize || length > section.rawSize - inSection) return std::nullopt;
    return std::uint64_t{section.rawPointer} + inSection;
  }

  std::uint32_t resourceRva_ = 0;
  std::vector<Section> sections_;
  // Only a cache, hence mutable; it makes concurrent look-ups on one layout a data race. It must
  // stay a valid index into sections_.
  mutable std::size_t lastHit_ = 0;
};

std::optional<PeLayout> PeLayout::read(const ImageReader& image) {
  auto mz = u16At(image, 0);
  if (!mz || *mz != 0x5A4D) return std::nullopt;  // "MZ"
  auto peOffset = u32At(image, 0x3C);
  if (!peOffset) return std::nullopt;
  auto signature = u32At(image, *peOffset);
  if (!signature || *signature != 0x00004550) return std::nullopt;  // "PE\0\0"
  // Widened before adding, so a header offset near 0xFFFFFFFF cannot wrap round to the start of
  // the file.
  const std::uint64_t fileHeader = std::uint64_t{*peOffset} + 4;
  auto sectionCount = u16At(image, fileHeader + 2);
  auto optionalSize = u16At(image, fileHeader + 16);
  if (!sectionCount || !optionalSize) return std::nullopt;

  const std::uint64_t optionalHeader = fileHeader + 20;
  auto magic = u16At(image, optionalHeader);
  if (!magic) return std::nullopt;
  // Offsets within the optional header: the number of data directories, and right after it the
  // directories themselves. Both lie 16 bytes further on in PE32+, whose address and size fields
  // are wider.
  std::uint64_t countField = 0, directories = 0;
  if (*magic == 0x10B) {  // PE32
    countField = 92;
    directories = 96;
  } else if (*magic == 0x20B) {  // PE32+
    countField = 108;
    directories = 112;
  } else {
    return std::nullopt;
  }
  constexpr std::uint64_t kResourceDirectory = 2;
  // Each directory entry has 8 bytes, an address and a size. The resource entry, number 2, thus
  // starts at 96 + 16 = 112 in PE32 and at 128 in PE32+.
  const std::uint64_t resourceEntry = directories + kResourceDirectory * 8;
  auto directoryCount = u32At(image, optionalHeader + countField);
  // The entry must be counted by the header and also fit in the declared optional header; for PE32
  // that takes a size of at least 120. Otherwise the bytes read would belong to the section table.
  if (!directoryCount || *directoryCount <= kResourceDirectory || resourceEntry + 8 > *optionalSize)
    return std::nullopt;
  auto resourceRva = u32At(image, optionalHeader + resourceEntry);
  auto resourceSize = u32At(image, optionalHeader + resourceEntry + 4);
  if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0) return std::nullopt;

  PeLayout layout;
  layout.resourceRva_ = *resourceRva;
  // The section table starts where the declared size says the optional header ends, not after a
  // fixed number of directories. Its entries have 40 bytes each.
  const std::uint64_t table = optionalHeader + *optionalSize;
  for (std::uint64_t i = 0; i < *sectionCount; ++i) {
    const std::uint64_t entry = table + i * 40;
    auto virtualAddress = u32At(image, entry + 12);
    auto rawSize = u32At(image, entry + 16);
    auto rawPointer = u32At(image, entry + 20);
    if (!virtualAddress || !rawSize || !rawPointer) return std::nullopt;
    layout.sections_.push_back({*virtualAddress, *rawSize, *rawPointer});
  }
  // fileOffset looks at sections_[lastHit_] without a check, so a layout without sections must not
  // get out.
  if (layout.sections_.empty()) return std::nullopt;
  return layout;
}

// The resource tree: directories of entries (name or number, then the offset
// of a subdirectory or of a data entry, both counted from the tree's start).
class ResourceTree {
 public:
  // Keeps references to both arguments, which must outlive the tree.
  ResourceTree(const ImageReader& image, const PeLayout& layout) : image_(image), layout_(layout) {}

  // The bytes of the first version resource; nullopt when there is none.
  std::optional<std::vector<std::uint8_t>> versionData() const {
    // The tree has three levels: type, name and language. Only the type is asked for by number;
    // for the other two the first entry is taken. The top bit of a target must be set on the first
    // two levels and clear on the third, so the walk has a fixed depth and cannot loop.
    auto names = entryTarget(0, kResourceTypeVersion);
    if (!names || !isDirectory(*names)) return std::nullopt;
    auto languages = entryTarget(offsetOf(*names), std::nullopt);
    if (!languages || !isDirectory(*languages)) return std::nullopt;
    auto leaf = entryTarget(offsetOf(*languages), std::nullopt);
    if (!leaf || isDirectory(*leaf)) return std::nullopt;
    // The data entry begins with the address and size of the data. Unlike the offsets inside the
    // tree, this address is counted from the image base, so it goes to fileOffset without
    // resourceRva added.
    auto dataRva = treeU32(*leaf);
    auto dataSize = treeU32(std::uint64_t{*leaf} + 4);
    if (!dataRva || !dataSize) return std::nullopt;
    // Limits the allocation to 65535 bytes, whatever size the file claims.
    const std::uint32_t length = std::min(*dataSize, kMaxBlockSize);
    auto offset = layout_.fileOffset(*dataRva, length);
    if (!offset) return std::nullopt;
    std::vector<std::uint8_t> data(length);
    if (!image_.read(*offset, data.data(), data.size())) return std::nullopt;
    return data;
  }

 private:
  static bool isDirectory(std::uint32_t target) { return (target & kSubdirectoryFlag) != 0; }
  static std::uint32_t offsetOf(std::uint32_t target) { return target & ~kSubdirectoryFlag; }

  // Each read maps its own offset, so a tree that leaves its section's file data ends the search
  // instead of reading other parts of the file.
  std::optional<std::uint32_t> treeU32(std::uint64_t offset) const {
    auto at = layout_.fileOffset(std::uint64_t{layout_.resourceRva()} + offset, 4);
    if (!at) return std::nullopt;
    return u32At(image_, *at);
  }
  std::optional<std::uint32_t> treeU16(std::uint64_t offset) const {
    auto at = layout_.fileOffset(std::uint64_t{layout_.resourceRva()} + offset, 2);
    if (!at) return std::nullopt;
    return u16At(image_, *at);
  }

  // The target of the directory's entry with number `id`, or of its first
  // entry when no number is asked for.
  std::optional<std::uint32_t> entryTarget(std::uint32_t directory, std::optional<std::uint32_t> id) const {
    // A directory header has 16 bytes, and its last two fields count the named and the numbered
    // entries. The entries follow, 8 bytes each.
    auto named = treeU16(std::uint64_t{directory} + 12);
    auto numbered = treeU16(std::uint64_t{directory} + 14);
    if (!named || !numbered) return std::nullopt;
    const std::uint32_t count = *named + *numbered;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t entry = std::uint64_t{directory} + 16 + std::uint64_t{i} * 8;
      auto name = treeU32(entry);
      if (!name) return std::nullopt;
      // The top bit marks an entry whose name is a string; its remaining bits are an offset and
      // must not be compared with a number.
      if (id && ((*name & kSubdirectoryFlag) != 0 || *name != *id)) continue;
      return treeU32(entry + 4);
    }
    return std::nullopt;
  }

  const ImageReader& image_;
  const PeLayout& layout_;
};

// One node of a VS_VERSIONINFO block: length, value length, type, a key of
// 16-bit characters ended by a zero, padding to 32 bits, the value, padding,
// the children. Offsets are counted from the block's start.
struct VersionNode {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint16_t valueLength = 0;
  std::u16string key;
  std::size_t value = 0;  // where the value starts (may equal end)
};

class VersionBlock {
 public:
  explicit VersionBlock(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Reads the node at start and checks that it lies wholly before limit. For a child, limit is the
  // parent's end, so nested nodes stay inside the block. The unchecked u16 and u32 rely on this,
  // so limit must not exceed the block's size.
  std::optional<VersionNode> node(std::size_t start, std::size_t limit) const {
    if (start > limit || limit - start < kNodeHeaderSize) return std::nullopt;
    const std::size_t length = u16(start);
    if (length < kNodeHeaderSize || length > limit - start) return std::nullopt;
    VersionNode node;
    node.start = start;
    node.end = start + length;
    node.valueLength = u16(start + 2);
    std::size_t at = start + kNodeHeaderSize;
    for (;; at += 2) {
      // Here at is never past node.end: the length is at least the header's, and at moves on only
      // after two bytes were found to be there.
      if (node.end - at < 2) return std::nullopt;  // the key has no end
      const char16_t c = u16(at);
      if (c == 0) break;
      node.key += c;
    }
    // For the key "Translation" in a node at 0, the 11 characters fill bytes 6 to 27 and the zero
    // lies at 28, so the value starts at 30 rounded up to 32. The last node may lack its padding,
    // hence the limit to node.end.
    node.value = std::min(aligned(at + 2), node.end);
    return node;
  }

  // Calls visit(child) for each child that starts at `first`; false when a
  // child does not fit its parent.
  template <class Visit>
  bool children(const VersionNode& parent, std::size_t first, Visit&& visit) const {
    // Rounding up can carry at past the parent's end, so that is tested before the subtraction.
    // Each child has at least 6 bytes, so the walk moves forward and ends.
    for (std::size_t at = first; at < parent.end && parent.end - at >= kNodeHeaderSize;) {
      if (u16(at) == 0) break;  // zero padding after the last child
      auto child = node(at, parent.end);
      if (!child) return false;
      // A visitor's false stops the walk and reaches the caller just as damage does; that is how a
      // fault in a nested node gets to the top.
      if (!visit(*child)) return false;
      at = aligned(child->end);
    }
    return true;
  }

  // The first child starts after a binary value of valueLength bytes.
  std::size_t afterBinaryValue(const VersionNode& node) const {
    // With a value length of 0 this is the value's own position, since that is already aligned or
    // at the node's end.
    return std::min(aligned(node.value + node.valueLength), node.end);
  }

  // A text value: 16-bit characters up to a zero or the node's end.
  std::string text(const VersionNode& node) const {
    std::u16string value;
    // The value length only tells whether there is a text; where it stops is decided by the zero
    // or by the node's end.
    if (node.valueLength != 0)
      for (std::size_t at = node.value; node.end - at >= 2; at += 2) {
        const char16_t c = u16(at);
        if (c == 0) break;
        value += c;
      }
    return utf16ToUtf8(value);
  }

  std::uint32_t u32(std::size_t at) const { return u16(at) | (std::uint32_t{u16(at + 2)} << 16); }
  // Does no bounds check: the caller must know that at + 1 lies inside the block.
  char16_t u16(std::size_t at) const {
    return static_cast<char16_t>(bytes_[at] | (static_cast<unsigned>(bytes_[at + 1]) << 8));
  }

 private:
  // Rounds up to a multiple of 4: 30 becomes 32, and 32 stays.
  static std::size_t aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

  std::span<const std::uint8_t> bytes_;
};

bool keyIs(const VersionNode& node, std::string_view name) { return SameTextAscii(utf16ToUtf8(node.key), name); }

// Two levels lie below this node: tables keyed by language and code page, and in each the named
// texts. A damaged table is still appended, but the false returned makes parseVersionInfoBlock
// drop the whole result.
bool readStringFileInfo(const VersionBlock& block, const VersionNode& info, VersionResource& resource) {
  return block.children(info, block.afterBinaryValue(info), [&](const VersionNode& table) {
    VersionStringTable strings;
    strings.key = utf16ToUtf8(table.key);
    bool whole = block.children(table, block.afterBinaryValue(table), [&](const VersionNode& entry) {
      strings.strings.emplace_back(utf16ToUtf8(entry.key), block.text(entry));
      return true;
    });
    resource.stringTables.push_back(std::move(strings));
    return whole;
  });
}

bool readVarFileInfo(const VersionBlock& block, const VersionNode& info, VersionResource& resource) {
  return block.children(info, block.afterBinaryValue(info), [&](const VersionNode& var) {
    if (!keyIs(var, "Translation")) return true;
    // The value is a row of 4-byte pairs, language first, so a length of 8 gives two pairs. A
    // remainder shorter than a pair is left out, and a length beyond the node is cut to its end.
    const std::size_t end = std::min(var.value + var.valueLength, var.end);
    for (std::size_t at = var.value; at + 4 <= end; at += 4)
      resource.translations.push_back({block.u16(at), block.u16(at + 2)});
    return true;
  });
}

std::string hex4(std::uint16_t value) {
  // Four digits and the closing zero; a 16-bit value never needs more. 0x409 becomes "0409".
  char text[5];
  std::snprintf(text, sizeof text, "%.4x", static_cast<unsigned>(value));
  return text;
}

std::optional<VersionResource> versionResourceOf(const ImageReader& image) {
  auto layout = PeLayout::read(image);
  if (!layout) return std::nullopt;
  auto data = ResourceTree(image, *layout).versionData();
  if (!data) return std::nullopt;
  return parseVersionInfoBlock(*data);
}

}  // namespace

std::optional<VersionResource> parseVersionInfoBlock(std::span<const std::uint8_t> bytes) {
  const VersionBlock block(bytes);
  auto root = block.node(0, bytes.size());
  if (!root || !keyIs(*root, "VS_VERSION_INFO")) return std::nullopt;
  VersionResource resource;
  // The fixed part is optional: without it, or with another signature, the version stays zero and
  // the parse goes on. The test for 52 bytes also covers the reads at 8 and 12.
  if (root->valueLength >= kFixedInfoSize && root->end - root->value >= kFixedInfoSize &&
      block.u32(root->value) == kFixedInfoSignature) {
    resource.fileVersionMs = block.u32(root->value + 8);
    resource.fileVersionLs = block.u32(root->value + 12);
  }
  bool whole = block.children(*root, block.afterBinaryValue(*root), [&](const VersionNode& child) {
    if (keyIs(child, "StringFileInfo")) return readStringFileInfo(block, child, resource);
    if (keyIs(child, "VarFileInfo")) return readVarFileInfo(block, child, resource);
    // Children with other keys are skipped, not treated as damage.
    return true;
  });
  if (!whole) return std::nullopt;
  return resource;
}

std::optional<VersionResource> readVersionResource(std::span<const std::uint8_t> image) {
  return versionResourceOf(MemoryImage(image));
}

std::optional<VersionResource> readVersionResourceFile(const std::string& path) {
  std::error_code error;
  // Directories and devices are turned away before the size is asked for, as they have no usable
  // one.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return versionResourceOf(FileImage(file, size));
}

std::string dottedFileVersion(const std::optional<VersionResource>& resource) {
  const std::uint32_t ms = resource ? resource->fileVersionMs : 0;
  const std::uint32_t ls = resource ? resource->fileVersionLs : 0;
  return std::to_string(ms >> 16) + '.' + std::to_string(ms & 0xFFFF) + '.' + std::to_string(ls >> 16) + '.' +
         std::to_string(ls & 0xFFFF);
}

std::string versionString(const std::optional<VersionResource>& resource, std::string_view name) {
  if (!resource || resource->translations.empty()) return {};
  const VersionTranslation& first = resource->translations.front();
  // Language 0x0409 with code page 0x04B0 gives "040904b0", the form in which the tables are
  // keyed.
  const std::string key = hex4(first.language) + hex4(first.codePage);
  for (const VersionStringTable& table : resource->stringTables) {
    // The search goes on after a matching table that lacks the name, so a second table with the
    // same key can still supply it. Among duplicates the first wins.
    if (!SameTextAscii(table.key, key)) continue;
    for (const auto& [entryName, value] : table.strings)
      if (SameTextAscii(entryName, name)) return value;
  }
  return {};
}

}  // namespace pasrun::platform
