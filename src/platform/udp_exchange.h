#pragma once
// One request and its answer over UDP (IPv4).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_addresses.h"

namespace pasrun::platform {

// Sends request to address:port and waits up to timeoutMs for a datagram
// from that address and port that accept takes; others are ignored. nullopt
// when none came in time, or when the peer refused (ICMP port unreachable)
// or the socket failed.
std::optional<std::string> udpExchange(const Ipv4Address& address, std::uint16_t port, std::string_view request,
                                       int timeoutMs, const std::function<bool(std::string_view)>& accept);

}  // namespace pasrun::platform
