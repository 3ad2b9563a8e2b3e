/*
 * Shows the progress of a transfer as a single line that is rewritten in place. The transfer calls
 * update as often as it likes; the clock decides whether a call writes anything, and describe
 * makes the text. The destructor ends the line, so the object's lifetime has to span the transfer.
 */
#include "library/network_progress.h"

#include <cstdio>

#include "platform/console_mode.h"
#include "platform/terminal.h"

namespace pasrun::library {
namespace {

constexpr std::chrono::seconds kQuietStart{2};
constexpr std::chrono::milliseconds kRefresh{250};

// Divides by 1000 until the value is below 1000 or the unit is TB: 1500000 gives "1.5 MB" and 999
// gives "999 B". The unit is chosen before rounding, so 999999 gives "1000.0 kB".
std::string amount(double bytes) {
  static const char* const kUnits[] = {"B", "kB", "MB", "GB", "TB"};
  int unit = 0;
  while (bytes >= 1000 && unit < 4) {
    bytes /= 1000;
    ++unit;
  }
  char text[32];
  if (unit == 0)
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  else
    std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  return text;
}

}  // namespace

// started_ is read through the member now_, because the parameter has already been moved from;
// now_ must stay declared before started_.
ProgressLine::ProgressLine(Writer writer, Now now)
    : writer_(std::move(writer)), now_(std::move(now)), started_(now_()) {}

ProgressLine::~ProgressLine() {
  if (shown_) writer_("\n");
}

void ProgressLine::update(std::int64_t done, std::int64_t total) {
  const Clock::time_point now = now_();
  if (now - started_ < kQuietStart) return;
  // The first line is not held back by this limit, as lastShown_ has no meaning until shown_ is
  // set.
  if (shown_ && now - lastShown_ < kRefresh) return;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  std::string line = describe(done, total, seconds);
  const std::size_t length = line.size();
  // Blanks over what is left of a longer previous line.
  if (length < shownLength_) line.append(shownLength_ - length, ' ');
  writer_("\r" + line);
  // Stores the length without the blanks. After a line of 34 characters, one of 30 gets 4 blanks,
  // and the next is compared with 30.
  shownLength_ = length;
  lastShown_ = now;
  shown_ = true;
}

std::string ProgressLine::describe(std::int64_t done, std::int64_t total, double seconds) {
  std::string text = amount(static_cast<double>(done));
  if (total > 0) {
    // Integer division rounds down, so 100% appears only once done reaches total; more bytes than
    // announced also stay at 100.
    const long long percent = done >= total ? 100 : done * 100 / total;
    text += " of " + amount(static_cast<double>(total)) + " (" + std::to_string(percent) + "%)";
  }
  // The mean rate since the start, not the current speed; zero seconds gives 0 instead of a
  // division by zero.
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  return text + ", " + amount(rate) + "/s";
}

std::unique_ptr<TransferProgress> consoleProgress() {
  if (!platform::consoleMode() || !platform::standardErrorIsTerminal()) return nullptr;
  return std::make_unique<ProgressLine>([](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  });
}

}  // namespace pasrun::library
