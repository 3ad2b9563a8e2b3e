/*
 * Checks the Base64 coder and the Blowfish functions built on such text: bfEncrypt returns Base64
 * and bfDecrypt takes it. Known answers fix the format, and round trips and lengths show how
 * padding, partial blocks and keys are handled. Refused passwords are expected as HostError.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/host_error.h"
#include "library/base64.h"
#include "library/blowfish.h"

namespace pasrun::library {
namespace {

TEST(Base64, EncodesWithPaddingOnOneLine) {
  EXPECT_EQ(base64Encode(""), "");
  EXPECT_EQ(base64Encode("a"), "YQ==");
  EXPECT_EQ(base64Encode("ab"), "YWI=");
  EXPECT_EQ(base64Encode("abc"), "YWJj");
  // The bits of FF FE 00 regroup into 63, 63, 56 and 0, which are "/", "/", "4" and "A". The
  // length is given because of the zero byte.
  EXPECT_EQ(base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
  std::string longText(100, 'x');
  EXPECT_EQ(base64Encode(longText).find('\n'), std::string::npos);
  // 100 bytes make 33 full groups of three and one partial group; 34 groups of four characters are
  // 136.
  EXPECT_EQ(base64Encode(longText).size(), 136u);
}

TEST(Base64, DecodesLenientlyAndStopsAtPadding) {
  EXPECT_EQ(base64Decode("YW Jj\r\n"), "abc");
  EXPECT_EQ(base64Decode("YWI="), "ab");
  EXPECT_EQ(base64Decode("YQ==YWJj"), "a");  // "=" ends the data
  EXPECT_EQ(base64Decode("Y"), "");          // a lone character carries no byte
  // Characters outside the alphabet are skipped wherever they stand, not just spaces and line
  // ends.
  EXPECT_EQ(base64Decode("*Y!W#J$j"), "abc");
  EXPECT_EQ(base64Decode(""), "");
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // 256 is 85 times 3 plus 1, so this round trip also passes through "==" padding.
  EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
}

// Expected values from OpenSSL's command line (bf-ecb, no padding, key
// 0123456789abcdef) with each 4-byte half byte-swapped before and after,
// since this format reads the halves as little-endian numbers.
TEST(Blowfish, MatchesIndependentKnownAnswers) {
  const std::string key = "0123456789abcdef";
  EXPECT_EQ(bfEncrypt("Hello, W", key), "ZR02LIfo34M=");
  EXPECT_EQ(bfEncrypt("abc", key), "p3EJnQf0URk=");  // zero padded to 8 bytes
  EXPECT_EQ(bfEncrypt("The quick brown fox", key), "KdMidhwJEmD5Z6haR76FEI49qsL2LkUP");
}

TEST(Blowfish, RoundTripKeepsZeroPadding) {
  const std::string key = "secret";
  EXPECT_EQ(bfDecrypt(bfEncrypt("12345678", key), key), "12345678");
  // The text's length is not stored, so the zero bytes that filled the block come back and the
  // caller has to cut them off.
  EXPECT_EQ(bfDecrypt(bfEncrypt("abc", key), key), std::string("abc\0\0\0\0\0", 8));
  // One block of 8 bytes takes 12 Base64 characters. Nine bytes need a second block, and 16 bytes
  // take 24 characters. A full block gets no extra padding block.
  EXPECT_EQ(bfEncrypt("x", key).size(), 12u);
  EXPECT_EQ(bfEncrypt("12345678", key).size(), 12u);
  EXPECT_EQ(bfEncrypt("123456789", key).size(), 24u);
  EXPECT_EQ(bfEncrypt("", key), "");
  EXPECT_EQ(bfDecrypt("", key), "");
  // A wrong key raises no error; the result is simply different bytes.
  EXPECT_NE(bfDecrypt(bfEncrypt("12345678", key), "other"), "12345678");
}

TEST(Blowfish, DecryptsAPartialLastBlockToItsOwnLength) {
  // Five bytes of ciphertext decrypt to exactly five bytes.
  std::string decoded = bfDecrypt("AAAAAAA=", "k");
  EXPECT_EQ(decoded.size(), 5u);
}

TEST(Blowfish, KeyIsCutAt56Bytes) {
  std::string base(56, 'k');
  EXPECT_EQ(bfEncrypt("message!", base + "A"), bfEncrypt("message!", base + "B"));
  EXPECT_EQ(bfEncrypt("message!", base + "A"), bfEncrypt("message!", base));
  // Byte 56 itself still counts: changing it changes the result, while a 57th byte above does not.
  EXPECT_NE(bfEncrypt("message!", base.substr(0, 55) + "A"), bfEncrypt("message!", base));
}

TEST(Blowfish, EmptyPasswordIsRefusedOnlyForText) {
  try {
    bfEncrypt("text", "");
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Empty passphrase is not allowed in constructor");
  }
  EXPECT_THROW(bfDecrypt("YWJj", ""), HostError);
  // With empty text the result is empty whatever the password, so the empty password raises no
  // error here.
  EXPECT_EQ(bfEncrypt("", ""), "");
}

}  // namespace
}  // namespace pasrun::library
