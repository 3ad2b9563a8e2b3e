/*
 * Tests the debug buffer, its echo to the console and its saving to a file. The buffer and the
 * echo switch belong to the process and not to an object, so the fixture resets both before and
 * after each test. Entries are kept with a leading line feed, and saving rewrites the breaks as CR
 * LF, which explains the empty first line in saved files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <unistd.h>

#include "common/host_error.h"
#include "library/debug_buffer.h"
#include "library/debug_functions.h"

namespace pasrun::library {
namespace {

// Binary mode keeps CR LF pairs as they are, which the comparisons depend on.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DebugBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    debugClear();
    setDebugConsoleEcho(false);
    // The process id and the test name keep runs and tests in parallel processes out of each
    // other's folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("pasrun_debug_test_" + std::to_string(getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    debugClear();
    setDebugConsoleEcho(false);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(DebugBuffer, EntriesArePrecededByLineFeeds) {
  debugWrite("a");
  debugWrite("b");
  EXPECT_EQ(debugBuffer(), "\na\nb");
  debugClear();
  EXPECT_EQ(debugBuffer(), "");
}

TEST_F(DebugBuffer, LogEntriesCarryTheDateAndTime) {
  debugLog("x");
  // A dot does not match a line feed, so each ".*" stays within its entry, and regex_match covers
  // the whole buffer: exactly two entries are allowed.
  debugHostLogEntry("host");
  // Both stamped with the general date-time text, which is ISO in the C locale.
  const std::regex stamped("\n\\S.* : x\n\\S.* : host");
  EXPECT_TRUE(std::regex_match(debugBuffer(), stamped)) << debugBuffer();
}

TEST_F(DebugBuffer, ConsoleModeEchoesScriptEntriesOnly) {
  setDebugConsoleEcho(true);
  ::testing::internal::CaptureStdout();
  debugWrite("shown");
  // This entry must reach the buffer but not the console; the pattern for the captured text leaves
  // no room for it.
  debugHostLogEntry("kept in the buffer");
  debugLog("logged");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(printed, std::regex("shown\n.* : logged\n"))) << printed;
  EXPECT_NE(debugBuffer().find("kept in the buffer"), std::string::npos);
}

TEST_F(DebugBuffer, SaveWritesCrLfLinesWithAnEmptyFirstLine) {
  debugWrite("a");
  debugWrite("b");
  const auto file = folder_ / "debug.txt";
  debugSave(file.string());
  EXPECT_EQ(readBytes(file), "\r\na\r\nb\r\n");
  EXPECT_EQ(debugBuffer(), "\na\nb");  // not cleared

  // An empty buffer replaces the file by an empty one.
  debugClear();
  // The file still holds the earlier three lines, so an empty result proves that saving overwrites
  // even when there is nothing to write.
  debugSave(file.string());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(readBytes(file), "");
}

TEST_F(DebugBuffer, SaveTakesBackslashNames) {
  debugWrite("z");
  // On a POSIX system a backslash is an ordinary name character, so without conversion this would
  // create one oddly named file beside the folder.
  std::string name = folder_.string() + "\\saved.txt";
  debugSave(name);
  EXPECT_EQ(readBytes(folder_ / "saved.txt"), "\r\nz\r\n");
}

TEST_F(DebugBuffer, FileImageSplitsAtEveryLineBreak) {
  EXPECT_EQ(debugFileImage(""), "");
  EXPECT_EQ(debugFileImage("\n"), "\r\n");
  EXPECT_EQ(debugFileImage("\na\r\nb\rc\n\nd"), "\r\na\r\nb\r\nc\r\n\r\nd\r\n");
  // A break at the very end closes the last line and does not start another, so no extra empty
  // line appears.
  EXPECT_EQ(debugFileImage("\nx\n"), "\r\nx\r\n");
  // The first CR stands alone and the second pairs with the LF, which makes two breaks, not three.
  EXPECT_EQ(debugFileImage("\r\r\n"), "\r\n\r\n");
}

TEST_F(DebugBuffer, SaveToAnUnwritableNameRaisesTheFileError) {
  debugWrite("a");
  // The parent folder does not exist, so creation fails for any user, root included.
  const std::string name = (folder_ / "missing" / "x.txt").string();
  try {
    debugSave(name);
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + name + "\"");
  }
}

}  // namespace
}  // namespace pasrun::library
