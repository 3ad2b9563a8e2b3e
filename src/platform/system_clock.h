#pragma once
// Setting the machine's clock. What setSystemClock does can be replaced, so
// that tests run code that sets the clock without ever moving it.
#include <chrono>
#include <functional>

namespace pasrun::platform {

// Sets the clock to the time (universal time); false when the system
// refuses (the process may not set the clock).
using SystemClockSetter = std::function<bool(std::chrono::system_clock::time_point)>;

bool setSystemClock(std::chrono::system_clock::time_point time);

// Puts setter in the place of the system's clock setting and returns what
// was there before (give it back when done).
SystemClockSetter replaceSystemClockSetter(SystemClockSetter setter);

}  // namespace pasrun::platform
