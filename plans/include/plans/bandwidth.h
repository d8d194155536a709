// SPDX-License-Identifier: GPL-3.0-or-later
// The bandwidth a number of simultaneous calls takes on a link, codec by
// codec: each packet carries `ptime` milliseconds of speech (its payload)
// behind the IPv4, UDP and RTP headers (RFC 791, 768, 3550: 20 + 8 + 12
// bytes; with cRTP, RFC 2508, 2 bytes, on the serial links only), SRTP's
// authentication tag when asked (RFC 3711, HMAC-SHA1-80: 10 bytes) and the
// link's own header and trailer. Silences are sent as speech: no
// suppression. The codecs' payloads and the links' overheads are the
// tables of bandwidth.cpp, each with its source.
//
//   bandwidth 10                       every codec on Ethernet, 10 calls
//   bandwidth --codec=g729 --link=ppp --crtp 30
//   bandwidth --opus=24 --ptime=40 5
//
// Per call, one way: (payload + headers + link) × 8 bits × packets per
// second, exact; written in kbit/s with 3 decimals, rounded to the
// nearest (G.729, 20 ms, Ethernet: 78 bytes × 8 × 50 = 31,200 kbit/s).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "numtext/number_format.h"
#include "tables/arguments.h"
#include "tables/table.h"

namespace lignomat::plans {

// A voice codec as packets carry it: frames of `frameMs` milliseconds of
// `frameBytes` bytes each, a packet holding whole frames.
struct Codec {
  std::string_view word;  // as --codec names it: "g729"
  std::string_view name;  // "G.729"
  std::uint32_t bitRate;  // bit/s, as its standard names it (6300 for G.723.1)
  std::uint32_t frameMs;  // a frame's speech
  std::uint32_t frameBytes;
  std::uint32_t usualPtime;  // ms of speech per packet where none is asked
};

// A link layer: the bytes it adds to each packet.
struct Link {
  std::string_view word;  // as --link names it: "ethernet"
  std::string_view name;  // "Ethernet"
  std::uint32_t bytes;
  bool serial;  // where cRTP can compress the headers
};

// The bounds of the numbers bandwidth reads.
inline constexpr tables::Quantity kCalls{"nombre d'appels", {1, 0}, {1000000, 0}, "", true, false};
inline constexpr tables::Quantity kPtime{"durée de paquet", {10, 0}, {60, 0}, " ms", true, false};
inline constexpr tables::Quantity kOpusRate{"débit d'Opus", {6, 0}, {510, 0}, " kbit/s", true, false};

std::span<const Codec> Codecs();
std::span<const Link> Links();

struct BandwidthRequest {
  std::uint64_t calls = 0;
  std::optional<std::uint32_t> ptime;     // ms; none: each codec's usual
  std::optional<std::string_view> codec;  // a codec's word, or "opus"; none: every codec
  std::optional<std::uint32_t> opusRate;  // kbit/s; Opus is shown with one
  const Link* link = &Links().front();
  bool compressed = false;  // cRTP
  bool secure = false;      // SRTP
};

// One codec's packets and bandwidth.
struct CodecLoad {
  std::string name;       // "G.729", "Opus 24 kbit/s"
  std::uint32_t bitRate;  // bit/s
  std::uint32_t ptime;    // ms: the one asked, or the next whole number of frames
  std::uint32_t payload;  // bytes
  std::uint32_t frame;    // bytes on the link
};

// The loads of the request's codecs, in the table's order.
std::vector<CodecLoad> Loads(const BandwidthRequest& request);

// The arguments after "bandwidth": its options, then the number of calls;
// each bad one with its message.
std::variant<BandwidthRequest, tables::ArgumentProblems> ReadBandwidthRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator);

// The table, TSV: a title row, then one row per codec.
void WriteBandwidth(const BandwidthRequest& request, const NumberFormat& settings,
                    const tables::TableSink& out);

// Whether an option is one of bandwidth's (--codec=…, --crtp…).
bool IsBandwidthOption(std::string_view option);

// The options of bandwidth given to records (--codec, which they need,
// --link, --ptime, --opus, --crtp, --srtp); none without any.
std::variant<std::optional<BandwidthRequest>, tables::ArgumentProblems> ReadRecordsBandwidth(
    std::span<const std::string> options, const tables::ArgumentSeparator& separator);

// The bandwidth of each group's simultaneous calls, under one codec: a
// title line, then "groupe, appels simultanés, kbit/s un sens, deux sens".
struct GroupCalls {
  std::string name;
  std::uint64_t calls;
  std::string_view from;  // what the number of calls is: "lignes à 1 %", "simultanés max"
};
void WriteGroupBandwidth(const BandwidthRequest& request, const std::vector<GroupCalls>& groups,
                         const NumberFormat& settings, const tables::TableSink& out);

}  // namespace lignomat::plans
