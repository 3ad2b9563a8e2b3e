/*
 * Tests the stream classes over files, handles, memory and strings through the calls they share:
 * read, write, seek, resize and copy. File tests work on one path in a fresh folder and compare
 * the stream's view with the bytes read back from disk separately. Streams are put in inner blocks
 * so that they are closed before the file is inspected. Several checks depend on the position left
 * by the call before them, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "objects/streams.h"

namespace pasrun {
namespace {

// Gives each test a folder named after it, emptied before use, so leftovers of an aborted run
// cannot affect the result.
class FileStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pasrun_fs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "data.bin").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Reads with the standard library rather than the classes under test, in binary mode so that no
  // byte is translated.
  std::string contents() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(FileStreams, CreateTruncatesAndAllowsReadingBack) {
  put("old content that is long");
  {
    TFileStream s(path, fmCreate);
    s.writeString("hello");
    EXPECT_EQ(s.Size(), 5);
    s.SetPosition(1);
    // Reading starts at position 1 of "hello", so three bytes give "ell".
    EXPECT_EQ(s.readString(3), "ell");
  }
  EXPECT_EQ(contents(), "hello");
}

TEST_F(FileStreams, OpenModesControlReadingAndWriting) {
  put("abcdef");
  {
    TFileStream s(path, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(s.readString(10), "abcdef");
    // Write reports how many bytes it wrote, here none, while WriteBuffer turns the same shortfall
    // into an exception.
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream s(path, fmOpenWrite);  // keeps the content, writes over it
    s.Seek(2, soFromBeginning);
    s.writeString("XY");
    char c;
    // The mode works in the other direction too: a write-only stream reads nothing, and ReadBuffer
    // throws.
    EXPECT_EQ(s.Read(&c, 1), 0);
    EXPECT_THROW(s.ReadBuffer(&c, 1), EReadError);
  }
  EXPECT_EQ(contents(), "abXYef");
  {
    TFileStream s(path, fmOpenReadWrite | fmShareExclusive);
    // Two before the end of six bytes is position 4, so the "!" below replaces the "e".
    EXPECT_EQ(s.Seek(-2, soFromEnd), 4);
    s.writeString("!");
    s.Seek(0, soFromBeginning);
    EXPECT_EQ(s.readString(6), "abXY!f");
    s.SetSize(3);
    EXPECT_EQ(s.Size(), 3);
  }
  EXPECT_EQ(contents(), "abX");
}

TEST_F(FileStreams, FailuresNameTheFile) {
  std::string missing = (dir / "none" / "x.txt").string();
  try {
    TFileStream s(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    // rfind with start 0 is a prefix test; the rest of the message is left open because the
    // system's reason can differ.
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.what();
  }
  try {
    TFileStream s(missing, fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + missing + "\". ", 0), 0u) << e.what();
  }
  // A folder exists but is not a file that can be opened as a stream, so it has to fail the same
  // way.
  EXPECT_THROW(TFileStream(dir.string(), fmOpenRead), EFOpenError);
}

TEST_F(FileStreams, HandleStreamSharesTheFileStreamsHandle) {
  TFileStream file(path, fmCreate);
  THandleStream view(file.Handle());
  view.writeString("via handle");
  // Both streams use one handle and therefore one position: the ten bytes written through the view
  // move the file stream as well.
  EXPECT_EQ(file.Position(), 10);
  file.SetPosition(0);
  EXPECT_EQ(file.readString(3), "via");
  EXPECT_THROW(THandleStream(987654), EStreamError);
}

TEST(TMemoryStream, WriteSeekReadAndSize) {
  TMemoryStream m;
  m.writeString("0123456789");
  EXPECT_EQ(m.Position(), 10);
  EXPECT_EQ(m.Seek(-3, soFromCurrent), 7);
  EXPECT_EQ(m.readString(10), "789");
  m.SetPosition(12);  // past the end: the gap is zero-filled on write
  m.writeString("Z");
  EXPECT_EQ(m.bytes(), std::string("0123456789\0\0Z", 13));
  m.SetSize(4);
  // The position was 13 after the write, and shrinking to 4 bytes pulls it back to the new end.
  EXPECT_EQ(m.Position(), 4);
  EXPECT_EQ(m.bytes(), "0123");
  char buf[8];
  m.SetPosition(2);
  // Only two bytes remain after position 2, and ReadBuffer accepts nothing short of the full
  // count.
  EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
}

TEST(TMemoryStream, LoadSaveAndCopyFrom) {
  TStringStream source("payload");
  source.SetPosition(3);
  TMemoryStream m;
  m.LoadFromStream(&source);  // all of the source, whatever its position
  EXPECT_EQ(m.bytes(), "payload");
  EXPECT_EQ(m.Position(), 0);

  TStringStream target("");
  m.SetPosition(2);
  // A count above zero copies from the current position: index 2 of "payload" gives "ylo".
  EXPECT_EQ(target.CopyFrom(&m, 3), 3);
  EXPECT_EQ(target.DataString(), "ylo");
  EXPECT_EQ(target.CopyFrom(&m, 0), 7);  // 0: everything from the start
  EXPECT_EQ(target.DataString(), "ylopayload");
  m.SetPosition(6);
  // One byte is left after position 6, so a request for five cannot be met and throws.
  EXPECT_THROW(target.CopyFrom(&m, 5), EReadError);

  TStringStream whole("");
  m.SetPosition(5);
  m.SaveToStream(&whole);  // the whole content, not from the position
  EXPECT_EQ(whole.DataString(), "payload");
}

TEST(TStringStream, OverwritesInPlaceAndClampsSeeks) {
  TStringStream s("abcdef");
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(2);
  s.writeString("XY");
  EXPECT_EQ(s.DataString(), "abXYef");
  // A string stream stops at its end, 6, whereas the memory stream above accepted position 12 with
  // 10 bytes of content.
  EXPECT_EQ(s.Seek(100, soFromBeginning), 6);
  s.writeString("++");
  EXPECT_EQ(s.DataString(), "abXYef++");
  // The position was 8 after the append; 8 - 100 is clamped to 0 rather than reported as an error.
  EXPECT_EQ(s.Seek(-100, soFromCurrent), 0);
  EXPECT_EQ(s.readString(3), "abX");
}

TEST(TResourceStream, FailsClearlyWithoutResources) {
  try {
    TResourceStream r(0, "MYDATA", "RCDATA");
    FAIL();
  } catch (const EResNotFound& e) {
    // The message carries the resource name but not its type.
    EXPECT_STREQ(e.what(), "Resource MYDATA not found");
  }
}

}  // namespace
}  // namespace pasrun
