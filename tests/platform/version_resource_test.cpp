#include "platform/version_resource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pe_image_builder.h"

namespace pasrun::platform {
namespace {

using testing::Bytes;
using testing::peImage;
using testing::versionBlock;
using testing::VersionSpec;

VersionSpec typicalSpec() {
  VersionSpec layout;
  // Each 32-bit half packs two numbers, high word first: 2 and 7, then 65535 and 30, which reads
  // back as 2.7.65535.30. The 65535 checks that a full 16-bit part stays unsigned.
  layout.fixedVersion = {(2u << 16) | 7u, (65535u << 16) | 30u};
  // The pair names its string table by its hex digits, four for each number: 0x0409 and 0x04B0
  // give "040904B0".
  layout.translations = {{0x0409, 0x04B0}};
  layout.tables = {{"040904B0",
                    {{"CompanyName", "Acme Tools"},
                     {"FileVersion", "2.7 beta"},
                     {"ProductName",
                      "Gr\xC3\xBC\xC3\x9F"
                      "e"},  // non-ASCII text comes back as UTF-8
                     {"Comments", ""}}}};
  return layout;
}

TEST(VersionResource, ReadsFixedVersionTranslationAndStringsOfBothImageKinds) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "PE32+" : "PE32");
    auto resource = readVersionResource(peImage(versionBlock(typicalSpec()), wide).bytes);
    ASSERT_TRUE(resource);
    EXPECT_EQ(dottedFileVersion(resource), "2.7.65535.30");
    EXPECT_EQ(versionString(resource, "CompanyName"), "Acme Tools");
    EXPECT_EQ(versionString(resource, "companyname"), "Acme Tools");
    EXPECT_EQ(versionString(resource, "FileVersion"), "2.7 beta");
    EXPECT_EQ(versionString(resource, "ProductName"),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(versionString(resource, "Comments"), "");
    // An absent string gives the same empty result as Comments, which is present but empty.
    EXPECT_EQ(versionString(resource, "LegalCopyright"), "");
  }
}

TEST(VersionResource, TheFirstTranslationPairChoosesTheStringTable) {
  VersionSpec layout;
  layout.fixedVersion = {0x00010002, 0x00030004};
  layout.translations = {{0x0407, 0x04E4}, {0x0409, 0x04B0}};
  // The tables stand in the opposite order to the pairs, so taking the first table would give
  // "English" and fail.
  layout.tables = {{"040904B0", {{"CompanyName", "English"}}}, {"040704E4", {{"CompanyName", "Deutsch"}}}};
  auto resource = readVersionResource(peImage(versionBlock(layout)).bytes);
  ASSERT_TRUE(resource);
  ASSERT_EQ(resource->translations.size(), 2u);
  EXPECT_EQ(versionString(resource, "CompanyName"), "Deutsch");
}

TEST(VersionResource, EmptyResultsWithoutWhatTheyNeed) {
  struct Case {
    const char* what;
    Bytes image;
    const char* dotted;
  };
  VersionSpec noTranslation = typicalSpec();
  noTranslation.translations.clear();
  VersionSpec otherTable = typicalSpec();
  // This pair asks for table "040704B0", but only "040904B0" exists. No other table is used
  // instead, while the fixed version still reads.
  otherTable.translations = {{0x0407, 0x04B0}};
  VersionSpec noFixed = typicalSpec();
  noFixed.fixedVersion.reset();
  const Case cases[] = {
      {"no version resource", peImage(std::nullopt).bytes, "0.0.0.0"},
      {"no translation pair", peImage(versionBlock(noTranslation)).bytes, "2.7.65535.30"},
      {"no table for the pair", peImage(versionBlock(otherTable)).bytes, "2.7.65535.30"},
      {"not a PE image", Bytes{'\x7F', 'E', 'L', 'F', 2, 1, 1, 0}, "0.0.0.0"},
      {"nothing", Bytes{}, "0.0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto resource = readVersionResource(c.image);
    EXPECT_EQ(versionString(resource, "CompanyName"), "");
    EXPECT_EQ(dottedFileVersion(resource), c.dotted);
  }
  // Strings without the fixed part, and the other way round.
  auto withoutFixed = readVersionResource(peImage(versionBlock(noFixed)).bytes);
  ASSERT_TRUE(withoutFixed);
  EXPECT_EQ(dottedFileVersion(withoutFixed), "0.0.0.0");
  EXPECT_EQ(versionString(withoutFixed, "CompanyName"), "Acme Tools");
}

TEST(VersionResource, TruncatedAnywhereInTheResourceSectionGivesNothing) {
  const testing::PeImage image = peImage(versionBlock(typicalSpec()));
  // Each shorter length from the start of the section to one byte before its end is tried; the
  // complete image after the loop shows that the cuts caused the refusals.
  for (std::size_t size = image.resourceStart; size < image.resourceEnd; ++size) {
    auto resource = readVersionResource(std::span(image.bytes.data(), size));
    ASSERT_FALSE(resource) << "cut at " << size;
    EXPECT_EQ(dottedFileVersion(resource), "0.0.0.0");
  }
  EXPECT_TRUE(readVersionResource(image.bytes));
}

TEST(VersionResource, DamagedNodesAndHostileDirectoriesAreRefused) {
  const Bytes block = versionBlock(typicalSpec());
  // A child that claims more bytes than its parent holds.
  Bytes longChild = block;
  // The header takes 6 bytes and the key with its zero 32, padded from 38 to 40; 52 bytes of fixed
  // data then end at 92, which is 0x5C.
  const std::size_t firstChild = 0x5C;  // after the root's key and fixed part
  testing::set16(longChild, firstChild, 0xFFF0);
  EXPECT_FALSE(parseVersionInfoBlock(longChild));
  // A root key without its terminating zero.
  Bytes endlessKey(40, 'A');
  // The length field agrees with the 40-byte buffer, so the search for the key's end has to stop
  // at the block's limit.
  testing::set16(endlessKey, 0, 40);
  EXPECT_FALSE(parseVersionInfoBlock(endlessKey));
  // A root directory that claims 65535 + 65535 entries, each pointing at
  // the root itself, the first one as the version resource.
  testing::PeImage image = peImage(versionBlock(typicalSpec()));
  testing::set16(image.bytes, image.resourceStart + 12, 0xFFFF);
  testing::set16(image.bytes, image.resourceStart + 14, 0xFFFF);
  // Entries of 8 bytes follow the 16-byte directory header. The loop fills those that fit in the
  // section, far fewer than the 131070 claimed.
  for (std::size_t at = image.resourceStart + 16; at + 8 <= image.resourceEnd; at += 8) {
    testing::set32(image.bytes, at, at == image.resourceStart + 16 ? 16 : 99);
    // The high bit marks a subdirectory and the remaining offset of 0 is the root, so following
    // entries leads round in a circle.
    testing::set32(image.bytes, at + 4, 0x80000000u);
  }
  EXPECT_FALSE(readVersionResource(image.bytes));
}

class VersionResourceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("pasrun_version_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::filesystem::path folder_;
};

TEST_F(VersionResourceFile, ReadsFilesAndGivesNothingForOthers) {
  const testing::PeImage image = peImage(versionBlock(typicalSpec()));
  auto whole = readVersionResourceFile(write("tool.exe", image.bytes));
  EXPECT_EQ(dottedFileVersion(whole), "2.7.65535.30");
  EXPECT_EQ(versionString(whole, "CompanyName"), "Acme Tools");
  // Losing only the last byte of the file is enough to have it refused.
  const Bytes cut(image.bytes.begin(), image.bytes.end() - 1);
  EXPECT_FALSE(readVersionResourceFile(write("cut.exe", cut)));
  EXPECT_FALSE(readVersionResourceFile((folder_ / "missing.exe").string()));
  EXPECT_FALSE(readVersionResourceFile(folder_.string()));
  EXPECT_FALSE(readVersionResourceFile("/proc/self/exe"));  // an ELF program
}

}  // namespace
}  // namespace pasrun::platform
