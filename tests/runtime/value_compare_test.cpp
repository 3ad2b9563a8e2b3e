// CompareValue on integers of different kinds and on integers against
// floats: the values compare, whatever the two kinds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "runtime/exec.h"
#include "runtime/format/format.h"
#include "runtime/operations.h"
#include "runtime/value.h"

namespace pasrun {
namespace {

using namespace format;

// One operand: a base type and its value (integers in i, floats in f).
struct Value {
  // Decides which of the two fields below Slot reads; the other one is ignored.
  TPSBaseType type;
  std::int64_t i = 0;
  long double f = 0;
};

// Both helpers leave the unused field at zero. Currency operands go through real() with their
// plain value, and Slot applies the scale.
Value integer(TPSBaseType t, std::int64_t i) { return {t, i, 0}; }
Value real(TPSBaseType t, long double f) { return {t, 0, f}; }

// An operand's type record and its bytes.
struct Slot {
  TPSTypeRec type;
  // Zeroed first, so bytes beyond the operand's size have a known value.
  alignas(16) std::uint8_t bytes[16] = {};
  explicit Slot(const Value& v) : type(v.type) {
    // Has to run before the switch, because the integer branch copies as many bytes as memSize
    // says.
    type.CalcSize();
    switch (v.type) {
      case tcSingle:
        Store<float>(bytes, static_cast<float>(v.f));
        break;
      case tcDouble:
        Store<double>(bytes, static_cast<double>(v.f));
        break;
      case tcExtended:
        StoreExt(bytes, v.f);
        break;
      case tcCurrency:
        // Currency is kept as a whole number of ten-thousandths: 4000000000.25 is stored as
        // 40000000002500.
        Store<std::int64_t>(bytes, static_cast<std::int64_t>(v.f * 10000));
        break;
      default:
        std::memcpy(bytes, &v.i, type.memSize);  // little-endian: the low bytes
        break;
    }
  }
};

// The name also becomes part of the test's name, so it must stay unique after its punctuation has
// been replaced.
struct Case {
  const char* name;
  std::uint8_t op;
  Value left, right;
  bool expected;
};

// The operands are picked so that comparing raw bits or narrowed values gives the wrong answer.
// Integer -1 has the same 32 bits as Cardinal 4294967295, and Byte 200 the same 8 bits as ShortInt
// -56. Word 0 equals the low 16 bits of 65536. 2^53 + 1 has no exact Double and would round to
// 2^53, making the two sides equal.
const Case kCases[] = {
    // signed against unsigned, both sides
    {"Integer -1 < Cardinal 4000000000", cmpLess, integer(tcS32, -1), integer(tcU32, 4000000000), true},
    {"Cardinal 4000000000 > Integer -1", cmpGreater, integer(tcU32, 4000000000), integer(tcS32, -1), true},
    {"Cardinal 4294967295 = Integer -1", cmpEqual, integer(tcU32, 4294967295), integer(tcS32, -1), false},
    {"Integer -1 <> Cardinal 4294967295", cmpNotEqual, integer(tcS32, -1), integer(tcU32, 4294967295), true},
    {"Byte 200 > Integer -1", cmpGreater, integer(tcU8, 200), integer(tcS32, -1), true},
    {"Byte 200 >= ShortInt -56", cmpGreaterEqual, integer(tcU8, 200), integer(tcS8, -56), true},
    {"ShortInt -1 < Word 65535", cmpLess, integer(tcS8, -1), integer(tcU16, 65535), true},
    {"Word 65535 > SmallInt -1", cmpGreater, integer(tcU16, 65535), integer(tcS16, -1), true},
    {"SmallInt -1 <= Cardinal 0", cmpLessEqual, integer(tcS16, -1), integer(tcU32, 0), true},
    {"Cardinal 0 > Int64 -1", cmpGreater, integer(tcU32, 0), integer(tcS64, -1), true},
    {"Cardinal 4294967295 < Int64 4294967296", cmpLess, integer(tcU32, 4294967295), integer(tcS64, 4294967296), true},
    {"Word 0 = Int64 65536", cmpEqual, integer(tcU16, 0), integer(tcS64, 65536), false},
    {"Int64 -1 < Cardinal 1", cmpLess, integer(tcS64, -1), integer(tcU32, 1), true},
    // integers against floats and currency
    {"Cardinal 4000000000 < Double 4000000000.5", cmpLess, integer(tcU32, 4000000000), real(tcDouble, 4000000000.5L),
     true},
    {"Byte 3 < Single 3.5", cmpLess, integer(tcU8, 3), real(tcSingle, 3.5L), true},
    {"Word 7 = Extended 7", cmpEqual, integer(tcU16, 7), real(tcExtended, 7), true},
    {"ShortInt -1 < Double -0.5", cmpLess, integer(tcS8, -1), real(tcDouble, -0.5L), true},
    {"SmallInt 2 >= Extended 2.5", cmpGreaterEqual, integer(tcS16, 2), real(tcExtended, 2.5L), false},
    {"Int64 2^53+1 > Double 2^53", cmpGreater, integer(tcS64, 9007199254740993), real(tcDouble, 9007199254740992.0L),
     true},
    {"Cardinal 4000000000 < Currency 4000000000.25", cmpLess, integer(tcU32, 4000000000),
     real(tcCurrency, 4000000000.25L), true},
    {"Double 0.5 > Cardinal 0", cmpGreater, real(tcDouble, 0.5L), integer(tcU32, 0), true},
    // one kind on both sides, as before
    {"Cardinal 4000000000 > Cardinal 3000000000", cmpGreater, integer(tcU32, 4000000000), integer(tcU32, 3000000000),
     true},
    {"Integer -1 < Integer 0", cmpLess, integer(tcS32, -1), integer(tcS32, 0), true},
    {"Int64 -5 >= Int64 -5", cmpGreaterEqual, integer(tcS64, -5), integer(tcS64, -5), true},
    {"Byte 255 > Byte 0", cmpGreater, integer(tcU8, 255), integer(tcU8, 0), true},
};

// Holds no state; it gives the parameterized test its row.
class MixedCompare : public ::testing::TestWithParam<Case> {};

TEST_P(MixedCompare, ComparesTheValues) {
  const Case& c = GetParam();
  Slot left(c.left), right(c.right);
  TPSTypeRec boolType(tcU8);
  boolType.CalcSize();
  // Neither 0 nor 1, so a comparison that reports success without writing its result fails the
  // check below.
  std::uint8_t result = 0xAA;
  TPSExec exec;
  const RunStatus status =
      CompareValue(exec, c.op, &result, &boolType, left.bytes, &left.type, right.bytes, &right.type);
  // Checked first, since the result byte means something after a successful comparison and not
  // otherwise.
  ASSERT_TRUE(status.ok()) << status.code();
  EXPECT_EQ(result, c.expected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MixedCompare, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // Test names may hold letters, digits and underscores, so "Byte 3 < Single 3.5" becomes
  // "Byte_3___Single_3_5". Two rows with equal operands and operators of the same length would end
  // up with one name. The cast matters because isalnum is undefined for negative char values.
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Runs under the plain suite name, while the table's tests appear under Kinds/MixedCompare.
TEST(MixedCompare, AnIntegerAgainstAStringIsStillAMismatch) {
  Slot left(integer(tcU32, 1));
  TPSTypeRec str(tcString), boolType(tcU8);
  str.CalcSize();
  boolType.CalcSize();
  // A string operand is a pointer to its AnsiRep, so the address of this variable takes the place
  // of the operand's bytes.
  AnsiRep* text = nullptr;
  std::uint8_t result = 0;
  TPSExec exec;
  // The mismatch arrives as a C++ exception and not as a failed RunStatus.
  EXPECT_THROW(CompareValue(exec, cmpLess, &result, &boolType, left.bytes, &left.type, &text, &str), EPSTypeMismatch);
}

}  // namespace
}  // namespace pasrun
