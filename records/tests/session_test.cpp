// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chunked_text.h"
#include "records/gzip.h"
#include "records/report.h"

namespace lignomat::records {
namespace {

using TextSource = testing_support::ChunkedText<ByteSource>;
using WaitingSource = testing_support::Waiting<TextSource>;

const WallClock kUtc;

// One duration is no number, so a refusal is part of what is compared. The last two calls cross a
// limit: 10:15:30 plus 3600 s ends at 11:15:30, in the next hour, and 23:59:59 plus 61 s ends at
// 00:01:00 the next day.
const std::string kRows =
    "\xEF\xBB\xBF"
    "start,duration\r\n2026-11-02 09:00:00,120\r\n2026-11-02 09:30:00,abc\r\n"
    "2026-11-02 10:15:30,3600\r\n2026-11-03 23:59:59,61\r\n";
// The same rows without the byte-order mark, gzip-compressed in two members.
const std::string kTwoMembers(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\x2e\x49\x2c\x2a\xd1\x49\x29\x2d\x4a\x2c\xc9\xcc\xcf\xe3\xe5"
    "\x32\x32\x30\x32\xd3\x35\x34\xd4\x35\x30\x52\x30\xb0\xb4\x32\x30\x00\x22\x1d\x43\x23\x03\x74\x09\x63\xb0"
    "\x44\x62\x52\x32\x2f\x17\x00\xac\xf6\x11\x89\x42\x00\x00\x00\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x33"
    "\x32\x30\x32\xd3\x35\x34\xd4\x35\x30\x52\x30\x34\xb0\x32\x34\xb5\x32\x36\xd0\x31\x36\x33\x30\xe0\xe5\x32"
    "\x82\xc9\x18\x2b\x18\x19\x5b\x99\x5a\x02\x91\x8e\x99\x21\x2f\x17\x00\xc8\xab\xe4\xef\x32\x00\x00\x00",
    129);

// What a reading gave: the bytes read or the problem, the counts, the
// refused rows and the hourly table.
std::string Outcome(const std::variant<std::uint64_t, tables::ArgumentProblems>& read, CallRecords& calls) {
  // When the reading failed, only the first message is kept, so there must be at least one.
  std::string text = std::holds_alternative<std::uint64_t>(read)
                         ? std::to_string(std::get<std::uint64_t>(read)) + " octets\n"
                         : std::get<tables::ArgumentProblems>(read).messages.front() + "\n";
  // Finish is called here for both ways of reading, before any count is taken, so the callers must
  // not call it themselves.
  calls.Finish();
  text += std::to_string(calls.Read()) + " lues, " + std::to_string(calls.Used()) + " retenues\n";
  for (const std::string& line : RefusalLines(calls)) text += line + "\n";
  WriteHourly(calls.Traffic().Hours(), NumberFormat{u','}, [&](std::string_view part) { text += part; });
  return text;
}

std::string ReadWhole(const std::string& bytes, const std::string& name) {
  CallRecords calls({}, 24 * kMillisecondsPerHour, kUtc);
  const auto source = Decoded(std::make_unique<TextSource>(bytes), name);
  // The file is read while the arguments are evaluated, so `calls` is already filled when Outcome
  // starts.
  return Outcome(ReadRecordsFile(calls, *source, name, std::nullopt, [](std::uint64_t, std::uint64_t) {}),
                 calls);
}

// As the page reads a file: a piece at a time, the source waiting for the
// next one every other time it is read.
std::string ReadInPieces(const std::string& bytes, const std::string& name, std::size_t piece) {
  CallRecords calls({}, 24 * kMillisecondsPerHour, kUtc);
  const auto source = Decoded(std::make_unique<WaitingSource>(bytes, piece), name);
  // The reading works on `calls` and `source` by reference; both are declared before it and so
  // outlive it.
  RecordsFileReading reading(calls, *source, name, std::nullopt);
  // With pieces of one byte, each byte can cost a wait and a read, hence twice the size, and a few
  // calls more for the end. For the 129 bytes of kTwoMembers the last call is number 262.
  for (std::size_t calls_made = 0; calls_made <= 2 * bytes.size() + 4; ++calls_made) {
    // An empty result means that the reading is waiting for more bytes and has to be continued.
    if (const auto read = reading.Continue([](std::uint64_t, std::uint64_t) {})) return Outcome(*read, calls);
  }
  // No whole reading gives this text, so a reading that never ends fails the comparison instead of
  // hanging the test.
  return "la lecture ne finit pas";
}

// Besides plain and compressed rows, the files include plain text under a .gz name, an empty file,
// and a header without a known duration or end.
TEST(RecordsFileReading, AFileFedPieceByPieceReadsAsTheWholeFile) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"tickets.csv", kRows}, {"tickets.csv.gz", kTwoMembers},  {"texte.csv.gz", kRows},
      {"vide.csv", ""},       {"en-tete.csv", "début;autre\n"},
  };
  for (const auto& file : files) {
    // The whole reading is the reference: this checks that both ways agree, not what the counts
    // should be.
    const std::string whole = ReadWhole(file.bytes, file.name);
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 16})
      EXPECT_EQ(ReadInPieces(file.bytes, file.name, piece), whole) << file.name << ", pieces of " << piece;
  }
}

// A gzip file cut short is said so, however its pieces came.
TEST(RecordsFileReading, ATruncatedGzipFileFedInPiecesIsAReadError) {
  // Only 40 of the 129 bytes are kept. Pieces of 16 do not divide 40, so the last piece is a short
  // one of 8.
  const std::string cut = kTwoMembers.substr(0, 40);
  for (std::size_t piece : {std::size_t{1}, std::size_t{16}}) {
    try {
      ReadInPieces(cut, "cut.csv.gz", piece);
      // Reached only if nothing was thrown; without it, a truncated file read as complete would
      // pass.
      ADD_FAILURE() << "no error, pieces of " << piece;
    } catch (const ReadError& error) {
      EXPECT_STREQ(error.what(), "erreur de lecture de cut.csv.gz (gzip) : fichier tronqué");
    }
  }
}

}  // namespace
}  // namespace lignomat::records
