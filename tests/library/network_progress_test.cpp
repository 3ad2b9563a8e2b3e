/*
 * Drives the progress line with a clock moved by hand and a writer that collects the text, so
 * delays, rates and the blanking of old text are checked exactly and without waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "library/network_progress.h"

namespace pasrun::library {
namespace {

using namespace std::chrono_literals;

class Progress : public ::testing::Test {
 protected:
  // Both callbacks capture the fixture, so adding to now_ moves the time that a ProgressLine
  // already built will see.
  ProgressLine::Clock::time_point now_{ProgressLine::Clock::time_point{} + 100s};
  std::string shown_;
  ProgressLine::Writer writer() {
    return [this](std::string_view text) { shown_ += text; };
  }
  ProgressLine::Now clock() {
    return [this] { return now_; };
  }
};

TEST_F(Progress, ATransferOfUnderTwoSecondsShowsNothing) {
  {
    ProgressLine line(writer(), clock());
    // Ten steps of 190 ms end at 1.9 s, just under the two seconds before anything is shown.
    for (int i = 0; i < 10; ++i) {
      now_ += 190ms;
      line.update(i * 1000, 10000);
    }
  }
  EXPECT_EQ(shown_, "");
}

TEST_F(Progress, ALongerOneRewritesOneLineAndEndsIt) {
  {
    ProgressLine line(writer(), clock());
    now_ += 2s;
    line.update(2000000, 8000000);
    EXPECT_EQ(shown_, "\r2.0 MB of 8.0 MB (25%), 1.0 MB/s");
    now_ += 100ms;
    line.update(2100000, 8000000);  // too soon after the last one
    EXPECT_EQ(shown_, "\r2.0 MB of 8.0 MB (25%), 1.0 MB/s");
    now_ += 1900ms;
    // 500 bytes over the 4 s since the start give 125 B/s. The old text has 32 characters and the
    // new one 14, so 18 blanks follow.
    line.update(500, 0);  // shorter text: blanks over the rest
    EXPECT_EQ(shown_, "\r2.0 MB of 8.0 MB (25%), 1.0 MB/s\r500 B, 125 B/s" + std::string(32 - 14, ' '));
  }
  // The line break comes from the destructor, hence the inner block.
  EXPECT_EQ(shown_.back(), '\n');
}

TEST(ProgressText, BytesRateAndPercentWhenTheSizeIsKnown) {
  EXPECT_EQ(ProgressLine::describe(0, 0, 0), "0 B, 0 B/s");
  EXPECT_EQ(ProgressLine::describe(999, 0, 1), "999 B, 999 B/s");
  EXPECT_EQ(ProgressLine::describe(1500, 3000, 2), "1.5 kB of 3.0 kB (50%), 750 B/s");
  EXPECT_EQ(ProgressLine::describe(3000000000, 3000000000, 10), "3.0 GB of 3.0 GB (100%), 300.0 MB/s");
  EXPECT_EQ(ProgressLine::describe(4000, 3000, 1), "4.0 kB of 3.0 kB (100%), 4.0 kB/s") << "more than announced";
}

TEST(ProgressText, NoLineOutsideConsoleMode) { EXPECT_EQ(consoleProgress(), nullptr); }

}  // namespace
}  // namespace pasrun::library
