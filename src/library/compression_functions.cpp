#include "library/compression_functions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/host_error.h"
#include "library/compression_library.h"
#include "library/file_access.h"
#include "library/file_functions.h"
#include "library/file_name_functions.h"
#include "platform/atomic_file.h"

namespace pasrun::library {
namespace fs = std::filesystem;
namespace {

struct GzCloser {
  void operator()(gzFile_s* f) const { zlibLibrary().gzclose(f); }
};
using GzHandle = std::unique_ptr<gzFile_s, GzCloser>;

void printToStandardOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Shared by the whole process and changed without a lock. It is never null, because the setter
// puts the standard output printer back when given null.
void (*showMessage)(const std::string&) = printToStandardOutput;

FileHandle openInput(const std::string& name) {
  FileHandle f;
  std::error_code ec;
  // Some platforms let a folder be opened for reading and fail only at the first read, so folders
  // are refused here.
  if (!fs::is_directory(osPath(name), ec)) f = openFile(osPath(name), "rb");
  if (!f) throw HostError("Unable to open file \"" + name + "\"");
  return f;
}

// A write-protected file is not deleted: what this process could not open
// for writing it may not replace either.
void requireWritableOutput(const std::string& name) {
  if (platform::writeAccessError(osPath(name)) != 0) throw HostError("Unable to create file \"" + name + "\"");
}

FileHandle replaceOutput(const std::string& name) {
  std::error_code ec;
  requireWritableOutput(name);
  // The writability test has to come before this removal. A failed removal is ignored, since the
  // open that follows decides whether the output can be made.
  if (fileExists(name)) fs::remove(osPath(name), ec);
  FileHandle f = openFile(osPath(name), "wb");
  if (!f) throw HostError("Unable to create file \"" + name + "\"");
  return f;
}

void writeAll(std::FILE* out, const unsigned char* data, size_t size, const std::string& name) {
  if (size > 0 && std::fwrite(data, 1, size, out) != size) throw HostError("Unable to write file \"" + name + "\"");
}

void closeOutput(FileHandle& out, const std::string& name) {
  // Buffered data may reach the disk only now, so a full disk can first show here. The handle is
  // released beforehand so that its destructor doesn't close the file a second time.
  if (std::fclose(out.release()) != 0) throw HostError("Unable to write file \"" + name + "\"");
}

class ZlibInflater {
 public:
  ZlibInflater() {
    if (zlibLibrary().inflateStart(&stream_) != Z_OK) throw HostError("Decompression error: out of memory");
  }
  ~ZlibInflater() { zlibLibrary().inflateEnd(&stream_); }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

class ZlibDeflater {
 public:
  ZlibDeflater() {
    if (zlibLibrary().deflateStart(&stream_, Z_BEST_COMPRESSION) != Z_OK)
      throw HostError("Compression error: out of memory");
  }
  ~ZlibDeflater() { zlibLibrary().deflateEnd(&stream_); }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

// A gzip stream as gzwrite makes it for the mode "w9f": level 9, the
// filtered strategy, the default window and memory level.
class GzipDeflater {
 public:
  GzipDeflater() {
    constexpr int kGzipWindow = MAX_WBITS + 16, kMemoryLevel = 8;
    if (zlibLibrary().deflateStart2(&stream_, 9, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_FILTERED) != Z_OK)
      throw HostError("gzip compression error: out of memory");
  }
  ~GzipDeflater() { zlibLibrary().deflateEnd(&stream_); }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

class Bzip2Decompressor {
 public:
  Bzip2Decompressor() { start(); }
  ~Bzip2Decompressor() { bzip2Library().decompressEnd(&stream_); }
  bz_stream& stream() { return stream_; }
  // A following stream of a concatenated file starts afresh.
  void restart() {
    bzip2Library().decompressEnd(&stream_);
    stream_ = bz_stream{};
    start();
  }

 private:
  void start() {
    if (bzip2Library().decompressInit(&stream_, 0, 0) != BZ_OK)
      throw HostError("bzip2 decompression error: out of memory");
  }
  bz_stream stream_{};
};

// "BZh" is followed by the block size as a digit from 1 to 9; fewer than 4 bytes never match.
bool startsLikeBzip2(const unsigned char* data, size_t size) {
  return size >= 4 && data[0] == 'B' && data[1] == 'Z' && data[2] == 'h' && data[3] >= '1' && data[3] <= '9';
}

// The gzip layer's text without the file name it puts in front.
std::string gzipErrorText(const char* message, const std::string& path) {
  std::string text = message && *message ? message : "gzip error";
  // For the path "a.gz" the text "a.gz: invalid data" loses 4 + 2 = 6 characters. Text without
  // that exact prefix is left whole.
  if (text.compare(0, path.size() + 2, path + ": ") == 0) text.erase(0, path.size() + 2);
  return text;
}

fs::path absoluteName(const std::string& name) {
  std::error_code ec;
  fs::path absolute = fs::absolute(osPath(name), ec);
  return ec ? osPath(name) : absolute;
}

GzHandle openGzip(const fs::path& path, const char* mode) {
#ifdef _WIN32
  return GzHandle(gzopen_w(path.c_str(), mode));
#else
  return GzHandle(zlibLibrary().gzopen(path.c_str(), mode));
#endif
}
}  // namespace

void setCompressionMessageHandler(void (*show)(const std::string& text)) {
  showMessage = show ? show : printToStandardOutput;
}

void fileCompress(const std::string& fname, const std::string& outFile) {
  if (!fileExists(fname)) return;
  FileHandle in = openInput(fname);
  FileHandle out = replaceOutput(outFile);
  ZlibDeflater deflater;
  z_stream& z = deflater.stream();
  unsigned char input[16384], output[16384];
  int flush = Z_NO_FLUSH;
  do {
    size_t got = std::fread(input, 1, sizeof input, in.get());
    if (std::ferror(in.get())) throw HostError("Unable to read file \"" + fname + "\"");
    flush = std::feof(in.get()) ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = input;
    z.avail_in = static_cast<uInt>(got);
    do {
      z.next_out = output;
      z.avail_out = sizeof output;
      if (zlibLibrary().deflate(&z, flush) == Z_STREAM_ERROR) throw HostError("Compression error");
      writeAll(out.get(), output, sizeof output - z.avail_out, outFile);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  closeOutput(out, outFile);
}

void fileDecompress(const std::string& fname, const std::string& outFile) {
  FileHandle in = openInput(fname);
  ZlibInflater inflater;
  FileHandle out = replaceOutput(outFile);
  z_stream& z = inflater.stream();
  unsigned char input[16384], output[16384];
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (z.avail_in == 0) {
      size_t got = std::fread(input, 1, sizeof input, in.get());
      if (std::ferror(in.get())) throw HostError("Unable to read file \"" + fname + "\"");
      if (got == 0) throw HostError("Decompression error: unexpected end of compressed data");
      z.next_in = input;
      z.avail_in = static_cast<uInt>(got);
    }
    z.next_out = output;
    z.avail_out = sizeof output;
    status = zlibLibrary().inflate(&z, Z_NO_FLUSH);
    if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR)
      throw HostError(std::string("Decompression error: ") + (z.msg ? z.msg : "invalid data"));
    writeAll(out.get(), output, sizeof output - z.avail_out, outFile);
  }
  closeOutput(out, outFile);
}

void fileGZipCompress(const std::string& fname) {
  if (!fileExists(fname)) return;
  std::string outName = fname + ".gz";
  errno = 0;
  FileHandle in = openFile(osPath(fname), "rb");
  if (!in) throw HostError("open error: " + std::to_string(errno));
  fs::path outPath = osPath(fname);
  outPath += ".gz";
  // The gzip file is made beside its name and replaces an existing one only
  // when complete; the stream is the one gzopen's mode "w9f" writes.
  platform::FileReplacement out(outPath);
  if (!out.ready()) throw HostError(": can't gzopen " + outName);
  GzipDeflater deflater;
  z_stream& z = deflater.stream();
  unsigned char input[16384], output[16384];
  int flush = Z_NO_FLUSH;
  do {
    size_t got = std::fread(input, 1, sizeof input, in.get());
    if (std::ferror(in.get())) throw HostError("read error: " + std::to_string(errno));
    flush = std::feof(in.get()) ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = input;
    z.avail_in = static_cast<uInt>(got);
    do {
      z.next_out = output;
      z.avail_out = sizeof output;
      if (zlibLibrary().deflate(&z, flush) == Z_STREAM_ERROR) throw HostError("gzip compression error");
      if (!out.write(output, sizeof output - z.avail_out)) throw HostError("write error");
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  if (!out.commit()) throw HostError("gzclose error");
}

void fileGZipDecompress(const std::string& fname) {
  if (!fileExists(fname)) return;
  bool hasSuffix = fname.size() >= 3 && fname.compare(fname.size() - 3, 3, ".gz") == 0;
  std::string inputName = hasSuffix ? fname : fname + ".gz";
  std::string outputName = hasSuffix ? fname.substr(0, fname.size() - 3) : fname;
  // The names keep meaning what they meant at the call after the folder change.
  fs::path inputPath = absoluteName(inputName), outputPath = absoluteName(outputName);
  std::string folder = strExtractFilePath(fname);
  if (!folder.empty()) {
    std::error_code ec;
    fs::current_path(osPath(folder), ec);
  }
  GzHandle in = openGzip(inputPath, "r");
  if (!in) {
    showMessage(": can't gzopen " + inputName);
    return;
  }
  // The data goes to a file beside the output that replaces it when
  // complete, so a damaged input leaves the old file whole.
  platform::FileReplacement out(outputPath);
  if (!out.ready()) {
    if (out.errorNumber() == EACCES)
      showMessage("I think the file is NTFS Compressed, Unable to continue");
    else
      showMessage("open error: " + std::to_string(out.errorNumber()));
    return;
  }
  auto fail = [&](const std::string& text) {
    out.discard();
    throw HostError(text);
  };
  char block[16384];
  int got;
  while ((got = zlibLibrary().gzread(in.get(), block, sizeof block)) > 0)
    if (!out.write(block, static_cast<size_t>(got))) fail("write error");
  int code = Z_OK;
  const char* message = zlibLibrary().gzerror(in.get(), &code);
  if (got < 0 || code != Z_OK) fail(gzipErrorText(message, inputPath.string()));
  if (!out.commit()) fail("close error: " + std::to_string(out.errorNumber()));
  if (zlibLibrary().gzclose(in.release()) != Z_OK) throw HostError("gzclose error");
}

bool fileBZipDecompress(const std::string& inFile, const std::string& outFile) {
  if (!fileExists(inFile)) return false;
  FileHandle in = openInput(inFile);
  std::error_code ec;
  requireWritableOutput(outFile);
  if (fileExists(outFile)) fs::remove(osPath(outFile), ec);
  unsigned char input[8192], output[8192];
  size_t have = std::fread(input, 1, sizeof input, in.get());
  if (std::ferror(in.get())) throw HostError("Unable to read file \"" + inFile + "\"");
  if (!startsLikeBzip2(input, have)) return false;

  Bzip2Decompressor decompressor;
  FileHandle out = replaceOutput(outFile);
  bz_stream& bz = decompressor.stream();
  bz.next_in = reinterpret_cast<char*>(input);
  bz.avail_in = static_cast<unsigned>(have);
  for (;;) {
    if (bz.avail_in == 0) {
      have = std::fread(input, 1, sizeof input, in.get());
      if (std::ferror(in.get())) throw HostError("Unable to read file \"" + inFile + "\"");
      if (have == 0) throw HostError("bzip2 decompression error: unexpected end of data");
      bz.next_in = reinterpret_cast<char*>(input);
      bz.avail_in = static_cast<unsigned>(have);
    }
    bz.next_out = reinterpret_cast<char*>(output);
    bz.avail_out = sizeof output;
    int status = bzip2Library().decompress(&bz);
    if (status != BZ_OK && status != BZ_STREAM_END) throw HostError("bzip2 decompression error: damaged data");
    writeAll(out.get(), output, sizeof output - bz.avail_out, outFile);
    if (status == BZ_STREAM_END) {
      // Another stream may follow (files written by parallel compressors).
      unsigned char* rest = reinterpret_cast<unsigned char*>(bz.next_in);
      size_t restSize = bz.avail_in;
      unsigned char carry[4];
      if (restSize < 4) {
        std::memcpy(carry, rest, restSize);
        size_t more = std::fread(carry + restSize, 1, 4 - restSize, in.get());
        if (!startsLikeBzip2(carry, restSize + more)) break;
        std::memcpy(input, carry, restSize + more);
        restSize += more;
        restSize += std::fread(input + restSize, 1, sizeof input - restSize, in.get());
        rest = input;
      } else if (!startsLikeBzip2(rest, restSize)) {
        break;
      }
      decompressor.restart();
      bz.next_in = reinterpret_cast<char*>(rest);
      bz.avail_in = static_cast<unsigned>(restSize);
    }
  }
  closeOutput(out, outFile);
  return true;
}

}  // namespace pasrun::library
