#pragma once
#include <stdexcept>
#include <string>

namespace pasrun {

// Thrown by host code for a failure that reaches the script as a run-time
// exception carrying this text.
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pasrun
