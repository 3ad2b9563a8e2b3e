// Where a script's file name reaches the system: a NUL byte would end the
// name early and reach another file, and a confinement keeps every name in
// one folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/file_functions.h"
#include "library/ini_functions.h"
#include "objects/streams.h"
#include "platform/file_names.h"

namespace pasrun::library {
namespace {

class NativeNames : public testing::FileTestFolder {};

TEST_F(NativeNames, ANameWithAZeroByteNeverReachesTheFileBeforeIt) {
  write("data.ini", "[s]\r\nk=old\r\n");
  const std::string cut = path("data.ini") + std::string(1, '\0') + ".bak";
  EXPECT_FALSE(fileExists(cut));
  EXPECT_THROW(iniWriteString(cut, "s", "k", "new"), HostError);
  EXPECT_FALSE(fileDelete(cut));  // no such file
  EXPECT_THROW(fileLog(cut, "entry"), HostError);
  EXPECT_THROW(TFileStream(cut, fmCreate), HostError);
  EXPECT_EQ(read("data.ini"), "[s]\r\nk=old\r\n");
  try {
    platform::nativePath(std::string("a\0b", 3));
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Invalid file name \"a#0b\": it holds a NUL character");
  }
}

TEST_F(NativeNames, AConfinementKeepsEveryNameInItsFolder) {
  write("inside/a.txt", "a");
  std::filesystem::current_path(root_ / "inside");
  platform::confineFileNames(root_.string());
  struct Case {
    std::string name;
    bool allowed;
  } cases[] = {
      {"a.txt", true},
      {path("inside/a.txt"), true},
      {"..\\b.txt", true},  // backslashes are separators too
      {root_.string(), true},
      {"../..", false},
      {"/etc/passwd", false},
      {"sub/../../../x", false},
      {root_.string() + "-other/x", false},
  };
  for (const Case& c : cases) {
    if (c.allowed)
      EXPECT_NO_THROW(platform::nativePath(c.name)) << c.name;
    else
      EXPECT_THROW(platform::nativePath(c.name), HostError) << c.name;
  }
  EXPECT_THROW(fileDelete("/etc/passwd"), HostError);
  EXPECT_TRUE(fileExists("a.txt"));
  platform::confineFileNames({});
  EXPECT_NO_THROW(platform::nativePath("/etc/passwd"));
}

}  // namespace
}  // namespace pasrun::library
