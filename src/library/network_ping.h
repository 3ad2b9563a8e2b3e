#pragma once
// ICMP echo (ping) and a route trace built from it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/icmp_echo.h"

namespace pasrun::library {

// Round-trip time in milliseconds of one echo (32 bytes of data, time to
// live 128, 5 seconds), or -1 when no echo reply came back.
int32_t netPing(const std::string& Host);
// One line per hop, ended by CR LF: "address time", "Host Timeout" when
// nothing answered, "address error text" for an error (then it stops); up
// to 29 hops.
std::string netTraceRoute(const std::string& Host);

// One probe of a trace: the echo with the time to live ttl; nullopt when
// nothing answered.
class EchoProbe {
 public:
  virtual ~EchoProbe() = default;
  virtual std::optional<platform::EchoAnswer> probe(int ttl) = 0;
};

// The trace report for host from the probe's answers.
std::string traceRouteReport(const std::string& host, EchoProbe& probe);

// The text for an ICMP error that answered an echo request.
std::string icmpErrorText(std::uint8_t type, std::uint8_t code);

}  // namespace pasrun::library
