#include "host/include_files.h"

#include <fstream>
#include <string>

#include "library/compression_library.h"
#include "platform/file_names.h"

namespace pasrun {
namespace {

// Two leading slashes of either kind, as in a network name, count like a drive.
bool hasDrivePart(const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') return true;
  if (name.size() >= 2 && (name[0] == '/' || name[0] == '\\') && (name[1] == '/' || name[1] == '\\')) return true;
  return false;
}

bool isAbsolute(const std::string& name) {
  return hasDrivePart(name) || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

}  // namespace

std::string resolveIncludeName(const std::string& wanted, const std::string& currentFolder) {
  std::string full = wanted;
  if (!isAbsolute(wanted)) {
    full = currentFolder;
    if (!full.empty() && full.back() != '/' && full.back() != '\\') full += '/';
    full += wanted;
  }
  // Quotes go after the joining, so those in the folder part are removed too.
  std::erase(full, '\'');
  std::erase(full, '"');
  return full;
}

std::string lowerExtension(const std::string& fileName) {
  std::size_t nameStart = fileName.find_last_of("\\/:");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = fileName.find_last_of('.');
  // A dot before the name belongs to a folder: "lib.d/unit" has no extension.
  if (dot == std::string::npos || dot < nameStart) return {};
  std::string extension = fileName.substr(dot);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

std::string tooLargeText() { return "its text is larger than " + std::to_string(kMaxIncludeText >> 20) + " MB"; }

std::string readPlainInclude(const std::string& fileName) {
  std::ifstream in(platform::nativePath(fileName), std::ios::binary);
  if (!in) throw EScriptFileError("cannot open the file");
  // Read in blocks up to the limit (the size a file reports may be wrong or
  // change while it is read).
  std::string data;
  char block[65536];
  // The last, short block makes read() fail although it delivered bytes; gcount() keeps those from
  // being lost.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    if (data.size() + static_cast<std::size_t>(in.gcount()) > kMaxIncludeText) throw EScriptFileError(tooLargeText());
    data.append(block, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets only the end and fail bits, so bad() singles out a real read error.
  if (in.bad()) throw EScriptFileError("cannot read the file");
  return data;
}

std::string decompressIncludeText(const std::string& compressed) {
  const library::ZlibApi* zlib = nullptr;
  try {
    zlib = &library::zlibLibrary();
  } catch (const std::exception& e) {
    throw EScriptFileError(e.what());
  }
  z_stream stream{};
  if (zlib->inflateStart(&stream) != Z_OK) throw EScriptFileError("out of memory");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string plain;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = zlib->inflate(&stream, Z_NO_FLUSH);
    plain.append(buffer, sizeof buffer - stream.avail_out);
    if (plain.size() > kMaxIncludeText) {
      zlib->inflateEnd(&stream);
      throw EScriptFileError(tooLargeText());
    }
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // input ended early
  }
  zlib->inflateEnd(&stream);
  if (status != Z_STREAM_END) throw EScriptFileError("not a complete zlib stream");

  // Every line, the last one too, ends in CR LF (which may add a byte per line).
  std::string text;
  text.reserve(plain.size() + plain.size() / 16 + 2);
  std::size_t i = 0;
  while (i < plain.size()) {
    std::size_t end = plain.find_first_of("\r\n", i);
    if (end == std::string::npos) end = plain.size();
    text.append(plain, i, end - i);
    text += "\r\n";
    i = end;
    if (i < plain.size()) {
      if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
      ++i;
    }
  }
  if (text.size() > kMaxIncludeText) throw EScriptFileError(tooLargeText());
  return text;
}

std::string readCompressedInclude(const std::string& fileName) {
  return decompressIncludeText(readPlainInclude(fileName));
}

}  // namespace pasrun
