/*
 * Sends one datagram through a connected socket, then polls and receives in a loop until the
 * caller's accept function takes a datagram, the deadline passes or the socket fails. The socket
 * belongs to a small handle that closes it on every way out, so the function can return from
 * anywhere.
 */
#include "platform/udp_exchange.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pasrun::platform {
namespace {

class SocketHandle {
 public:
  explicit SocketHandle(int fd) : fd_(fd) {}
  ~SocketHandle() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> udpExchange(const Ipv4Address& address, std::uint16_t port, std::string_view request,
                                       int timeoutMs, const std::function<bool(std::string_view)>& accept) {
  SocketHandle socketFd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (socketFd.get() < 0) return std::nullopt;
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  std::memcpy(&peer.sin_addr.s_addr, address.octets.data(), 4);
  // A connected socket receives only what comes from the peer's address and
  // port, and learns when the peer refuses.
  if (connect(socketFd.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) return std::nullopt;
  if (send(socketFd.get(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
    return std::nullopt;

  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so rejected datagrams and interrupted waits do not lengthen the
  // total time.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[2048];
  for (;;) {
    // Rounded up: with 0.4 ms left, poll waits 1 ms. Rounding down would give 0 and end the wait
    // early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd waitFor{socketFd.get(), POLLIN, 0};
    const int ready = poll(&waitFor, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t got = recv(socketFd.get(), buffer, sizeof buffer, 0);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;  // refused, or the socket failed
    }
    // A datagram may be empty; accept then sees an empty view. The view points into the buffer, so
    // an accepted answer is copied before returning.
    std::string_view answer(buffer, static_cast<size_t>(got));
    if (accept(answer)) return std::string(answer);
  }
}

}  // namespace pasrun::platform
