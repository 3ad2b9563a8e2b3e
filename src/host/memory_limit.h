#pragma once
// The program's memory budget (common/memory_budget.h): from --memory-limit,
// else from PASRUN_MEMORY_LIMIT, else a quarter of the memory the machine
// gives the process (an eighth in a build with AddressSanitizer).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pasrun {

// A size as the option and the environment variable take it: a number of
// bytes with an optional unit K, M, G or T (powers of 1024, any letter case,
// an optional B after it: "512M", "2GB", "1048576"), or a percentage of
// `physical` ("25%", 1 to 100). nullopt for anything else and for zero.
std::optional<std::uint64_t> parseMemorySize(std::string_view text, std::uint64_t physical);

// The default: a quarter of `physical` (an eighth under AddressSanitizer), or
// 2 GB when it is not known.
std::uint64_t defaultMemoryLimit(std::uint64_t physical);

// Sets the budget's limit: from `option` when it is not empty, else from the
// environment, else the default. Returns an error text for a size that is
// not valid (the budget is then left as it was).
std::optional<std::string> applyMemoryLimit(const std::string& option);

}  // namespace pasrun
