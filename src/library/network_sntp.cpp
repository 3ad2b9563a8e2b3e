/*
 * Asks a time server for the time over UDP and sets the system clock from the answer.
 * synchronizeClock resolves the host, sends a request stamped with its own time, and lets
 * serverTime judge incoming datagrams until one is accepted or the exchange fails. The request's
 * timestamp links the two directions, so the same value must go into the request and into the
 * check.
 */
#include "library/network_sntp.h"

#include <random>

#include "platform/host_addresses.h"
#include "platform/system_clock.h"
#include "platform/udp_exchange.h"

namespace pasrun::library {
namespace sntp {
namespace {

// 70 years with 17 leap days are 25567 days, times 86400 seconds.
constexpr std::int64_t kUnixEpochInNtpSeconds = 2208988800;  // 1970-01-01 counted from 1900-01-01
constexpr std::int64_t kEraSeconds = std::int64_t{1} << 32;
constexpr std::size_t kOriginateAt = 24;
constexpr std::size_t kTransmitAt = 40;

// Reads eight bytes, highest first; the caller makes sure they exist. Without the cast to unsigned
// char, a byte from 0x80 up could be sign-extended and spoil the bits above it.
std::uint64_t read64(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void write64(std::string& bytes, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(value >> (56 - 8 * i));
}

}  // namespace

std::uint64_t toTimestamp(TimePoint time) {
  const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  std::int64_t seconds = sinceUnix / 1000000000;
  std::int64_t nanoseconds = sinceUnix % 1000000000;
  // Division truncates toward zero, but the fraction must count upward from a whole second. Half a
  // second before 1970 gives 0 and -500000000, which becomes -1 and 500000000.
  if (nanoseconds < 0) {
    nanoseconds += 1000000000;
    --seconds;
  }
  const auto ntpSeconds = static_cast<std::uint64_t>(seconds + kUnixEpochInNtpSeconds) & 0xFFFFFFFFu;
  // Scales nanoseconds to units of 1/2^32 second, rounding down: 500000000 becomes 0x80000000. The
  // way back also rounds down, so a round trip can lose a nanosecond.
  const auto fraction = static_cast<std::uint64_t>((static_cast<unsigned __int128>(nanoseconds) << 32) / 1000000000);
  return ntpSeconds << 32 | fraction;
}

TimePoint fromTimestamp(std::uint64_t timestamp) {
  std::int64_t seconds = static_cast<std::int64_t>(timestamp >> 32);
  // With the highest bit clear the time lies in the era from 2036-02-07.
  if ((seconds & 0x80000000) == 0) seconds += kEraSeconds;
  const std::uint64_t fraction = timestamp & 0xFFFFFFFFu;
  const auto nanoseconds = static_cast<std::int64_t>((static_cast<unsigned __int128>(fraction) * 1000000000) >> 32);
  const std::chrono::nanoseconds sinceUnix{(seconds - kUnixEpochInNtpSeconds) * 1000000000 + nanoseconds};
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceUnix));
}

std::string clientRequest(std::uint64_t transmitTimestamp) {
  std::string request(kMessageSize, '\0');
  request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
  write64(request, kTransmitAt, transmitTimestamp);
  return request;
}

std::optional<TimePoint> serverTime(std::string_view answer, std::uint64_t requestTimestamp) {
  // Must come first: all the reads below use fixed offsets, and the last one ends at byte 48.
  if (answer.size() < kMessageSize) return std::nullopt;
  const auto first = static_cast<unsigned char>(answer[0]);
  const int leapIndicator = first >> 6;
  const int version = (first >> 3) & 7;
  const int mode = first & 7;
  const int stratum = static_cast<unsigned char>(answer[1]);
  // A first byte of 0x1C passes: leap indicator 0, version 3, mode 4.
  if (mode != 4 || version == 0 || leapIndicator == 3 || stratum == 0 || stratum > 15) return std::nullopt;
  if (read64(answer, kOriginateAt) != requestTimestamp) return std::nullopt;
  const std::uint64_t transmit = read64(answer, kTransmitAt);
  if (transmit == 0) return std::nullopt;
  return fromTimestamp(transmit);
}

}  // namespace sntp

bool synchronizeClock(const std::string& host, std::uint16_t port, int timeoutMs) {
  const std::optional<platform::Ipv4Address> address = platform::resolveIpv4(host);
  if (!address) return false;
  // The request's own time, with random low bits: an answer must carry it
  // back, which a stray or forged datagram cannot guess.
  std::random_device random;
  // The low 16 bits are worth less than 16 microseconds, so randomising them barely changes the
  // time sent.
  const std::uint64_t requestTimestamp =
      (sntp::toTimestamp(std::chrono::system_clock::now()) & ~std::uint64_t{0xFFFF}) | (random() & 0xFFFF);
  std::optional<sntp::TimePoint> time;
  const auto accept = [&](std::string_view answer) {
    // Keeps the decoded time for use after the exchange; a rejected datagram leaves it empty.
    time = sntp::serverTime(answer, requestTimestamp);
    return time.has_value();
  };
  if (!platform::udpExchange(*address, port, sntp::clientRequest(requestTimestamp), timeoutMs, accept)) return false;
  // Measured against a fresh reading of the clock, since the wait for the answer took time. The
  // cast drops the fraction, so an offset of 60000.9 seconds still counts as 60000.
  const auto offset = std::chrono::duration_cast<std::chrono::seconds>(*time - std::chrono::system_clock::now());
  if (offset.count() >= -sntp::kLargestCorrectionSeconds && offset.count() <= sntp::kLargestCorrectionSeconds)
    platform::setSystemClock(*time);  // the system may refuse; that is not reported
  // A correction that is too large skips the setting, but the result is still true: it tells of
  // the answer, not of the clock.
  return true;
}

bool netSyncTime(const std::string& host) { return synchronizeClock(host, 123, 5000); }

}  // namespace pasrun::library
