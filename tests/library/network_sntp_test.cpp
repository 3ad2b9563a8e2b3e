/*
 * Tests the SNTP client from its timestamps up to the setting of the clock. The message tests feed
 * hand-built answers to the parser. The ClockSetting tests run synchronizeClock against a UDP
 * responder on a thread of its own, which usually echoes the request's transmit time as the
 * originate time, the mark by which the client knows its answer. What would have gone to the
 * system clock lands in setTo_ instead.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/network_sntp.h"
#include "platform/system_clock.h"

namespace pasrun::library {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// Network order, highest byte first: i = 0 shifts by 56, i = 7 by 0.
std::string timestampBytes(std::uint64_t timestamp) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(timestamp >> (56 - 8 * i));
  return bytes;
}

// A server answer to a request whose transmit timestamp was `originate`.
std::string serverAnswer(std::uint64_t originate, system_clock::time_point time, unsigned char first = 0x1C,
                         unsigned char stratum = 2) {
  // Fields not set stay zero. The default first byte 0x1C is leap indicator 0, version 3, mode 4
  // (server); the originate time sits at offset 24 and the transmit time at 40.
  std::string answer(sntp::kMessageSize, '\0');
  answer[0] = static_cast<char>(first);
  answer[1] = static_cast<char>(stratum);
  answer.replace(24, 8, timestampBytes(originate));
  answer.replace(40, 8, timestampBytes(sntp::toTimestamp(time)));
  return answer;
}

TEST(SntpTimestamps, CountFromNineteenHundredAndWrapInTwentyThirtySix) {
  const system_clock::time_point y2000 = system_clock::from_time_t(946684800);
  // The seconds fill the upper 32 bits. 1900 to 1970 is 2208988800 s, and adding 946684800 gives
  // 3155673600.
  EXPECT_EQ(sntp::toTimestamp(y2000), std::uint64_t{3155673600} << 32);
  EXPECT_EQ(sntp::fromTimestamp(std::uint64_t{3155673600} << 32), y2000);
  // Half a second is half the fraction's range.
  EXPECT_EQ(sntp::toTimestamp(y2000 + 500ms) & 0xFFFFFFFFu, 0x80000000u);
  // Seconds with the highest bit clear are in the era from 2036-02-07T06:28:16Z.
  const system_clock::time_point eraStart = system_clock::from_time_t(2085978496);
  // The era starts where the 32-bit seconds wrap to zero: 2208988800 + 2085978496 = 2^32. A small
  // count such as 10 therefore means 2036, not 1900.
  EXPECT_EQ(sntp::fromTimestamp(std::uint64_t{10} << 32), eraStart + 10s);
  EXPECT_EQ(sntp::toTimestamp(eraStart + 10s), std::uint64_t{10} << 32);
}

TEST(SntpMessages, RequestIsVersionThreeClientModeWithItsTransmitTime) {
  const std::string request = sntp::clientRequest(0x0102030405060708);
  ASSERT_EQ(request.size(), 48u);
  // 0x1B is leap indicator 0, version 3, mode 3 (client).
  EXPECT_EQ(static_cast<unsigned char>(request[0]), 0x1B);
  EXPECT_EQ(request.substr(40, 8), timestampBytes(0x0102030405060708));
  EXPECT_EQ(request.substr(1, 39), std::string(39, '\0'));
}

TEST(SntpMessages, AnswersTheClientMustNotUseAreRefused) {
  const std::uint64_t sent = 0xE000000012345678;
  const system_clock::time_point time = system_clock::from_time_t(1700000000);
  struct Case {
    const char* what;
    std::string answer;
  };
  std::string noTransmit = serverAnswer(sent, time);
  noTransmit.replace(40, 8, std::string(8, '\0'));
  // Each case spoils one property of an answer that is accepted below, so a refusal points at that
  // property. 0x1B differs from 0x1C in the mode, 0x04 in the version, and 0xDC has both leap bits
  // set.
  const Case refused[] = {
      {"shorter than 48 bytes", serverAnswer(sent, time).substr(0, 47)},
      {"client mode", serverAnswer(sent, time, 0x1B)},
      {"version 0", serverAnswer(sent, time, 0x04)},
      {"unsynchronised server", serverAnswer(sent, time, 0xDC)},
      {"kiss-o'-death (stratum 0)", serverAnswer(sent, time, 0x1C, 0)},
      {"stratum 16", serverAnswer(sent, time, 0x1C, 16)},
      {"another request's originate time", serverAnswer(sent + 1, time)},
      {"no transmit time", noTransmit},
  };
  for (const Case& c : refused) EXPECT_FALSE(sntp::serverTime(c.answer, sent).has_value()) << c.what;

  EXPECT_EQ(sntp::serverTime(serverAnswer(sent, time), sent), time);
  EXPECT_EQ(sntp::serverTime(serverAnswer(sent, time, 0x24), sent), time) << "version 4";
  EXPECT_EQ(sntp::serverTime(serverAnswer(sent, time) + "extension", sent), time) << "longer than 48 bytes";
}

// A UDP responder on 127.0.0.1 that answers each request with what
// `respond` makes of it (nothing for an empty list).
class Responder {
 public:
  using Respond = std::function<std::vector<std::string>(const std::string& request)>;

  // The address is zeroed, so the bind asks for port 0 and the system picks a free one, which
  // getsockname reads back. The thread starts last, once the socket is ready; a request that
  // arrives before the first poll waits in the socket's queue.
  explicit Responder(Respond respond) : respond_(std::move(respond)) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: the flag ends the loop, the join waits for it, and only then is the
  // descriptor closed, as serve() would otherwise poll a closed one.
  ~Responder() {
    running_ = false;
    thread_.join();
    close(fd_);
  }
  std::uint16_t port() const { return port_; }

 private:
  void serve() {
    char buffer[512];
    while (running_) {
      pollfd waitFor{fd_, POLLIN, 0};
      // The 50 ms limit lets the loop look at running_ again when no request comes; without it the
      // join in the destructor could wait forever.
      if (poll(&waitFor, 1, 50) <= 0) continue;
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &length);
      if (got <= 0) continue;
      for (const std::string& answer : respond_(std::string(buffer, static_cast<size_t>(got))))
        sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&peer), length);
    }
  }

  Respond respond_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> running_{true};
  std::thread thread_;
};

// The reverse of timestampBytes, for the transmit field. The cast to unsigned char is needed
// because a negative char would be sign-extended and set all higher bits.
std::uint64_t transmitOf(const std::string& request) {
  std::uint64_t value = 0;
  for (int i = 40; i < 48; ++i) value = value << 8 | static_cast<unsigned char>(request[i]);
  return value;
}

// Every test here runs with the clock setter replaced by a recorder: the
// machine's clock is never touched (the tests may well run as root).
class ClockSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder captures the fixture, so TearDown must put the previous setter back before the
    // fixture is gone.
    previous_ = platform::replaceSystemClockSetter([this](system_clock::time_point time) {
      setTo_.push_back(time);
      return false;  // as when the system refuses
    });
  }
  void TearDown() override { platform::replaceSystemClockSetter(previous_); }

  std::vector<system_clock::time_point> setTo_;

 private:
  platform::SystemClockSetter previous_;
};

TEST_F(ClockSetting, AnAnswerWithinTheLimitSetsTheClockToTheServersTime) {
  // Declared before the responder, whose thread reads it by reference: locals are destroyed in
  // reverse order, so the thread is joined first.
  const system_clock::time_point serverNow = system_clock::now() + 1234s;
  Responder responder([&](const std::string& request) {
    return std::vector<std::string>{serverAnswer(transmitOf(request), serverNow)};
  });
  // True although the recorder reports a refusal: the result tells that a usable answer came, not
  // that the clock was changed.
  EXPECT_TRUE(synchronizeClock("127.0.0.1", responder.port(), 2000));
  ASSERT_EQ(setTo_.size(), 1u);
  EXPECT_LT(std::chrono::abs(setTo_[0] - serverNow), 1ms);
}

TEST_F(ClockSetting, AnAnswerBeyondTheLimitIsAcceptedButNotApplied) {
  Responder responder([&](const std::string& request) {
    // 60010 s back is too far to apply, while the 1234 s ahead in the test above are applied; the
    // limit lies between the two.
    return std::vector<std::string>{serverAnswer(transmitOf(request), system_clock::now() - 60010s)};
  });
  EXPECT_TRUE(synchronizeClock("127.0.0.1", responder.port(), 2000));
  EXPECT_TRUE(setTo_.empty());
}

TEST_F(ClockSetting, UnusableDatagramsAreSkippedWhileWaiting) {
  const system_clock::time_point serverNow = system_clock::now() + 5s;
  Responder responder([&](const std::string& request) {
    const std::uint64_t sent = transmitOf(request);
    // The unusable ones go first: one is a byte too short, the other has a foreign originate time
    // and a time 100 s off. If the second were taken, the comparison below would fail.
    return std::vector<std::string>{std::string(47, 'x'), serverAnswer(sent + 1, serverNow - 100s),
                                    serverAnswer(sent, serverNow)};
  });
  EXPECT_TRUE(synchronizeClock("127.0.0.1", responder.port(), 2000));
  ASSERT_EQ(setTo_.size(), 1u);
  EXPECT_LT(std::chrono::abs(setTo_[0] - serverNow), 1ms);
}

TEST_F(ClockSetting, NoUsableAnswerGivesFalseAndLeavesTheClock) {
  {
    Responder silent([](const std::string&) { return std::vector<std::string>{}; });
    EXPECT_FALSE(synchronizeClock("127.0.0.1", silent.port(), 300));
  }
  {
    Responder forger([](const std::string&) {
      return std::vector<std::string>{serverAnswer(42, system_clock::now())};  // not our request's time
    });
    EXPECT_FALSE(synchronizeClock("127.0.0.1", forger.port(), 300));
  }
  EXPECT_FALSE(synchronizeClock("", 123, 300));
  EXPECT_TRUE(setTo_.empty());
}

}  // namespace
}  // namespace pasrun::library
