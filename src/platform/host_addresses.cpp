/*
 * Asks the system's resolver for IPv4 addresses, of a given host or of this machine's own name,
 * and keeps them as four octets. Both lookups go through resolveAll, where a failure gives an
 * empty list.
 */
#include "platform/host_addresses.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pasrun::platform {
namespace {

Ipv4Address fromSocketAddress(const sockaddr_in& address) {
  Ipv4Address result;
  std::memcpy(result.octets.data(), &address.sin_addr.s_addr, 4);
  return result;
}

// Every IPv4 address the resolver gives for the name, each once.
std::vector<Ipv4Address> resolveAll(const char* name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* found = nullptr;
  std::vector<Ipv4Address> addresses;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return addresses;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    Ipv4Address address = fromSocketAddress(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr));
    // The linear search keeps the resolver's order, which resolveIpv4 relies on when it takes the
    // first.
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
  }
  freeaddrinfo(found);
  return addresses;
}

}  // namespace

std::string Ipv4Address::dotted() const {
  return std::to_string(octets[0]) + '.' + std::to_string(octets[1]) + '.' + std::to_string(octets[2]) + '.' +
         std::to_string(octets[3]);
}

std::optional<Ipv4Address> resolveIpv4(const std::string& host) {
  // c_str() would end at a zero byte and a different, shorter name would be resolved.
  if (host.empty() || host.find('\0') != std::string::npos) return std::nullopt;
  std::vector<Ipv4Address> addresses = resolveAll(host.c_str());
  if (addresses.empty()) return std::nullopt;
  return addresses.front();
}

std::vector<Ipv4Address> localHostIpv4Addresses() {
  char name[64] = {};
  // The byte held back stays zero, so the name is terminated even if it was cut to fit.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return resolveAll(name);
}

}  // namespace pasrun::platform
