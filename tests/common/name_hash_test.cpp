/*
 * Pins the name hash to exact values and shows that the upper-casing hash and the ASCII case
 * helpers fold letters while leaving other bytes alone.
 */
#include "common/name_hash.h"

#include <gtest/gtest.h>

namespace pasrun {
namespace {

TEST(NameHash, RotatesAndAddsBytes) {
  EXPECT_EQ(MakeHash(""), 0u);
  EXPECT_EQ(MakeHash("A"), 65u);
  // The 65 for A rotated left by 7 bits is 8320; adding 66 for B gives 8386.
  EXPECT_EQ(MakeHash("AB"), 8386u);
  EXPECT_EQ(MakeHash("WRITELN"), 2593309922u);
  // Long enough that bits wrap around through the rotation.
  EXPECT_EQ(MakeHash("TSTRINGLIST_EXTRA_LONG_NAME"), 825032385u);
}

TEST(NameHash, UpperVariantFoldsWhileHashing) {
  EXPECT_EQ(MakeHashUpper("WriteLn"), MakeHash("WRITELN"));
  EXPECT_NE(MakeHash("WriteLn"), MakeHash("WRITELN"));
}

TEST(CaseFolding, ChangesOnlyAsciiLetters) {
  const std::string mixed = "aZ_9\xE4\xC4{@`[";
  EXPECT_EQ(FastUpperCase(mixed), "AZ_9\xE4\xC4{@`[");
  EXPECT_EQ(FastLowerCase(mixed), "az_9\xE4\xC4{@`[");
  EXPECT_TRUE(SameTextAscii("Begin", "bEGIN"));
  EXPECT_FALSE(SameTextAscii("Begin", "Begin1"));
  // These bytes are one letter's two cases in Latin-1, yet they stay different because folding
  // stops at ASCII.
  EXPECT_FALSE(SameTextAscii("\xE4", "\xC4"));
}

}  // namespace
}  // namespace pasrun
