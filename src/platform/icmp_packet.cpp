/*
 * Builds ICMP echo requests as bytes and decides whether a received message answers one of them.
 * Both directions share one big-endian layout, with the identifier at offset 4 and the sequence at
 * offset 6, so a reply or a quoted request is matched by the numbers echoRequest wrote. A raw
 * datagram is first stripped of its IP header, while isEchoReplyMessage takes bytes that begin at
 * the ICMP header.
 */
#include "platform/icmp_packet.h"

namespace pasrun::platform::icmp {
namespace {

constexpr std::uint8_t kProtocolIcmp = 1;

// Big-endian: 0x12 0x34 gives 0x1234. The caller must have checked that at + 1 is inside bytes.
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The IPv4 header's length, or 0 when the bytes do not start with one.
std::size_t ipHeaderLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 20 || bytes[0] >> 4 != 4) return 0;
  // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
  const std::size_t length = static_cast<std::size_t>(bytes[0] & 0x0F) * 4;
  return length >= 20 && length <= bytes.size() ? length : 0;
}

Ipv4Address addressAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  Ipv4Address address;
  for (std::size_t i = 0; i < 4; ++i) address.octets[i] = bytes[at + i];
  return address;
}

bool isOurRequest(std::span<const std::uint8_t> message, std::uint16_t identifier, std::uint16_t sequence) {
  return message.size() >= kHeaderSize && message[0] == kEchoRequest && read16(message, 4) == identifier &&
         read16(message, 6) == sequence;
}

}  // namespace

// Carries above 16 bits are added back in at the low end: 0xFFFF + 0x0002 = 0x10001 folds to
// 0x0002, whose complement is 0xFFFD.
std::uint16_t checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) sum += read16(bytes, i);
  // An odd last byte counts as the high half of a word padded with zero.
  if (i < bytes.size()) sum += static_cast<std::uint32_t>(bytes[i]) << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::vector<std::uint8_t> echoRequest(std::uint16_t identifier, std::uint16_t sequence, std::size_t payloadSize) {
  std::vector<std::uint8_t> message(kHeaderSize + payloadSize);
  message[0] = kEchoRequest;
  message[4] = static_cast<std::uint8_t>(identifier >> 8);
  message[5] = static_cast<std::uint8_t>(identifier);
  message[6] = static_cast<std::uint8_t>(sequence >> 8);
  message[7] = static_cast<std::uint8_t>(sequence);
  for (std::size_t i = 0; i < payloadSize; ++i) message[kHeaderSize + i] = static_cast<std::uint8_t>('a' + i % 23);
  // The sum is taken while bytes 2 and 3 are still zero, and after every other byte is in place.
  const std::uint16_t sum = checksum(message);
  message[2] = static_cast<std::uint8_t>(sum >> 8);
  message[3] = static_cast<std::uint8_t>(sum);
  return message;
}

std::optional<Answer> answerInRawDatagram(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                                          std::uint16_t sequence, const Ipv4Address& target) {
  const std::size_t headerLength = ipHeaderLength(datagram);
  // A nonzero length means at least 20 bytes, so the fixed header offsets 9 and 12 to 15 can be
  // read.
  if (headerLength == 0 || datagram[9] != kProtocolIcmp) return std::nullopt;
  const std::span<const std::uint8_t> message = datagram.subspan(headerLength);
  if (message.size() < kHeaderSize) return std::nullopt;
  const Answer answer{message[0], message[1], addressAt(datagram, 12)};
  if (answer.type == kEchoReply)
    return read16(message, 4) == identifier && read16(message, 6) == sequence ? std::optional(answer) : std::nullopt;
  if (answer.type == kEchoRequest) return std::nullopt;
  // An error message quotes the IP header and the first 8 bytes of the
  // datagram it is about: that must be our request to the target.
  const std::span<const std::uint8_t> quoted = message.subspan(kHeaderSize);
  const std::size_t quotedHeaderLength = ipHeaderLength(quoted);
  // Offset 16 is the destination: the quoted datagram went from us to the target, whereas the
  // outer sender may be a router on the way.
  if (quotedHeaderLength == 0 || quoted[9] != kProtocolIcmp || addressAt(quoted, 16) != target) return std::nullopt;
  if (!isOurRequest(quoted.subspan(quotedHeaderLength), identifier, sequence)) return std::nullopt;
  return answer;
}

bool isEchoReplyMessage(std::span<const std::uint8_t> message, std::uint16_t sequence) {
  return message.size() >= kHeaderSize && message[0] == kEchoReply && read16(message, 6) == sequence;
}

}  // namespace pasrun::platform::icmp
