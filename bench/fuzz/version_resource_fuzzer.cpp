// Input: the bytes of a file whose version information a script asks for.
// They are read as a PE image (headers, section table, resource tree, the
// version block) and once more as a bare version block; every string of the
// first translation is looked up. Seed: tests/scripts/forms/version_sample.dll.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pasrun::platform;
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto& resource : {readVersionResource(bytes), parseVersionInfoBlock(bytes)}) {
    dottedFileVersion(resource);
    for (const char* name : {"CompanyName", "FileVersion", "ProductName", "Comments"}) versionString(resource, name);
    if (resource)
      for (const auto& table : resource->stringTables)
        for (const auto& entry : table.strings) versionString(resource, entry.first);
  }
  return 0;
}
