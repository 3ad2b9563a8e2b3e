#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/string_families.h"

namespace pasrun::library {
namespace {

// The name a declaration declares: the word after "function"/"procedure".
std::string declaredName(const char* declaration) {
  std::string text = declaration;
  size_t start = text.find(' ') + 1;
  size_t end = text.find_first_of(" (:;", start);
  return text.substr(start, end - start);
}

std::vector<std::string> namesOf(HostFunctionFamily family) {
  std::vector<std::string> names;
  for (const auto& entry : family) {
    EXPECT_NE(entry.binding.call, nullptr) << entry.declaration;
    names.push_back(declaredName(entry.declaration));
  }
  return names;
}

using Names = std::vector<std::string>;

TEST(StringFamilies, FamiliesHoldTheirFunctionsInRegistrationOrder) {
  EXPECT_EQ(namesOf(systemNameFunctions()), (Names{"strReturnSystemDir", "strGetWindowsDirectory", "strGetUserName",
                                                   "strGetComputerName", "strMakeTempFile", "strGetTempPath"}));
  EXPECT_EQ(
      namesOf(stringFunctions()),
      (Names{"strTrim", "strTrimLeft", "strTrimRight", "strLowerCase", "strUpperCase", "strChangeCase", "strTitleCase",
             "strInitialCase", "strSentenceCase", "strCountWords", "strCommaThousand", "strStripChar", "strReverse",
             "strParseURL", "strUrlEncode", "strUrlDecode", "strSubString", "strReplaceAll", "strParse"}));
  EXPECT_EQ(namesOf(fileNameFunctions()),
            (Names{"strChangeFileExt", "strChangeFileRoot", "strChangeFilePath", "strChangeFilePart",
                   "strChangeFileDrive", "strExtractFilePath", "strExtractShortPathName", "strExtractFileDir",
                   "strExtractFileName", "strExtractFileExt", "strExtractFileDrive"}));
  EXPECT_EQ(namesOf(debugFunctions()), (Names{"debugWrite", "WriteLn", "debugLog", "debugSave"}));
  EXPECT_EQ(namesOf(programFunctions()),
            (Names{"ShellRun", "ShellRunWait", "ShellVerb", "ShellVerbParams", "shellOpen"}));
  EXPECT_EQ(namesOf(miscFunctions()),
            (Names{"DateTimeToStr", "TimeToStr", "DateToStr", "DateTimeToStr", "ColorToStr", "StrToColor", "Randomize",
                   "Random", "FileExistsUTF8", "Sleep", "Backslash"}));
  EXPECT_EQ(namesOf(shortFileNameFunctions()),
            (Names{"ChangeFileExt", "ExtractFilePath", "ExtractShortPathName", "ExtractFileDir", "ExtractFileName",
                   "ExtractFileExt", "ExtractFileDrive"}));
  EXPECT_EQ(namesOf(listFunctions()),
            (Names{"listDelDuplicates", "listCopy", "listAppend", "listCreate", "listReverse"}));
}

TEST(StringFamilies, DeclarationTextsKeepTheirExactForm) {
  EXPECT_STREQ(systemNameFunctions()[0].declaration, "function strReturnSystemDir(const DirName : String) : String; ");
  EXPECT_STREQ(listFunctions()[1].declaration, "procedure listCopy(var From, ToLst : TStringList)");
  EXPECT_STREQ(miscFunctions()[0].declaration, "function DateTimeToStr(DateTime: TDateTime): string;");
  EXPECT_STREQ(miscFunctions()[3].declaration, "function DateTimeToStr(DateTime : TDateTime): string;");
}

}  // namespace
}  // namespace pasrun::library
