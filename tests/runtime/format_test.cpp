/*
 * Pins the byte layout of compiled scripts through the writer and reader, together with the small
 * checks on type codes, versions and opcodes. The layout tests compare raw bytes; the round trip
 * only shows that both sides agree, so it would pass even if they shared a wrong byte order. The
 * reader tests feed in data that is too short or claims too much, and look at the position and the
 * output variable after a refusal.
 */
#include "runtime/format/format.h"
#include "runtime/format/byte_reader.h"
#include "runtime/format/byte_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pasrun::format {
namespace {

TEST(ByteWriter, LittleEndianLayout) {
  ByteWriter w;
  w.u32(kMagic);
  w.u16(0x0102);
  w.i32(-2);
  w.u8(0xAB);
  const std::string& d = w.data();
  EXPECT_EQ(d.substr(0, 4), "IFPS");
  EXPECT_EQ(d.substr(4, 2), std::string("\x02\x01", 2));
  EXPECT_EQ(d.substr(6, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(static_cast<unsigned char>(d[10]), 0xABu);
  // The i32 sits at offsets 6 to 9 of the 11 bytes, so this replaces exactly that value. A word at
  // offset 8 would need offset 11, and the refused patch must not grow the buffer.
  EXPECT_TRUE(w.patchU32(6, 0x11223344));
  EXPECT_EQ(w.data().substr(6, 4), "\x44\x33\x22\x11");
  EXPECT_FALSE(w.patchU32(8, 1));  // would pass the end
  EXPECT_EQ(w.size(), 11u);
}

TEST(ByteReaderWriter, RoundTripsEveryWidth) {
  ByteWriter w;
  w.u8(200);
  w.u16(65000);
  w.u32(0xDEADBEEF);
  w.i32(-123456);
  w.u64(0x0123456789ABCDEFull);
  w.i64(-5);
  w.f32(1.5f);
  w.f64(-0.1);
  w.f80(1.0L / 3.0L);
  w.text("hello");
  EXPECT_TRUE(w.shortText("FN@LIB"));
  // A short text has a one-byte length, so 255 is its limit. The refused call must write nothing,
  // or atEnd() below would fail.
  EXPECT_FALSE(w.shortText(std::string(256, 'x')));
  const std::string bytes = w.take();

  ByteReader r(bytes);
  std::uint8_t a;
  std::uint16_t b;
  std::uint32_t c;
  std::int32_t d;
  std::uint64_t e;
  std::int64_t f;
  float g;
  double h;
  long double x;
  std::string t, st;
  ASSERT_TRUE(r.u8(a) && r.u16(b) && r.u32(c) && r.i32(d) && r.u64(e) && r.i64(f) && r.f32(g) && r.f64(h) && r.f80(x) &&
              r.text(t) && r.shortText(st));
  EXPECT_EQ(a, 200);
  EXPECT_EQ(b, 65000);
  EXPECT_EQ(c, 0xDEADBEEFu);
  EXPECT_EQ(d, -123456);
  EXPECT_EQ(e, 0x0123456789ABCDEFull);
  EXPECT_EQ(f, -5);
  EXPECT_EQ(g, 1.5f);
  EXPECT_EQ(h, -0.1);
  EXPECT_EQ(x, 1.0L / 3.0L);
  EXPECT_EQ(t, "hello");
  EXPECT_EQ(st, "FN@LIB");
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.failed());
}

TEST(ByteReaderWriter, ExtendedIsTenX87Bytes) {
  ByteWriter w;
  w.f80(1.0L);
  // 1.0: mantissa 0x8000000000000000, exponent 0x3FFF.
  EXPECT_EQ(w.data(), std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));
  w.f80(-2.5L);
  ByteReader r(w.data());
  long double v;
  // Passes over the 1.0 written first; the width is ten bytes whatever sizeof(long double) is
  // here.
  ASSERT_TRUE(r.skip(10));
  ASSERT_TRUE(r.f80(v));
  EXPECT_EQ(v, -2.5L);
}

TEST(ByteReader, ShortReadsFailWithoutMoving) {
  const std::string three("\x01\x02\x03", 3);
  ByteReader r(three);
  // Starts nonzero to show that a failed read stores 0.
  std::uint32_t v = 77;
  EXPECT_FALSE(r.u32(v));
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(r.position(), 0u);
  EXPECT_TRUE(r.failed());
  std::uint16_t h;
  // An earlier failure does not block later reads.
  EXPECT_TRUE(r.u16(h));
  EXPECT_EQ(h, 0x0201);
  long double x;
  EXPECT_FALSE(r.f80(x));
  EXPECT_FALSE(r.skip(2));
  EXPECT_FALSE(r.seek(4));
  // The end itself is a valid position, though nothing can be read there.
  EXPECT_TRUE(r.seek(3));
  std::uint8_t b;
  EXPECT_FALSE(r.u8(b));
}

TEST(ByteReader, TextLengthsAreChecked) {
  ByteWriter w;
  w.u32(1000);  // claims more bytes than exist
  w.bytes("abc", 3);
  ByteReader r(w.data());
  std::string t = "old";
  EXPECT_FALSE(r.text(t));
  EXPECT_EQ(t, "");
  EXPECT_EQ(r.position(), 0u);  // nothing consumed

  ByteWriter w2;
  w2.text("abcdef");
  ByteReader r2(w2.data());
  EXPECT_FALSE(r2.text(t, 5));  // above the caller's limit
  // Works only because the refused call left the position at the length word.
  EXPECT_TRUE(r2.text(t, 6));
  EXPECT_EQ(t, "abcdef");

  // Split in two because the hex escape would otherwise take in the letters a and b as digits.
  const std::string shortOne(
      "\x05"
      "ab",
      3);
  ByteReader r3(shortOne);
  EXPECT_FALSE(r3.shortText(t));
  EXPECT_EQ(r3.position(), 0u);

  ByteReader empty;
  std::uint8_t b;
  EXPECT_FALSE(empty.u8(b));
}

TEST(Format, TypeCodeClasses) {
  for (std::uint8_t c : {0, 15, 27, 29, 127, 129, 130, 131}) EXPECT_FALSE(isStorableTypeCode(c)) << int(c);
  for (std::uint8_t c : {1, 9, 10, 13, 14, 16, 20, 24, 28}) {
    EXPECT_TRUE(isPlainTypeCode(c)) << int(c);
    EXPECT_TRUE(isStorableTypeCode(c)) << int(c);
  }
  for (std::uint8_t c : {11, 12, 21, 22, 23, 25, 26}) {
    EXPECT_FALSE(isPlainTypeCode(c)) << int(c);
    EXPECT_TRUE(isStorableTypeCode(c)) << int(c);
  }
  EXPECT_EQ(setByteSize(256), 32u);
  // Bits round up to whole bytes: 9 bits need 2.
  EXPECT_EQ(setByteSize(9), 2u);
  EXPECT_FALSE(isAcceptedVersion(11));
  EXPECT_TRUE(isAcceptedVersion(12));
  EXPECT_TRUE(isAcceptedVersion(23));
  EXPECT_FALSE(isAcceptedVersion(24));
}

TEST(Format, Opcodes) {
  EXPECT_FALSE(isValidOpcode(10));
  EXPECT_FALSE(isValidOpcode(27));
  EXPECT_FALSE(isValidOpcode(254));
  EXPECT_TRUE(isValidOpcode(opNop));
  for (std::uint8_t c = 0; c <= 26; ++c) EXPECT_EQ(isValidOpcode(c), c != 10) << int(c);
}

}  // namespace
}  // namespace pasrun::format
