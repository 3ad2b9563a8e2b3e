/*
 * Checks the CRC-32, MD5 and SHA-1 of files against well-known values and the system's own tools.
 * The rest covers names that cannot be read: missing files, folders, files without write
 * permission and names with a leading space. The CRC and the digests differ in how they treat some
 * of these.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/checksum_functions.h"

namespace pasrun::library {
namespace {

using Checksums = testing::FileTestFolder;

TEST_F(Checksums, KnownValues) {
  write("empty", "");
  write("digits", "123456789");
  write("big", std::string(100000, 'a'));
  // The CRC is padded with zeros to eight upper case digits, while the digests are in lower case.
  EXPECT_EQ(fileCRC32(path("empty")), "00000000");
  EXPECT_EQ(fileCRC32(path("digits")), "CBF43926");
  EXPECT_EQ(fileMD5(path("empty")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(fileSHA1(path("empty")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(fileMD5(path("digits")), "25f9e794323b453885f5181f1b624d0b");
  EXPECT_EQ(fileSHA1(path("digits")), "f7c3bc1d808e04732adf679965ccc34ca7ae3441");
  // Larger than one read block, checked against the system's tools.
  ASSERT_TRUE(run("md5sum big | cut -c1-32 > big.md5 && sha1sum big | cut -c1-40 > big.sha1"));
  EXPECT_EQ(fileMD5(path("big")) + "\n", read("big.md5"));
  EXPECT_EQ(fileSHA1(path("big")) + "\n", read("big.sha1"));
  EXPECT_EQ(fileCRC32(path("big")).size(), 8u);
}

TEST_F(Checksums, MissingFilesAndFoldersGiveEmptyText) {
  for (auto* checksum : {fileCRC32, fileMD5, fileSHA1}) {
    EXPECT_EQ(checksum(path("missing")), "");
    EXPECT_EQ(checksum(root_.string()), "");
  }
}

TEST_F(Checksums, ReadOnlyFileFailsForCrcButNotForDigests) {
  write("ro", "123456789");
  std::filesystem::permissions(root_ / "ro", std::filesystem::perms::owner_read);
  // The probe asks for write access. If it is granted despite the permissions, as for root, the
  // expected error cannot occur and the test is skipped.
  if (std::FILE* probe = std::fopen(path("ro").c_str(), "r+b")) {
    std::fclose(probe);
    GTEST_SKIP() << "running with rights that ignore file permissions";
  }
  try {
    fileCRC32(path("ro"));
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Access denied");
  }
  // The same file can still be read, so the digest is computed where the CRC is refused.
  EXPECT_EQ(fileMD5(path("ro")), "25f9e794323b453885f5181f1b624d0b");
}

TEST_F(Checksums, DigestNameIsTrimmedAfterTheExistenceTest) {
  // The names below are relative, because behind a folder path the space would no longer be the
  // first character.
  std::filesystem::current_path(root_);
  write("digits", "123456789");
  // The untrimmed name does not exist, so the result is empty.
  EXPECT_EQ(fileMD5(" digits"), "");
  write(" padded", "123456789");
  // " padded" exists; the trimmed "padded" cannot be opened: empty digest.
  EXPECT_EQ(fileMD5(" padded"), "d41d8cd98f00b204e9800998ecf8427e");
  write("padded", "123456789");
  // Now the trimmed name can be opened as well, so the result is the digest of real content.
  EXPECT_EQ(fileSHA1(" padded"), "f7c3bc1d808e04732adf679965ccc34ca7ae3441");
}

}  // namespace
}  // namespace pasrun::library
