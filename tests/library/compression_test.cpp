/*
 * Checks the zlib, gzip and bzip2 file functions by packing and unpacking files in the test folder
 * and comparing the bytes, with the system's own tools as the second party. The fixture installs a
 * message handler that collects texts in one static vector, which lets the gzip tests tell a shown
 * message from a thrown HostError. Installing and removing that handler brackets every test, so
 * tests share the vector but not its contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/compression_functions.h"

namespace pasrun::library {
namespace {
namespace fs = std::filesystem;

// The handler is a free function without state of its own, so the texts live in a static that both
// it and the tests can reach. It outlasts a single test, which is why SetUp clears it.
std::vector<std::string>& shownMessages() {
  static std::vector<std::string> messages;
  return messages;
}
void recordMessage(const std::string& text) { shownMessages().push_back(text); }

// Bytes that compress, but not to nothing: text with a changing counter.
std::string sampleData() {
  std::string data;
  // The counter jumps instead of climbing: i = 1 gives 7919, i = 2 gives 15838 % 10007 = 5831. The
  // largest product, 19999 * 7919 = 158372081, still fits in an int.
  for (int i = 0; i < 20000; ++i) data += "line " + std::to_string(i * 7919 % 10007) + "\n";
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // end there and add nothing. A function that treats data as C text would lose these three bytes.
  data += std::string("\0\x01\xff", 3);
  return data;
}

class Compression : public testing::FileTestFolder {
 protected:
  void SetUp() override {
    FileTestFolder::SetUp();
    shownMessages().clear();
    setCompressionMessageHandler(recordMessage);
  }
  void TearDown() override {
    setCompressionMessageHandler(nullptr);
    FileTestFolder::TearDown();
  }
  // An empty result means that nothing was thrown, so a comparison with "" is the test for
  // failure. Exceptions other than HostError pass through and fail the test.
  std::string errorOf(void (*fn)(const std::string&, const std::string&), const std::string& a, const std::string& b) {
    try {
      fn(a, b);
    } catch (const HostError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(Compression, ZlibRoundTripAtBestLevel) {
  const std::string data = sampleData();
  write("in.bin", data);
  fileCompress(path("in.bin"), path("z.bin"));
  std::string packed = read("z.bin");
  // Stops the test here on a shorter file, since the next lines index bytes 0 and 1.
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
  // The top two bits of the second zlib header byte hold the level class: 0xDA >> 6 is 3, the
  // highest.
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
  EXPECT_LT(packed.size(), data.size() / 2);
  write("out.bin", "old output, replaced");
  fileDecompress(path("z.bin"), path("out.bin"));
  EXPECT_EQ(read("out.bin"), data);
  // The cross-check is skipped where python3 is absent. The command uses relative names, so it
  // relies on running inside the test folder.
  if (run("command -v python3")) {
    ASSERT_TRUE(
        run("python3 -c \"import zlib,sys; sys.stdout.buffer.write(zlib.decompress("
            "open('z.bin','rb').read()))\" > py.bin"));
    EXPECT_EQ(read("py.bin"), data);
  }
  // An empty file gives a valid stream too.
  write("empty", "");
  fileCompress(path("empty"), path("empty.z"));
  fileDecompress(path("empty.z"), path("empty.out"));
  EXPECT_EQ(read("empty.out"), "");
}

TEST_F(Compression, ZlibBadInput) {
  // A missing source is silently ignored when compressing, while decompressing one raises an error
  // that names the file.
  fileCompress(path("missing"), path("z.bin"));
  EXPECT_FALSE(exists("z.bin"));
  EXPECT_EQ(errorOf(fileDecompress, path("missing"), path("out")), "Unable to open file \"" + path("missing") + "\"");
  write("plain.txt", "this is not a zlib stream");
  EXPECT_NE(errorOf(fileDecompress, path("plain.txt"), path("out")), "");
  write("in.bin", sampleData());
  fileCompress(path("in.bin"), path("z.bin"));
  std::string packed = read("z.bin");
  // Half of the file still has a valid header, so the error has to come from the missing end of
  // the stream and not from the first bytes.
  write("cut.bin", packed.substr(0, packed.size() / 2));
  EXPECT_NE(errorOf(fileDecompress, path("cut.bin"), path("out")), "");
  fs::create_directory(root_ / "folder");
  EXPECT_NE(errorOf(fileDecompress, path("folder"), path("out")), "");
  EXPECT_NE(errorOf(fileCompress, path("in.bin"), path("nofolder/out")), "");
}

TEST_F(Compression, GzipNamesAndRoundTrips) {
  const std::string data = sampleData();
  write("a.txt", data);
  fileGZipCompress(path("a.txt"));
  // The source stays in place, unlike with the gzip command, which removes it.
  ASSERT_TRUE(exists("a.txt"));
  ASSERT_TRUE(exists("a.txt.gz"));
  std::string packed = read("a.txt.gz");
  // The fixed gzip header is 10 bytes long, so the checks of bytes 0 to 2 and of byte 8 stay in
  // bounds.
  ASSERT_GT(packed.size(), 10u);
  EXPECT_EQ(packed.substr(0, 3), "\x1f\x8b\x08");
  EXPECT_EQ(packed[8], 2);  // written at the best compression level
  ASSERT_TRUE(run("gzip -dc a.txt.gz > system.txt"));
  EXPECT_EQ(read("system.txt"), data);

  // From the ".gz" name, and from the plain name (which must exist).
  write("a.txt", "stale");
  fileGZipDecompress(path("a.txt.gz"));
  EXPECT_EQ(read("a.txt"), data);
  write("a.txt", "stale");
  fileGZipDecompress(path("a.txt"));
  EXPECT_EQ(read("a.txt"), data);
  EXPECT_TRUE(exists("a.txt.gz"));
  EXPECT_EQ(fs::current_path(), root_);

  // A file the system's gzip wrote; a relative name with a folder keeps
  // naming the same file after the folder change.
  write("sub/b.txt", data);
  ASSERT_TRUE(run("gzip sub/b.txt"));
  // Unpacking moves the process to the file's folder, so the current folder must be set back
  // before a relative name is used. The call then resolves "sub\b.txt.gz" from the root and leaves
  // the process in "sub".
  fs::current_path(root_);
  fileGZipDecompress("sub\\b.txt.gz");
  EXPECT_EQ(read("sub/b.txt"), data);
  EXPECT_EQ(fs::current_path(), root_ / "sub");
  EXPECT_TRUE(shownMessages().empty());
}

TEST_F(Compression, GzipFailures) {
  fileGZipCompress(path("missing"));
  EXPECT_FALSE(exists("missing.gz"));
  // Shows no message: the later comparison expects exactly one entry, and that one comes from
  // "a.TXT.GZ".
  fileGZipDecompress(path("missing.gz"));

  // The suffix is case-sensitive: "a.TXT.GZ" looks for "a.TXT.GZ.gz".
  write("a.TXT.GZ", "x");
  fileGZipDecompress(path("a.TXT.GZ"));
  EXPECT_EQ(shownMessages(), std::vector<std::string>{": can't gzopen " + path("a.TXT.GZ") + ".gz"});

  // A damaged stream is a script error, not the end of the process.
  write("c.txt", sampleData());
  ASSERT_TRUE(run("gzip c.txt"));
  std::string packed = read("c.txt.gz");
  write("cut.txt.gz", packed.substr(0, packed.size() / 2));
  try {
    fileGZipDecompress(path("cut.txt.gz"));
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "unexpected end of file");
  }
  std::string damaged = packed;
  // The 10 header bytes and the stored name "c.txt" with its closing zero end before byte 16, so
  // bytes 20 to 59 are compressed data. The file still opens as gzip and fails only while
  // unpacking.
  for (size_t i = 20; i < 60; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  write("bad.txt.gz", damaged);
  write("bad.txt", "precious");
  EXPECT_THROW(fileGZipDecompress(path("bad.txt.gz")), HostError);
  EXPECT_TRUE(exists("bad.txt.gz"));
  // The file it would have replaced is whole; a new one is not left half made.
  EXPECT_EQ(read("bad.txt"), "precious");
  EXPECT_FALSE(exists("cut.txt"));
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(root_)) files += e.is_regular_file();
  EXPECT_EQ(files, 5u);  // a.TXT.GZ, c.txt.gz, cut.txt.gz, bad.txt.gz, bad.txt: no temporary file
}

TEST_F(Compression, Bzip2) {
  const std::string data = sampleData();
  write("a.txt", data);
  ASSERT_TRUE(run("bzip2 -k a.txt"));
  write("out.txt", "replaced");
  EXPECT_TRUE(fileBZipDecompress(path("a.txt.bz2"), path("out.txt")));
  EXPECT_EQ(read("out.txt"), data);

  // Concatenated streams, as parallel compressors write them.
  write("b.txt", "second part");
  ASSERT_TRUE(run("bzip2 -k b.txt && cat a.txt.bz2 b.txt.bz2 > both.bz2"));
  EXPECT_TRUE(fileBZipDecompress(path("both.bz2"), path("both.txt")));
  EXPECT_EQ(read("both.txt"), data + "second part");

  // The result has two failure forms: false when the source is missing, empty or not bzip2 at all,
  // and a HostError when a bzip2 stream has begun and then breaks.
  EXPECT_FALSE(fileBZipDecompress(path("missing.bz2"), path("x.txt")));
  EXPECT_FALSE(exists("x.txt"));
  write("plain.bz2", "plain text, not bzip2");
  EXPECT_FALSE(fileBZipDecompress(path("plain.bz2"), path("y.txt")));
  EXPECT_FALSE(exists("y.txt"));
  write("empty.bz2", "");
  EXPECT_FALSE(fileBZipDecompress(path("empty.bz2"), path("y.txt")));

  std::string packed = read("a.txt.bz2");
  write("cut.bz2", packed.substr(0, packed.size() / 2));
  EXPECT_THROW(fileBZipDecompress(path("cut.bz2"), path("z.txt")), HostError);
  std::string damaged = packed;
  // Byte 40 lies well past the leading signature, so the file is still taken for bzip2 and the
  // damage must surface as an error, not as false.
  for (size_t i = 40; i < 80; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  write("bad.bz2", damaged);
  EXPECT_THROW(fileBZipDecompress(path("bad.bz2"), path("z.txt")), HostError);

  // Decompressing a file onto itself still reads all of it.
  EXPECT_TRUE(fileBZipDecompress(path("a.txt.bz2"), path("a.txt.bz2")));
  EXPECT_EQ(read("a.txt.bz2"), data);
}

}  // namespace
}  // namespace pasrun::library
