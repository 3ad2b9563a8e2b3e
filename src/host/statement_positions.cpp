/*
 * Decodes the compiler's debug output once, in the constructor, into a flat list of statement
 * records, and answers position lookups from that list alone. A cursor-like reader takes the bytes
 * field by field and returns an empty result for a field that is cut short, which ends the
 * decoding while the records gathered so far stay usable. Lookups scan the whole list, so the
 * records need not be sorted.
 */
#include "host/statement_positions.h"

#include <optional>

namespace pasrun {
namespace {

// Records start with a kind byte; texts end with a byte 1; lists of texts end
// with a byte 0; numbers are 32-bit little-endian.
class DebugReader {
 public:
  explicit DebugReader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::optional<std::uint8_t> byte() {
    if (atEnd()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::optional<std::uint32_t> number() {
    if (bytes_.size() - pos_ < 4 || pos_ > bytes_.size()) return std::nullopt;
    std::uint32_t value = 0;
    // Goes from the highest byte down: 2C 01 00 00 gives 0x12C, which is 300.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes_[pos_ + i]);
    pos_ += 4;
    return value;
  }
  std::optional<std::string> text() {
    std::size_t end = bytes_.find('\x01', pos_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string value(bytes_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return value;
  }
  bool skipList() {
    while (!atEnd()) {
      // A 0 ends the list only where a text would start; inside a text it is ordinary content.
      if (bytes_[pos_] == '\0') {
        ++pos_;
        return true;
      }
      if (!text()) return false;
    }
    return false;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

StatementPositions::StatementPositions(std::string_view debugOutput) {
  DebugReader reader(debugOutput);
  while (auto kind = reader.byte()) {
    bool ok = false;
    switch (*kind) {
      case 0:
      case 1:
        ok = reader.skipList();
        break;
      case 2:
      case 3:
        ok = reader.number() && reader.skipList();
        break;
      case 4: {
        auto file = reader.text();
        auto proc = reader.number();
        auto offset = reader.number();
        auto source = reader.number();
        auto row = reader.number();
        auto col = reader.number();
        ok = file && proc && offset && source && row && col;
        if (ok) records_.push_back({*proc, *offset, *row, *col, *file});
        break;
      }
      default:
        break;
    }
    // Records carry no length, so after an unknown kind or a cut record the next start cannot be
    // found.
    if (!ok) break;
  }
}

StatementPositions::Position StatementPositions::find(std::int64_t procNo, std::int64_t codeOffset) const {
  const Record* best = nullptr;
  for (const Record& record : records_) {
    if (record.procNo != procNo || record.codeOffset > codeOffset) continue;
    // With offsets 0, 10, 10 and `codeOffset` 12, the >= picks the last of the three.
    if (!best || record.codeOffset >= best->codeOffset) best = &record;
  }
  if (!best) return {};
  return {best->row, best->col, best->fileName};
}

}  // namespace pasrun
