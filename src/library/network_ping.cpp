/*
 * Sends ICMP echoes to a host and turns the answers into a round-trip time or a hop-by-hop report.
 * Both entry points resolve the name and open the socket once, in a SocketProbe, and then send
 * their probes through it. The report is built against the EchoProbe interface, so it depends only
 * on the answers and not on a real socket.
 */
#include "library/network_ping.h"

#include <memory>

#include "platform/host_addresses.h"

namespace pasrun::library {
namespace {

constexpr std::size_t kPayloadSize = 32;
constexpr int kPingTimeToLive = 128;
constexpr int kEchoTimeoutMs = 5000;
constexpr int kMostHops = 29;

// Rows are searched from the top and the first match wins, so a type's specific codes must stand
// before its -1 row. Type 3 code 13 finds its own text, while type 3 code 8 falls through to
// "Destination unreachable".
struct IcmpErrorText {
  std::uint8_t type;
  int code;  // -1: any code of the type
  const char* text;
};

// What a trace line says for an ICMP error (RFC 792, RFC 1812).
const IcmpErrorText kIcmpErrorTexts[] = {
    {3, 0, "Destination network unreachable"},
    {3, 1, "Destination host unreachable"},
    {3, 2, "Destination protocol unreachable"},
    {3, 3, "Destination port unreachable"},
    {3, 4, "Fragmentation needed"},
    {3, 5, "Source route failed"},
    {3, 6, "Destination network unknown"},
    {3, 7, "Destination host unknown"},
    {3, 9, "Destination network administratively prohibited"},
    {3, 10, "Destination host administratively prohibited"},
    {3, 13, "Communication administratively prohibited"},
    {3, -1, "Destination unreachable"},
    {4, -1, "Source quench"},
    {5, -1, "Redirect"},
    {11, 0, "Time to live exceeded"},
    {11, 1, "Fragment reassembly time exceeded"},
    {12, -1, "Parameter problem"},
};

// Echoes to one resolved address over one socket; every probe fails at once
// when the name did not resolve or no ICMP socket could be opened.
class SocketProbe : public EchoProbe {
 public:
  // target_ is declared before socket_ and so is initialised first; the socket's initialiser reads
  // it. Swapping the two members would break that.
  explicit SocketProbe(const std::string& host)
      : target_(platform::resolveIpv4(host)), socket_(target_ ? platform::IcmpEchoSocket::open() : nullptr) {}

  std::optional<platform::EchoAnswer> probe(int ttl) override {
    // A socket exists only when the name resolved, so this one test also covers the dereference of
    // target_ below.
    if (!socket_) return std::nullopt;
    return socket_->echo(*target_, ttl, kPayloadSize, kEchoTimeoutMs);
  }

 private:
  std::optional<platform::Ipv4Address> target_;
  std::unique_ptr<platform::IcmpEchoSocket> socket_;
};

// Code 0 is the normal answer of a router on the way. Code 1 concerns fragment reassembly and is
// reported as an error, which ends the trace.
bool isTimeToLiveExceeded(const platform::icmp::Answer& answer) {
  return answer.type == platform::icmp::kTimeExceeded && answer.code == 0;
}

}  // namespace

std::string icmpErrorText(std::uint8_t type, std::uint8_t code) {
  for (const IcmpErrorText& entry : kIcmpErrorTexts)
    if (entry.type == type && (entry.code == -1 || entry.code == code)) return entry.text;
  // Reached for types and codes without a row: type 11 code 2 gives "ICMP error 11/2".
  return "ICMP error " + std::to_string(type) + "/" + std::to_string(code);
}

// Raises the time to live by one per probe, so that each router on the path answers in turn. If
// routers answer at 1 and 2 and the host at 3, the report has three lines.
std::string traceRouteReport(const std::string& host, EchoProbe& probe) {
  std::string report;
  for (int ttl = 1; ttl <= kMostHops; ++ttl) {
    const std::optional<platform::EchoAnswer> reply = probe.probe(ttl);
    if (!reply) {
      report += host + " Timeout\r\n";
      // A silent hop does not end the trace, because later ones may still answer. An unresolved
      // host therefore yields 29 timeout lines.
      continue;
    }
    const platform::icmp::Answer& answer = reply->answer;
    const std::string from = answer.from.dotted();
    if (answer.type != platform::icmp::kEchoReply && !isTimeToLiveExceeded(answer)) {
      report += from + " " + icmpErrorText(answer.type, answer.code) + "\r\n";
      break;
    }
    report += from + " " + std::to_string(reply->roundTripMs) + "\r\n";
    // Tested after the line is added, so the host itself appears as the last hop.
    if (answer.type == platform::icmp::kEchoReply) break;
  }
  return report;
}

int32_t netPing(const std::string& Host) {
  SocketProbe probe(Host);
  const std::optional<platform::EchoAnswer> reply = probe.probe(kPingTimeToLive);
  // An ICMP error is an answer too, but it does not count as a successful ping.
  if (!reply || reply->answer.type != platform::icmp::kEchoReply) return -1;
  return reply->roundTripMs;
}

std::string netTraceRoute(const std::string& Host) {
  SocketProbe probe(Host);
  return traceRouteReport(Host, probe);
}

}  // namespace pasrun::library
