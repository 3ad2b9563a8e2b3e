#pragma once
// Source positions of statements, read from the compiler's debug output, to
// say where a run-time error happened.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pasrun {

class StatementPositions {
 public:
  // Reads the position records of a debug output; reading stops at the
  // first record it does not understand or at the end of the bytes.
  explicit StatementPositions(std::string_view debugOutput);

  struct Position {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::string fileName;
  };
  // The statement of procedure `procNo` whose code starts last at or before
  // `codeOffset`; row and column 0 when there is none.
  Position find(std::int64_t procNo, std::int64_t codeOffset) const;

 private:
  struct Record {
    std::uint32_t procNo, codeOffset, row, col;
    std::string fileName;
  };
  std::vector<Record> records_;
};

}  // namespace pasrun
