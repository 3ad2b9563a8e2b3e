#pragma once
// ICMP echo messages (RFC 792) as bytes: building a request and finding the
// answer to it among the messages a socket receives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/host_addresses.h"

namespace pasrun::platform::icmp {

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::uint8_t kHeaderSize = 8;

// The Internet checksum (RFC 1071) of the bytes.
std::uint16_t checksum(std::span<const std::uint8_t> bytes);

// An echo request with payloadSize bytes of data, checksum filled in.
std::vector<std::uint8_t> echoRequest(std::uint16_t identifier, std::uint16_t sequence, std::size_t payloadSize);

// An ICMP message that answers one echo request: an echo reply, or an error
// about the request (time exceeded, destination unreachable, ...).
struct Answer {
  std::uint8_t type = 0;
  std::uint8_t code = 0;
  Ipv4Address from;  // who sent it
};

// In an IPv4 datagram from a raw ICMP socket (IP header included): the
// answer to the request identifier/sequence sent to target, or nullopt for
// anything else (other programs' messages, our own request on loopback).
std::optional<Answer> answerInRawDatagram(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                                          std::uint16_t sequence, const Ipv4Address& target);

// True for an echo reply with this sequence number in a message from a
// datagram ICMP socket (no IP header; the system matched the identifier).
bool isEchoReplyMessage(std::span<const std::uint8_t> message, std::uint16_t sequence);

}  // namespace pasrun::platform::icmp
