#pragma once
// Reading the files a script includes: plainly, or decompressed (zlib) when
// the name ends in ".rsq" (any letter case).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace pasrun {

// A script or include file that cannot be read, or a compressed include that
// is not a valid zlib stream.
class EScriptFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The full name of the include file `wanted` as the host looks it up: kept
// when it has a drive part or is absolute, else expanded against
// `currentFolder`; then every single and every double quote removed.
std::string resolveIncludeName(const std::string& wanted, const std::string& currentFolder);

// The lower-case extension of the file-name part, dot included.
std::string lowerExtension(const std::string& fileName);

// The largest text an include (or the main script) may have, read or
// decompressed: no script is that long, and a small compressed file can
// otherwise expand to gigabytes.
constexpr std::size_t kMaxIncludeText = std::size_t{64} << 20;
// The error text for a file past kMaxIncludeText.
std::string tooLargeText();

// The bytes of the file, unchanged. Throws EScriptFileError when it cannot be
// read or holds more than kMaxIncludeText bytes.
std::string readPlainInclude(const std::string& fileName);

// The decompressed text of a zlib stream (with header and Adler-32 trailer),
// split into lines at CR LF, lone CR and lone LF and joined again with every
// line followed by CR LF. Throws EScriptFileError (saying what is wrong, the
// caller names the file) for a damaged stream and for a text longer than
// kMaxIncludeText.
std::string readCompressedInclude(const std::string& fileName);
std::string decompressIncludeText(const std::string& compressed);

}  // namespace pasrun
