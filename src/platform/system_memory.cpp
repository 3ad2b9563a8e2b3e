#include "platform/system_memory.h"

#include <algorithm>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pasrun::platform {
namespace {

// The first number in a control-group file; 0 for "max" or anything else.
std::uint64_t limitIn(const std::string& path) {
  std::ifstream in(path);
  std::uint64_t value = 0;
  if (!(in >> value)) return 0;
  return value;
}

// The memory limit of the process's control group (version 2, or version 1's
// memory controller), 0 when there is none.
std::uint64_t controlGroupLimit() {
  std::uint64_t limit = 0;
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    if (line.rfind("0::", 0) == 0) limit = limitIn("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
  }
  if (limit == 0) limit = limitIn("/sys/fs/cgroup/memory.max");
  if (limit == 0) limit = limitIn("/sys/fs/cgroup/memory/memory.limit_in_bytes");
  return limit;
}

}  // namespace

std::uint64_t availablePhysicalMemory() {
#ifdef _WIN32
  return 0;
#else
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  std::uint64_t physical =
      pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
  const std::uint64_t group = controlGroupLimit();
  if (group > 0 && (physical == 0 || group < physical)) physical = group;
  return physical;
#endif
}

}  // namespace pasrun::platform
