// SPDX-License-Identifier: GPL-3.0-or-later
// Call records as CSV or TSV (RFC 4180): fields separated by one delimiter
// (",", ";" or TAB); a field in double quotes may hold delimiters, line ends
// and doubled quotes; a record ends at LF, CR LF or a lone CR (as an old
// Mac's spreadsheet saves it), the last one may lack it. A UTF-8 byte-order mark at the start is skipped, and
// empty lines are no records. Without a given delimiter, the one that occurs most often outside quotes in the
// first line is taken (TAB, then ";", then "," on a tie; "," when there is none).
//
// A file whose first lines (kJsonProbeLines) hold a JSON object each, as
// an application's log writes the events it received, is read as JSON
// lines: each line's first object is a record of named fields
// ("key=value", its strings unescaped, nested objects and arrays left
// empty); a line without an object is no record, counted (NotRecords()).
//
// The input is read in blocks; a record of more than kMaxRecordBytes (an
// unclosed quote, say) is read through to the next line end without being
// held, and reported as too long: memory stays bounded whatever the input.
// A source fed as its bytes arrive (the page's files) may have none yet:
// the reader then returns, and goes on where it was at the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lignomat::records {

// A file that cannot be read, said in French ("erreur de lecture de …").
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteSource {
 public:
  // What Read returns when no byte has come yet, the end not either.
  static constexpr std::size_t kWaiting = static_cast<std::size_t>(-1);

  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end, or kWaiting. May throw
  // ReadError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

struct CsvRecord {
  std::vector<std::string_view> fields;  // valid until the next record is read
  std::uint64_t line = 0;                // where the record starts, from 1
  bool tooLong = false;                  // then without fields
};

class CsvReader {
 public:
  static constexpr std::size_t kMaxRecordBytes = 1 << 20;
  static constexpr std::size_t kJsonProbeLines = 16;

  CsvReader(ByteSource& source, std::optional<char> delimiter);

  // The next record; false at the end of the input, or when the source
  // waits for its bytes (Waiting()): then again once they have come.
  bool Next(CsvRecord& record);
  bool Waiting() const { return waiting_; }
  char Delimiter() const { return delimiter_; }
  std::uint64_t BytesRead() const { return bytesRead_; }
  // The line ends that closed records so far: kLf, kCrLf and kCr, or'd.
  static constexpr unsigned kLf = 1, kCrLf = 2, kCr = 4;
  unsigned LineEnds() const { return lineEnds_; }
  // Whether the input is read as JSON lines, and its lines without an
  // object so far.
  bool JsonLines() const { return json_; }
  std::uint64_t NotRecords() const { return notRecords_; }

 private:
  enum class Parse { Done, NeedMore, Unclosed, NotRecord };
  enum class Filled { Read, End, Waiting };
  enum class Stage { ByteOrderMark, Delimiter, Records };

  // The delimiter, LF or CR: two comparisons for most bytes, as many as
  // the delimiter and LF alone took.
  bool EndsField(char c) const {
    return c == delimiter_ || (static_cast<unsigned char>(c) <= '\r' && (c == '\n' || c == '\r'));
  }
  Parse ParseRecord(CsvRecord& record);
  Filled Fill();  // more bytes after those held
  bool Start();   // false while the source waits
  std::size_t FirstLineEnd() const;
  std::size_t ProbeEnd() const;
  bool LooksLikeJsonLines(std::size_t end) const;
  Parse ParseJsonLine(CsvRecord& record);
  void JsonObject(std::size_t i, std::size_t stop, CsvRecord& record);
  std::size_t JsonString(std::size_t i, std::size_t stop);
  std::size_t JsonUnicode(std::size_t i, std::size_t stop);
  std::size_t JsonSkipped(std::size_t i, std::size_t stop) const;
  void DetectDelimiter();
  bool SkipLongRecord(CsvRecord& record);  // false while the source waits

  ByteSource& source_;
  char delimiter_ = ',';
  bool delimiterKnown_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool atEnd_ = false;
  bool waiting_ = false;
  Stage stage_ = Stage::ByteOrderMark;
  bool skipping_ = false;  // a record too long, read through to its line end
  std::uint64_t skippedLine_ = 0;
  std::string unquoted_;  // the fields that needed unquoting, for the views
  std::uint64_t line_ = 1;
  std::uint64_t bytesRead_ = 0;
  unsigned lineEnds_ = 0;
  bool json_ = false;
  std::uint64_t notRecords_ = 0;
};

}  // namespace lignomat::records
