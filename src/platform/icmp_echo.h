#pragma once
// ICMP echo over IPv4 with a socket of our own: an unprivileged datagram
// ICMP socket where the system allows it (net.ipv4.ping_group_range), else
// a raw socket (root, or the raw-network capability).
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/host_addresses.h"
#include "platform/icmp_packet.h"

namespace pasrun::platform {

struct EchoAnswer {
  icmp::Answer answer;  // an echo reply, or the error that came back
  int roundTripMs = 0;
};

class IcmpEchoSocket {
 public:
  enum class Kind { kDatagram, kRaw };

  // Null when this process may open neither kind.
  static std::unique_ptr<IcmpEchoSocket> open();
  ~IcmpEchoSocket();
  IcmpEchoSocket(const IcmpEchoSocket&) = delete;
  IcmpEchoSocket& operator=(const IcmpEchoSocket&) = delete;

  Kind kind() const { return kind_; }

  // Sends one echo request with payloadSize bytes of data and the time to
  // live ttl, and waits up to timeoutMs for what answers it; nullopt when
  // nothing did (or the request could not be sent).
  std::optional<EchoAnswer> echo(const Ipv4Address& target, int ttl, std::size_t payloadSize, int timeoutMs);

 private:
  IcmpEchoSocket(int fd, Kind kind, std::uint16_t identifier) : fd_(fd), kind_(kind), identifier_(identifier) {}
  std::optional<icmp::Answer> receiveAnswer(const Ipv4Address& target, int revents);

  int fd_;
  Kind kind_;
  std::uint16_t identifier_;
  std::uint16_t sequence_ = 0;
};

}  // namespace pasrun::platform
