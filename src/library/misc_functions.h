#pragma once
// Host conversions onto platform routines: date and time texts, colour
// identifiers, random numbers and pausing.
#include <cstdint>
#include <string>

namespace pasrun::library {

std::string DateTimeToStr(double dateTime);
std::string DateToStr(double date);
std::string TimeToStr(double time);
std::string ColorToStr(int32_t clr);
int32_t StrToColor(const std::string& str);

// The process-wide random generator. Randomize seeds it from the clock (the
// main program does this once at start); Random gives 0 to range - 1 for a
// positive range and 0 otherwise.
void Randomize();
int32_t Random(int32_t range);
// Seeds the generator with a fixed value (for reproducible tests).
void seedRandom(uint64_t seed);

// Blocks the calling thread; a negative time does not wait.
void Sleep(int32_t milliseconds);

}  // namespace pasrun::library
