#pragma once
// The parts of zlib and libbz2 the compression and checksum functions and
// compressed include files use. Both libraries are opened at run time on
// first use (the program does not link them, so a script that compresses
// nothing starts without them); these headers give their types and
// constants, and every call goes through the function pointers below.
#include <bzlib.h>
#include <zlib.h>

namespace pasrun::library {

struct ZlibApi {
  decltype(&::crc32) crc32;
  decltype(&::deflate) deflate;
  decltype(&::deflateEnd) deflateEnd;
  decltype(&::deflateInit_) deflateInit_;
  decltype(&::deflateInit2_) deflateInit2_;
  decltype(&::gzclose) gzclose;
  decltype(&::gzerror) gzerror;
  decltype(&::gzopen) gzopen;
  decltype(&::gzread) gzread;
  decltype(&::inflate) inflate;
  decltype(&::inflateEnd) inflateEnd;
  decltype(&::inflateInit_) inflateInit_;

  // zlib's initialisers (the macros inflateInit, deflateInit and
  // deflateInit2) through the pointers above.
  int inflateStart(z_stream* s) const { return inflateInit_(s, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))); }
  int deflateStart(z_stream* s, int level) const {
    return deflateInit_(s, level, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
  }
  int deflateStart2(z_stream* s, int level, int method, int windowBits, int memLevel, int strategy) const {
    return deflateInit2_(s, level, method, windowBits, memLevel, strategy, ZLIB_VERSION,
                         static_cast<int>(sizeof(z_stream)));
  }
};

struct Bzip2Api {
  decltype(&::BZ2_bzDecompress) decompress;
  decltype(&::BZ2_bzDecompressEnd) decompressEnd;
  decltype(&::BZ2_bzDecompressInit) decompressInit;
};

// Open the library on the first call; HostError with the reason when it
// cannot be opened or lacks a function.
const ZlibApi& zlibLibrary();
const Bzip2Api& bzip2Library();

}  // namespace pasrun::library
