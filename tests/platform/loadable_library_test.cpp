// Libraries opened at run time, from a file name or from bytes in memory
// (a library carried inside the executable).
#include "platform/loadable_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pasrun::platform {
namespace {

// zlib: small, and nothing of it runs when it is loaded, so a second copy
// from memory beside the one opened by name is harmless.
constexpr const char* kLibraryName = "libz.so.1";

TEST(LoadableLibrary, OpensALibraryFromItsBytesAndFindsItsSymbols) {
  std::string error;
  std::unique_ptr<LoadableLibrary> byName = LoadableLibrary::open(kLibraryName, error);
  ASSERT_NE(byName, nullptr) << error;
  void* version = byName->symbol("zlibVersion");
  ASSERT_NE(version, nullptr);
  Dl_info info{};
  ASSERT_TRUE(dladdr(version, &info) && info.dli_fname);
  std::ifstream in(info.dli_fname, std::ios::binary);
  const std::string image{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(image.empty());

  std::unique_ptr<LoadableLibrary> fromBytes = LoadableLibrary::openImage("test-image", image, error);
  ASSERT_NE(fromBytes, nullptr) << error;
  void* copy = fromBytes->symbol("zlibVersion");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, version);  // its own copy, not the library opened by name
  EXPECT_STREQ(reinterpret_cast<const char* (*)()>(copy)(), reinterpret_cast<const char* (*)()>(version)());
  EXPECT_EQ(fromBytes->symbol("no_such_symbol_here"), nullptr);
}

TEST(LoadableLibrary, BytesThatAreNoLibraryFailWithTheLoadersReason) {
  struct Case {
    const char* what;
    std::string image;
  };
  const Case cases[] = {{"text", "not a shared object"},
                        {"empty", ""},
                        {"cut ELF header", std::string("\x7f"
                                                       "ELF\2\1\1",
                                                       7)}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(LoadableLibrary::openImage("bad-image", c.image, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_EQ(LoadableLibrary::open("/nonexistent/libnothing.so", error), nullptr);
  EXPECT_NE(error.find("libnothing"), std::string::npos) << error;
}

}  // namespace
}  // namespace pasrun::platform
