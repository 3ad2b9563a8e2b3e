/*
 * Checks the registry functions against a store of text files, one per root key, in a folder of
 * the test. Values are written through the functions and compared with the file's exact bytes, or
 * written into the file by hand and read back. Failures show in two ways: reads, writes and
 * deletes return a failure value, while creating a key and reading a value of the wrong type
 * throw.
 */
#include "library/registry_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "common/host_error.h"
#include "file_test_folder.h"

namespace pasrun::library {
namespace {

using namespace std::literals;

// The functions work on the store PASRUN_REGISTRY_DIR names, a folder of the
// test here.
class Registry : public testing::FileTestFolder {
 protected:
  void SetUp() override {
    // The base goes first, since path() needs the folder it creates.
    FileTestFolder::SetUp();
    useStore(path("registry"));
  }
  void TearDown() override {
    unsetenv("PASRUN_REGISTRY_DIR");
    FileTestFolder::TearDown();
  }
  void useStore(const std::string& folder) { setenv("PASRUN_REGISTRY_DIR", folder.c_str(), 1); }
  std::string store(const std::string& root = "HKEY_CURRENT_USER") { return read("registry/" + root + ".reg"); }

  static std::string errorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const HostError& e) {
      return e.what();
    }
    // A call that does not throw yields a text too, so the comparison fails with a readable
    // message.
    return "no error";
  }
};

TEST_F(Registry, StoreThatCannotBeOpenedGivesTheFailureValues) {
  write("file", "a regular file where the store folder should be");
  // Two ways to fail: a regular file as the parent of the store folder, and one in its very place.
  for (const std::string& folder : {path("file/registry"), path("file")}) {
    useStore(folder);
    EXPECT_EQ(regReadString(2, "Software\\X", "v"), "") << folder;
    EXPECT_EQ(regReadInteger(2, "Software\\X", "v"), -1) << folder;
    EXPECT_FALSE(regWriteString(2, "Software\\X", "v", "x")) << folder;
    EXPECT_FALSE(regWriteInteger(2, "Software\\X", "v", 1)) << folder;
    EXPECT_FALSE(regDeleteValue(2, "Software\\X", "v")) << folder;
    EXPECT_FALSE(regDeleteKey(2, "Software\\X")) << folder;
    EXPECT_EQ(errorOf([] { regCreateKey(2, "Software\\X"); }), "Failed to create key: \"Software\\X\"") << folder;
  }
  EXPECT_EQ(read("file"), "a regular file where the store folder should be");
}

TEST_F(Registry, PathsThatNameNoKeyFailLikeKeysThatCannotBeOpened) {
  // The literal holds two backslashes in a row, so the key name between them is empty.
  EXPECT_FALSE(regWriteString(2, "Software\\\\X", "v", "x"));
  EXPECT_EQ(regReadInteger(2, "Software\\\\X", "v"), -1);
  EXPECT_EQ(errorOf([] { regCreateKey(0, "a\\\\b"); }), "Failed to create key: \"a\\\\b\"");
  EXPECT_FALSE(regWriteString(2, "Software\\X", "bad\r\nname", "x"));
  EXPECT_FALSE(regDeleteKey(2, ""));
}

TEST_F(Registry, TextsEndAtTheirFirstNulAsAtTheRegistryInterface) {
  // The s suffix keeps what follows each NUL in the string; a plain literal would end there and
  // test nothing.
  EXPECT_TRUE(regWriteString(2, "Software\\X\0ignored"s, "v\0w"s, "before\0after"s));
  EXPECT_EQ(regReadString(2, "Software\\X", "v"), "before");
  EXPECT_EQ(store(),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\X]\r\n\"v\"=\"before\"\r\n\r\n");
}

TEST_F(Registry, ValuesOfOtherTypesWrittenByHand) {
  write("registry/HKEY_CURRENT_CONFIG.reg",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_CONFIG\\K]\r\n\"empty\"=hex:\r\n\"blob\"=hex:01\r\n"
        "\"expand\"=hex(2):41,42,00\r\n\"dword\"=hex(4):ff,ff,ff,7f\r\n\r\n");
  // A binary value without data reads as an empty text, while one with data is refused further
  // down. hex(4) holds a number lowest byte first, so ff,ff,ff,7f is 0x7fffffff.
  EXPECT_EQ(regReadString(4, "K", "empty"), "");
  EXPECT_EQ(regReadString(4, "K", "expand"), "AB");
  EXPECT_EQ(regReadInteger(4, "K", "dword"), 0x7fffffff);
  EXPECT_EQ(errorOf([] { regReadString(4, "K", "blob"); }), "Invalid registry data type: \"blob\"");
  EXPECT_EQ(errorOf([] { regReadInteger(4, "K", "expand"); }), "Invalid registry data type: \"expand\"");
  // Writing another value keeps them as they were.
  EXPECT_TRUE(regWriteInteger(4, "K", "new", 1));
  // The number written by hand keeps its hex(4) form; only the new one is written as dword.
  EXPECT_EQ(store("HKEY_CURRENT_CONFIG"),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_CONFIG\\K]\r\n\"empty\"=hex:\r\n\"blob\"=hex:01\r\n"
            "\"expand\"=hex(2):41,42,00\r\n\"dword\"=hex(4):ff,ff,ff,7f\r\n\"new\"=dword:00000001\r\n\r\n");
}

}  // namespace
}  // namespace pasrun::library
