// SPDX-License-Identifier: GPL-3.0-or-later
// Call records, any bytes, read as a file after a first byte that picks
// the options (delimiter given or found, columns by name or number, a
// filter): either the header is refused with a message, or every record
// read is used, left out or refused, no more are named than refused, and
// the hours held add up to the calls used.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "fuzz_support.h"
#include "records/call_records.h"
#include "records/times.h"

using namespace lignomat;

namespace {

class ByteText : public records::ByteSource {
 public:
  explicit ByteText(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), n, buffer);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
};

records::ColumnOptions Options(std::uint8_t choice) {
  records::ColumnOptions options;
  if (choice & 4) {
    options.start = "1";
    (choice & 8 ? options.end : options.duration) = "2";
  }
  if (choice & 16) options.where.emplace_back("3", "A");
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t choice = bytes.Byte();
  ByteText text(bytes.Rest());
  const std::optional<char> delimiter =
      choice & 1 ? std::optional<char>(choice & 2 ? ';' : '\t') : std::nullopt;
  records::CsvReader reader(text, delimiter);
  records::CallRecords calls(Options(choice), 86'400'000);
  records::CsvRecord record;
  if (!reader.Next(record)) return 0;
  if (const auto problem = calls.StartFile("fuzz.csv", record)) {
    fuzz::Check(!problem->message.empty(), "a header refused without a message");
    return 0;
  }
  while (reader.Next(record)) calls.Add(record);
  fuzz::Check(calls.Used() + calls.LeftOut() + calls.RefusedInAll() == calls.Read(),
              "records lost in silence");
  fuzz::Check(calls.NamedRefusals().size() <= std::min<std::uint64_t>(calls.RefusedInAll(), 10),
              "more refusals named than made");
  const std::vector<records::HourTraffic> hours = calls.Traffic().Hours();
  const std::uint64_t started =
      std::accumulate(hours.begin(), hours.end(), std::uint64_t{0},
                      [](std::uint64_t sum, const auto& hour) { return sum + hour.calls; });
  fuzz::Check(started == calls.Used(), "the hours do not hold every call used");
  for (const records::HourTraffic& hour : hours)
    fuzz::Check(
        hour.occupied >= 0 &&
            hour.occupied <= records::kMillisecondsPerHour * static_cast<std::int64_t>(calls.Used()) &&
            hour.peak >= 0,
        "an hour out of bounds");
  if (!hours.empty()) records::Summarize(hours, 10);
  return 0;
}
