/*
 * Checks the route trace, the ping and the ICMP message code at three depths. The trace runs
 * against a scripted probe, so its report text and its stopping rules are tested without a
 * network. The message tests build datagrams byte by byte and check which of them count as the
 * answer to one given request. Real sockets come last: the loopback test skips itself where no
 * ICMP socket can be opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/network_ping.h"
#include "platform/icmp_echo.h"
#include "platform/icmp_packet.h"

namespace pasrun::library {
namespace {

namespace icmp = platform::icmp;
using platform::EchoAnswer;
using platform::Ipv4Address;

Ipv4Address address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) { return {{a, b, c, d}}; }

// Turns a request into its reply by changing the type byte alone, so identifier, sequence and data
// match the request. The checksum is still the one computed for the request's type.
std::vector<std::uint8_t> echoReply(std::uint16_t id, std::uint16_t sequence) {
  std::vector<std::uint8_t> reply = icmp::echoRequest(id, sequence, 32);
  reply[0] = icmp::kEchoReply;
  return reply;
}

EchoAnswer answer(std::uint8_t type, std::uint8_t code, Ipv4Address from, int ms) {
  return EchoAnswer{icmp::Answer{type, code, from}, ms};
}

// Answers probe number n (from 1) with the n-th entry, and nothing after
// the list; records the time to live of each probe.
class ScriptedProbe : public EchoProbe {
 public:
  explicit ScriptedProbe(std::vector<std::optional<EchoAnswer>> answers) : answers_(std::move(answers)) {}
  // The time to live is recorded before the lookup, so the size of ttls is already the number of
  // this probe: the third call reads answers_[2]. A probe past the end of the list gets no answer,
  // which the trace must treat as a timeout.
  std::optional<EchoAnswer> probe(int ttl) override {
    ttls.push_back(ttl);
    return ttls.size() <= answers_.size() ? answers_[ttls.size() - 1] : std::nullopt;
  }
  std::vector<int> ttls;

 private:
  std::vector<std::optional<EchoAnswer>> answers_;
};

TEST(TraceRoute, ReportsEachHopUntilTheTargetAnswers) {
  const Ipv4Address router = address(10, 0, 0, 1);
  const Ipv4Address target = address(192, 0, 2, 7);
  // The fifth entry must stay unused: a trace that went on after the target's reply would add a
  // fifth line and a 5 to ttls. The empty second entry shows that a silent hop is reported under
  // the name given, as no address is known for it.
  ScriptedProbe probe({answer(icmp::kTimeExceeded, 0, router, 3), std::nullopt,
                       answer(icmp::kTimeExceeded, 0, address(10, 0, 1, 1), 12),
                       answer(icmp::kEchoReply, 0, target, 20), answer(icmp::kEchoReply, 0, target, 1)});
  EXPECT_EQ(traceRouteReport("example.test", probe),
            "10.0.0.1 3\r\n"
            "example.test Timeout\r\n"
            "10.0.1.1 12\r\n"
            "192.0.2.7 20\r\n");
  EXPECT_EQ(probe.ttls, (std::vector<int>{1, 2, 3, 4}));
}

// Type and code decide together. Time exceeded with code 0 is an ordinary hop, but with code 1 it
// ends the trace. Codes without a text of their own fall back to the general one (3/15), and
// unknown types to their numbers (40/2).
TEST(TraceRoute, StopsAtAnErrorOtherThanAnExceededTimeToLive) {
  struct Case {
    std::uint8_t type, code;
    const char* line;
  };
  const Case cases[] = {
      {icmp::kDestinationUnreachable, 1, "10.0.0.9 Destination host unreachable\r\n"},
      {icmp::kDestinationUnreachable, 13, "10.0.0.9 Communication administratively prohibited\r\n"},
      {icmp::kDestinationUnreachable, 15, "10.0.0.9 Destination unreachable\r\n"},
      {icmp::kTimeExceeded, 1, "10.0.0.9 Fragment reassembly time exceeded\r\n"},
      {12, 0, "10.0.0.9 Parameter problem\r\n"},
      {40, 2, "10.0.0.9 ICMP error 40/2\r\n"},
  };
  for (const Case& c : cases) {
    // An ordinary hop, then the error, then a reply that only a trace running on would ask for.
    // Two recorded probes prove that it stopped at the error.
    ScriptedProbe probe({answer(icmp::kTimeExceeded, 0, address(10, 0, 0, 1), 2),
                         answer(c.type, c.code, address(10, 0, 0, 9), 5),
                         answer(icmp::kEchoReply, 0, address(1, 2, 3, 4), 1)});
    EXPECT_EQ(traceRouteReport("h", probe), std::string("10.0.0.1 2\r\n") + c.line)
        << int(c.type) << "/" << int(c.code);
    EXPECT_EQ(probe.ttls.size(), 2u);
  }
}

TEST(TraceRoute, GivesUpAfterTwentyNineHops) {
  ScriptedProbe probe({});
  std::string expected;
  for (int i = 0; i < 29; ++i) expected += "far.test Timeout\r\n";
  EXPECT_EQ(traceRouteReport("far.test", probe), expected);
  // ASSERT rather than EXPECT, since back() on an empty vector is undefined.
  ASSERT_EQ(probe.ttls.size(), 29u);
  EXPECT_EQ(probe.ttls.back(), 29);
}

// --- ICMP messages -------------------------------------------------------

std::vector<std::uint8_t> ipHeader(Ipv4Address from, Ipv4Address to, std::size_t payload) {
  std::vector<std::uint8_t> header(20);
  // Version 4 in the high half, and a header length of five 32-bit words, 20 bytes, in the low
  // half. Fields not set here stay zero, the header checksum among them.
  header[0] = 0x45;
  // The total length covers header and payload, high byte first: a 40-byte echo message gives 60,
  // stored as 0x00 0x3C.
  header[2] = static_cast<std::uint8_t>((20 + payload) >> 8);
  header[3] = static_cast<std::uint8_t>(20 + payload);
  header[8] = 64;
  header[9] = 1;  // ICMP
  for (int i = 0; i < 4; ++i) {
    header[12 + i] = from.octets[i];
    header[16 + i] = to.octets[i];
  }
  return header;
}

std::vector<std::uint8_t> datagram(Ipv4Address from, Ipv4Address to, const std::vector<std::uint8_t>& message) {
  std::vector<std::uint8_t> bytes = ipHeader(from, to, message.size());
  bytes.insert(bytes.end(), message.begin(), message.end());
  return bytes;
}

// An ICMP error from `from` quoting a request of ours to `target`.
std::vector<std::uint8_t> errorAbout(std::uint8_t type, std::uint8_t code, Ipv4Address from, Ipv4Address self,
                                     Ipv4Address target, std::uint16_t id, std::uint16_t sequence) {
  std::vector<std::uint8_t> message = {type, code, 0, 0, 0, 0, 0, 0};
  // The quote is the datagram as we sent it, so its addresses run from self to target, while the
  // outer header runs from the reporting router to self.
  const std::vector<std::uint8_t> quoted = datagram(self, target, icmp::echoRequest(id, sequence, 32));
  // 28 bytes are the 20 of the IP header and the first 8 of the echo request. The last four of
  // them hold identifier and sequence, all that ties the error to one request.
  message.insert(message.end(), quoted.begin(), quoted.begin() + 28);  // IP header and 8 bytes
  return datagram(from, self, message);
}

TEST(IcmpMessages, EchoRequestCarriesItsNumbersAndAValidChecksum) {
  const std::vector<std::uint8_t> request = icmp::echoRequest(0xBEEF, 0x0102, 32);
  ASSERT_EQ(request.size(), 40u);
  EXPECT_EQ(request[0], icmp::kEchoRequest);
  EXPECT_EQ(request[4], 0xBE);
  EXPECT_EQ(request[5], 0xEF);
  EXPECT_EQ(request[6], 0x01);
  EXPECT_EQ(request[7], 0x02);
  EXPECT_EQ(icmp::checksum(request), 0) << "a message with its checksum sums to zero";
  // The lone byte is padded to the word 0x0100, whose complement is 0xFEFF.
  EXPECT_EQ(icmp::checksum(std::vector<std::uint8_t>{0x01}), 0xFEFF) << "an odd byte counts as the high half";
}

TEST(IcmpMessages, RawSocketFindsOnlyTheAnswerToItsOwnRequest) {
  const Ipv4Address self = address(10, 1, 1, 1);
  const Ipv4Address target = address(192, 0, 2, 7);
  const Ipv4Address router = address(10, 0, 0, 1);
  auto found = icmp::answerInRawDatagram(datagram(target, self, echoReply(7, 3)), 7, 3, target);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->type, icmp::kEchoReply);
  EXPECT_EQ(found->from, target);

  // For an error, the target is compared with the destination inside the quote, and the address
  // reported is the router's, not the target's.
  found = icmp::answerInRawDatagram(errorAbout(icmp::kTimeExceeded, 0, router, self, target, 7, 3), 7, 3, target);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->type, icmp::kTimeExceeded);
  EXPECT_EQ(found->from, router);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // A complete error is 56 bytes: 20 of outer header, 8 of ICMP header and 28 of quote. Cutting
  // the last 4 removes the quoted identifier and sequence; keeping 19 leaves the outer header one
  // byte short.
  const std::vector<std::uint8_t> error = errorAbout(icmp::kDestinationUnreachable, 1, router, self, target, 7, 3);
  const Case ignored[] = {
      {"another sequence", datagram(target, self, echoReply(7, 5))},
      {"another program's identifier", datagram(target, self, echoReply(8, 3))},
      {"our own request seen on loopback", datagram(self, target, icmp::echoRequest(7, 3, 32))},
      {"an error about a request to another host",
       errorAbout(icmp::kTimeExceeded, 0, router, self, address(192, 0, 2, 8), 7, 3)},
      {"an error about another sequence", errorAbout(icmp::kTimeExceeded, 0, router, self, target, 7, 2)},
      {"a truncated error", std::vector<std::uint8_t>(error.begin(), error.end() - 4)},
      {"a truncated header", std::vector<std::uint8_t>(error.begin(), error.begin() + 19)},
      {"nothing", {}},
  };
  for (const Case& c : ignored) EXPECT_FALSE(icmp::answerInRawDatagram(c.bytes, 7, 3, target)) << c.what;
}

TEST(IcmpEcho, LoopbackAnswers) {
  std::unique_ptr<platform::IcmpEchoSocket> socket = platform::IcmpEchoSocket::open();
  if (!socket) GTEST_SKIP() << "no ICMP socket can be opened here (net.ipv4.ping_group_range, raw sockets)";
  const Ipv4Address loopback = address(127, 0, 0, 1);
  // The second round uses the same socket, so a repeated request must find its answer too.
  for (int round = 0; round < 2; ++round) {
    const std::optional<EchoAnswer> reply = socket->echo(loopback, 128, 32, 5000);
    ASSERT_TRUE(reply) << "round " << round;
    EXPECT_EQ(reply->answer.type, icmp::kEchoReply);
    EXPECT_EQ(reply->answer.from, loopback);
    EXPECT_GE(reply->roundTripMs, 0);
  }
  EXPECT_GE(netPing("127.0.0.1"), 0);
}

TEST(IcmpEcho, NamesThatDoNotResolveFailAtOnce) {
  EXPECT_EQ(netPing(""), -1);
  // The explicit length of 11 keeps the NUL and the x in the string. Without it the text would end
  // at the NUL and name the loopback address, which can answer.
  EXPECT_EQ(netPing(std::string("127.0.0.1\0x", 11)), -1);
}

}  // namespace
}  // namespace pasrun::library
