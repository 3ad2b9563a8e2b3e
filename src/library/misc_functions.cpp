/*
 * Forwards date, time and colour conversions to their text helpers, and provides random numbers
 * and pausing. Randomize and seedRandom reseed the one engine behind generator(), from which
 * Random draws.
 */
#include "library/misc_functions.h"

#include <chrono>
#include <random>
#include <thread>

#include "library/color_names.h"
#include "library/date_time_text.h"

namespace pasrun::library {
namespace {

// The engine starts from seed 0, so until it is reseeded every run of the program draws the same
// sequence.
std::mt19937_64& generator() {
  static std::mt19937_64 engine(0);
  return engine;
}

}  // namespace

std::string DateTimeToStr(double dateTime) { return dateTimeToText(dateTime); }
std::string DateToStr(double date) { return dateToText(date); }
std::string TimeToStr(double time) { return timeToText(time); }
std::string ColorToStr(int32_t clr) { return colorToText(clr); }
int32_t StrToColor(const std::string& str) { return textToColor(str); }

void Randomize() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  seedRandom(static_cast<uint64_t>(ticks));
}

void seedRandom(uint64_t seed) { generator().seed(seed); }

int32_t Random(int32_t range) {
  // The distribution needs a lower bound no greater than its upper one, which range - 1 would
  // break for 0. A range of 6 gives 0 to 5.
  if (range <= 0) return 0;
  std::uniform_int_distribution<int32_t> pick(0, range - 1);
  return pick(generator());
}

void Sleep(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace pasrun::library
