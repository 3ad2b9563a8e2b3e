/*
 * Sends ICMP echo requests and waits for the answer that belongs to them, over a datagram socket
 * where the system grants one and a raw socket otherwise. open picks the kind, echo sends one
 * request and polls until its deadline, and receiveAnswer takes one message per wake-up and
 * decides whether it is ours. The sequence number changes with each request, so a late answer to
 * an earlier one is passed over. Calls share the socket and that number, so echoes on one object
 * must not overlap.
 */
#include "platform/icmp_echo.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace pasrun::platform {
namespace {

using Clock = std::chrono::steady_clock;

Ipv4Address addressOf(const sockaddr_in& address) {
  Ipv4Address result;
  std::memcpy(result.octets.data(), &address.sin_addr.s_addr, 4);
  return result;
}

std::span<const std::uint8_t> bytesOf(const char* data, ssize_t size) {
  return {reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

// The ICMP error queued on a datagram socket about one of our requests.
std::optional<icmp::Answer> queuedError(int fd, std::uint16_t sequence) {
  char data[1024];
  char control[512];
  sockaddr_in from{};
  iovec part{data, sizeof data};
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // The error queue hands back the datagram that was sent as the data, and the error itself as a
  // control message.
  const ssize_t got = recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
  if (got < 0) return std::nullopt;
  // The data is the request the error is about.
  const std::span<const std::uint8_t> request = bytesOf(data, got);
  // The length check comes first because bytes 6 and 7 hold the sequence number, high byte first:
  // 01 02 is 258. An error about an earlier request fails the comparison and is dropped.
  if (request.size() < icmp::kHeaderSize || request[0] != icmp::kEchoRequest ||
      (request[6] << 8 | request[7]) != sequence)
    return std::nullopt;
  for (cmsghdr* entry = CMSG_FIRSTHDR(&message); entry; entry = CMSG_NXTHDR(&message, entry)) {
    if (entry->cmsg_level != IPPROTO_IP || entry->cmsg_type != IP_RECVERR) continue;
    const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(entry));
    // Errors raised locally are queued too, but carry no ICMP type and code.
    if (error->ee_origin != SO_EE_ORIGIN_ICMP) continue;
    // The offender is the node that sent the error, such as a router where the TTL ran out, not
    // the target.
    const auto* offender = reinterpret_cast<const sockaddr_in*>(SO_EE_OFFENDER(error));
    return icmp::Answer{error->ee_type, error->ee_code, addressOf(*offender)};
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<IcmpEchoSocket> IcmpEchoSocket::open() {
  std::random_device random;
  const auto identifier = static_cast<std::uint16_t>(random());
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    const int on = 1;
    // Without this option the errors routers send would not be queued, so a socket that refuses it
    // is given up for a raw one.
    if (setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0)
      return std::unique_ptr<IcmpEchoSocket>(new IcmpEchoSocket(fd, Kind::kDatagram, identifier));
    close(fd);
  }
  fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) return std::unique_ptr<IcmpEchoSocket>(new IcmpEchoSocket(fd, Kind::kRaw, identifier));
  return nullptr;
}

IcmpEchoSocket::~IcmpEchoSocket() { close(fd_); }

std::optional<EchoAnswer> IcmpEchoSocket::echo(const Ipv4Address& target, int ttl, std::size_t payloadSize,
                                               int timeoutMs) {
  if (setsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0) return std::nullopt;
  ++sequence_;
  // A datagram socket puts its own identifier (and the checksum) in.
  const std::vector<std::uint8_t> request = icmp::echoRequest(identifier_, sequence_, payloadSize);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  std::memcpy(&to.sin_addr.s_addr, target.octets.data(), 4);
  const Clock::time_point sent = Clock::now();
  if (sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
      static_cast<ssize_t>(request.size()))
    return std::nullopt;

  const Clock::time_point deadline = sent + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The time left is counted from a fixed deadline, so foreign messages and signals do not
    // prolong the wait. Rounding up matters at the end: 0.4 ms left becomes 1, where rounding down
    // would give 0 and stop early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd waitFor{fd_, POLLIN, 0};
    const int ready = poll(&waitFor, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    // An empty answer means the message was not ours, and the loop waits on for the remaining
    // time.
    if (std::optional<icmp::Answer> answer = receiveAnswer(target, waitFor.revents)) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
      return EchoAnswer{*answer, static_cast<int>(elapsed)};
    }
  }
}

std::optional<icmp::Answer> IcmpEchoSocket::receiveAnswer(const Ipv4Address& target, int revents) {
  // poll reports POLLERR unasked. The error has to be taken off the queue, or poll would return at
  // once again and again.
  if (kind_ == Kind::kDatagram && (revents & POLLERR)) return queuedError(fd_, sequence_);
  char data[2048];
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  // A message poll announced may be gone by now, and a blocking read could then outlast the
  // deadline.
  const ssize_t got = recvfrom(fd_, data, sizeof data, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (got < 0) return std::nullopt;
  // A raw socket also sees ICMP traffic meant for other processes, so the identifier and the
  // target are needed to pick out our answer.
  if (kind_ == Kind::kRaw) return icmp::answerInRawDatagram(bytesOf(data, got), identifier_, sequence_, target);
  if (!icmp::isEchoReplyMessage(bytesOf(data, got), sequence_)) return std::nullopt;
  return icmp::Answer{icmp::kEchoReply, 0, addressOf(from)};
}

}  // namespace pasrun::platform
