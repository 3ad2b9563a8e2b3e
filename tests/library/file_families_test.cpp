/*
 * Compares each family of host functions with a fixed list of names, position by position, and
 * checks that every entry is bound to a callable. Adding, removing or moving a declaration makes
 * the test fail until the list here follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/file_families.h"

namespace pasrun::library {
namespace {

struct FamilyCase {
  const char* family;
  // Builds the family when called, so the table holds only the function's address.
  HostFunctionFamily (*functions)();
  std::vector<std::string> names;  // in registration order
};

// The name a declaration text declares: the word after "function" or
// "procedure", up to its parameter list.
std::string declaredName(const std::string& declaration) {
  // For "function fileSize(" the space is at 8, so the name starts at 9 and runs up to the
  // bracket. Without a space, find gives npos and the added 1 wraps to 0, the start of the text.
  size_t start = declaration.find(' ') + 1;
  return declaration.substr(start, declaration.find('(') - start);
}

TEST(FileFamilies, DeclareTheirFunctionsInRegistrationOrder) {
  const FamilyCase cases[] = {
      {"directory", directoryFunctions, {"dirCreate", "dirForce", "dirRemove", "dirCopy", "dirSync", "dirMaster"}},
      {"cipher", cipherFunctions, {"bfEncrypt", "bfDecrypt", "base64Encode", "base64Decode"}},
      {"zlib", zlibFileFunctions, {"fileDecompress", "fileCompress"}},
      {"file",
       fileFunctions,
       {"fileExists", "fileCopy", "fileLog", "fileDelete", "fileRename", "fileList", "fileSize"}},
      {"checksum", checksumFunctions, {"fileCRC32", "fileMD5", "fileSHA1"}},
      {"archive",
       archiveFunctions,
       {"fileZipSingleFile", "fileZipList", "fileUnzipAll", "fileZipSingleFileMinusPath", "fileUnzipAllToPath",
        "fileBZipDecompress", "fileGZipDecompress", "fileGZipCompress"}},
      {"ini",
       iniFunctions,
       {"iniReadString", "iniWriteString", "iniReadInteger", "iniWriteInteger", "iniWriteList", "iniReadList",
        "iniReadColor", "iniWriteColor", "iniWriteCSV", "iniReadCSV", "iniEraseSection", "iniWriteBoolean",
        "iniReadBoolean"}},
  };
  for (const FamilyCase& c : cases) {
    HostFunctionFamily family = c.functions();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(family.size(), c.names.size()) << c.family;
    for (size_t i = 0; i < family.size(); ++i) {
      EXPECT_EQ(declaredName(family[i].declaration), c.names[i]) << c.family << " " << i;
      EXPECT_NE(family[i].binding.call, nullptr) << c.names[i];
    }
  }
}

}  // namespace
}  // namespace pasrun::library
