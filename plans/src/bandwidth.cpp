// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/bandwidth.h"

#include <algorithm>
#include <array>
#include <utility>

#include "numtext/utf.h"
#include "plan_arguments.h"
#include "tables/number_text.h"

namespace lignomat::plans {

namespace {

// Each codec as its standard frames it (the frame sizes as Cisco's "Voice
// Over IP - Per Call Bandwidth Consumption", document 7934, gives them):
// G.711, ITU-T G.711 (8000 samples of 8 bits a second); G.722 at 64 kbit/s,
// ITU-T G.722; G.726 at 32 and 24 kbit/s, ITU-T G.726 (4 and 3 bits a
// sample); G.729, ITU-T G.729 (10 bytes every 10 ms); G.723.1, ITU-T
// G.723.1 (frames of 30 ms: 24 bytes at 6.3 kbit/s, 20 bytes at 5.3);
// iLBC, RFC 3951 (38 bytes every 20 ms, or 50 bytes every 30 ms).
constexpr std::array<Codec, 9> kCodecs{{
    {"g711", "G.711", 64000, 10, 80, 20},
    {"g722", "G.722", 64000, 10, 80, 20},
    {"g726-32", "G.726-32", 32000, 5, 20, 20},
    {"g726-24", "G.726-24", 24000, 5, 15, 20},
    {"g729", "G.729", 8000, 10, 10, 20},
    {"g723-63", "G.723.1 MP-MLQ", 6300, 30, 24, 30},
    {"g723-53", "G.723.1 ACELP", 5300, 30, 20, 30},
    {"ilbc-20", "iLBC 20 ms", 15200, 20, 38, 20},
    {"ilbc-30", "iLBC 30 ms", 13330, 30, 50, 30},
}};

// Opus (RFC 6716) at a constant bit rate: a packet holds the rate's bytes
// for its time, whole; 20 ms a packet where none is asked (RFC 7587).
constexpr std::string_view kOpus = "opus";
constexpr std::uint32_t kOpusFrameMs = 10;
constexpr std::uint32_t kOpusPtime = 20;

// The links: Ethernet's header and frame check sequence (IEEE 802.3: 14 +
// 4 bytes; the preamble and the gap between frames are not counted), with
// an 802.1Q tag (4 bytes more), PPP in HDLC-like framing (RFC 1662:
// address, control, protocol, FCS and one flag: 7 bytes), multilink PPP or
// Frame Relay FRF.12 (6 bytes and the end flag, as Cisco's document 7934).
constexpr std::array<Link, 4> kLinks{{
    {"ethernet", "Ethernet", 18, false},
    {"dot1q", "Ethernet 802.1Q", 22, false},
    {"ppp", "PPP", 7, true},
    {"mlppp", "MLPPP ou Frame Relay", 7, true},
}};

constexpr std::uint32_t kIpUdpRtp = 20 + 8 + 12;
constexpr std::uint32_t kCompressed = 2;  // cRTP without the UDP checksum
constexpr std::uint32_t kSrtpTag = 10;

// The packet time for frames of `frameMs`: the one asked, made a whole
// number of frames (the next one up), or the codec's usual one.
std::uint32_t PacketTime(std::optional<std::uint32_t> asked, std::uint32_t frameMs, std::uint32_t usual) {
  if (!asked) return usual;
  return (*asked + frameMs - 1) / frameMs * frameMs;
}

CodecLoad Load(const BandwidthRequest& request, std::string name, std::uint32_t bitRate, std::uint32_t ptime,
               std::uint32_t payload) {
  const std::uint32_t headers =
      (request.compressed ? kCompressed : kIpUdpRtp) + (request.secure ? kSrtpTag : 0);
  return {std::move(name), bitRate, ptime, payload, payload + headers + request.link->bytes};
}

}  // namespace

std::span<const Codec> Codecs() {
  return kCodecs;
}

std::span<const Link> Links() {
  return kLinks;
}

std::vector<CodecLoad> Loads(const BandwidthRequest& request) {
  std::vector<CodecLoad> loads;
  for (const Codec& codec : Codecs()) {
    if (request.codec && *request.codec != codec.word) continue;
    const std::uint32_t ptime = PacketTime(request.ptime, codec.frameMs, codec.usualPtime);
    loads.push_back(Load(request, std::string(codec.name), codec.bitRate, ptime,
                         ptime / codec.frameMs * codec.frameBytes));
  }
  if (request.opusRate && (!request.codec || *request.codec == kOpus)) {
    const std::uint32_t ptime = PacketTime(request.ptime, kOpusFrameMs, kOpusPtime);
    const std::uint32_t bits = *request.opusRate * ptime;  // kbit/s × ms
    loads.push_back(Load(request, "Opus " + std::to_string(*request.opusRate) + " kbit/s",
                         *request.opusRate * 1000, ptime, (bits + 7) / 8));
  }
  return loads;
}

namespace {

// A value in thousandths, with the decimals it needs (at most 3): 87,2 ;
// 33,333 ; 64.
std::string Trimmed(std::uint64_t thousandths, char16_t separator) {
  std::u16string text = tables::Thousandths(thousandths, separator);
  text.erase(text.find_last_not_of(u'0') + 1);
  if (text.back() == separator) text.pop_back();
  return Utf16ToUtf8(text);
}

// bit/s of `calls` calls sending `frame` bytes every `ptime` ms, rounded to
// the nearest: kbit/s in thousandths.
std::uint64_t BitsPerSecond(std::uint64_t calls, const CodecLoad& load) {
  const std::uint64_t bits = calls * load.frame * 8 * 1000;
  return (2 * bits + load.ptime) / (2 * load.ptime);
}

std::string Headers(const BandwidthRequest& request) {
  std::string headers = request.compressed ? "IPv4/UDP/RTP comprimés par cRTP" : "IPv4/UDP/RTP";
  if (request.secure) headers += ", SRTP";
  return headers;
}

}  // namespace

namespace {

// "ethernet, dot1q, ppp ou mlppp".
template <class Items>
std::string Words(const Items& items, std::string_view also = {}) {
  std::string words;
  for (const auto& item : items) words.append(words.empty() ? "" : ", ").append(item.word);
  if (!also.empty()) words.append(", ").append(also);
  const std::size_t last = words.rfind(", ");
  return last == std::string::npos ? words : words.replace(last, 2, " ou ");
}

// An option of bandwidth, into the request; false for none of them.
bool TakeOption(const std::string& option, BandwidthRequest& request, tables::ArgumentReader& reader) {
  if (option == "--crtp" || option == "--srtp") {
    (option == "--crtp" ? request.compressed : request.secure) = true;
  } else if (auto codec = tables::OptionValue(option, "codec")) {
    const auto* known =
        std::find_if(kCodecs.begin(), kCodecs.end(), [&](const Codec& c) { return c.word == *codec; });
    if (known != kCodecs.end() || *codec == kOpus)
      request.codec = known != kCodecs.end() ? known->word : kOpus;
    else
      reader.Malformed("codec inconnu « " + *codec + " » (" + Words(kCodecs, kOpus) + " attendu)");
  } else if (auto link = tables::OptionValue(option, "link")) {
    const auto* known =
        std::find_if(kLinks.begin(), kLinks.end(), [&](const Link& l) { return l.word == *link; });
    if (known != kLinks.end())
      request.link = known;
    else
      reader.Malformed("liaison inconnue « " + *link + " » (" + Words(kLinks) + " attendu)");
  } else if (auto ptime = tables::OptionValue(option, "ptime")) {
    if (const auto value = reader.Value(*ptime, kPtime))
      request.ptime = static_cast<std::uint32_t>(value->digits);
  } else if (auto rate = tables::OptionValue(option, "opus")) {
    if (const auto value = reader.Value(*rate, kOpusRate))
      request.opusRate = static_cast<std::uint32_t>(value->digits);
  } else {
    return false;
  }
  return true;
}

tables::ArgumentProblems Usage(std::string message) {
  return {{std::move(message)}, tables::ProblemKind::Usage};
}

}  // namespace

std::variant<BandwidthRequest, tables::ArgumentProblems> ReadBandwidthRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator) {
  tables::ArgumentReader reader(separator, "bandwidth");
  BandwidthRequest request;
  for (const std::string& option : TakeOptions(args))
    if (!TakeOption(option, request, reader)) return Usage("option de bandwidth inconnue « " + option + " »");
  if (args.size() != 1) return Usage("bandwidth attend un nombre d'appels simultanés, après ses options");
  if (request.compressed && !request.link->serial)
    return Usage(
        "--crtp ne s'emploie que sur une liaison série (--link=ppp ou --link=mlppp) : cRTP ne comprime pas "
        "sur Ethernet");
  if (request.codec == kOpus && !request.opusRate)
    return Usage("--codec=opus demande --opus=KBPS, le débit d'Opus");
  if (const auto calls = reader.Value(args.front(), kCalls)) request.calls = calls->digits;
  if (!reader.Problems().messages.empty()) return reader.Problems();
  return request;
}

void WriteBandwidth(const BandwidthRequest& request, const NumberFormat& settings,
                    const tables::TableSink& out) {
  const char16_t separator = settings.decimalSeparator;
  const std::string calls = std::to_string(request.calls);
  out("codec (" + Headers(request) +
      ", silences transmis)\tdébit du codec (kbit/s)\tpaquet (ms)\tcharge utile "
      "(octets)\ttrame " +
      std::string(request.link->name) +
      " (octets)\tpaquets/s\tkbit/s par appel, un "
      "sens\tkbit/s pour " +
      calls + " appels, un sens\tkbit/s pour " + calls + " appels, deux sens\n");
  for (const CodecLoad& load : Loads(request)) {
    std::string row = load.name;
    row.append("\t").append(Trimmed(load.bitRate, separator));
    row.append("\t").append(std::to_string(load.ptime)).append("\t").append(std::to_string(load.payload));
    row.append("\t").append(std::to_string(load.frame));
    row.append("\t").append(Trimmed((2'000'000 / load.ptime + 1) / 2, separator));
    row.append("\t").append(Trimmed(BitsPerSecond(1, load), separator));
    row.append("\t").append(Trimmed(BitsPerSecond(request.calls, load), separator));
    row.append("\t").append(Trimmed(BitsPerSecond(2 * request.calls, load), separator)).append("\n");
    out(row);
  }
}

bool IsBandwidthOption(std::string_view option) {
  BandwidthRequest request;
  tables::ArgumentReader reader(u'.', "bandwidth");
  return TakeOption(std::string(option), request, reader);
}

std::variant<std::optional<BandwidthRequest>, tables::ArgumentProblems> ReadRecordsBandwidth(
    std::span<const std::string> options, const tables::ArgumentSeparator& separator) {
  if (options.empty()) return std::nullopt;
  if (std::none_of(options.begin(), options.end(),
                   [](const std::string& o) { return o.starts_with("--codec="); }))
    return Usage("le débit des appels mesurés demande --codec=CODEC (" + Words(kCodecs, kOpus) + ")");
  std::vector<std::string> words(options.begin(), options.end());
  words.push_back("1");
  auto read = ReadBandwidthRequest(words, separator);
  if (auto* problems = std::get_if<tables::ArgumentProblems>(&read)) return std::move(*problems);
  return std::optional(std::get<BandwidthRequest>(read));
}

void WriteGroupBandwidth(const BandwidthRequest& request, const std::vector<GroupCalls>& groups,
                         const NumberFormat& settings, const tables::TableSink& out) {
  const CodecLoad load = Loads(request).front();
  out("débit (" + load.name + ", paquets de " + std::to_string(load.ptime) + " ms, " + Headers(request) +
      ", " + std::string(request.link->name) + ", silences transmis)\n");
  out("groupe\tappels simultanés\tkbit/s, un sens\tkbit/s, deux sens\n");
  for (const GroupCalls& group : groups)
    out(group.name + "\t" + std::to_string(group.calls) + " (" + std::string(group.from) + ")\t" +
        Trimmed(BitsPerSecond(group.calls, load), settings.decimalSeparator) + "\t" +
        Trimmed(BitsPerSecond(2 * group.calls, load), settings.decimalSeparator) + "\n");
}

}  // namespace lignomat::plans
