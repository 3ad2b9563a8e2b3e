/*
 * Covers the way of an include file from the name in a script to its text: expanding the name,
 * taking its extension, and reading the file plainly or decompressing it under a size limit.
 * Splitting the main script's name and splitting text into lines are checked as well. Failures to
 * read or decompress are expected as EScriptFileError.
 */
#include "host/include_files.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "common/text_lines.h"
#include "host/host_constants.h"
#include "host/runtime_module.h"

namespace pasrun {
namespace {

TEST(IncludeFiles, NamesAreExpandedAgainstTheCurrentFolderAndLoseTheirQuotes) {
  // Quotes vanish wherever they stand, so "it's.inc" becomes "its.inc". Names with a drive letter
  // or a leading double backslash count as absolute and are not put behind the folder.
  struct Case {
    const char* wanted;
    const char* expected;
  } cases[] = {
      {"part.inc", "/s/part.inc"},
      {"'part.inc'", "/s/part.inc"},
      {"\"sub/it's.inc\"", "/s/sub/its.inc"},
      {"/abs/x.inc", "/abs/x.inc"},
      {"C:\\x.inc", "C:\\x.inc"},
      {"\\\\server\\share\\x.inc", "\\\\server\\share\\x.inc"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveIncludeName(c.wanted, "/s"), c.expected) << c.wanted;
  EXPECT_EQ(resolveIncludeName("a.inc", "/s/"), "/s/a.inc");
}

TEST(IncludeFiles, ExtensionIsTakenFromTheFileNamePartInLowerCase) {
  EXPECT_EQ(lowerExtension("/a/data.RSQ"), ".rsq");
  // The dot belongs to a folder, so the file has no extension.
  EXPECT_EQ(lowerExtension("/a.b/data"), "");
  EXPECT_EQ(lowerExtension("C:\\a.b\\x.Inc"), ".inc");
  EXPECT_EQ(lowerExtension("noext"), "");
}

std::string compress(const std::string& text) {
  // compressBound gives the worst-case size for the buffer. The call below then stores the real
  // length in size, and the buffer is cut to it.
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  EXPECT_EQ(
      ::compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()),
      Z_OK);
  out.resize(size);
  return out;
}

TEST(IncludeFiles, CompressedTextComesBackWithEveryLineEndedByCrLf) {
  // CR LF, a lone CR and a lone LF each become one CR LF, and a last line without an end gets one.
  // Empty text stays empty.
  EXPECT_EQ(decompressIncludeText(compress("a\r\nb\rc\nd")), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(decompressIncludeText(compress("one\n")), "one\r\n");
  EXPECT_EQ(decompressIncludeText(compress("")), "");
  // Equal bytes shrink to a tiny stream, so the result is many times larger than the input.
  std::string big(100000, 'x');
  EXPECT_EQ(decompressIncludeText(compress(big)), big + "\r\n");
}

TEST(IncludeFiles, DamagedCompressedTextIsAnError) {
  std::string data = compress("begin end.");
  // A zlib stream ends with a four-byte checksum. Losing three bytes damages only that, yet the
  // text must still be refused.
  EXPECT_THROW(decompressIncludeText(data.substr(0, data.size() - 3)), EScriptFileError);
  EXPECT_THROW(decompressIncludeText("plain text"), EScriptFileError);
  EXPECT_THROW(decompressIncludeText(""), EScriptFileError);
}

TEST(IncludeFiles, PlainFilesAreReadByteForByte) {
  auto path = std::filesystem::temp_directory_path() / "pasrun_plain_include.inc";
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  const std::string bytes = std::string("a\r\nb\rc\0d", 8);
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(readPlainInclude(path.string()), bytes);
  std::filesystem::remove(path);
  EXPECT_THROW(readPlainInclude(path.string()), EScriptFileError);
}

TEST(IncludeFiles, TextsPastTheLimitAreRefusedReadOrDecompressed) {
  // A small stream that expands past the limit (an include bomb), one just
  // under it whose line ends would take it past, and one that fits.
  EXPECT_THROW(decompressIncludeText(compress(std::string(kMaxIncludeText + 1, ' '))), EScriptFileError);
  // These line feeds fit the limit by themselves, but each grows to CR LF: twice (half the limit +
  // 1) is the limit plus 2.
  EXPECT_THROW(decompressIncludeText(compress(std::string(kMaxIncludeText / 2 + 1, '\n'))), EScriptFileError);
  // The added CR LF fills the last two bytes, so a text of exactly the limit is accepted.
  EXPECT_EQ(decompressIncludeText(compress(std::string(kMaxIncludeText - 2, ' '))).size(), kMaxIncludeText);
  try {
    decompressIncludeText(compress(std::string(kMaxIncludeText + 1, ' ')));
  } catch (const EScriptFileError& e) {
    EXPECT_STREQ(e.what(), "its text is larger than 64 MB");
  }

  // The process id keeps test programs running at the same time from sharing this file.
  auto path = std::filesystem::temp_directory_path() / ("pasrun_large_include_" + std::to_string(getpid()) + ".inc");
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kMaxIncludeText));
    out.put(' ');  // one byte past the limit (the rest is a hole)
  }
  ASSERT_EQ(std::filesystem::file_size(path), kMaxIncludeText + 1);
  EXPECT_THROW(readPlainInclude(path.string()), EScriptFileError);
  // One byte less makes the file exactly as large as the limit, which is still allowed.
  std::filesystem::resize_file(path, kMaxIncludeText);
  EXPECT_EQ(readPlainInclude(path.string()).size(), kMaxIncludeText);
  std::filesystem::remove(path);
}

TEST(ScriptName, PartsOfTheMainFileName) {
  // The path keeps its closing separator, which may be a slash, a backslash or a drive colon. The
  // extension starts at the last dot of the name: "C:a.b.c" gives "C:", "a.b.c" and ".c".
  struct Case {
    const char* file;
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"sub\\x.txt", "sub\\", "x.txt", ".txt"}, {"/home/u/run.pas", "/home/u/", "run.pas", ".pas"},
      {"C:a.b.c", "C:", "a.b.c", ".c"},         {"plain", "", "plain", ""},
      {"dir.d/noext", "dir.d/", "noext", ""},   {"", "", "", ""},
  };
  for (const auto& c : cases) {
    ScriptNameParts parts = splitScriptName(c.file);
    EXPECT_EQ(parts.path, c.path) << c.file;
    EXPECT_EQ(parts.name, c.name) << c.file;
    EXPECT_EQ(parts.extension, c.ext) << c.file;
  }
}

TEST(ScriptLines, SplitAtEveryKindOfLineBreak) {
  EXPECT_EQ(splitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A break at the very end opens no further line, while two in a row leave an empty one between
  // them.
  EXPECT_EQ(splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(splitLines("\r\n"), (std::vector<std::string>{""}));
  EXPECT_TRUE(splitLines("").empty());
}

}  // namespace
}  // namespace pasrun
