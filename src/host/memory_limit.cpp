#include "host/memory_limit.h"

#include <cstdlib>

#include "common/memory_budget.h"
#include "platform/system_memory.h"

namespace pasrun {

std::optional<std::uint64_t> parseMemorySize(std::string_view text, std::uint64_t physical) {
  std::size_t pos = 0;
  std::uint64_t value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
  }
  if (pos == 0 || value == 0) return std::nullopt;
  std::string_view unit = text.substr(pos);
  if (unit == "%") {
    if (value > 100 || physical == 0) return std::nullopt;
    return physical / 100 * value + physical % 100 * value / 100;
  }
  int shift = 0;
  if (!unit.empty()) {
    switch (unit.front() | 0x20) {
      case 'k':
        shift = 10;
        break;
      case 'm':
        shift = 20;
        break;
      case 'g':
        shift = 30;
        break;
      case 't':
        shift = 40;
        break;
      default:
        return std::nullopt;
    }
    unit.remove_prefix(1);
    if (unit == "b" || unit == "B") unit.remove_prefix(1);
    if (!unit.empty()) return std::nullopt;
  }
  if (value > (UINT64_MAX >> shift)) return std::nullopt;
  return value << shift;
}

namespace {

// What the engine charges is the memory it asks for; what the process takes
// for it is more (allocator headers, containers' spare room, the object
// registry): up to twice as much for a heap of small objects, and three
// times that under AddressSanitizer, whose red zones and quarantine add to
// every block. The default share keeps such a process well inside memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kDefaultShare = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::uint64_t kDefaultShare = 8;
#else
constexpr std::uint64_t kDefaultShare = 4;
#endif
#else
constexpr std::uint64_t kDefaultShare = 4;
#endif

}  // namespace

std::uint64_t defaultMemoryLimit(std::uint64_t physical) {
  return physical > 0 ? physical / kDefaultShare : std::uint64_t{2} << 30;
}

std::optional<std::string> applyMemoryLimit(const std::string& option) {
  const std::uint64_t physical = platform::availablePhysicalMemory();
  std::string source = "--memory-limit";
  std::string text = option;
  if (text.empty()) {
    const char* environment = std::getenv("PASRUN_MEMORY_LIMIT");
    if (environment && *environment) {
      source = "PASRUN_MEMORY_LIMIT";
      text = environment;
    }
  }
  if (text.empty()) {
    MemoryBudget::setLimit(defaultMemoryLimit(physical));
    return std::nullopt;
  }
  const std::optional<std::uint64_t> limit = parseMemorySize(text, physical);
  if (!limit) return source + ": '" + text + "' is not a memory size (such as 512M, 2G or 25%)";
  MemoryBudget::setLimit(*limit);
  return std::nullopt;
}

}  // namespace pasrun
