#include "objects/object.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace pasrun {

const TClass& TObject::classRecord() {
  static const TClass kRecord{"TObject", nullptr, {}, [](TComponent*) -> TObject* { return new TObject(); }};
  return kRecord;
}

// Out of line: inlined into callers, the compiler would take the pair for a
// mismatch between the global operators.
void* TObject::operator new(std::size_t size) {
  MemoryBudget::charge(size);
  try {
    return ::operator new(size);
  } catch (...) {
    MemoryBudget::release(size);
    throw;
  }
}

void TObject::operator delete(void* object, std::size_t size) noexcept {
  ::operator delete(object);
  MemoryBudget::release(size);
}

std::size_t ObjectRegistry::freeMadeAfter(std::uint64_t mark) {
  std::size_t freed = 0;
  // A destructor may make new objects; a few rounds take those too.
  for (int round = 0; round < 8; ++round) {
    std::vector<std::pair<std::uint64_t, TObject*>> newer;
    for (const auto& [object, serial] : objects())
      if (serial > mark) newer.emplace_back(serial, const_cast<TObject*>(object));
    if (newer.empty()) break;
    std::sort(newer.begin(), newer.end(), std::greater<>());
    for (const auto& [serial, object] : newer) {
      // Freed already by one freed before it, or its memory now holds
      // another object: the serial number tells them apart.
      auto it = objects().find(object);
      if (it == objects().end() || it->second != serial) continue;
      try {
        object->Free();
      } catch (...) {
        // Not even a failing destructor keeps the others from being freed.
        objects().erase(object);
      }
      ++freed;
    }
  }
  return freed;
}

}  // namespace pasrun
