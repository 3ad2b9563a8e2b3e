#pragma once
// The progress line of a long transfer: in console mode, when standard error
// is a terminal, a download or upload that takes longer than two seconds
// shows one line there (bytes so far, rate, and the percentage when the size
// is known), rewritten in place and ended when the transfer ends.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/network_transport.h"

namespace pasrun::library {

class ProgressLine : public TransferProgress {
 public:
  using Clock = std::chrono::steady_clock;
  using Writer = std::function<void(std::string_view)>;
  using Now = std::function<Clock::time_point()>;

  explicit ProgressLine(Writer writer, Now now = Clock::now);
  ~ProgressLine() override;  // ends the line when one was shown
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(std::int64_t done, std::int64_t total) override;

  // "1.5 MB of 3.0 MB (50%), 750.0 kB/s"; without "of …" when total is 0.
  static std::string describe(std::int64_t done, std::int64_t total, double seconds);

 private:
  Writer writer_;
  Now now_;
  Clock::time_point started_;
  Clock::time_point lastShown_{};
  std::size_t shownLength_ = 0;
  bool shown_ = false;
};

// A progress line on standard error in console mode when standard error is
// a terminal; null otherwise.
std::unique_ptr<TransferProgress> consoleProgress();

}  // namespace pasrun::library
