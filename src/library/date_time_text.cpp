#include "library/date_time_text.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pasrun {
namespace {
constexpr double kUnixEpochAsDateTime = 25569.0;  // 1970-01-01
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double nowAsDateTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  double seconds = duration<double>(now.time_since_epoch()).count();
  std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&whole, &local);
  seconds += static_cast<double>(local.tm_gmtoff);
  return kUnixEpochAsDateTime + seconds / kSecondsPerDay;
}

std::string dateTimeToText(double dateTime) {
  double seconds = std::floor((dateTime - kUnixEpochAsDateTime) * kSecondsPerDay + 0.5);
  std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace pasrun
