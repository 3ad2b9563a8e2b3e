#pragma once
// Setting the clock from an SNTP server (RFC 4330): one request by UDP, one
// answer checked as the RFC asks, the clock set when it is at most 60000
// seconds off.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pasrun::library {

// True when host (port 123) sent an acceptable answer within 5 seconds.
bool netSyncTime(const std::string& host);

// netSyncTime with the port and the wait given.
bool synchronizeClock(const std::string& host, std::uint16_t port, int timeoutMs);

namespace sntp {

using TimePoint = std::chrono::system_clock::time_point;

constexpr std::size_t kMessageSize = 48;
constexpr std::int64_t kLargestCorrectionSeconds = 60000;

// NTP timestamps: seconds since 1900 in the high 32 bits, the fraction in
// the low ones; times from 2036 on wrap around (RFC 4330, section 3).
std::uint64_t toTimestamp(TimePoint time);
TimePoint fromTimestamp(std::uint64_t timestamp);

// The client request: version 3, client mode (first byte 0x1B), the
// transmit timestamp set.
std::string clientRequest(std::uint64_t transmitTimestamp);

// The server's transmit time in an answer to the request with that transmit
// timestamp; nullopt for an answer the client must not use: shorter than 48
// bytes, not from a server (mode 4), version 0, stratum 0 (kiss-o'-death)
// or above 15, an unsynchronised server (leap indicator 3), no transmit
// time, or an originate timestamp that is not the request's.
std::optional<TimePoint> serverTime(std::string_view answer, std::uint64_t requestTimestamp);

}  // namespace sntp
}  // namespace pasrun::library
