/*
 * Builds debug output byte by byte and checks that StatementPositions maps a procedure number and
 * a code offset back to file, row and column. The DebugOutput helper returns itself from each
 * writing call, so records can be chained. The finished bytes go to the constructor, and find is
 * then asked about single offsets, also for output that is cut short or damaged.
 */
#include "host/statement_positions.h"

#include <gtest/gtest.h>

namespace pasrun {
namespace {

class DebugOutput {
 public:
  DebugOutput& kind(char k) { bytes_ += k; return *this; }
  DebugOutput& number(std::uint32_t n) {
    // Writes the lowest byte first, so 999 becomes E7 03 00 00.
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((n >> (8 * i)) & 0xFF);
    return *this;
  }
  // A text ends with byte 1 and a list with byte 0, so an empty text inside a list differs from
  // the end of the list.
  DebugOutput& text(const std::string& t) { bytes_ += t + '\x01'; return *this; }
  DebugOutput& endList() { bytes_ += '\0'; return *this; }
  DebugOutput& position(const std::string& file, std::uint32_t proc, std::uint32_t offset, std::uint32_t row,
                        std::uint32_t col) {
    return kind(4).text(file).number(proc).number(offset).number(999).number(row).number(col);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

TEST(StatementPositions, ErrorMapsToTheStatementThatContainsIt) {
  DebugOutput out;
  // These name lists carry no positions, but the reader has to step over them correctly to find
  // the records that follow.
  out.kind(2).number(1).text("Result").text("A").endList();
  out.kind(3).number(1).text("L").endList();
  out.position("", 1, 0, 3, 3).position("", 1, 20, 4, 5);
  out.position("", 0, 0, 8, 1).position("inc.pas", 0, 12, 2, 7).position("", 0, 30, 9, 3);
  out.kind(0).text("").text("F").endList().kind(1).endList();
  StatementPositions positions(out.bytes());

  // A statement reaches from its offset up to the next one in the same procedure. In procedure 0,
  // offset 11 still belongs to 8:1, 12 to 29 give 2:7, and 100 falls to the last one, 9:3. Unknown
  // or negative procedures give 0:0.
  struct Case {
    std::int64_t proc, offset;
    std::uint32_t row, col;
  } cases[] = {
      {0, 0, 8, 1}, {0, 11, 8, 1}, {0, 12, 2, 7}, {0, 29, 2, 7}, {0, 100, 9, 3},
      {1, 5, 3, 3}, {1, 25, 4, 5}, {7, 0, 0, 0}, {-1, -1, 0, 0},
  };
  for (const auto& c : cases) {
    auto where = positions.find(c.proc, c.offset);
    EXPECT_EQ(where.row, c.row) << c.proc << ":" << c.offset;
    EXPECT_EQ(where.col, c.col) << c.proc << ":" << c.offset;
  }
  EXPECT_EQ(positions.find(0, 15).fileName, "inc.pas");
}

TEST(StatementPositions, DamagedOutputKeepsWhatWasReadBeforeTheDamage) {
  DebugOutput out;
  out.position("", 0, 0, 1, 1);
  std::string bytes = out.bytes() + "\x04no-end-of-text";
  EXPECT_EQ(StatementPositions(bytes).find(0, 5).row, 1u);
  EXPECT_EQ(StatementPositions(std::string("\x09")).find(0, 0).row, 0u);
  EXPECT_EQ(StatementPositions(std::string()).find(0, 0).row, 0u);
  // Two bytes are missing from the column, the last number, so the one record is incomplete and
  // does not count.
  std::string cut = out.bytes().substr(0, out.bytes().size() - 2);
  EXPECT_EQ(StatementPositions(cut).find(0, 0).row, 0u);
}

}  // namespace
}  // namespace pasrun
