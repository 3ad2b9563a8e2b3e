#pragma once
// PLACEHOLDER until the host call bridge lands: gives every host function a
// binding that fails when called. The bridge replaces this file with the real
// adapter (argument conversion from slots, result back, signature check).
#include "runtime/host_function.h"

namespace pasrun {

template <auto Fn>
struct HostAdapter {
  static bool call(HostCallContext&) { return false; }
  static constexpr HostBinding binding() { return HostBinding{&call, nullptr}; }
};

}  // namespace pasrun
