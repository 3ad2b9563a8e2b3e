#include "platform/executable_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace pasrun::platform {
namespace {

namespace fs = std::filesystem;

void put(std::vector<std::uint8_t>& image, std::size_t offset, std::uint64_t value, std::size_t width) {
  if (image.size() < offset + width) image.resize(offset + width);
  for (std::size_t i = 0; i < width; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct Section {
  std::uint32_t pointer, size;
};

// A PE image with the given optional-header size and section table; bytes
// behind the headers are padding up to `fileSize`.
std::vector<std::uint8_t> peImage(std::uint16_t optionalHeaderSize, const std::vector<Section>& sections,
                                  std::size_t fileSize) {
  std::vector<std::uint8_t> image(fileSize, 0);
  image[0] = 'M';
  image[1] = 'Z';
  const std::size_t pe = 0x80;
  put(image, 0x3C, pe, 4);
  std::memcpy(image.data() + pe, "PE\0\0", 4);
  const std::size_t fileHeader = pe + 4;
  put(image, fileHeader, 0x14C, 2);
  put(image, fileHeader + 2, sections.size(), 2);
  put(image, fileHeader + 16, optionalHeaderSize, 2);
  std::size_t table = fileHeader + 20 + optionalHeaderSize;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    put(image, table + i * 40 + 16, sections[i].size, 4);
    put(image, table + i * 40 + 20, sections[i].pointer, 4);
  }
  return image;
}

std::optional<std::uint64_t> endOf(const std::vector<std::uint8_t>& image) {
  return imageDataEnd(std::span<const std::uint8_t>(image));
}

TEST(PeImage, EndIsTheLargestRawDataEndOfAnySection) {
  // The section that ends last is not the last in the table; the file is
  // longer than the sections, and the rest is the overlay.
  auto image = peImage(224, {{0x400, 0x200}, {0x600, 0x1000}, {0x1600, 0x100}}, 0x2000);
  EXPECT_EQ(endOf(image), 0x1700u);
}

TEST(PeImage, SectionTableFollowsTheOptionalHeaderOfA64BitImage) {
  auto image = peImage(240, {{0x400, 0x300}}, 0x1000);
  EXPECT_EQ(endOf(image), 0x700u);
}

TEST(PeImage, DamagedHeadersAreNotAnImage) {
  auto image = peImage(224, {{0x400, 0x300}}, 0x200);
  // The section table lies beyond the end of these bytes.
  std::vector<std::uint8_t> cut(image.begin(), image.begin() + 0x100);
  EXPECT_EQ(endOf(cut), std::nullopt);
  auto noSignature = image;
  noSignature[0x80] = 'X';
  EXPECT_EQ(endOf(noSignature), std::nullopt);
  EXPECT_EQ(endOf({'M', 'Z'}), std::nullopt);
  EXPECT_EQ(endOf({}), std::nullopt);
}

// A 32-bit little-endian ELF image: header, two program headers, three
// sections (one of them taking no file space) and the section header table.
std::vector<std::uint8_t> elf32Image() {
  std::vector<std::uint8_t> image(0x400, 0);
  std::memcpy(image.data(),
              "\x7f"
              "ELF\x01\x01\x01",
              7);
  put(image, 0x1C, 0x34, 4);          // e_phoff
  put(image, 0x20, 0x300, 4);         // e_shoff
  put(image, 0x28, 0x34, 2);          // e_ehsize
  put(image, 0x2A, 0x20, 2);          // e_phentsize
  put(image, 0x2C, 2, 2);             // e_phnum
  put(image, 0x2E, 0x28, 2);          // e_shentsize
  put(image, 0x30, 3, 2);             // e_shnum
  put(image, 0x34 + 0x04, 0x100, 4);  // segment 0: offset
  put(image, 0x34 + 0x10, 0x80, 4);   //            file size
  put(image, 0x54 + 0x04, 0x180, 4);  // segment 1
  put(image, 0x54 + 0x10, 0x40, 4);
  put(image, 0x300 + 0x28 + 0x04, 1, 4);  // section 1: PROGBITS at 0x200, 0x40 bytes
  put(image, 0x300 + 0x28 + 0x10, 0x200, 4);
  put(image, 0x300 + 0x28 + 0x14, 0x40, 4);
  put(image, 0x300 + 0x50 + 0x04, 8, 4);  // section 2: NOBITS, reaching far beyond
  put(image, 0x300 + 0x50 + 0x10, 0x240, 4);
  put(image, 0x300 + 0x50 + 0x14, 0x10000, 4);
  image.resize(0x300 + 3 * 0x28);
  return image;
}

TEST(ElfImage, EndIsTheSectionHeaderTableWhenItComesLast) {
  auto image = elf32Image();
  EXPECT_EQ(endOf(image), 0x300u + 3 * 0x28);
  image.insert(image.end(), {'b', 'e', 'g', 'i', 'n'});
  EXPECT_EQ(endOf(image), 0x300u + 3 * 0x28);
}

TEST(ElfImage, SectionDataBehindTheTableCounts) {
  auto image = elf32Image();
  put(image, 0x300 + 0x28 + 0x10, 0x3F0, 4);  // section 1 now ends at 0x430
  EXPECT_EQ(endOf(image), 0x430u);
}

TEST(ElfImage, CutHeadersAreNotAnImage) {
  auto image = elf32Image();
  image.resize(0x310);  // inside the section header table
  EXPECT_EQ(endOf(image), std::nullopt);
}

class OwnImage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pasrun_image_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(OwnImage, RunningExecutableHasNoOverlay) {
  const std::string self = ownExecutablePath();
  EXPECT_TRUE(fs::path(self).is_absolute());
  EXPECT_EQ(readOverlay(self), std::nullopt);
}

TEST_F(OwnImage, BundleCarriesTheScriptAndABundleOfABundleReplacesIt) {
  const std::string self = ownExecutablePath();
  const auto first = (dir_ / "first").string();
  const auto second = (dir_ / "second").string();
  const std::string script = "begin\r\n  ShowMessage('x');\nend.\r";
  writeBundle(self, script, first);
  EXPECT_EQ(readOverlay(first), script);
  EXPECT_EQ(slurp(first).size(), fs::file_size(self) + script.size());
  EXPECT_NE(fs::status(first).permissions() & fs::perms::owner_exec, fs::perms::none);

  writeBundle(first, "other", second);
  EXPECT_EQ(readOverlay(second), "other");
  EXPECT_EQ(slurp(second).substr(0, fs::file_size(self)), slurp(self));
}

TEST_F(OwnImage, FailuresAreReported) {
  EXPECT_THROW(readOverlay((dir_ / "missing").string()), std::runtime_error);
  std::ofstream(dir_ / "text") << "not an executable";
  EXPECT_THROW(readOverlay((dir_ / "text").string()), std::runtime_error);
  EXPECT_THROW(writeBundle(ownExecutablePath(), "x", ownExecutablePath()), std::runtime_error);
  // A source that is no program fails before anything is written.
  EXPECT_THROW(writeBundle((dir_ / "text").string(), "x", (dir_ / "out").string()), std::runtime_error);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace pasrun::platform
