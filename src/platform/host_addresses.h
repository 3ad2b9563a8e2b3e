#pragma once
// IPv4 addresses of hosts: name resolution and the local machine's own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pasrun::platform {

struct Ipv4Address {
  std::array<std::uint8_t, 4> octets{};
  std::string dotted() const;  // "192.168.0.1"
  bool operator==(const Ipv4Address&) const = default;
};

// The first IPv4 address of a host name or dotted address; nullopt when it
// does not resolve.
std::optional<Ipv4Address> resolveIpv4(const std::string& host);

// The IPv4 addresses of the machine's host name, in the resolver's order
// (each once); empty when the name does not resolve.
std::vector<Ipv4Address> localHostIpv4Addresses();

}  // namespace pasrun::platform
