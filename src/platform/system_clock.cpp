/*
 * Sets the real-time clock through a replaceable function shared by the whole process, which
 * starts out as the clock_settime version.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <utility>

namespace pasrun::platform {
namespace {

bool setRealTimeClock(std::chrono::system_clock::time_point time) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  timespec value{};
  value.tv_sec = static_cast<time_t>(sinceEpoch / 1000000000);
  value.tv_nsec = static_cast<long>(sinceEpoch % 1000000000);
  // Division rounds toward zero, but tv_nsec must not be negative: 1.5 seconds before 1970 gives
  // -1 and -500000000, which becomes -2 and 500000000.
  if (value.tv_nsec < 0) {
    value.tv_nsec += 1000000000;
    --value.tv_sec;
  }
  return clock_settime(CLOCK_REALTIME, &value) == 0;
}

SystemClockSetter& currentSetter() {
  static SystemClockSetter setter = setRealTimeClock;
  return setter;
}

}  // namespace

bool setSystemClock(std::chrono::system_clock::time_point time) {
  const SystemClockSetter& setter = currentSetter();
  // Calling an empty std::function would throw; here it counts as a refusal.
  return setter && setter(time);
}

SystemClockSetter replaceSystemClockSetter(SystemClockSetter setter) {
  return std::exchange(currentSetter(), std::move(setter));
}

}  // namespace pasrun::platform
